// The password page: the run's password of a new folder, accepted when the confirmation matches.
#include "wzPassword.h"

#include "mTranslateDLL.h"
#include "mWizSelectVale.h"

#include "ui/TextBox.h"
#include "vb/Interaction.h"
#include "vb/Strings.h"

#include <QFontDatabase>
#include <QGridLayout>

namespace qvWizSelectVale {

namespace {
// Collects the optional password of a new data folder. BeforePageShow sets the captions but does
// not touch the boxes, so it keeps what was typed on an earlier visit. On a forward step
// BeforePageHide trims both entries, compares them and stores the result as newPassword in the run
// state; an empty password is accepted and stored as empty.
const QString MODULE = QStringLiteral("wzPassword");
} // namespace

using qvcommon::TRANSLBL;
using qvcommon::TRANSMSG;

namespace {
// Makes both boxes alike, so that password and confirmation have the same limit of 15 characters.
QLineEdit* passwordBox(QWidget* parent, const QString& name)
{
    auto* box = new ui::TextBox(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(15);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return box;
}
} // namespace

wzPassword::wzPassword() : wzPage(MODULE)
{
    auto* layout = new QGridLayout(this);
    Label1_3_ = newLabel(QStringLiteral("Label1_3"));
    Label1_0_ = newLabel(QStringLiteral("Label1_0"));
    Label1_1_ = newLabel(QStringLiteral("Label1_1"), true, true);
    txtPassword_ = passwordBox(this, QStringLiteral("txtPassword"));
    txtConfirm_ = passwordBox(this, QStringLiteral("txtConfirm"));
    layout->addWidget(Label1_3_, 0, 0);
    layout->addWidget(txtPassword_, 0, 1);
    layout->addWidget(Label1_0_, 1, 0);
    layout->addWidget(txtConfirm_, 1, 1);
    layout->addWidget(Label1_1_, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
}

QString wzPassword::PageTitle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"), [] { return TRANSMSG(125); });
}

QString wzPassword::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(124); });
}

void wzPassword::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        Label1_3_->setText(fieldCaption(TRANSLBL(1001)));
        Label1_0_->setText(fieldCaption(TRANSLBL(1005)));
        Label1_1_->setText(TRANSMSG(122));
    });
}

void wzPassword::BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageHide"), [&] {
        // Leaves before the comparison, so a half-typed pair does not hold up a step back, and
        // newPassword keeps its earlier value.
        if (goingBack(Wizard, NextStep)) {
            Cancel = false;
            return;
        }
        // The trimmed text goes back into the box, which then holds exactly what is compared and
        // stored.
        txtPassword_->setText(vb::Trim(txtPassword_->text()));
        const QString password = txtPassword_->text();
        // Case matters here; the folder check later compares without regard to case.
        if (!password.isEmpty() && password != vb::Trim(txtConfirm_->text())) {
            vb::MsgBox(TRANSMSG(123), vb::vbExclamation | vb::vbOKOnly, QStringLiteral("Quorvale"));
            vb::DoEvents();
            txtConfirm_->setFocus();
            // Selected so that the next typing replaces the entry that did not match.
            txtConfirm_->selectAll();
            Cancel = true;
            return;
        }
        runState().newPassword = password;
    });
}

} // namespace qvWizSelectVale
