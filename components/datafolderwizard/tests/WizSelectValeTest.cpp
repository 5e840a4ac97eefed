// The data-folder wizard driven through its real wizard window, with real data files in temporary folders.
#include "DataFile.h"
#include "HostileText.h"
#include "MessageBoxes.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "WizardWindow.h"

#include "com/ComError.h"
#include "com/Events.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "dao/PasswordHash.h"
#include "dao/Recordset.h"
#include "qvAPI.h"
#include "qvWizSelectVale.h"
#include "system/SystemInfo.h"
#include "ui/BrowseBox.h"
#include "wbnDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using com::ComPtr;

// Drives the wizard as a user would: start opens the window, page controls are found by name and
// worked, and checks read the page name, the message line, the recorded events, the session's
// database folder and the saved settings. A run reports nothing until it is finished or cancelled,
// but the session can move to another folder earlier, when a page is left. The fixture shares one
// session, server and sink through a case, so a case with several runs carries settings, frames
// and events from one to the next. Helpers that walk pages expect a started run on its options
// page. PASSWORD protects the data files built here and opens those the wizard builds.
const QString PASSWORD = QStringLiteral("mint7solar");

// Keeps the events in order of arrival, so comparing the list with a single name proves both which
// event came and that it came once.
class Sink : public com::ComObject<qvWizSelectVale::CServerEvents> {
public:
    // Grows across the runs of a case; cases with several runs take the last entry, clear the list
    // or compare the whole sequence.
    QStringList events;
    void WizardCancelled() override { events << "WizardCancelled"; }
    void WizardFinished() override { events << "WizardFinished"; }
};

