// The pages' shared form set-up.
#include "wzPage.h"

#include "ui/DesignFont.h"
#include "vb/Screen.h"

namespace qvExporting {

wzPage::wzPage(const QString& formName, int widthTwips, int flashTop, int flashWidth)
{
    setObjectName(formName);
    // Borderless: the wizard shows it inside its page area.
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    setFont(ui::fontOf(QStringLiteral("Arial"), 8.25));
    resize(vb::twipsRect(0, 0, widthTwips, 3150).size());
    lblFlash = newLabel(QStringLiteral("lblFlash"), QRect(45, flashTop, flashWidth, 240), 8.25, true);
    lblFlash->setAlignment(Qt::AlignCenter);
    lblFlash->setStyleSheet(QStringLiteral("color: #C00000; background: transparent;"));
}

bool wzPage::goingBack(const com::ComPtr<IQuorvaleWizard>& wizard, int16_t nextStep)
{
    return nextStep < wizard->CurrentStep().toInt();
}

void wzPage::refuse(const QString& message, bool& Cancel)
{
    lblFlash->setText(message);
    Cancel = true;
}

QLabel* wzPage::newLabel(const QString& objectName, const QRect& twips, double points, bool bold)
{
    auto* label = new QLabel(this);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setFont(ui::fontOf(QStringLiteral("Arial"), points, bold));
    label->setGeometry(vb::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return label;
}

} // namespace qvExporting
