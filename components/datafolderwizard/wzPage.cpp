// The pages' shared form set-up and texts.
#include "wzPage.h"

#include "vb/Strings.h"

namespace qvWizSelectVale {

// Gives the wizard's pages a common base: a borderless form with one starting size, captions in
// one style, labels owned by the page, and the test that tells a step back from a step forward.
wzPage::wzPage(const QString& formName)
{
    setObjectName(formName);
    // Borderless: the wizard shows it inside its page area.
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    resize(420, 240);
}

QString wzPage::properCase(const QString& text)
{
    return vb::StrConv(text, vb::vbProperCase);
}

QString wzPage::fieldCaption(const QString& text)
{
    return properCase(text) + QStringLiteral(" :");
}

// With current step 3, a next step of 2 is going back; 3 or 4 is not.
bool wzPage::goingBack(const com::ComPtr<IQuorvaleWizard>& wizard, int16_t nextStep)
{
    return nextStep < wizard->CurrentStep().toInt();
}

QLabel* wzPage::newLabel(const QString& objectName, bool bold, bool darkRed)
{
    auto* label = new QLabel(this);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    if (darkRed)
        label->setStyleSheet(QStringLiteral("color: #800000;"));
    return label;
}

} // namespace qvWizSelectVale