class WizSelectValeTest : public qvtest::Test, protected qvtest::WizardWindow {
protected:
    // The connection is made last because it joins the server and the sink, which must both exist
    // by then.
    void SetUp() override
    {
        session = new qvtest::TestSession;
        server = com::CreateObject<qvWizSelectVale::ICServer>(QStringLiteral("qvWizSelectVale.CServer"));
        sink = new Sink;
        events = com::EventConnection(server, sink);
    }
    // The window is closed first, while the server and the connection are still there, because
    // closing an open run cancels it and reports that. Only then are the connection and the server
    // let go.
    void TearDown() override
    {
        if (QDialog* w = window())
            w->close();
        QCoreApplication::processEvents();
        events.disconnect();
        server = nullptr;
        session->setSysDB(nullptr);
        // Qt's processEvents does not deliver deferred deletes, so they are sent by hand;
        // otherwise objects waiting for deletion would outlive the case.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A data folder with a data file of the data-file password, and OPTIONS when an owner or
    // a password is given.
    QString makeVale(const QString& name, const QString& owner = QString(), const QString& password = QString())
    {
        const QString folder = env.path(name);
        QDir().mkpath(folder);
        // The table is made whatever the arguments are; they only decide its rows. With neither
        // owner nor password it stays empty, which the pages must take as a folder without a
        // password.
        QStringList statements{QStringLiteral("CREATE TABLE OPTIONS (OptionID INTEGER, OptionValue VARCHAR(255))")};
        if (!owner.isEmpty())
            statements << QStringLiteral("INSERT INTO OPTIONS VALUES (52, '%1')").arg(owner);
        if (!password.isEmpty())
            statements << QStringLiteral("INSERT INTO OPTIONS VALUES (51, '%1')").arg(password);
        qvtest::DataFile(folder, statements, QStringLiteral("QUORVALE.DAT"), PASSWORD);
        return folder;
    }
    // The session on a folder's data file, as the shell leaves it, and SETTING_DATA_FOLDER naming it.
    void useVale(const QString& folder)
    {
        // The session drops its old database before the new one is connected, so it does not hold
        // two data files during the switch.
        session->setSysDB(nullptr);
        // This local is the database server and hides the fixture's wizard server of the same name
        // for the rest of the method.
        auto server = com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"));
        auto db = server->ConnectToDatabase(session->Errors(), folder + "/QUORVALE.DAT", QString(), PASSWORD);
        // sessionFolder reads this value back, so the later checks that the session is still on
        // the old folder rest on it being set here.
        db->setDBFolder(folder);
        session->setSysDB(db);
        session->settings().user[SETTING_DATA_FOLDER] = folder;
    }
    // Empty when the session has no database, so cases that never call useVale can ask as well.
    QString sessionFolder() { return session->sysDB() ? session->sysDB()->DBFolder() : QString(); }

    // StartWizard returns while the window is still open, which is what lets a case work the pages
    // after this call.
    void start(qvWizSelectVale::eWizardType type) { server->StartWizard(session, type); }
    std::string flash() const { return child<QLabel>("lblFlash")->text().toStdString(); }
    // Chooses a folder through the locked box's browse button, as the user must.
    void browseTo(const QString& folder)
    {
        // The answer is prepared before the click, since the click is what opens the dialog it has
        // to fill in and close.
        qvtest::ExpectDialog answer([folder](QDialog* d) {
            d->findChild<QLineEdit*>("fileNameEdit")->setText(folder);
            // QFileDialog makes done protected, so it is called through QDialog, where it is
            // public; being virtual, it still runs the file dialog's own version.
            static_cast<QDialog*>(qobject_cast<QFileDialog*>(d))->done(QDialog::Accepted);
        });
        QTest::mouseClick(child<ui::BrowseBox>("txtFolder")->browseButton(), Qt::LeftButton);
    }
    // From the options page to the existing-folder page.
    void toBrowseVale()
    {
        // A failed ASSERT in a helper ends the helper and not the case that called it, so the
        // case's own later page checks fail as well.
        ASSERT_EQ(pageName(), "wzActivateOptions");
        child<QRadioButton>("opt0")->click();
        next();
        ASSERT_EQ(pageName(), "wzBrowseVale");
    }
    // From the options page through the new-folder and password pages to the closing page.
    void toFinishedWithNewVale(const QString& folder, const QString& password, const QString& confirm)
    {
        ASSERT_EQ(pageName(), "wzActivateOptions");
        // No radio button is clicked here: the options page comes up with the new-folder choice,
        // opt1, already set.
        next();
        ASSERT_EQ(pageName(), "wzNewVale");
        child<ui::BrowseBox>("txtFolder")->setText(folder);
        next();
        ASSERT_EQ(pageName(), "wzPassword") << flash();
        child<QLineEdit>("txtPassword")->setText(password);
        child<QLineEdit>("txtConfirm")->setText(confirm);
        next();
        ASSERT_EQ(pageName(), "wzFinished");
    }

    ComPtr<qvtest::TestSession> session;
    ComPtr<qvWizSelectVale::ICServer> server;
    ComPtr<Sink> sink;
    com::EventConnection events;
};

// Takes the longest way through the wizard, with steps back in between, because text and choices
// must survive going back and the page order differs by direction. The finished data file is then
// opened without the wizard to see what the build really left in it.
TEST_F(WizSelectValeTest, StartupRouteBuildsANewFolder)
{
    start(qvWizSelectVale::WIZ_Startup);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->windowTitle(), "Quorvale Startup Assistant");
    EXPECT_EQ(pageName(), "wzStartupWelcome");
    EXPECT_EQ(title(), "Introduction");
    next();
    EXPECT_EQ(title(), "Setup Options");
    EXPECT_TRUE(child<QRadioButton>("opt1")->isChecked());
    EXPECT_FALSE(child<QRadioButton>("opt2")->isVisible());
    back();
    EXPECT_EQ(pageName(), "wzStartupWelcome");
    next();

    // Spaces around a "/" go when the page is left; the missing folders are made then.
    const QString folder = env.path("data/new vale");
    next();
    ASSERT_EQ(pageName(), "wzNewVale");
    EXPECT_EQ(child<QLineEdit>("txtOwner")->text(), sys::userName().toUpper());
    // Back from the new-folder page skips the existing-folder page.
    back();
    EXPECT_EQ(pageName(), "wzActivateOptions");
    next();
    // Only the spaces next to a separator or at the end go: "data /new vale " becomes "data/new
    // vale", and the space inside the last name stays.
    child<ui::BrowseBox>("txtFolder")->setText(env.path("data /new vale "));
    next();
    ASSERT_EQ(pageName(), "wzPassword") << flash();
    EXPECT_TRUE(QDir(folder).exists());
    back();
    EXPECT_EQ(child<ui::BrowseBox>("txtFolder")->text(), folder);
    next();
    child<QLineEdit>("txtPassword")->setText("  Open Sesame ");
    // The confirmation lacks the outer spaces of the password and is still accepted, so the two
    // are compared after trimming; going back later shows the trimmed text.
    child<QLineEdit>("txtConfirm")->setText("Open Sesame");
    next();
    ASSERT_EQ(pageName(), "wzFinished");
    // The same button cancels on the earlier pages. So terminate ends a run as finished from this
    // page and as cancelled from the others.
    EXPECT_EQ(button("cmdTerminate")->text(), "Finish");
    back();
    EXPECT_EQ(pageName(), "wzPassword");
    EXPECT_EQ(child<QLineEdit>("txtPassword")->text(), "Open Sesame");
    next();

