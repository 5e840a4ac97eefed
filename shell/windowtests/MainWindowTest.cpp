// The main window on real offscreen widgets: page stack, menus, refusals, geometry and shutdown.
#include "ShellWindowSupport.h"

#include "MessageBoxes.h"
#include "OpenedUrls.h"
#include "com/ComError.h"
#include "dao/IntegrityCheck.h"
#include "registry/RegistryStore.h"
#include "ui/TipOfTheDay.h"
#include "vb/AppSettings.h"

#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using shellwin::visibleTexts;
using MainWindow = shellwin::ShellTest;

// Drives the real main window by its menus, page buttons, keys and close requests, and checks the
// page stack, the menus, the fixture log and the saved settings. A test prepares session, registry
// or environment first, then calls openWindow, which brings up the default page. Expected message
// boxes are declared before the action that raises them. The closing tests follow the shutdown to
// its end: the pages close, the session goes, and the backup is made by a separate call.
QPushButton* pageButton(qvShell::qvShellMDI* mdi, const QString& name)
{
    return mdi->TopPage()->PageHandle()->findChild<QPushButton*>(name);
}

TEST_F(MainWindow, StartsWithTheDefaultPageAndItsExports)
{
    auto* w = openWindow();
    ASSERT_EQ(w->PageCount(), 1);
    EXPECT_EQ(w->TopPage()->Caption(), QStringLiteral("recorder"));
    // The page's widget is a child of the container and fills it, so container and page sizes can
    // be compared directly.
    EXPECT_EQ(w->TopPage()->PageHandle()->parentWidget(), picContainer());
    EXPECT_EQ(w->TopPage()->PageHandle()->size(), picContainer()->size());
    EXPECT_TRUE(log().contains(QStringLiteral("recorder HookEvents []")));
    EXPECT_TRUE(menu("mnuModules")->menuAction()->isVisible());
    // The recorder's own item is hidden beside another page; its "1*" never reaches a number.
    EXPECT_EQ(visibleTexts(items("mnuModules", "mnuModule")), QStringList{QStringLiteral("Search")});
    EXPECT_EQ(visibleTexts(items("mnuExportMain", "mnuExport")),
              (QStringList{QStringLiteral("&Sessions of the day"), QStringLiteral("-"), QStringLiteral("&Reminders")}));
    EXPECT_TRUE(menu("mnuPublish")->isEnabled());
    // Translated captions keep their access keys.
    EXPECT_EQ(menu("mnuFile")->title(), QStringLiteral("&File"));
    // mnemonic() yields Alt plus the letter after the &. The keys are checked apart from the names
    // because they follow the captions: mnuModules answers to C, mnuPublish to U.
    const std::pair<const char*, Qt::Key> keys[] = {{"mnuFile", Qt::Key_F},
                                                    {"mnuModules", Qt::Key_C},
                                                    {"mnuPublish", Qt::Key_U},
                                                    {"mnuHelp", Qt::Key_H},
                                                    {"mnuExportMain", Qt::Key_E}};
    for (const auto& [name, key] : keys)
        EXPECT_EQ(QKeySequence::mnemonic(menu(name)->title()), QKeySequence(Qt::ALT | key)) << name;
    EXPECT_EQ(action("mnuClose")->text(), QStringLiteral("E&xit"));
    // A separator of the Export menu is a line alone.
    EXPECT_EQ(items("mnuExportMain", "mnuExport").at(2)->text(), QString());
    EXPECT_EQ(action("mnuChangeVale")->text(), QStringLiteral("New / Open..."));
    EXPECT_EQ(action("mnuForums")->text(), QStringLiteral("Support && Discussion Forums..."));
    EXPECT_EQ(action("mnuAbout")->text(), QStringLiteral("About Quorvale..."));
    EXPECT_FALSE(menu("mnuIDE")->menuAction()->isVisible());
    EXPECT_FALSE(action("mnuHelpContents")->isVisible()); // no help file
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral(" Quorvale Pellin  [")));
    // The folder in capitals, shortened to the caption's width.
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("/DATA] "))) << w->windowTitle().toStdString();
}

