// The welcome page: an introduction and how to go on; it never blocks a step.
#include "wzStartupWelcome.h"

#include "mTranslateDLL.h"

#include <QVBoxLayout>

namespace qvWizSelectVale {

namespace {
// Shows two introductory texts and takes no input. The constructor lays the page out with empty
// labels, and BeforePageShow fetches both messages whenever it is called; nothing is written to
// the wizard's run state.
const QString MODULE = QStringLiteral("wzStartupWelcome");
} // namespace

using qvcommon::TRANSLBL;
using qvcommon::TRANSMSG;

wzStartupWelcome::wzStartupWelcome() : wzPage(MODULE)
{
    auto* layout = new QVBoxLayout(this);
    Label1_1_ = newLabel(QStringLiteral("Label1_1"));
    Label1_3_ = newLabel(QStringLiteral("Label1_3"));
    layout->addWidget(Label1_1_);
    layout->addSpacing(16);
    layout->addWidget(Label1_3_);
    layout->addStretch(1);
}

QString wzStartupWelcome::PageTitle()
{
    // The title is a label text and goes through properCase; the description is a message and is
    // returned as it stands.
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"),
                              [] { return properCase(TRANSLBL(1006)); });
}

QString wzStartupWelcome::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(128); });
}

void wzStartupWelcome::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        Label1_1_->setText(TRANSMSG(126));
        Label1_3_->setText(TRANSMSG(127));
    });
}

// Empty because there is nothing to check: NextStep and Cancel keep their incoming values.
void wzStartupWelcome::BeforePageHide(const com::ComPtr<IQuorvaleWizard>&, int16_t&, bool&) {}

} // namespace qvWizSelectVale