    // A folder gone meanwhile is made again by the build.
    ASSERT_TRUE(QDir().rmdir(folder));
    terminate();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(sink->events, QStringList{"WizardFinished"});
    EXPECT_EQ(session->settings().user.value(SETTING_DATA_FOLDER), folder);
    EXPECT_EQ(sessionFolder(), folder);
    // The build unpacks its template inside the new folder, so these working files must be gone
    // again once it has succeeded.
    EXPECT_FALSE(QFile::exists(folder + "/SCHEMA.ZIP"));
    EXPECT_FALSE(QFile::exists(folder + "/qvSchema.DAT"));
    // Owner and password kept, the password only as a hash of its case-folded text.
    EXPECT_EQ(session->settings().vale.value(SETTING_VALE_OWNER), sys::userName().toUpper());
    const QString hash = session->settings().vale.value(SETTING_VALE_PASSWORD);
    EXPECT_FALSE(hash.contains("Sesame", Qt::CaseInsensitive));
    // The typed "  Open Sesame " is trimmed and case-folded before it is hashed, so the text the
    // hash accepts is "open sesame".
    EXPECT_TRUE(dao::passwordHashAccepts(hash, "open sesame"));

    // The session lets go of the file first, so that the opens below work on the file alone.
    session->setSysDB(nullptr);
    // Opening with another password has to fail; the open that follows would not by itself show
    // that the file is protected.
    EXPECT_THROW(dao::Database::open(folder + "/QUORVALE.DAT", true, false, "MS Access;PWD=other"), com::ComError);
    auto db = dao::Database::open(folder + "/QUORVALE.DAT", true, false, "MS Access;PWD=" + PASSWORD);
    // The schema run recorded the settings manager's patch, which made OPTIONS.
    auto rs = db->openRecordset("SELECT Extension FROM SCHEMAUPDATES");
    QStringList applied;
    for (; !rs->isEOF(); rs->moveNext())
        applied << rs->value(0).toString();
    rs->close();
    EXPECT_TRUE(applied.contains("qvSettings.CServer")) << applied.join(",").toStdString();
    db->openRecordset("SELECT * FROM OPTIONS")->close();
    // Extension is the primary key.
    db->execute("INSERT INTO SCHEMAUPDATES (Extension, PatchNumber) VALUES ('qvRecorder.CServer', 1)");
    // The patch number differs from the row before, so what is refused is the repeated Extension
    // and not a wholly equal row.
    EXPECT_THROW(db->execute("INSERT INTO SCHEMAUPDATES (Extension, PatchNumber) VALUES ('qvRecorder.CServer', 2)"),
                 com::ComError);
}

TEST_F(WizSelectValeTest, ChangeRouteActivatesAnExistingFolder)
{
    const QString old = makeVale("old");
    useVale(old);
    const QString mine = makeVale("mine", sys::userName().toLower());
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    EXPECT_EQ(window()->windowTitle(), "Quorvale Assistant");
    EXPECT_EQ(pageName(), "wzActivateOptions");
    // This route starts on the options page, without the welcome page, so there is nothing to step
    // back to.
    EXPECT_FALSE(button("cmdStepBack")->isEnabled());
    toBrowseVale();
    // The page texts hold the %T mark as it stands, and the expected texts here and below keep it
    // too.
    EXPECT_EQ(title(), "Activate Existing %T");
    EXPECT_FALSE(child<QLabel>("lblFlash")->isVisible());

    // Typing is refused: the folder comes only from browsing; an empty one is refused silently.
    QTest::keyClicks(child<ui::BrowseBox>("txtFolder")->lineEdit(), "/tmp");
    EXPECT_EQ(child<ui::BrowseBox>("txtFolder")->text(), "");
    next();
    EXPECT_EQ(pageName(), "wzBrowseVale");
    EXPECT_EQ(flash(), "");

    browseTo(mine);
    next();
    ASSERT_EQ(pageName(), "wzFinished") << flash();
    // The owner is this account in another case: no password asked, the file is the session's now.
    EXPECT_EQ(sessionFolder(), mine);
    back();
    EXPECT_EQ(pageName(), "wzBrowseVale");
    back();
    EXPECT_EQ(pageName(), "wzActivateOptions");
    // The folder chosen before is still in the box, so two steps forward reach the closing page
    // without browsing again.
    next();
    next();
    ASSERT_EQ(pageName(), "wzFinished");
    terminate();
    EXPECT_EQ(sink->events, QStringList{"WizardFinished"});
    EXPECT_EQ(session->settings().user.value(SETTING_DATA_FOLDER), mine);
    EXPECT_EQ(sessionFolder(), mine);
}

