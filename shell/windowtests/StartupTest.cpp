// The start-up sequence with fixture wizards and pages: wizard, retry, cancel, second copy.
#include "ShellWindowSupport.h"

#include "frmStartup.h"

#include "QuorvaleSettings.h"
#include "registry/RegistryStore.h"
#include "system/SingleInstance.h"
#include "system/Temporaries.h"

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Holds the start-up form for each test. form stays null until a test creates it, and TearDown
// deletes it, so a test must not delete it itself.
class Startup : public shellwin::ShellTest {
protected:
    void TearDown() override
    {
        // The window has to be fetched while the form still exists; the base TearDown then deletes
        // it through mdi.
        if (form)
            mdi = form->mainWindow();
        delete form;
        // Environment variables belong to the whole process, so a value left here would steer the
        // wizard of the next test.
        qunsetenv("QV_FX_WIZARD");
        qunsetenv("QV_FX_WIZARD_FOLDER");
        // The base part comes last because it ends the session, which the form and its window work
        // with until then.
        ShellTest::TearDown();
    }
    // Runs the sequence with no splash time, as Main does.
    void run()
    {
        form = new qvShell::frmStartup(0);
        form->Startup();
    }
    // Deferred deletes are delivered first, so a window that is already due for deletion is not
    // counted as open. Ordinary event processing can leave such deletes pending when no event loop
    // is running.
    static bool anyWindowVisible()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                return true;
        return false;
    }
    // Only names the path. A test creates the data file there itself or passes the path to the
    // fixture wizard.
    QString folder() const { return env.path(QStringLiteral("vale")); }
    qvShell::frmStartup* form = nullptr;
};

TEST_F(Startup, FirstStartRunsTheWizardAndOpensTheMainWindow)
{
    qputenv("QV_FX_WIZARD", "finish");
    qputenv("QV_FX_WIZARD_FOLDER", folder().toUtf8());
    run();
    ASSERT_TRUE(form->mainWindow());
    EXPECT_FALSE(form->failed());
    EXPECT_TRUE(form->mainWindow()->isVisible());
    // SetUp removed the old log, so the first entry belongs to this run and shows that the wizard
    // came before anything else that logs.
    EXPECT_EQ(log().first(), QStringLiteral("wizard 1 finish"));
    EXPECT_EQ(form->mainWindow()->PageCount(), 1);
    EXPECT_EQ(session->sysDB()->DBFolder(), folder());
    EXPECT_EQ(session->sysDB()->UID(), QStringLiteral("1"));
    EXPECT_EQ(session->sysHelpFile(), QString());
    // The test sets no value, so the start-up must have filled one in. The next test covers a
    // value that is already there.
    EXPECT_FALSE(session->sysFirstDayOfWeek().isEmpty());
    EXPECT_FALSE(
        form->mainWindow()->findChild<QAction*>(QStringLiteral("mnuTipOfTheDay"))->isVisible()); // no tips file here
    EXPECT_EQ(session->MDI(), form->mainWindow());
}

TEST_F(Startup, AKnownFolderNeedsNoWizardAndKeepsTheFirstDayOfWeek)
{
    shellwin::makeDataFile(folder());
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, folder());
    session->setSysFirstDayOfWeek(QStringLiteral("4"));
    run();
    ASSERT_TRUE(form->mainWindow());
    EXPECT_TRUE(log().filter(QStringLiteral("wizard")).isEmpty());
    EXPECT_EQ(session->sysFirstDayOfWeek(), QStringLiteral("4"));
}

TEST_F(Startup, CancellingTheWizardEndsWithoutAWindow)
{
    qputenv("QV_FX_WIZARD", "cancel");
    run();
    EXPECT_FALSE(form->mainWindow());
    // Cancelling is an ordinary end and not a fault, unlike the missing folder in the next test,
    // where failed() is true.
    EXPECT_FALSE(form->failed());
    EXPECT_FALSE(anyWindowVisible());
}

TEST_F(Startup, AFolderStillMissingIsReportedOnceThenTheRunEnds)
{
    qputenv("QV_FX_WIZARD", "nofolder");
    {
        // Exactly one question is expected although the folder is missing twice: the first failure
        // asks and leads to a retry, the second ends the run without asking again.
        qvtest::ExpectMessageBox question(QMessageBox::No, QStringLiteral("Fault Manager"));
        run();
        ASSERT_TRUE(question.seen());
    }
    EXPECT_EQ(session->Errors()->ErrDesc(), QStringLiteral("UNABLE TO GET LOCATION OF QUORVALE FOLDER"));
    // Two wizard entries: one from the first attempt and one from the retry.
    EXPECT_EQ(log().filter(QStringLiteral("wizard 1")).size(), 2);
    EXPECT_TRUE(form->failed());
    EXPECT_FALSE(anyWindowVisible());
}

