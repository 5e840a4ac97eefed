// The closing page: thanks and the last instruction; the controller routes Back from it.
#include "wzFinished.h"

#include "mTranslateDLL.h"

#include <QVBoxLayout>

namespace qvWizSelectVale {

namespace {
// Shows the closing texts and leaves navigation alone. The constructor only lays out two labels, a
// bold one above a plain one; their texts are fetched in BeforePageShow, so they are looked up
// anew whenever the page is about to be shown.
const QString MODULE = QStringLiteral("wzFinished");
} // namespace

using qvcommon::TRANSLBL;
using qvcommon::TRANSMSG;

wzFinished::wzFinished() : wzPage(MODULE)
{
    auto* layout = new QVBoxLayout(this);
    Label1_2_ = newLabel(QStringLiteral("Label1_2"), true);
    Label1_1_ = newLabel(QStringLiteral("Label1_1"));
    layout->addWidget(Label1_2_);
    layout->addSpacing(12);
    layout->addWidget(Label1_1_);
    layout->addStretch(1);
}

QString wzFinished::PageTitle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"),
                              [] { return properCase(TRANSLBL(1002)); });
}

QString wzFinished::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(114); });
}

void wzFinished::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        Label1_2_->setText(TRANSMSG(111));
        // Both messages share one label; the doubled line break puts an empty line between them.
        Label1_1_->setText(TRANSMSG(112) + QStringLiteral("\r\n\r\n") + TRANSMSG(113));
    });
}

// NextStep and Cancel stay as the caller passed them.
void wzFinished::BeforePageHide(const com::ComPtr<IQuorvaleWizard>&, int16_t&, bool&) {}

} // namespace qvWizSelectVale