TEST_F(WizSelectValeTest, ExistingFolderPageRefusesWhatIsNoDataFolder)
{
    const QString old = makeVale("old");
    useVale(old);
    QDir().mkpath(env.path("empty"));
    qvtest::writeFile(env.path("other program/QUORVALE.DAT"), "some other program's file");
    // A database of ours under another password than the data file's.
    QDir().mkpath(env.path("foreign"));
    qvtest::DataFile(env.path("foreign"), {}, "QUORVALE.DAT", "another password");
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    toBrowseVale();
    const char* unusable = "The data file in this folder is not a usable %T data file: it is damaged or it "
                           "belongs to another program.";
    // The first two rows fail before a data file is found. The last two have one, but neither can
    // be opened, and both get the same message whether the file is no database or has another
    // password.
    const struct {
        QString folder;
        const char* message;
    } cases[] = {
        {env.path("missing"), "This folder does not exist. Please choose an existing %T folder."},
        {env.path("empty"), "This folder does not contain a valid %T database."},
        {env.path("other program"), unusable},
        {env.path("foreign"), unusable},
    };
    for (const auto& c : cases) {
        // Setting the text from code works although the box refuses typing, so these rows need no
        // file dialog.
        child<ui::BrowseBox>("txtFolder")->setText(c.folder);
        next();
        EXPECT_EQ(pageName(), "wzBrowseVale");
        EXPECT_EQ(flash(), c.message);
        // A candidate that fails must leave the session on its old database, since the run can
        // still be cancelled or go on with another folder.
        EXPECT_EQ(sessionFolder(), old);
    }
    for (const auto& frame : session->frames())
        EXPECT_NE(frame.raiseType, 1) << "a refused folder is no fault: " << frame.procedure.toStdString();
}

TEST_F(WizSelectValeTest, AnotherOwnersFolderNeedsItsPassword)
{
    const QString old = makeVale("old");
    useVale(old);
    struct Case {
        const char* name;
        QString storedPassword;
        QString typed;
        bool accepted;
    };
    const QString verifier = dao::passwordHash("secret");
    const Case cases[] = {
        {"hashed-wrong", verifier, "wrong", false},
        // The stored verifier is no password.
        {"hashed-verifier-typed", verifier, verifier, false},
        {"hashed-right", dao::passwordHash("secret"), " SeCrEt ", true},
        {"plain-right", "Secret", "secret", true},
        {"plain-wrong", "Secret", "", false},
        {"none-empty", "", "", true},
        {"none-typed", "", "x", false},
    };
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    toBrowseVale();
    // Follows the accepted rows: the session moves as soon as the page accepts a folder, so a
    // later refusal must leave it on the last accepted one, not on the first.
    QString expectedSession = old;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row without a stored password gets no owner either, so its OPTIONS table is empty.
        // Such a folder opens with an empty password box, but a typed text is still refused.
        const QString folder = makeVale(c.name, c.storedPassword.isEmpty() ? "" : "SOMEONE ELSE", c.storedPassword);
        child<ui::BrowseBox>("txtFolder")->setText(folder);
        child<QLineEdit>("txtPassword")->setText(c.typed);
        next();
        if (c.accepted) {
            ASSERT_EQ(pageName(), "wzFinished") << flash();
            expectedSession = folder;
            // Goes back so that the next row starts on the folder page again; the password typed
            // for the last folder must not be left for the next.
            back();
            EXPECT_EQ(child<QLineEdit>("txtPassword")->text(), "");
        } else {
            EXPECT_EQ(pageName(), "wzBrowseVale");
            EXPECT_EQ(flash(), "PASSWORD IS INCORRECT!");
            // The whole text is selected, so new typing replaces it. For the row that types the
            // verifier, that is its first 15 characters.
            EXPECT_EQ(child<QLineEdit>("txtPassword")->selectedText(), c.typed.left(15)); // the field holds 15
        }
        // A refused file never becomes the session's.
        EXPECT_EQ(sessionFolder(), expectedSession);
    }
}