TEST_F(Startup, AFirstErrorRunsTheWizardAgain)
{
    // The first folder holds a file that is no data file; the wizard then gives a good one.
    const QString broken = env.path(QStringLiteral("broken"));
    QDir().mkpath(broken);
    QFile junk(broken + QStringLiteral("/QUORVALE.DAT"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no data file");
    // Closing flushes the text, so the start-up meets a file with content and not an empty one.
    junk.close();
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, broken);
    qputenv("QV_FX_WIZARD", "finish");
    qputenv("QV_FX_WIZARD_FOLDER", folder().toUtf8());
    {
        qvtest::ExpectMessageBox question(QMessageBox::No, QStringLiteral("Fault Manager"));
        run();
        ASSERT_TRUE(question.seen());
    }
    ASSERT_TRUE(form->mainWindow());
    // The saved setting named the broken folder, so this path can only have come from the wizard
    // during the retry.
    EXPECT_EQ(session->sysDB()->DBFolder(), folder());
}

// Two settings stores naming one folder: the second copy finds the data file held by the first.
// That is no fault: the user is told so and the wizard opens for another folder.
TEST_F(Startup, ADataFileInUseIsToldPlainlyAndTheWizardOpensWithoutAFaultReport)
{
    const QString busy = env.path(QStringLiteral("busy"));
    shellwin::makeDataFile(busy);
    // other keeps the busy file open until the test ends, so the file is still held while run()
    // tries it.
    auto other = dao::Database::open(busy + QStringLiteral("/QUORVALE.DAT"), true, false,
                                     QStringLiteral("MS Access;PWD=") + qvcommon::dataFilePassword());
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, busy);
    qputenv("QV_FX_WIZARD", "finish");
    qputenv("QV_FX_WIZARD_FOLDER", folder().toUtf8());
    {
        // any other box (the fault question) fails the test
        qvtest::ExpectMessageBox told(QMessageBox::Ok, QStringLiteral("The data file is in use"), 10000);
        run();
        ASSERT_TRUE(told.seen());
        EXPECT_TRUE(told.text().contains(busy + QStringLiteral("/QUORVALE.DAT"))) << told.text().toStdString();
        EXPECT_EQ(told.icon(), QMessageBox::Warning);
    }
    // Comparing the whole list shows that the wizard ran once and finished, with no further
    // attempt behind it.
    EXPECT_EQ(log().filter(QStringLiteral("wizard 1")), QStringList{QStringLiteral("wizard 1 finish")});
    ASSERT_TRUE(form->mainWindow());
    EXPECT_FALSE(form->failed());
    EXPECT_EQ(session->sysDB()->DBFolder(), folder());
}

// What ended copies left in the program's temporary folder goes at the next start; a running
// copy's stays.
TEST_F(Startup, TheStartRemovesTheTemporariesOfEndedCopies)
{
    // TMPDIR must be set before temporaryFolder() is asked and before the start-up looks for
    // leftovers, so that both use this test's own folder.
    qputenv("TMPDIR", QFile::encodeName(env.path(QStringLiteral("tmp"))));
    QDir().mkpath(env.path(QStringLiteral("tmp")));
    QProcess ended;
    // The shell prints its own process id and exits, which gives the id of a process that has
    // certainly run and ended.
    ended.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    ASSERT_TRUE(ended.waitForFinished());
    const QString temporaries = sys::temporaryFolder();
    // The process id is part of the file name: an id of 4321 gives qvExport.qvtmp4321.Ab12Cd.TXT.
    const QString left = QStringLiteral("%1/qvExport.qvtmp%2.Ab12Cd.TXT")
                             .arg(temporaries, QString::fromLatin1(ended.readAllStandardOutput().trimmed()));
    // This file is made by the test process itself, which is still alive during the start-up, so
    // it must survive.
    const QString running = sys::makeTemporaryFile(temporaries, QStringLiteral("qvExport"), QStringLiteral(".TXT"));
    qvtest::writeFile(left, "left");
    shellwin::makeDataFile(folder());
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, folder());
    run();
    // Restored before the assertions, because a failed ASSERT leaves the test at once and would
    // skip it.
    qunsetenv("TMPDIR");
    ASSERT_TRUE(form->mainWindow());
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(running));
}

TEST_F(Startup, AMainWindowThatFailsEndsTheSessionAndTheProgram)
{
    // The default page cannot be made: the window's shutdown ends the session, so the retry
    // fails at once and every window closes.
    shellwin::makeDataFile(folder());
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, folder());
    // SetUp clears this variable, so the failure does not reach the next test.
    qputenv("QV_FX_PAGE_FAIL", "recorder");
    {
        qvtest::ExpectMessageBox question(QMessageBox::No, QStringLiteral("Fault Manager"));
        run();
        ASSERT_TRUE(question.seen());
    }
    EXPECT_TRUE(form->failed());
    // The global session is gone, while the fixture's own pointer still holds the object for
    // TearDown.
    EXPECT_FALSE(qvcommon::session());
    EXPECT_FALSE(anyWindowVisible());
    // The form's window pointer turns null only after the deferred delete has been delivered,
    // which settle does on each round.
    EXPECT_TRUE(settle([&] { return !form->mainWindow(); }));
}