// Opening Search puts a second page on the stack and swaps in its exports; closing it must bring
// back both the contents menu and the three entries of the page below.
TEST_F(MainWindow, AModalPageHidesTheContentsUntilItClosesItself)
{
    auto* w = openWindow();
    contentsItem(QStringLiteral("Search"))->trigger();
    ASSERT_EQ(w->PageCount(), 2);
    EXPECT_EQ(w->TopPage()->Caption(), QStringLiteral("search"));
    EXPECT_FALSE(menu("mnuModules")->menuAction()->isVisible());
    EXPECT_EQ(visibleTexts(items("mnuExportMain", "mnuExport")), QStringList{QStringLiteral("Results")});
    EXPECT_FALSE(contentsItem(QStringLiteral("Search"))->isChecked()); // modal pages get no mark

    // The request comes from the search page, so the refresh goes to the recorder and not to the
    // page that asked.
    QTest::mouseClick(pageButton(w, QStringLiteral("Refresh others")), Qt::LeftButton);
    EXPECT_TRUE(log().contains(QStringLiteral("recorder Refresh")));
    EXPECT_FALSE(log().contains(QStringLiteral("search Refresh")));

    QTest::mouseClick(pageButton(w, QStringLiteral("Close")), Qt::LeftButton);
    ASSERT_EQ(w->PageCount(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("search ClosePage")));
    EXPECT_TRUE(menu("mnuModules")->menuAction()->isVisible());
    EXPECT_EQ(visibleTexts(items("mnuExportMain", "mnuExport")).size(), 3);
}

TEST_F(MainWindow, ResizingSizesEveryPageAndKeepsTheTopOneAbove)
{
    auto* w = openWindow();
    contentsItem(QStringLiteral("Search"))->trigger();
    // Just the height changes, as the width is fixed. With nothing saved the window is 600 high,
    // so 660 stays under the limit of 768.
    w->resize(w->width(), w->height() + 60);
    QApplication::processEvents();
    // Pages count from 1 at the bottom of the stack, so 2 is the search page on top.
    const auto recorder = w->qvPage(1)->PageHandle();
    const auto search = w->qvPage(2)->PageHandle();
    EXPECT_EQ(recorder->size(), picContainer()->size());
    EXPECT_EQ(search->size(), picContainer()->size());
    EXPECT_EQ(picContainer()->size(), w->centralWidget()->size());
    EXPECT_EQ(picContainer()->children().last(), search); // the top of the z-order
    EXPECT_TRUE(search->isVisible());
}

TEST_F(MainWindow, HelpTopicsAndF1ShowTheHelpFileOrSayTheyCannot)
{
    const QString helpFile = env.path(QStringLiteral("QUORVALE.HLP"));
    qvtest::writeFile(helpFile, "help");
    // The help file is set before the window opens; the first test shows the menu item hidden
    // without one.
    session->setSysHelpFile(helpFile);
    auto* w = openWindow();
    EXPECT_TRUE(action("mnuHelpContents")->isVisible());
    {
        // No program on the desktop shows the file: the user is told.
        qvtest::ExpectMessageBox box(QMessageBox::Ok, QStringLiteral("help file could not be opened"));
        action("mnuHelpContents")->trigger();
        ASSERT_TRUE(box.wait());
        EXPECT_TRUE(box.text().contains(helpFile));
    }
    // From here on, addresses with the file scheme are caught by the test, so the same menu item
    // now succeeds.
    qvtest::OpenedUrls opened({QStringLiteral("file")});
    action("mnuHelpContents")->trigger();
    // F1 reaches the window whichever control has the focus.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(picContainer(), Qt::Key_F1);
    // The address appears twice, once for the menu item and once for F1.
    EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl::fromLocalFile(helpFile), QUrl::fromLocalFile(helpFile)}));
}

TEST_F(MainWindow, AboutAndTipOfTheDayFromTheHelpMenu)
{
    openWindow();
    QString shown;
    {
        // The name is copied while the dialog is up, because the check comes after it has been
        // closed.
        qvtest::ExpectDialog about([&](QDialog* d) {
            shown = d->objectName();
            QTest::keyClick(d, Qt::Key_Space); // any key closes it
        });
        action("mnuAbout")->trigger();
        ASSERT_TRUE(about.wait());
    }
    EXPECT_EQ(shown, QStringLiteral("frmSplash"));

    const QString tips = env.path(QStringLiteral("qvtips.tip"));
    qvtest::writeFile(tips, "A tip.\n");
    auto* tip = window()->findChild<ui::TipOfTheDay*>(QStringLiteral("TipOfTheDay1"));
    ASSERT_TRUE(tip);
    tip->setTipsFile(tips);
    action("mnuTipOfTheDay")->trigger();
    ASSERT_TRUE(tip->window());
    EXPECT_TRUE(tip->window()->isVisible());
    EXPECT_EQ(tip->currentTip(), QStringLiteral("A tip."));
    tip->window()->close();
}