TEST_F(WizSelectValeTest, NewFolderPageInsistsOnAnEmptyCreatableFolder)
{
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    next();
    ASSERT_EQ(pageName(), "wzNewVale");
    EXPECT_EQ(title(), "Create New %T");
    auto* box = child<ui::BrowseBox>("txtFolder");

    // Nothing has been entered yet, so this is the message for an empty path.
    next();
    EXPECT_EQ(flash(), "PLEASE ENTER PATH TO %T FOLDER.");

    // An empty subfolder is content.
    QDir().mkpath(env.path("used/sub"));
    box->setText(env.path("used"));
    EXPECT_EQ(flash(), ""); // a change empties the message
    next();
    EXPECT_EQ(pageName(), "wzNewVale");
    EXPECT_EQ(flash(), "The %T folder *must* be empty.");

    // A file stands where a parent folder should be; a parent that takes no file.
    QFile(env.path("file")).open(QIODevice::WriteOnly);
    // The system lets no one make folders under /proc, not even root, so this path is refused
    // whatever account runs the case.
    for (const QString& path : {env.path("file/vale"), QStringLiteral("/proc/quorvale-test/vale")}) {
        box->setText(path);
        next();
        EXPECT_EQ(pageName(), "wzNewVale");
        EXPECT_EQ(flash(), "!! INVALID PATH !!\r\nPlease check that this path does exist and/or you have write "
                           "permission!");
        // A refused path must leave nothing behind, not even part of its folders.
        EXPECT_FALSE(QFileInfo::exists(path));
    }

    // An owner with an active folder elsewhere would need a reassign step, which there is not yet.
    auto registry = com::CreateObject<qvAPI::IcRegistry>(QStringLiteral("qvAPI.cRegistry"));
    registry->setClassKey(qvAPI::HKEY_CURRENT_USER);
    // The owner box is left as it came up, holding the account name in upper case, and the key is
    // made under that same name so that the page finds it.
    registry->setSectionKey("SOFTWARE\\Wexholm\\Quorvale\\ActiveOwners\\" + sys::userName().toUpper());
    ASSERT_TRUE(registry->CreateKey());
    box->setText(env.path("fine"));
    next();
    EXPECT_EQ(pageName(), "wzNewVale");
    EXPECT_EQ(flash(), "Reassigning the owner of a %T folder is not available yet.");

    // The key filter looks at the end of the text.
    box->setText("");
    // Typed key by key, the second "/" is dropped after the first, the space after ":" goes, the
    // characters from the backslash to "|" are refused, and of the two spaces before "d" one
    // stays, which gives "/tmp/a:bc d".
    QTest::keyClicks(box->lineEdit(), "/tmp//a: b\\*?\"<>|c  d");
    EXPECT_EQ(box->text().toStdString(), "/tmp/a:bc d");
}

TEST_F(WizSelectValeTest, PasswordPageWantsAMatchingConfirmation)
{
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    next();
    child<ui::BrowseBox>("txtFolder")->setText(env.path("fresh"));
    next();
    ASSERT_EQ(pageName(), "wzPassword");
    EXPECT_EQ(child<QLabel>("Label1_3")->text(), "Password :");
    child<QLineEdit>("txtPassword")->setText("abc");
    // The confirmation must match in case too, although the stored hash is made from case-folded
    // text.
    child<QLineEdit>("txtConfirm")->setText("ABC");
    {
        // Set up before the step, because the message box opens while the page is being left.
        qvtest::ExpectMessageBox box(QMessageBox::Ok, "Confirmation does not match password!");
        next();
        EXPECT_EQ(box.title(), "Quorvale");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
    }
    EXPECT_EQ(pageName(), "wzPassword");
    EXPECT_EQ(child<QLineEdit>("txtConfirm")->selectedText(), "ABC");
    // An empty password needs no confirmation.
    child<QLineEdit>("txtPassword")->setText("   ");
    next();
    EXPECT_EQ(pageName(), "wzFinished");
}

