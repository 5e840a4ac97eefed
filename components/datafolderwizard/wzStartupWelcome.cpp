// The welcome page: an introduction and how to go on; it never blocks a step.
#include "wzStartupWelcome.h"

#include "mTranslateDLL.h"

#include <QVBoxLayout>

namespace qvWizSelectVale {

using qvcommon::TRANSLBL;
using qvcommon::TRANSMSG;

wzStartupWelcome::wzStartupWelcome() : wzPage(QStringLiteral("wzStartupWelcome"))
{
    auto* layout = new QVBoxLayout(this);
    Label1_1 = newLabel(QStringLiteral("Label1_1"));
    Label1_3 = newLabel(QStringLiteral("Label1_3"));
    layout->addWidget(Label1_1);
    layout->addSpacing(16);
    layout->addWidget(Label1_3);
    layout->addStretch(1);
}

QString wzStartupWelcome::PageTitle()
{
    return member("PageTitle", [] { return properCase(TRANSLBL(1006)); });
}

QString wzStartupWelcome::PageDescription()
{
    return member("PageDescription", [] { return TRANSMSG(128); });
}

void wzStartupWelcome::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    member("BeforePageShow", [this] {
        Label1_1->setText(TRANSMSG(126));
        Label1_3->setText(TRANSMSG(127));
    });
}

void wzStartupWelcome::BeforePageHide(const com::ComPtr<IQuorvaleWizard>&, int16_t&, bool&) {}

} // namespace qvWizSelectVale