TEST_F(MainWindow, ExportEntriesPassTheirPositionAndCaption)
{
    auto* w = openWindow();
    items("mnuExportMain", "mnuExport").at(3)->trigger(); // after the separator
    ASSERT_TRUE(qvtest::waitUntil([&] { return log().contains(QStringLiteral("export wizard released")); }));
    EXPECT_TRUE(log().contains(QStringLiteral("export [SELECT 3 FROM recorder] [&Reminders]")));

    // A page that changes its exports has the menu rebuilt.
    QTest::mouseClick(pageButton(w, QStringLiteral("Exports changed")), Qt::LeftButton);
    EXPECT_EQ(visibleTexts(items("mnuExportMain", "mnuExport")), QStringList{QStringLiteral("Changed")});
}

TEST_F(MainWindow, AnOpenTransactionRefusesPagesAndTheFolderChange)
{
    auto* w = openWindow();
    // An open transaction is how the window recognises an edit in progress, so the test begins one
    // directly on the database.
    session->sysDB()->BeginTrans();
    {
        qvtest::ExpectMessageBox refusal(QMessageBox::Ok, QStringLiteral("An edit is in progress"));
        contentsItem(QStringLiteral("Search"))->trigger();
        ASSERT_TRUE(refusal.wait());
        EXPECT_EQ(refusal.title(), QStringLiteral("QUORVALE"));
        EXPECT_EQ(refusal.icon(), QMessageBox::Information);
    }
    {
        qvtest::ExpectMessageBox refusal(QMessageBox::Ok, QStringLiteral("An edit is in progress"));
        action("mnuChangeVale")->trigger();
        ASSERT_TRUE(refusal.wait());
    }
    // Exit and the window's close box wait for the edit too: the window stays, the edit with it.
    for (const bool menu : {true, false}) {
        // Both ways out must give the same refusal. For the close box, close() also returns false,
        // which is Qt's sign that the window declined the event.
        qvtest::ExpectMessageBox refusal(QMessageBox::Ok, QStringLiteral("An edit is in progress"));
        if (menu)
            action("mnuClose")->trigger();
        else
            EXPECT_FALSE(w->close());
        ASSERT_TRUE(refusal.wait()) << menu;
        EXPECT_EQ(refusal.title(), QStringLiteral("QUORVALE"));
    }
    ASSERT_TRUE(mdi);
    EXPECT_TRUE(w->isVisible());
    // Still 1: refusing neither committed nor rolled back the edit.
    EXPECT_EQ(session->sysDB()->ActiveTransactions(), 1);
    EXPECT_EQ(w->PageCount(), 1);
    // The refusal comes before the wizard is started, so not one line of the log mentions it.
    EXPECT_FALSE(log().join(QLatin1Char('\n')).contains(QStringLiteral("wizard")));
    session->sysDB()->RollBack();
    // A refusal leaves the item as it was: once the edit is over it opens its page.
    contentsItem(QStringLiteral("Search"))->trigger();
    EXPECT_EQ(w->PageCount(), 2);
}

TEST_F(MainWindow, PageReferencesThatAreNoPages)
{
    auto* w = openWindow();
    try {
        // A page reference is the component's name, a semicolon and the page number.
        w->LoadQuorvalePageObject(QStringLiteral("fxNoPages;1"));
        FAIL() << "a component without pages was hosted";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::SYSTEM_ERROR);
        EXPECT_EQ(e.description(), QStringLiteral("Default page is not a valid IQuorvalePage!"));
    }
    EXPECT_THROW(w->LoadQuorvalePageObject(QStringLiteral("qvNowhere;1")), com::ComError);
    EXPECT_EQ(w->PageCount(), 1);
    // These errors were caught by the test and never reported, so their frames would otherwise
    // join the next report.
    session->Errors()->ResetErrorStacks();

    // The recorder's own item text: its page number is its leading digits.
    w->LoadQuorvalePageObject(QStringLiteral("qvRecorder;1*"));
    EXPECT_EQ(w->PageCount(), 2);
    EXPECT_TRUE(log().contains(QStringLiteral("recorder page 1 asked")));
}