TEST_F(WizSelectValeTest, FailingBuildEndsTheRunCancelled)
{
    const QString old = makeVale("old");
    useVale(old);
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    const QString folder = env.path("target");
    toFinishedWithNewVale(folder, "", "");
    // A data file appears before the build: the copy never overwrites it.
    QFile stray(folder + "/QUORVALE.DAT");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("not ours");
    stray.close();
    terminate();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(sink->events, QStringList{"WizardCancelled"});
    EXPECT_EQ(session->settings().user.value(SETTING_DATA_FOLDER), old);
    EXPECT_EQ(sessionFolder(), old);
    // The build takes away what it wrote, and only that.
    EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"QUORVALE.DAT"});
    QFile kept(folder + "/QUORVALE.DAT");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "not ours");
    // Unlike a refused page, a failed build is reported as an error, under the name of the method
    // that failed.
    EXPECT_TRUE(session->errors().procedures().contains("CreateNewDB"));
}

// A disk with no room for the new folder's setup file, or for the data file it holds: the failure
// is a full disk and names the file, and the build takes away what it began.
TEST_F(WizSelectValeTest, AFullDiskEndsTheBuildNamedAsSuchAndLeavesNothing)
{
    const QString old = makeVale("old");
    useVale(old);
    for (const qint64 room : {2048, 8192}) {
        SCOPED_TRACE(room);
        qvtest::SmallDisk disk(512 * 1024);
        SKIP_UNLESS_MOUNTED(disk);
        start(qvWizSelectVale::WIZ_ChangeQuorvale);
        const QString folder = disk.path("new");
        toFinishedWithNewVale(folder, "", "");
        // The disk is filled after the pages have made the folder, so that the build runs out of
        // room and not the new-folder page.
        disk.fill(room);
        terminate();
        // Taking the event out leaves the list without it for the next round.
        EXPECT_EQ(sink->events.takeLast(), "WizardCancelled");
        EXPECT_EQ(sessionFolder(), old);
        // Hidden entries are asked for too, so a leftover temporary file would show. A missing
        // folder also gives an empty list, so this holds whether or not the folder itself was
        // removed.
        EXPECT_EQ(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
        // Without this flag the loop would pass unnoticed when no frame of that name was reported.
        bool named = false;
        for (const auto& f : session->frames())
            if (f.procedure == "CreateNewDB") {
                named = true;
                EXPECT_EQ(f.number, com::ERR_DISK_FULL);
                EXPECT_TRUE(f.description.contains("Disk full") && f.description.contains(folder))
                    << f.description.toStdString();
            }
        EXPECT_TRUE(named);
        // Frames stay in the session between runs; cleared, they cannot make the next round look
        // as if it had reported its failure.
        session->errors().clearFrames();
    }
}

TEST_F(WizSelectValeTest, ClosingWorkFailingAfterTheBuildTakesTheNewFileAway)
{
    const QString old = makeVale("old");
    useVale(old);
    const QString folder = env.path("made/new");
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    toFinishedWithNewVale(folder, "", "");
    // Makes the save of the folder setting fail. That comes after the data file is built, so the
    // run has to undo a build that had succeeded.
    session->settings().failingUserSave = SETTING_DATA_FOLDER;
    terminate();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(sink->events, QStringList{"WizardCancelled"});
    EXPECT_EQ(sessionFolder(), old);
    EXPECT_TRUE(session->errors().procedures().contains("IQuorvaleWizController_WizardClose"));
    // The folder the run made goes with its data file, so the same folder can be chosen again.
    EXPECT_FALSE(QDir(env.path("made")).exists());

    session->settings().failingUserSave.reset();
    sink->events.clear();
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    // The same path is used again on purpose: the new-folder page takes only an empty folder, so a
    // leftover data file would stop this run there.
    toFinishedWithNewVale(folder, "", "");
    terminate();
    EXPECT_EQ(sink->events, QStringList{"WizardFinished"});
    EXPECT_EQ(session->settings().user.value(SETTING_DATA_FOLDER), folder);
}

TEST_F(WizSelectValeTest, CancelledChangeLeavesTheSessionOnTheOldFolder)
{
    const QString old = makeVale("old");
    useVale(old);
    const QString other = makeVale("other");
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    toBrowseVale();
    child<ui::BrowseBox>("txtFolder")->setText(other);
    next();
    ASSERT_EQ(pageName(), "wzFinished");
    // The session is on the new folder before the run is finished, so cancelling has to bring the
    // old database back and not merely skip a save.
    ASSERT_EQ(sessionFolder(), other);
    back();
    terminate();
    EXPECT_EQ(sink->events, QStringList{"WizardCancelled"});
    EXPECT_EQ(sessionFolder(), old);
    EXPECT_EQ(session->settings().user.value(SETTING_DATA_FOLDER), old);
    // The old file is usable again: the other one was let go.
    dao::Database::open(other + "/QUORVALE.DAT", true, false, "MS Access;PWD=" + PASSWORD)->close();
}

TEST_F(WizSelectValeTest, CancelledNewFolderIsTakenAwayWhileEmpty)
{
    start(qvWizSelectVale::WIZ_Startup);
    next();
    next();
    child<ui::BrowseBox>("txtFolder")->setText(env.path("made/here"));
    next();
    ASSERT_EQ(pageName(), "wzPassword");
    ASSERT_TRUE(QDir(env.path("made/here")).exists());
    terminate();
    EXPECT_EQ(sink->events, QStringList{"WizardCancelled"});
    // Looking at the parent covers both folders: "made" can be removed only after "made/here" is
    // gone, which is why the run keeps its folders deepest first.
    EXPECT_FALSE(QDir(env.path("made")).exists());
    EXPECT_TRUE(session->settings().user.value(SETTING_DATA_FOLDER).isEmpty());
}

TEST_F(WizSelectValeTest, TheSessionsOwnFolderIsNotOpenedAgain)
{
    const QString old = makeVale("old");
    useVale(old);
    // Holding this reference keeps the old object alive, so a newly opened database could not turn
    // up at the same address and pass the comparison.
    const auto before = session->sysDB();
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    toBrowseVale();
    // The added "/." makes the text differ while the folder is the same, so comparing the plain
    // texts would wrongly open the file again.
    child<ui::BrowseBox>("txtFolder")->setText(old + "/.");
    next();
    ASSERT_EQ(pageName(), "wzFinished") << flash();
    EXPECT_EQ(session->sysDB().get(), before.get());
    terminate();
    EXPECT_EQ(sink->events, QStringList{"WizardFinished"});
    EXPECT_EQ(session->sysDB().get(), before.get());
}

TEST_F(WizSelectValeTest, ASecondRunReplacesTheFirst)
{
    start(qvWizSelectVale::WIZ_Startup);
    ASSERT_EQ(pageName(), "wzStartupWelcome");
    terminate();
    ASSERT_EQ(window(), nullptr);
    start(qvWizSelectVale::WIZ_ChangeQuorvale);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(pageName(), "wzActivateOptions");
    // Closing the window counts as cancelling, just like the button in the first run.
    window()->close();
    EXPECT_EQ(window(), nullptr);
    // Each run reports once: the first run's controller no longer reaches this component.
    EXPECT_EQ(sink->events, QStringList({"WizardCancelled", "WizardCancelled"}));
}

TEST_F(WizSelectValeTest, StartWithoutSessionFails)
{
    try {
        server->StartWizard(nullptr, qvWizSelectVale::WIZ_Startup);
        FAIL() << "no error";
    } catch (const com::ComError& e) {
        // The number has its top bit set, so as a signed 32-bit value it is negative; the cast
        // lets it be compared with the unsigned constant.
        EXPECT_EQ(static_cast<uint32_t>(e.number()), 0x8004029Au);
        EXPECT_EQ(e.description(), "GLOBAL SESSION UNDEFINED!");
    }
    EXPECT_EQ(window(), nullptr);
}

// Any text pasted into the folder and password boxes: the folder is made as the box shows it
// (spaces around a "/" gone) or refused with the page's message, and the password kept is the
// one shown; nothing is reported as a fault.
TEST_F(WizSelectValeTest, AnyPastedFolderOrPasswordIsKeptAsShownOrRefused)
{
    // Counts finished runs and also names the parent folder, so a refused text leaves the number
    // to the next one.
    int made = 0;
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        start(qvWizSelectVale::WIZ_ChangeQuorvale);
        next();
        ASSERT_EQ(pageName(), "wzNewVale");
        auto* folderBox = child<ui::BrowseBox>("txtFolder");
        qvtest::pasteInto(folderBox->lineEdit(), env.path(QStringLiteral("vales/%1/").arg(made)) + text);
        const QString typed = folderBox->text();
        next();
        if (pageName() == "wzNewVale") {
            EXPECT_EQ(flash(), "!! INVALID PATH !!\r\nPlease check that this path does exist and/or you have write "
                               "permission!");
            EXPECT_EQ(folderBox->text(), typed);
            // A refused text leaves its run open, so the window is closed before the next text
            // starts a new one.
            window()->close();
            continue;
        }
        ASSERT_EQ(pageName(), "wzPassword") << flash();
        // The box may still show a separator at the end, while the setting and the session hold
        // the clean path, so the comparison uses that.
        const QString folder = QDir::cleanPath(folderBox->text());
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        auto* password = child<QLineEdit>("txtPassword");
        qvtest::pasteInto(password, text);
        qvtest::pasteInto(child<QLineEdit>("txtConfirm"), text);
        // Read back from the box, because the field may keep less than was pasted, and the hash is
        // made from what it kept.
        const QString shown = password->text();
        next();
        ASSERT_EQ(pageName(), "wzFinished");
        terminate();
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(session->settings().user.value(SETTING_DATA_FOLDER), folder);
        EXPECT_EQ(sessionFolder(), folder);
        EXPECT_TRUE(QFile::exists(folder + "/QUORVALE.DAT"));
        EXPECT_TRUE(
            dao::passwordHashAccepts(session->settings().vale.value(SETTING_VALE_PASSWORD), shown.trimmed().toLower()));
        ++made;
    }
    // Guards against a pass in which nearly all texts were refused and the checks on built folders
    // hardly ran.
    EXPECT_GE(made, 8);
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

} // namespace

