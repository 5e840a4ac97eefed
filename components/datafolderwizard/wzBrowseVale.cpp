// The existing-folder page: a folder is accepted only after its owner and password are checked,
// read from the file through a connection of its own, so a refused file never reaches the session.
#include "wzBrowseVale.h"

#include "CFilesFolders.h"
#include "ComponentSession.h"
#include "EstablishDBaseConnection.h"
#include "mTranslateDLL.h"
#include "mWizSelectVale.h"

#include "com/Factory.h"
#include "qvAPI.h"
#include "ui/BrowseBox.h"
#include "ui/TextBox.h"
#include "vb/Strings.h"

#include <QGridLayout>

namespace qvWizSelectVale {

namespace {
// Lets the user pick an existing data folder and puts it into the run state only when the checks
// pass. BeforePageHide does the work in order: folder, data file, stored owner and password, then
// the match against the current account or the typed password. A failed check sets Cancel, and
// apart from an empty folder box it also calls refuse, which shows the reason in lblFlash_. The
// credentials come from the session when it has that folder open, and from readableVale otherwise.
const QString MODULE = QStringLiteral("wzBrowseVale");
} // namespace

using qvcommon::TRANSLBL;
using qvcommon::TRANSMSG;

wzBrowseVale::wzBrowseVale() : wzPage(MODULE)
{
    auto* layout = new QGridLayout(this);
    Label1_0_ = newLabel(QStringLiteral("Label1_0"));
    Label1_1_ = newLabel(QStringLiteral("Label1_1"));
    txtFolder_ = new ui::BrowseBox(this);
    txtFolder_->setObjectName(QStringLiteral("txtFolder"));
    txtFolder_->setMode(ui::BrowseBox::Mode::Folder);
    txtFolder_->setLocked(true);
    txtPassword_ = new ui::TextBox(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    // The same limit as in the boxes of wzPassword, so a password set there can be typed in full
    // here.
    txtPassword_->setMaxLength(15);
    lblFlash_ = newLabel(QStringLiteral("lblFlash"), true, true);
    lblFlash_->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1_0_, 0, 0);
    layout->addWidget(txtFolder_, 0, 1);
    layout->addWidget(Label1_1_, 1, 0);
    layout->addWidget(txtPassword_, 1, 1);
    layout->addWidget(lblFlash_, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    connect(txtPassword_, &ui::TextBox::change, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtPassword_Change"), [this] { lblFlash_->clear(); }));
}

QString wzBrowseVale::PageTitle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"), [] { return TRANSMSG(110); });
}

QString wzBrowseVale::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(109); });
}

void wzBrowseVale::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        Label1_0_->setText(fieldCaption(TRANSMSG(105)));
        Label1_1_->setText(fieldCaption(TRANSLBL(1001)));
        // Hidden until refuse shows it again, so a message left from an earlier visit stays out of
        // sight.
        lblFlash_->hide();
    });
}

// A file that is not a data file of ours, or a damaged one, is said on the page: it is the
// user's choice that is wrong, not the program. What the failed read reported is let go.
bool wzBrowseVale::readableVale(const QString& dataFile, ValeCredentials& stored)
{
    try {
        // stored is assigned only once the read has returned, so a throwing read leaves it as the
        // caller passed it.
        stored = readValeCredentials(dataFile);
        return true;
    } catch (...) {
        // A try of its own keeps a failure of the reset from escaping; the caller gets false
        // either way.
        try {
            qvcommon::session()->Errors()->ResetErrorStacks();
        } catch (...) {
        }
        return false;
    }
}

// Leaves Cancel alone: the caller sets it and returns right after.
void wzBrowseVale::refuse(const QString& message, QWidget* focus)
{
    lblFlash_->setText(message);
    lblFlash_->show();
    focus->setFocus();
}

void wzBrowseVale::BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageHide"), [&] {
        auto& run = runState();
        // Cleared before any check, so that neither a refusal nor a step back leaves the folder of
        // an earlier pass in the run state.
        run.chosenFolder.clear();
        if (goingBack(Wizard, NextStep)) {
            Cancel = false;
            return;
        }
        const QString folder = txtFolder_->text();
        if (vb::Trim(folder).isEmpty()) {
            Cancel = true;
            return;
        }
        qvcommon::CFilesFolders fso;
        if (!fso.FolderExists(folder)) {
            refuse(TRANSMSG(106), txtFolder_);
            Cancel = true;
            return;
        }
        const QString dataFile = dataFilePath(folder);
        if (!fso.FileExists(dataFile)) {
            refuse(TRANSMSG(107), txtFolder_);
            Cancel = true;
            return;
        }

        const auto s = qvcommon::session();
        // Without an open database inUse is false, and the credentials are read from the file.
        const auto db = s->sysDB();
        // The session's own file is open exclusively: its settings come through the session.
        const bool inUse = db && sameFolder(db->DBFolder(), folder);
        ValeCredentials stored;
        if (inUse) {
            const auto settings = s->Settings();
            stored.owner = settings->GetValeSetting(s, s->SystemSetting(SETTING_VALE_OWNER)).toString().trimmed();
            stored.password = settings->GetValeSetting(s, s->SystemSetting(SETTING_VALE_PASSWORD)).toString().trimmed();
        } else if (!readableVale(dataFile, stored)) {
            refuse(TRANSMSG(132), txtFolder_);
            Cancel = true;
            return;
        }

        const QString account = com::CreateObject<qvAPI::ICSystem>(QStringLiteral("qvAPI.CSystem"))->UserName();
        // The password counts only when the owner is someone else. An owner stored as OFFICE
        // equals the account office, since compare ignores case and returns 0, and the typed
        // password is then not looked at.
        if (stored.owner.compare(account, Qt::CaseInsensitive) != 0 &&
            !valePasswordMatches(stored.password, txtPassword_->text())) {
            refuse(vb::UCase(TRANSMSG(108)), txtPassword_);
            txtPassword_->selectAll();
            Cancel = true;
            return;
        }

        if (!inUse)
            qvcommon::EstablishDBaseConnection(dataFile);
        // Set after the connection has been made, so an exception there leaves chosenFolder empty.
        run.chosenFolder = folder;
        txtPassword_->clear();
    });
}

} // namespace qvWizSelectVale
