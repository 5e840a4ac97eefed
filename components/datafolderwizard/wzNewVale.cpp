// The new-folder page: tidies the typed path, creates the folder, insists that it is empty.
#include "wzNewVale.h"

#include "CFilesFolders.h"
#include "mTranslateDLL.h"
#include "mWizSelectVale.h"

#include "com/Factory.h"
#include "qvAPI.h"
#include "ui/BrowseBox.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>

namespace qvWizSelectVale {

namespace {
// Takes the folder for new data and checks it before the run state gets it. Keys are filtered by
// acceptsKey during typing; BeforePageHide then tidies the path, creates the folder if missing,
// insists that it is empty and looks the owner up in the registry. chosenFolder and newOwner are
// set together after the last check, while createdFolders grows as soon as the folder is made, so
// a later refusal still leaves it recorded. The owner is not typed: BeforePageShow fills the
// disabled box from the account name.
const QString MODULE = QStringLiteral("wzNewVale");
} // namespace

using qvcommon::TRANSLBL;
using qvcommon::TRANSMSG;

namespace {

// The folders of `path` that do not exist yet, the deepest first.
QStringList missingFolders(const QString& path)
{
    QStringList missing;
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Climbs until a folder exists or the root is reached. With only /data present, /data/a/b
    // gives /data/a/b and then /data/a, an order in which each can be removed before its parent.
    while (!p.isEmpty() && p != QLatin1String("/") && !QFileInfo::exists(p)) {
        missing << p;
        p = QFileInfo(p).path();
    }
    return missing;
}

} // namespace

wzNewVale::wzNewVale() : wzPage(MODULE)
{
    auto* layout = new QGridLayout(this);
    Label1_0_ = newLabel(QStringLiteral("Label1_0"));
    Label1_1_ = newLabel(QStringLiteral("Label1_1"));
    txtFolder_ = new ui::BrowseBox(this);
    txtFolder_->setObjectName(QStringLiteral("txtFolder"));
    txtFolder_->setMode(ui::BrowseBox::Mode::Folder);
    txtOwner_ = new QLineEdit(this);
    txtOwner_->setObjectName(QStringLiteral("txtOwner"));
    txtOwner_->setEnabled(false);
    txtOwner_->setFrame(false);
    txtOwner_->setStyleSheet(QStringLiteral("background: palette(button);"));
    txtOwner_->setText(QStringLiteral("{default to OS account}"));
    lblFlash_ = newLabel(QStringLiteral("lblFlash"), true, true);
    lblFlash_->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1_0_, 0, 0);
    layout->addWidget(txtFolder_, 0, 1);
    layout->addWidget(Label1_1_, 1, 0);
    layout->addWidget(txtOwner_, 1, 1);
    layout->addWidget(lblFlash_, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    connect(txtFolder_, &ui::BrowseBox::Change, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtFolder_Change"), [this] { lblFlash_->clear(); }));
    connect(txtFolder_, &ui::BrowseBox::KeyPress, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtFolder_KeyPress"), [this](int16_t& KeyAscii) {
                // KeyAscii is a reference, so a refused key goes back to the box as 0.
                if (!acceptsKey(txtFolder_->text(), QChar(static_cast<char16_t>(KeyAscii))))
                    KeyAscii = 0;
            }));
}

bool wzNewVale::acceptsKey(const QString& text, QChar key)
{
    // "/" separates folders here, as "\" does in the system's paths; "\" is refused like the
    // other characters no file name may hold.
    static const QString never = QStringLiteral("\\*?\"<>|");
    if (never.contains(key))
        return false;
    // No doubled separator: after /data/ another / is refused, after /data it is taken.
    if (key == QLatin1Char('/') || key == QLatin1Char(':'))
        return !text.endsWith(key);
    // An empty text does accept a leading space, which Trim removes when the page is left.
    if (key == QLatin1Char(' '))
        return !(text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char(' ')));
    return true;
}

QString wzNewVale::PageTitle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"), [] { return TRANSMSG(121); });
}

QString wzNewVale::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(120); });
}

void wzNewVale::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        Label1_0_->setText(fieldCaption(TRANSMSG(115)));
        Label1_1_->setText(fieldCaption(TRANSLBL(1003)));
        const QString account = com::CreateObject<qvAPI::ICSystem>(QStringLiteral("qvAPI.CSystem"))->UserName();
        // With an empty account name the box gets an upper-case label in braces, so the owner is
        // not empty further down.
        txtOwner_->setText(account.isEmpty() ? QStringLiteral("{%1}").arg(vb::UCase(TRANSLBL(1004)))
                                             : vb::UCase(account));
        lblFlash_->clear();
    });
}

void wzNewVale::refuse(const QString& message, bool focusFolder)
{
    lblFlash_->setText(message);
    if (focusFolder)
        txtFolder_->setFocus();
}

void wzNewVale::BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageHide"), [&] {
        auto& run = runState();
        // An earlier pass may have filled this; from here on it stays empty unless every check
        // below succeeds.
        run.chosenFolder.clear();
        QString folder = txtFolder_->text();
        // Spaces around separators go in two passes: "/data / new" becomes "/data/ new" and then
        // "/data/new".
        folder = vb::Replace(folder, QStringLiteral(" /"), QStringLiteral("/"));
        folder = vb::Replace(folder, QStringLiteral("/ "), QStringLiteral("/"));
        folder = vb::Trim(folder);
        txtFolder_->setText(folder);
        // Going back needs no valid folder, but the tidied path has already been written to the
        // box.
        if (goingBack(Wizard, NextStep)) {
            Cancel = false;
            return;
        }
        if (folder.isEmpty()) {
            refuse(vb::UCase(TRANSMSG(116)), false);
            Cancel = true;
            return;
        }
        qvcommon::CFilesFolders fso;
        if (!fso.FolderExists(folder)) {
            // Must be listed before CreateFolder, because afterwards the folders exist and the
            // list would be empty.
            const QStringList missing = missingFolders(folder);
            bool created = false;
            try {
                created = fso.CreateFolder(folder);
            } catch (...) {
                // A typed path that cannot be a folder (a file in its way) is bad input, no fault.
            }
            if (!created) {
                refuse(QStringLiteral("!! %1 !!\r\n%2").arg(vb::UCase(TRANSMSG(117)), TRANSMSG(118)), true);
                Cancel = true;
                return;
            }
            // Made by this run: a cancelled run takes them away again while they stay empty.
            run.createdFolders << missing;
        }
        // Also reached with a folder made on an earlier try: it exists by then, so it is not
        // created or recorded again.
        if (!fso.IsFolderEmpty(folder)) {
            refuse(TRANSMSG(119), true);
            Cancel = true;
            return;
        }
        const QString owner = vb::Trim(txtOwner_->text());
        if (owner.isEmpty()) {
            Cancel = true;
            return;
        }
        auto registry = com::CreateObject<qvAPI::IcRegistry>(QStringLiteral("qvAPI.cRegistry"));
        registry->setClassKey(qvAPI::HKEY_CURRENT_USER);
        // One key for each owner name; its mere existence stops the step, and no value in it is
        // read.
        registry->setSectionKey(QStringLiteral("SOFTWARE\\Wexholm\\Quorvale\\ActiveOwners\\") + txtOwner_->text());
        if (registry->KeyExists()) {
            // Reassigning an owner has no page: the wizard stays here.
            refuse(TRANSMSG(130), false);
            Cancel = true;
            return;
        }
        run.chosenFolder = folder;
        run.newOwner = txtOwner_->text();
    });
}

} // namespace qvWizSelectVale