TEST_F(MainWindow, AFailingPageFromTheContentsIsReportedAndLeavesTheStack)
{
    auto* w = openWindow();
    qputenv("QV_FX_PAGE_FAIL", "search");
    // The question is answered with No, so no fault log or fault manager comes into play; the
    // errors can still be read from the session.
    qvtest::ExpectMessageBox question(QMessageBox::No, QStringLiteral("Fault Manager"));
    contentsItem(QStringLiteral("Search"))->trigger();
    ASSERT_TRUE(question.wait());
    EXPECT_EQ(w->PageCount(), 1);
    EXPECT_TRUE(menu("mnuModules")->menuAction()->isVisible());
    EXPECT_EQ(session->Errors()->ErrDesc(), QStringLiteral("The page could not be made."));
    // The menu handler is where the error stops. It reports the fault itself, and the page that
    // failed half-way is off the stack again.
    EXPECT_TRUE(session->Errors()->CallStack().contains(QStringLiteral(":qvShellMDI:mnuModule_Click()")));
}

TEST_F(MainWindow, TheDeveloperMenuAndItsFault)
{
    // Set before the window opens, which is when the developer menu is shown or hidden. The word
    // is recognised among other arguments.
    session->setCLineArgs(QStringLiteral("-x WBNDEV"));
    openWindow();
    EXPECT_TRUE(menu("mnuIDE")->menuAction()->isVisible());
    qvtest::ExpectMessageBox question(QMessageBox::No, QStringLiteral("Fault Manager"));
    action("mnuError")->trigger();
    ASSERT_TRUE(question.wait());
    EXPECT_EQ(session->Errors()->ErrDesc(), QStringLiteral("THIS IS A DELIBERATELY GENERATED ERROR!"));
    // Two diagnostics, each ended by CR LF, in the same form as in the fault log.
    EXPECT_EQ(session->Errors()->ErrDiag(),
              QStringLiteral("This could be a diagnostic.\r\nThis could be another!\r\n"));
}

TEST_F(MainWindow, OnlineLinksNeedTheWebRoot)
{
    auto* w = openWindow();
    // No web root is registered yet, so the links are disabled.
    for (const char* name : {"mnuMailList", "mnuFeedback", "mnuForums", "mnuHomePage"}) {
        QAction* link = action(name);
        EXPECT_FALSE(link->isEnabled()) << link->text().toStdString();
    }

    registry::RegistryKey key;
    registry::RegistryKey::create(registry::LocalMachine, QStringLiteral("SOFTWARE\\Wexholm\\Quorvale"), key);
    key.setValue(QStringLiteral("WebRoot"), registry::StringType,
                 registry::stringData(QStringLiteral("https://q.test")));
    // The address uses the value registered just now, although the window was opened earlier. The
    // root has no closing slash, and one is put in before the path.
    const QString feedback = w->OnlineAddress(QStringLiteral("FBACK"));
    EXPECT_TRUE(feedback.startsWith(QStringLiteral("https://q.test/quorvale/clientmgr.asp?test_shellwindow=")));
    EXPECT_TRUE(feedback.endsWith(QStringLiteral(".FBACK")));
    // Without a topic the address still ends in the dot that would precede it.
    EXPECT_TRUE(w->OnlineAddress(QString()).endsWith(QLatin1Char('.')));
    // In the development environment the test web root serves.
    session->setIsIDE(true);
    key.setValue(QStringLiteral("TestWebRoot"), registry::StringType,
                 registry::stringData(QStringLiteral("http://localhost/")));
    // This root already ends in a slash, and the result has one there, not two.
    EXPECT_TRUE(w->OnlineAddress(QString()).startsWith(QStringLiteral("http://localhost/quorvale/clientmgr.asp?")));
}

// Geometry on the 1024 x 768 screen at 96 pixels per inch that the suite runs on.
struct PlaceCase {
    // The name becomes part of the test's name, so it has to be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    QStringList saved; // Left, Top, Width, Height in twips; empty: none saved
    QRect expected;    // outer rectangle in pixels
};

// Adds a parameter to the window fixture, so that every case below runs with its own set-up and
// its own window.
class WindowPlace : public MainWindow, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(WindowPlace, FromTheSavedSettingsOrCentred)
{
    const PlaceCase& c = GetParam();
    const char* keys[] = {"Left", "Top", "Width", "Height"};
    // Runs over the values the case has, at most four and in the order of keys. With none, nothing
    // is saved and the window falls back to the centre.
    for (int i = 0; i < c.saved.size(); ++i)
        vb::SaveSetting(QStringLiteral("QUORVALE"), QStringLiteral("qvShellMDI"), QString::fromLatin1(keys[i]),
                        c.saved.at(i));
    auto* w = openWindow();
    EXPECT_EQ(w->frameGeometry(), c.expected);
    // The width is fixed and the height bounded: the limits reach the window itself, less its frame.
    const QSize frame = w->frameGeometry().size() - w->size();
    EXPECT_EQ(w->minimumWidth() + frame.width(), 800);
    EXPECT_EQ(w->maximumWidth() + frame.width(), 800);
    EXPECT_EQ(w->minimumHeight() + frame.height(), 480);
    EXPECT_EQ(w->maximumHeight() + frame.height(), 768);
}

