// The options page: the choice sets the run's action and the next step.
#include "wzActivateOptions.h"

#include "mTranslateDLL.h"
#include "mWizSelectVale.h"

#include "vb/Interaction.h"

#include <QVBoxLayout>

namespace qvWizSelectVale {

namespace {
// Offers the radio buttons that decide what a wizard run does. The constructor builds the buttons
// and preselects option 1, and BeforePageShow captions the two visible ones. On the way forward
// BeforePageHide writes chosenAction into the shared run state and replaces NextStep with the page
// of the choice, so the step number proposed by the wizard counts only for telling forward from
// back.
const QString MODULE = QStringLiteral("wzActivateOptions");
} // namespace

using qvcommon::TRANSMSG;

wzActivateOptions::wzActivateOptions() : wzPage(MODULE)
{
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 3; ++i) {
        opt_[i] = new QRadioButton(this);
        opt_[i]->setObjectName(QStringLiteral("opt%1").arg(i));
        connect(opt_[i], &QRadioButton::clicked, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("opt_Click"), [this, i] { opt_Click(i); }));
    }
    layout->addWidget(opt_[1]);
    layout->addWidget(opt_[0]);
    layout->addWidget(opt_[2]);
    layout->addStretch(1);
    opt_[2]->hide();
    opt_[1]->setChecked(true);
    // setChecked does not emit clicked, so the bold face of the first choice is set by hand here.
    opt_Click(1);
}

void wzActivateOptions::opt_Click(int index)
{
    for (int i = 0; i < 3; ++i) {
        QFont f = opt_[i]->font();
        f.setBold(i == index);
        opt_[i]->setFont(f);
    }
}

QString wzActivateOptions::PageTitle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"), [] { return TRANSMSG(104); });
}

QString wzActivateOptions::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(103); });
}

void wzActivateOptions::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        opt_[1]->setText(TRANSMSG(101));
        opt_[0]->setText(TRANSMSG(102));
    });
}

void wzActivateOptions::BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageHide"), [&] {
        // Must come before NextStep is overwritten below, since the test compares the proposed
        // step with the current one; going back leaves chosenAction as it was.
        if (goingBack(Wizard, NextStep)) {
            Cancel = false;
            return;
        }
        auto& run = runState();
        // Option 0 checked gives action 1 and the page BrowseVale; option 1 gives action 2 and the
        // page NewVale.
        if (opt_[0]->isChecked()) {
            run.chosenAction = 1;
            NextStep = Wizard->FindPageByKey(QStringLiteral("BrowseVale"));
        } else if (opt_[1]->isChecked()) {
            run.chosenAction = 2;
            NextStep = Wizard->FindPageByKey(QStringLiteral("NewVale"));
        } else {
            // Restoring a backup has no page: the wizard stays here.
            vb::MsgBox(TRANSMSG(131), vb::vbExclamation | vb::vbOKOnly, QStringLiteral("Quorvale"));
            Cancel = true;
        }
    });
}

} // namespace qvWizSelectVale