// Start-up components as the registry lists them under the components key.
void listStartupComponent(const QString& name)
{
    registry::RegistryKey key;
    ASSERT_EQ(registry::RegistryKey::create(registry::LocalMachine,
                                            QStringLiteral("SOFTWARE\\Wexholm\\Quorvale\\Components\\") + name, key),
              registry::Ok);
    ASSERT_EQ(key.setValue(QStringLiteral("Startup"), registry::StringType, registry::stringData(QStringLiteral("1"))),
              registry::Ok);
}

TEST_F(Startup, StartupComponentsAreHookedAndStartedAndAMissingOneIsSkipped)
{
    // The missing component is listed along with a working one, to show that skipping it does not
    // keep the other from starting.
    listStartupComponent(QStringLiteral("fxMissing"));
    listStartupComponent(QStringLiteral("fxStartup"));
    shellwin::makeDataFile(folder());
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, folder());
    run();
    ASSERT_TRUE(form->mainWindow());
    EXPECT_FALSE(form->failed());
    const QStringList started = log().filter(QStringLiteral("startup "));
    // The exact list fixes the order and the number of calls: events are hooked first, then
    // OnStartup runs once, with the database already open.
    EXPECT_EQ(started, (QStringList{QStringLiteral("startup HookEvents set"),
                                    QStringLiteral("startup OnStartup with database")}));
    EXPECT_TRUE(session->Errors()->CallStack().isEmpty()) << "the missing component was no fault";
}

TEST_F(Startup, AStartupComponentThatFailsStartsTheOneRetry)
{
    listStartupComponent(QStringLiteral("fxStartup"));
    shellwin::makeDataFile(folder());
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, folder());
    // The component fails on its first start only, so the retry can succeed.
    qputenv("QV_FX_STARTUP", "failonce");
    qputenv("QV_FX_WIZARD", "finish");
    qputenv("QV_FX_WIZARD_FOLDER", folder().toUtf8());
    {
        qvtest::ExpectMessageBox question(QMessageBox::No, QStringLiteral("Fault Manager"));
        run();
        ASSERT_TRUE(question.seen());
    }
    qunsetenv("QV_FX_STARTUP");
    EXPECT_EQ(session->Errors()->ErrDesc(), QStringLiteral("START-UP FAILED"));
    // The retry asks for the folder again through the wizard and starts the component once more.
    EXPECT_EQ(log().filter(QStringLiteral("wizard 1")).size(), 1);
    // One failed start and one good one. The first attempt already knew the folder, which is why
    // the wizard appears only once, in the retry.
    EXPECT_EQ(log().filter(QStringLiteral("startup OnStartup")).size(), 2);
    ASSERT_TRUE(form->mainWindow());
    EXPECT_FALSE(form->failed());
}

TEST_F(Startup, TheSplashTimeIsWaitedOutAfterTheWizard)
{
    qputenv("QV_FX_WIZARD", "finish");
    qputenv("QV_FX_WIZARD_FOLDER", folder().toUtf8());
    QElapsedTimer clock;
    clock.start();
    // Built by hand because run() passes a splash time of 0. The clock starts before the form is
    // made, so it covers the whole wait.
    form = new qvShell::frmStartup(400);
    form->Startup();
    ASSERT_TRUE(form->mainWindow());
    // A coarse Qt timer may be 5 per cent early, so 400 ms can end at about 380; 350 leaves some
    // room below that.
    EXPECT_GE(clock.elapsed(), 350); // the splash's timer, coarse by a few per cent
    EXPECT_EQ(log().first(), QStringLiteral("wizard 1 finish"));
    EXPECT_TRUE(form->mainWindow()->isVisible());
    // The splash is gone once the main window is up.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == QStringLiteral("frmSplash") && w->isVisible());
}

TEST_F(Startup, ASecondCopyHandsOverToTheRunningOne)
{
    sys::SingleInstance running;
    // Listening from the test makes this object the running copy, so the start-up below is the
    // second one.
    ASSERT_TRUE(running.listen());
    bool asked = false;
    QObject::connect(&running, &sys::SingleInstance::activationRequested, [&] { asked = true; });
    run();
    // The request reaches the listener through the event loop, so it may arrive only after run()
    // has returned.
    EXPECT_TRUE(settle([&] { return asked; }));
    EXPECT_FALSE(form->mainWindow());
    // An empty log shows that the second copy stopped before the wizard and before any fixture
    // page was logged.
    EXPECT_TRUE(log().isEmpty());
    EXPECT_FALSE(anyWindowVisible());
}

} // namespace