// At 96 pixels per inch a pixel is 15 twips, so 1500, 750 and 7500 give left 100, top 50 and
// height 500. Centred means (1024-800)/2 = 112 and (768-600)/2 = 84. A saved width of 9000 (600
// pixels) is ignored in favour of 800. A left of 6000 puts the right edge at 400+800 = 1200,
// beyond 1024, and a top of -15 is one pixel above the screen; both drop the whole saved place.
INSTANTIATE_TEST_SUITE_P(
    Saved, WindowPlace,
    ::testing::Values(PlaceCase{"None", {}, QRect(112, 84, 800, 600)},
                      PlaceCase{"Usable", {"1500", "750", "12000", "7500"}, QRect(100, 50, 800, 500)},
                      PlaceCase{"OtherWidth", {"1500", "750", "9000", "7500"}, QRect(100, 50, 800, 500)},
                      PlaceCase{"PastTheRightEdge", {"6000", "750", "12000", "7500"}, QRect(112, 84, 800, 600)},
                      PlaceCase{"NegativeTop", {"1500", "-15", "12000", "7500"}, QRect(112, 84, 800, 600)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, ExitWithTwoPagesAsksAndShutsDownInOrder)
{
    auto* w = openWindow();
    contentsItem(QStringLiteral("Search"))->trigger();
    // A known place for the saved position checked at the end: 120 pixels at 15 twips make the
    // 1800 expected for Left.
    w->move(120, 60);
    {
        qvtest::ExpectMessageBox no(QMessageBox::No, QStringLiteral("Every open page will be closed."));
        // With No the close is declined and both pages stay, so the same window can be closed
        // again below.
        EXPECT_FALSE(w->close());
        ASSERT_TRUE(no.wait());
        EXPECT_EQ(no.title(), QStringLiteral("Exit Quorvale"));
    }
    ASSERT_TRUE(mdi);
    EXPECT_EQ(w->PageCount(), 2);

    // Emptied so that the ClosePage lines found later belong to this shutdown alone.
    clearLog();
    // The path is worked out while the window is still up, for the checks that follow its end.
    const QString data = env.dataFolder() + QStringLiteral("/QUORVALE.DAT");
    {
        qvtest::ExpectMessageBox yes(QMessageBox::Yes);
        w->close();
        ASSERT_TRUE(yes.wait());
    }
    QApplication::processEvents();
    // The window deletes itself after closing; mdi turns null when that has happened.
    EXPECT_TRUE(settle([&] { return mdi.isNull(); }));
    const QStringList closes = log().filter(QStringLiteral("ClosePage"));
    // Pages close from the top of the stack downwards, the reverse of their opening.
    EXPECT_EQ(closes, (QStringList{QStringLiteral("search ClosePage"), QStringLiteral("recorder ClosePage")}));
    // The test's own reference keeps the session object alive, so its emptied database can be
    // checked even though the process-wide session is gone.
    EXPECT_FALSE(session->sysDB());
    EXPECT_FALSE(qvcommon::session());
    // The data file is free at once; its backup is made once the window has gone, and is whole.
    EXPECT_NO_THROW(dao::Database::open(data, true, false, QStringLiteral(";PWD=") + qvcommon::dataFilePassword()));
    // Closing alone makes no backup; MakeExitBackup has to be called after the window.
    EXPECT_FALSE(QFile::exists(data + QStringLiteral(".BAK")));
    qvShell::MakeExitBackup();
    EXPECT_TRUE(dao::checkIntegrity(data + QStringLiteral(".BAK")));
    EXPECT_EQ(vb::GetSetting(QStringLiteral("QUORVALE"), QStringLiteral("qvShellMDI"), QStringLiteral("Left")),
              QStringLiteral("1800"));
    // 800 pixels at 15 twips each.
    EXPECT_EQ(vb::GetSetting(QStringLiteral("QUORVALE"), QStringLiteral("qvShellMDI"), QStringLiteral("Width")),
              QStringLiteral("12000"));
    EXPECT_EQ(vb::GetSetting(QStringLiteral("QUORVALE"), QStringLiteral("qvShellMDI"), QStringLiteral("WindowState")),
              QStringLiteral("0"));
}

TEST_F(MainWindow, TheLastPageClosingEndsTheWindow)
{
    auto* w = openWindow();
    // With a single page left no question is expected: closing that page takes the window with it.
    QTest::mouseClick(pageButton(w, QStringLiteral("Close")), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return mdi.isNull(); }));
    qvShell::MakeExitBackup();
    EXPECT_TRUE(QFile::exists(env.dataFolder() + QStringLiteral("/QUORVALE.DAT.BAK")));
}