// Another account's folder takes the password pasted on its password page when the same text is
// pasted on the existing-folder page, and refuses any other with the page's message; the box
// never holds half a letter, and nothing is reported as a fault.
TEST_F(WizSelectValeTest, AnyPastedPasswordOpensTheFolderItWasGivenTo)
{
    // Numbers the folders of one round and moves on where the second folder is made, so both carry
    // the same number.
    int n = 0;
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        start(qvWizSelectVale::WIZ_ChangeQuorvale);
        next();
        child<ui::BrowseBox>("txtFolder")->setText(env.path(QStringLiteral("given/%1").arg(n)));
        next();
        ASSERT_EQ(pageName(), "wzPassword") << flash();
        qvtest::pasteInto(child<QLineEdit>("txtPassword"), text);
        qvtest::pasteInto(child<QLineEdit>("txtConfirm"), text);
        // A character outside the basic plane takes two QChars. A length limit that cut between
        // them would leave a high surrogate at the end.
        EXPECT_FALSE(child<QLineEdit>("txtPassword")->text().back().isHighSurrogate()) << "half a letter kept";
        next();
        ASSERT_EQ(pageName(), "wzFinished");
        terminate();
        // The hash stored by the run just finished is put into a folder of another owner, so the
        // second run must accept the same pasted text through the other page.
        const QString theirs = makeVale(QStringLiteral("theirs/%1").arg(n++), "SOMEONE ELSE",
                                        session->settings().vale.value(SETTING_VALE_PASSWORD));

        start(qvWizSelectVale::WIZ_ChangeQuorvale);
        toBrowseVale();
        child<ui::BrowseBox>("txtFolder")->setText(theirs);
        auto* password = child<QLineEdit>("txtPassword");
        // The extra letter sends the same unusual characters through the box but gives a text that
        // must not match.
        qvtest::pasteInto(password, QLatin1Char('x') + text);
        next();
        ASSERT_EQ(pageName(), "wzBrowseVale");
        EXPECT_EQ(flash(), "PASSWORD IS INCORRECT!");
        // The refused text is selected as a whole, so the paste below replaces it instead of
        // adding to it.
        EXPECT_EQ(password->selectedText(), password->text());
        EXPECT_NE(sessionFolder(), theirs);
        qvtest::pasteInto(password, text);
        ASSERT_FALSE(password->text().isEmpty());
        EXPECT_FALSE(password->text().back().isHighSurrogate()) << "half a letter kept";
        next();
        ASSERT_EQ(pageName(), "wzFinished") << flash();
        terminate();
        EXPECT_EQ(sessionFolder(), theirs);
    }
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}