TEST_F(MainWindow, AFailedBackupIsReportedOnceAndKeepsWhatWasThere)
{
    auto* w = openWindow();
    // Something the copy cannot replace stands where the backup goes.
    const QString backup = env.dataFolder() + QStringLiteral("/QUORVALE.DAT.BAK");
    // A folder with a file inside stands under the backup's name, and a file cannot simply be put
    // in place of a folder that is not empty.
    QDir().mkpath(backup);
    QFile keep(backup + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    {
        qvtest::ExpectMessageBox report(QMessageBox::Ok,
                                        QStringLiteral("backup copy of the data file could not be made"));
        // Closing comes first, as the backup belongs to the time after the window; the failure is
        // then told in a plain message box.
        w->close();
        qvShell::MakeExitBackup();
        ASSERT_TRUE(report.wait());
    }
    EXPECT_TRUE(QFile::exists(backup + QStringLiteral("/kept.txt")));
    // No half-made copy under the .new name may remain after the failure.
    EXPECT_FALSE(QFile::exists(backup + QStringLiteral(".new")));
}

TEST_F(MainWindow, ChangingTheFolderOpensTheNewDataFile)
{
    auto* w = openWindow();
    const QString other = env.path(QStringLiteral("other vale"));
    // The fixture wizard takes its behaviour and the folder it is to choose from the environment,
    // so both are set before the menu item starts it.
    qputenv("QV_FX_WIZARD", "finish");
    qputenv("QV_FX_WIZARD_FOLDER", other.toUtf8());
    // The recorder already logged its set-up when the window opened; without clearing, the wait
    // below would end at once on that old line.
    clearLog();
    action("mnuChangeVale")->trigger();
    ASSERT_TRUE(qvtest::waitUntil([&] { return log().contains(QStringLiteral("recorder SetupPage")); }));
    // The wizard finishes before anything else is logged, so the old pages are still open while
    // the user chooses.
    EXPECT_EQ(log().first(), QStringLiteral("wizard 2 finish"));
    EXPECT_TRUE(log().contains(QStringLiteral("recorder ClosePage")));
    EXPECT_EQ(session->sysDB()->DBFolder(), other);
    // The old page was closed and the default page opened again on the new database, so the count
    // is 1 and not 2.
    EXPECT_EQ(w->PageCount(), 1);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("OTHER VALE")));
    qunsetenv("QV_FX_WIZARD");
}

TEST_F(MainWindow, AFolderThatCannotBeOpenedClosesThePagesAndIsReported)
{
    auto* w = openWindow();
    const QString broken = env.path(QStringLiteral("broken"));
    QDir().mkpath(broken);
    // A file of the right name with the wrong content: the folder is found, but opening its data
    // file has to fail.
    QFile junk(broken + QStringLiteral("/QUORVALE.DAT"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no data file");
    junk.close();
    // The test saves the broken folder as the user's setting itself, to be picked up when the
    // wizard, in its "nofolder" mode, is done.
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, broken);
    qputenv("QV_FX_WIZARD", "nofolder");
    qvtest::ExpectMessageBox question(QMessageBox::No, QStringLiteral("Fault Manager"));
    action("mnuChangeVale")->trigger();
    ASSERT_TRUE(question.wait());
    // The old pages and database are given up before the new file is tried, so after the failure
    // there is neither a page nor a database.
    EXPECT_EQ(w->PageCount(), 0);
    EXPECT_FALSE(session->sysDB());
    // The error surfaces in the handler for the wizard's end, which is therefore part of the
    // reported chain.
    EXPECT_TRUE(session->Errors()->CallStack().contains(QStringLiteral("oWiz_WizardFinished")));
    qunsetenv("QV_FX_WIZARD");
}

} // namespace
