// The lookups component through its classes: the project and activity dialog and the projects
// and activities pages in a small administration host, on real offscreen windows over a real
// data file with the system's schema and seed rows, inside the host's open transaction.
#include "LookupsFixture.h"
#include "QuorvaleTextSupplier.h"
#include "TextFit.h"
#include "ui/CommandButtonX.h"
#include "ui/FlexGrid.h"
#include "ui/WindowHandles.h"
#include "vb/DateTime.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using qvSessionLookups::ICProjectActivity;
using qvSessionLookups::ICServer;
using qvtest::AdminHost;
using qvtest::LookupsTest;

// The dialog's window while it is shown.
struct Editor {
    // The dialog is borrowed, not owned. Each accessor searches it again by object name and gives
    // null where no such child exists, so an Editor is good for no longer than its window.
    QDialog* d;
    QLineEdit* name() const { return d->findChild<QLineEdit*>("txtName"); }
    QPlainTextEdit* desc() const { return d->findChild<QPlainTextEdit*>("txtDesc"); }
    QCheckBox* disabled() const { return d->findChild<QCheckBox*>("chkDisabled"); }
    ui::CommandButtonX* save() const { return d->findChild<ui::CommandButtonX*>("cmdSave"); }
    ui::CommandButtonX* cancel() const { return d->findChild<ui::CommandButtonX*>("cmdCancel"); }
    // Replaces the whole text as a user would: select all, one Backspace, then the keys. Real key
    // events also raise the line edit's textEdited signal, which setText does not. Blanks in the
    // text are typed like other characters.
    void type(const QString& text) const
    {
        name()->selectAll();
        QTest::keyClick(name(), Qt::Key_Backspace);
        QTest::keyClicks(name(), text);
    }
    // Without a position the click lands in the middle of the button. Qt drops a click on a
    // disabled button, which the test of blank names uses to show that Save does nothing.
    void click(QAbstractButton* b) const { QTest::mouseClick(b, Qt::LeftButton); }
    // On the box itself: the check box answers only over its square and its text.
    void tick() const { QTest::mouseClick(disabled(), Qt::LeftButton, {}, QPoint(6, disabled()->height() / 2)); }
};

// Runs `open`, which returns once the dialog is closed, and drives the shown dialog with
// `drive`; a dialog that `drive` leaves open is cancelled.
void withEditor(const std::function<void()>& open, const std::function<void(const Editor&)>& drive)
{
    // The third callback is the way out for a drive that leaves the window open. Tests of a
    // refused save depend on it: they return with the dialog still visible and then expect
    // IsCancelled to be true.
    qvtest::withDialog(
        open, [&](QDialog* d) { drive(Editor{d}); },
        [](QDialog* d) {
            Editor e{d};
            e.click(e.cancel());
        });
}

// A session whose translation writes every text in capitals.
class ShoutingSession : public qvtest::TestSession {
public:
    // Both overrides work on the default text alone and ignore the other arguments of
    // TranslateMessage, so the outcome depends on no translation table.
    QString TranslateLabel(const QString& inDefaultText) override { return inDefaultText.toUpper(); }
    QString TranslateMessage(const QString&, const QString& inDefaultText, const QString&) override
    {
        return inDefaultText.toUpper();
    }
};

// ---------------------------------------------------------------- the dialog

TEST_F(LookupsTest, OneServerHandsOutOneProjectDialogAndAnotherActivityDialog)
{
    // The pointer is held to the end of the test, so the first dialog stays alive while the others
    // are fetched and a match cannot come from a reused address.
    auto project = server->GetProjectDialog(session);
    EXPECT_TRUE(project.sameObject(server->GetProjectDialog(session)));
    EXPECT_FALSE(project.sameObject(server->GetActivityDialog(session)));
    // A second server made from the class name has a project dialog of its own: the sharing is per
    // server object, not per process. Later tests create a new server when they need a dialog
    // without earlier state.
    auto other = com::CreateObject<ICServer>(QStringLiteral("qvSessionLookups.CServer"));
    EXPECT_FALSE(project.sameObject(other->GetProjectDialog(session)));
}

TEST_F(LookupsTest, ATypedNameIsSavedTrimmedAsANewProjectWithNothingElseSet)
{
    auto dialog = server->GetProjectDialog(session);
    // The blanks around the name are there to tell three things apart: the title and ItemText keep
    // them, while the stored name loses them. Save is enabled from the start because the name
    // handed in is not blank.
    withEditor([&] { dialog->NewItem("  Epsilon "); },
               [](const Editor& e) {
                   EXPECT_TRUE(e.save()->isEnabled());
                   // Three blanks follow the colon: one belongs to the title's own separator and
                   // two to the typed name.
                   EXPECT_EQ(e.d->windowTitle(), "PROJECT :   Epsilon ");
                   QTest::keyClicks(e.desc(), " far away ");
                   e.click(e.save());
               });
    EXPECT_FALSE(dialog->IsCancelled());
    EXPECT_EQ(dialog->ItemText(), "  Epsilon ");
    const int id = dialog->ItemID();
    // The seed holds six projects, so the new row is number 7. The queries below are built from
    // this number and read the row just written.
    EXPECT_EQ(id, 7);
    const QString row = QString(" FROM PROJECT WHERE PROJECTID = %1").arg(id);
    EXPECT_EQ(value("SELECT PROJECTNAME" + row).toString(), "Epsilon");
    EXPECT_EQ(value("SELECT PROJECTDESC" + row).toString(), "far away");
    // All three null conditions sit in one count, so the result is 1 only if the row exists and
    // none of the three dates was filled in.
    EXPECT_EQ(value("SELECT COUNT(*)" + row + " AND CREATED IS NULL AND LASTUSED IS NULL AND EXPIRESON IS NULL"), 1);
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(LookupsTest, AnEmptyNewItemWaitsForANameAndACancelWritesNothing)
{
    auto dialog = server->GetActivityDialog(session);
    withEditor([&] { dialog->NewItem(""); },
               [](const Editor& e) {
                   // An empty name keeps Save disabled, and three blanks do not change that. The
                   // first text with a visible character enables it, and the title follows the
                   // typing.
                   EXPECT_FALSE(e.save()->isEnabled());
                   e.type("   ");
                   EXPECT_FALSE(e.save()->isEnabled());
                   e.type("Review");
                   EXPECT_TRUE(e.save()->isEnabled());
                   EXPECT_EQ(e.d->windowTitle(), "ACTIVITY : Review");
                   // Escape is no way out.
                   QTest::keyClick(e.name(), Qt::Key_Escape);
                   // A QDialog normally closes on Escape. This one has to swallow the key, so the
                   // window must still be there for the click on Cancel.
                   EXPECT_TRUE(e.d->isVisible());
                   e.click(e.cancel());
               });
    EXPECT_TRUE(dialog->IsCancelled());
    // After a cancel the number is -1, yet ItemText still gives the last text in the name box. A
    // caller therefore has to look at IsCancelled or ItemID and not at the text to learn whether a
    // row was written.
    EXPECT_EQ(dialog->ItemID(), -1);
    EXPECT_EQ(dialog->ItemText(), "Review");
    EXPECT_EQ(count("ACTIVITY"), 4);
}

TEST_F(LookupsTest, ANameOfBlanksHandedInWaitsForANameAsAnEmptyOneDoes)
{
    // A TAB pasted into the session editor's box arrives as a blank.
    for (const QString& blanks : {QString("   "), QString(" "), QString("\t"), QString(" \t ")}) {
        SCOPED_TRACE(blanks.toStdString());
        // A server hands out one and the same project dialog, so every pass makes a new server.
        // The number and the cancelled state of the pass before cannot then answer for this one.
        auto dialog =
            com::CreateObject<ICServer>(QStringLiteral("qvSessionLookups.CServer"))->GetProjectDialog(session);
        withEditor([&] { dialog->NewItem(blanks); },
                   [](const Editor& e) {
                       EXPECT_FALSE(e.save()->isEnabled());
                       // The click goes to a disabled button and must leave the window open. If it
                       // did close, the ASSERT leaves the lambda before more keys are sent to a
                       // closed dialog.
                       e.click(e.save());
                       ASSERT_TRUE(e.d->isVisible());
                       // A description alone is a change, but not enough for a save: the name
                       // still consists of blanks.
                       QTest::keyClicks(e.desc(), "a description");
                       EXPECT_FALSE(e.save()->isEnabled());
                       // The caret goes behind the blanks without selecting them, so the box holds
                       // the blanks followed by Zeta. The row must still read Zeta, which shows
                       // the trimming on this path too.
                       e.name()->end(false);
                       QTest::keyClicks(e.name(), "Zeta");
                       EXPECT_TRUE(e.save()->isEnabled());
                       e.click(e.save());
                   });
        EXPECT_FALSE(dialog->IsCancelled());
        EXPECT_EQ(value("SELECT PROJECTNAME FROM PROJECT WHERE PROJECTID = " + QString::number(dialog->ItemID())),
                  "Zeta");
        // Zeta has to go before the next pass, or its save would be refused as a duplicate. The
        // new transaction puts back the open one that the fixture starts each test with.
        db->RollBack();
        db->BeginTrans();
    }
    EXPECT_EQ(count("PROJECT WHERE TRIM(PROJECTNAME) = ''"), 0);
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(LookupsTest, ANameThatExistsIsRefusedWhateverItsCaseOrBlanksAndTheWindowStays)
{
    // The message for a disabled project is the plain one with a second part added. Gamma is the
    // disabled row among the seeds, so only the third case expects the longer text.
    const QString exists = "This Project already exists!";
    const QString disabled = exists +
                             "\r\n\r\nIn fact this Project has been disabled which is why it does not appear in any "
                             "drop-down lists.\r\nYou can re-enable it from the Projects List in Administration.";
    // The typed names differ from the stored ones in nothing, in case with a leading blank, and in
    // case with a trailing blank. All three must count as the existing name.
    struct Case {
        QString typed;
        QString message;
    } cases[] = {{"Alpha", exists}, {" ALPHA", exists}, {"gamma ", disabled}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto dialog =
            com::CreateObject<ICServer>(QStringLiteral("qvSessionLookups.CServer"))->GetProjectDialog(session);
        withEditor([&] { dialog->NewItem(c.typed); },
                   [&](const Editor& e) {
                       // The expectation has to exist before the click, because the click does not
                       // return until the message box has been answered.
                       qvtest::ExpectMessageBox box(QMessageBox::Ok);
                       e.click(e.save());
                       EXPECT_TRUE(box.seen());
                       // The box shows each line break as one.
                       EXPECT_EQ(box.text().toStdString(), QString(c.message).replace("\r\n", "\n").toStdString());
                       EXPECT_EQ(box.title(), "Quorvale Lists");
                       EXPECT_EQ(box.icon(), QMessageBox::Information);
                       EXPECT_TRUE(e.d->isVisible());
                       // A refusal leaves the text exactly as typed, blanks included, and puts the
                       // focus back on the name so that the user can go on typing. focusWidget is
                       // asked of the dialog because it answers even when the window is not the
                       // active one.
                       EXPECT_EQ(e.name()->text(), c.typed);
                       EXPECT_EQ(e.d->focusWidget(), e.name());
                   });
        // The drive left the window open, so withEditor pressed Cancel. A refused save must not
        // have marked the dialog as accepted before that.
        EXPECT_TRUE(dialog->IsCancelled());
    }
    EXPECT_EQ(count("PROJECT"), 6);
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(LookupsTest, AnEditOpensUnchangedAndSavesADescriptionOrACaseOnlyRename)
{
    auto project = server->GetProjectDialog(session);
    // Project 2 has an apostrophe in its description, so reading and writing it back also covers
    // the quoting of text in a statement.
    withEditor([&] { project->EditItem(2); },
               [](const Editor& e) {
                   EXPECT_EQ(e.name()->text(), "Beta");
                   EXPECT_EQ(e.desc()->toPlainText(), "O'Brien's site");
                   EXPECT_FALSE(e.disabled()->isChecked());
                   EXPECT_TRUE(e.disabled()->isEnabled());
                   // An edit opens with Save disabled, unlike a new item with a name, because
                   // nothing differs from the stored row yet.
                   EXPECT_FALSE(e.save()->isEnabled());
                   // Ctrl+End puts the caret behind the last character; without it the exclamation
                   // mark would go wherever the caret stood on opening.
                   QTest::keyClick(e.desc(), Qt::Key_End, Qt::ControlModifier);
                   QTest::keyClicks(e.desc(), "!");
                   EXPECT_TRUE(e.save()->isEnabled());
                   e.click(e.save());
               });
    EXPECT_FALSE(project->IsCancelled());
    EXPECT_EQ(project->ItemID(), 2);
    EXPECT_EQ(value("SELECT PROJECTDESC FROM PROJECT WHERE PROJECTID = 2").toString(), "O'Brien's site!");

    // Only the letter case changes: the row is no duplicate of itself.
    auto again = com::CreateObject<ICServer>(QStringLiteral("qvSessionLookups.CServer"))->GetProjectDialog(session);
    // ALPHA equals the stored Alpha when case is ignored. The duplicate check has to leave out the
    // row being edited, or no name could be changed in its case alone.
    withEditor([&] { again->EditItem(1); },
               [](const Editor& e) {
                   e.type("ALPHA");
                   e.click(e.save());
               });
    EXPECT_FALSE(again->IsCancelled());
    EXPECT_EQ(value("SELECT PROJECTNAME FROM PROJECT WHERE PROJECTID = 1").toString(), "ALPHA");
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(LookupsTest, RenamingToAnotherRowsNameIsRefused)
{
    auto dialog = server->GetActivityDialog(session);
    withEditor([&] { dialog->EditItem(2); },
               [](const Editor& e) {
                   // Activity 2 is Coding, and design matches the seeded Design without regard to
                   // case. This is the counterpart of the rename above: the match is another row,
                   // so it is refused.
                   e.type("design");
                   qvtest::ExpectMessageBox box(QMessageBox::Ok, "This Activity already exists!");
                   e.click(e.save());
                   // The row that has the name is enabled, so the added sentence about disabled
                   // entries must not appear.
                   EXPECT_FALSE(box.text().contains("disabled"));
                   EXPECT_TRUE(e.d->isVisible());
               });
    EXPECT_TRUE(dialog->IsCancelled());
    EXPECT_EQ(value("SELECT ACTIVITYNAME FROM ACTIVITY WHERE ACTIVITYID = 2").toString(), "Coding");
}

TEST_F(LookupsTest, DisablingStoresTheTimeAndEnablingClearsIt)
{
    auto project = server->GetProjectDialog(session);
    withEditor([&] { project->EditItem(1); },
               [](const Editor& e) {
                   // The first tick differs from the stored state and enables Save, the second
                   // returns to it and disables Save again, and the third leaves the box checked
                   // for the save. Save therefore follows the difference from the row and not the
                   // mere fact of a click.
                   e.tick();
                   EXPECT_TRUE(e.save()->isEnabled());
                   e.tick();
                   EXPECT_FALSE(e.save()->isEnabled());
                   e.tick();
                   e.click(e.save());
               });
    const QDateTime expires = value("SELECT EXPIRESON FROM PROJECT WHERE PROJECTID = 1").toDateTime();
    // The time stored is the moment of the save, which the test cannot know exactly. A difference
    // of up to 60 seconds in either direction is accepted.
    EXPECT_LE(std::abs(expires.secsTo(vb::Now())), 60);

    auto activity = server->GetActivityDialog(session);
    // Activity 3 is stored as disabled, so its box opens checked and one tick takes the mark away.
    // Enabling must write null and not leave the old date behind.
    withEditor([&] { activity->EditItem(3); },
               [](const Editor& e) {
                   EXPECT_TRUE(e.disabled()->isChecked());
                   e.tick();
                   EXPECT_TRUE(e.save()->isEnabled());
                   e.click(e.save());
               });
    EXPECT_TRUE(value("SELECT EXPIRESON FROM ACTIVITY WHERE ACTIVITYID = 3").isNull());
}

TEST_F(LookupsTest, ANameClearedToBlanksCannotBeSavedByTickingDisabled)
{
    auto project = server->GetProjectDialog(session);
    withEditor([&] { project->EditItem(4); },
               [](const Editor& e) {
                   // Both the name and the mark now differ from the row, but a blank name
                   // outweighs every other change. The window is left open and withEditor cancels
                   // it.
                   e.type("  ");
                   e.tick();
                   EXPECT_FALSE(e.save()->isEnabled());
               });
    EXPECT_TRUE(project->IsCancelled());
}

TEST_F(LookupsTest, EditingARowThatIsGoneFailsWithItsFrames)
{
    auto project = server->GetProjectDialog(session);
    // The failure comes before a window is shown, so the call is made without withEditor and its
    // error is caught directly. The frames run from the innermost procedure outwards, which puts
    // the description of the cause in frame 0.
    EXPECT_EQ(qvtest::errorOf([&] { project->EditItem(99); }), com::SYSTEM_ERROR);
    EXPECT_EQ(test->errors().procedures(), QStringList({"EditData", "EditItem"}));
    EXPECT_EQ(test->frames().at(0).description, "RECORD EXPECTED BUT NOT FOUND!");
}

TEST_F(LookupsTest, TheBoxWithTheFocusIsHighlightedAndTheNameIsSelectedWholeAfterItsFirstVisit)
{
    auto project = server->GetProjectDialog(session);
    withEditor([&] { project->EditItem(2); },
               [](const Editor& e) {
                   // Keyboard focus, and with it the highlight, needs an active window. Without
                   // the wait the focus checks below would depend on timing.
                   e.d->activateWindow();
                   ASSERT_TRUE(QTest::qWaitForWindowActive(e.d));
                   const QColor highlight(0x80, 0x80, 0xFF);
                   auto base = [](QWidget* w) { return w->palette().color(QPalette::Base); };
                   // Pending events are handled before each look at the colours, so that the work
                   // done on a focus change is finished.
                   QApplication::processEvents();
                   // The window opens in the name box: its first visit puts the caret at the end.
                   EXPECT_TRUE(e.name()->hasFocus());
                   EXPECT_EQ(base(e.name()), highlight);
                   EXPECT_FALSE(e.name()->hasSelectedText());
                   // Position 4 is the end of Beta, with nothing selected, so the first keys typed
                   // add to the name and do not replace it.
                   EXPECT_EQ(e.name()->cursorPosition(), 4);
                   e.desc()->setFocus(Qt::TabFocusReason);
                   QApplication::processEvents();
                   EXPECT_EQ(base(e.desc()), highlight);
                   EXPECT_EQ(base(e.name()), QColor(Qt::white));
                   EXPECT_EQ(e.desc()->textCursor().selectedText(), "O'Brien's site");
                   // A line edit selects its text by itself when the focus comes by Tab, but not
                   // when it comes by mouse. With the mouse reason the selection seen below must
                   // be the dialog's own work.
                   e.name()->setFocus(Qt::MouseFocusReason);
                   QApplication::processEvents();
                   EXPECT_EQ(base(e.desc()), QColor(Qt::white));
                   EXPECT_EQ(e.name()->selectedText(), "Beta");
               });
}

TEST_F(LookupsTest, ARowDeletedWhileItsWindowIsOpenIsAFaultAndTheWindowKeepsItsContents)
{
    auto project = server->GetProjectDialog(session);
    withEditor([&] { project->EditItem(5); },
               [&](const Editor& e) {
                   // The keys go in at the start of the text, which turns Brackets into "more
                   // Brackets". That unsaved text is what must survive the failed save.
                   QTest::keyClicks(e.desc(), "more ");
                   // The row goes through the same open transaction that the dialog writes in, so
                   // its save finds nothing to update.
                   db->ExecuteSQL("DELETE FROM PROJECT WHERE PROJECTID = 5");
                   e.click(e.save());
                   EXPECT_TRUE(e.d->isVisible());
                   EXPECT_EQ(e.desc()->toPlainText(), "more Brackets");
                   e.click(e.cancel());
               });
    // The error ends in the click handler: it is reported there as the outermost frame and does
    // not reach the test as an exception, so the window can stay open.
    EXPECT_EQ(test->errors().procedures(), QStringList({"SaveData", "cmdSave_Click"}));
    EXPECT_EQ(test->frames().last().raiseType, RAISE_OUTERMOST);
    EXPECT_EQ(test->frames().first().description, "RECORD EXPECTED BUT NOT FOUND!");
    EXPECT_TRUE(project->IsCancelled());
}

TEST_F(LookupsTest, EverythingTheDialogsWroteGoesWithTheHostsRollback)
{
    withEditor([&] { server->GetProjectDialog(session)->NewItem("Omega"); },
               [](const Editor& e) { e.click(e.save()); });
    // The seventh row must be visible inside the transaction first; otherwise a save that wrote
    // nothing would pass the check after the rollback.
    ASSERT_EQ(count("PROJECT"), 7);
    db->RollBack();
    EXPECT_EQ(count("PROJECT"), 6);
}

// ---------------------------------------------------------------- the supplier

TEST_F(LookupsTest, ThreePagesAreOfferedActivitiesFirstAndEachNumberGivesANewObject)
{
    auto supplier = server.as<IQuorvaleAdminPageSupplier>();
    ASSERT_TRUE(supplier);
    // Each entry holds four parts split by semicolons, the last being the number to ask the
    // supplier for. The list is in order of caption and not of number, so position and number
    // differ: Activities comes first but is page 2.
    EXPECT_EQ(supplier->QuorvaleAdminPages(session),
              QStringList({"Session Editor;Activities;qvSessionLookups;2", "Session Editor;Projects;qvSessionLookups;1",
                           "Session Editor;Rates;qvSessionLookups;3"}));
    for (int n : {0, 4, -1})
        EXPECT_FALSE(supplier->GetQuorvaleAdminPageObject(session, n));
    // Unlike the dialogs, pages are not shared: two requests for the same number must give two
    // objects, so that two hosts could not disturb each other's page.
    auto a = supplier->GetQuorvaleAdminPageObject(session, 1);
    auto b = supplier->GetQuorvaleAdminPageObject(session, 1);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a.sameObject(b));
    EXPECT_TRUE(a.as<qvSessionLookups::ICAdminProjects>());
    EXPECT_TRUE(supplier->GetQuorvaleAdminPageObject(session, 2).as<qvSessionLookups::ICAdminActivities>());
    EXPECT_TRUE(server.as<IQValeTextSupplier>());
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(LookupsTest, ATranslationInCapitalsStillGivesThePageItemsInProperCase)
{
    auto shouting = com::make<ShoutingSession, IQuorvaleGlobalSession>();
    // The capitals ACTIVITIES have to come back as Activities. The component name in the same
    // entry keeps its inner capitals, so the case change may touch the captions but not the whole
    // string.
    EXPECT_EQ(server.as<IQuorvaleAdminPageSupplier>()->QuorvaleAdminPages(shouting).first(),
              "Session Editor;Activities;qvSessionLookups;2");
}

// Translators may write any text; a caption becomes a column name of the export all the same.
class BracketingSession : public qvtest::TestSession {
public:
    // Unbalanced brackets are the hard case, because a column name in the statement stands between
    // brackets. Project becomes [Project]] here, and the export must turn it into (Project)) for
    // the statement to run.
    QString TranslateLabel(const QString& inDefaultText) override { return "[" + inDefaultText + "]]"; }
    QString TranslateMessage(const QString&, const QString& inDefaultText, const QString&) override
    {
        return "[" + inDefaultText + "]]";
    }
};

TEST_F(LookupsTest, EveryExportRunsWhateverTheCaptionsHold)
{
    auto bracketing = com::make<BracketingSession, IQuorvaleGlobalSession>();
    // This session is separate from the fixture's, so it is given the same open database for the
    // pages to use.
    bracketing->setSysDB(db);
    const struct {
        int32_t page, entry;
        const char* firstColumn;
    } cases[] = {{1, 1, "(Project))"}, {2, 1, "(Activity))"}, {3, 1, "(Rate Table))"}, {3, 2, "(Rate Table))"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ", entry " << c.entry);
        auto page = server.as<IQuorvaleAdminPageSupplier>()->GetQuorvaleAdminPageObject(bracketing, c.page);
        // The page has to be hooked before it is asked for a statement, since an unhooked page
        // gives an empty one. No host is needed for this, so null is passed.
        page->HookEvents(nullptr);
        const QString sql = page.as<IQuorvaleExports>()->ExportSQL(c.entry);
        auto rs = db->CreateRecordset(sql, 5);
        ASSERT_TRUE(rs) << sql.toStdString();
        // The statement is run and the name read back from the recordset, which also shows that
        // the brackets left the statement valid.
        EXPECT_EQ(rs->Fields()->Item(0)->FieldName(), c.firstColumn);
    }
}

// The export statements as the reports built on them know them, blank for blank.
TEST_F(LookupsTest, EachListExportsItsOwnStatement)
{
    // The statements are compared as text, so a change in blanks is a failure as well. They are
    // not quite alike: the activities one has one more blank before its description column.
    const struct {
        int32_t page;
        QString sql;
    } cases[] = {
        {1, " SELECT PROJECTNAME AS [Project],        Format(LASTUSED,'Short Date') AS [Last Used],"
            "        PROJECTDESC AS [Description]  FROM PROJECT  ORDER BY PROJECTNAME "},
        {2, " SELECT ACTIVITYNAME AS [Activity],        Format(LASTUSED,'Short Date') AS [Last Used], "
            "        ACTIVITYDESC AS [Description]  FROM ACTIVITY  ORDER BY ACTIVITYNAME "},
    };
    for (const auto& c : cases) {
        auto page = server.as<IQuorvaleAdminPageSupplier>()->GetQuorvaleAdminPageObject(session, c.page);
        page->HookEvents(nullptr);
        EXPECT_EQ(page.as<IQuorvaleExports>()->ExportSQL(1), c.sql);
    }
}

// ---------------------------------------------------------------- the pages in a host

class AdminPageTest : public LookupsTest {
protected:
    ~AdminPageTest() override
    {
        // Members are destroyed in reverse order, which would take the panel before the page whose
        // window is docked in it. The page is therefore released by hand, and pending events are
        // handled while the panel still exists.
        page = nullptr;
        QApplication::processEvents();
    }
    // Loads page n as the host does and docks its window in the host's panel.
    void load(int32_t n, const QString& title)
    {
        host = com::make<AdminHost>();
        // A second, plain pointer to the same object gives access to the counters the interface
        // does not have. It holds no reference and is valid as long as host keeps the object.
        hostImpl = static_cast<AdminHost*>(host.get());
        auto supplier = com::CreateObject<IQuorvaleAdminPageSupplier>(QStringLiteral("qvSessionLookups.CServer"));
        page = supplier->GetQuorvaleAdminPageObject(session, n);
        ASSERT_TRUE(page);
        // The order is the host's: hook the events, set up the page, then take its window. Loading
        // again replaces host and page, so one test can go through several pages.
        page->HookEvents(host);
        page->SetupPage();
        QWidget* w = page->hWnd();
        // The panel gets its size before the page's window is fitted, because the geometry below
        // is read from the panel.
        panel.resize(700, 500);
        ui::embedWindow(&panel, w);
        w->setGeometry(0, 1, panel.width(), panel.height());
        w->show();
        panel.show();
        page->SetFocus();
        // The heading is the page's own caption where it has one, and otherwise the title passed
        // in.
        heading = page->PageCaption().isEmpty() ? title : page->PageCaption();
        grid = w->findChild<ui::FlexGrid*>("VS2");
        ASSERT_TRUE(grid);
    }
    // Each record is two grid rows under the heading row: the name and marks, then the description.
    int rowOf(int record) const { return 1 + 2 * record; }
    // The heading row is taken off before halving. Six projects and the add-new record make 7
    // records in 15 grid rows: (15 - 1) / 2 = 7, and record 2 starts at row 1 + 2 * 2 = 5.
    int records() const { return (grid->rows() - 1) / 2; }
    // Gives a record as its name and its disabled mark, as in "Gamma|YES". The add-new record has
    // neither and comes out as a lone "|".
    QStringList list() const
    {
        QStringList out;
        for (int r = 0; r < records(); ++r)
            out << grid->textMatrix(rowOf(r), 0).trimmed() + "|" + grid->textMatrix(rowOf(r), 2).trimmed();
        return out;
    }
    // Compares with the case as written and gives a record number, not a grid row; rowOf turns it
    // into one. The answer is -1 when no record has the name, which the delete test uses to show
    // that a record is gone.
    int recordNamed(const QString& name) const
    {
        for (int r = 0; r < records(); ++r)
            if (grid->textMatrix(rowOf(r), 0).trimmed() == name)
                return r;
        return -1;
    }
    // Clicks the middle of the name cell, in the viewport that the grid names for that row, since
    // a grid may draw its rows in more than one.
    void select(int record)
    {
        QTest::mouseClick(grid->viewportOf(rowOf(record)), Qt::LeftButton, {},
                          grid->cellRect(rowOf(record), 0).center());
    }
    // A user's double click: its first click selects the record.
    void doubleClick(int record)
    {
        select(record);
        QTest::mouseDClick(grid->viewportOf(rowOf(record)), Qt::LeftButton, {},
                           grid->cellRect(rowOf(record), 0).center());
    }
    void press(const char* button)
    {
        QTest::mouseClick(page->hWnd()->findChild<ui::CommandButtonX*>(button), Qt::LeftButton);
    }

    com::ComPtr<IQuorvaleAdminPageEvents> host;
    AdminHost* hostImpl = nullptr;
    com::ComPtr<IQuorvaleAdminPage> page;
    QWidget panel;
    QString heading;
    ui::FlexGrid* grid = nullptr;
};

TEST_F(AdminPageTest, TheProjectsListShowsEveryRowWithItsDisabledMarkAndExportsItWhole)
{
    auto before = com::CreateObject<IQuorvaleAdminPageSupplier>(QStringLiteral("qvSessionLookups.CServer"))
                      ->GetQuorvaleAdminPageObject(session, 1)
                      .as<IQuorvaleExports>();
    // Before it is hooked a page offers no menu entry and no statement, which must be an empty
    // answer and not an error.
    EXPECT_TRUE(before->ExportMenu().isEmpty());
    EXPECT_EQ(before->ExportSQL(1), "");

    load(1, "Projects");
    EXPECT_EQ(heading, "Projects");
    // The order ignores case, so alphabet stands between Alpha and Beta. A disabled project stays
    // in this list and is only marked.
    EXPECT_EQ(list(), QStringList({"Alpha|NO", "alphabet|NO", "Beta|NO", "Delta [x]|NO", "Gamma|YES", "Route 66|NO",
                                   "|"})); // the add-new record
    EXPECT_EQ(grid->textMatrix(rowOf(2) + 1, 0).trimmed(), "O'Brien's site");
    EXPECT_FALSE(page->CanClose());
    EXPECT_FALSE(page->IsDirty());
    EXPECT_TRUE(page->SaveSettings());

    auto exports = page.as<IQuorvaleExports>();
    ASSERT_TRUE(exports);
    EXPECT_EQ(exports->ExportMenu(), QStringList({"Projects List"}));
    // This page has one export, so the number passed makes no difference and 7 gives the same
    // statement as 1.
    EXPECT_EQ(exports->ExportSQL(1), exports->ExportSQL(7));
    auto rs = db->CreateRecordset(exports->ExportSQL(1), 5);
    auto fields = rs->Fields();
    ASSERT_EQ(fields->Count(), 3);
    EXPECT_EQ(QStringList({fields->Item(0)->FieldName(), fields->Item(1)->FieldName(), fields->Item(2)->FieldName()}),
              QStringList({"Project", "Last Used", "Description"}));
    EXPECT_EQ(rs->RecordCount(), 6); // Gamma, disabled, included
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(AdminPageTest, NewAndEditGoThroughTheDialogAndTellTheHost)
{
    load(1, "Projects");
    withEditor([&] { press("cmdNew"); },
               [](const Editor& e) {
                   EXPECT_EQ(e.name()->text(), "");
                   EXPECT_FALSE(e.save()->isEnabled());
                   e.click(e.cancel());
               });
    // A cancelled editor must not count as a change: the host is not told and the page stays
    // clean.
    EXPECT_EQ(hostImpl->changes, 0);
    EXPECT_FALSE(page->IsDirty());

    withEditor([&] { press("cmdNew"); },
               [](const Editor& e) {
                   e.type("Kappa");
                   e.click(e.save());
               });
    // Alpha, alphabet, Beta, Delta [x] and Gamma come before it, so Kappa is record 5 and Route 66
    // moves behind it.
    EXPECT_EQ(recordNamed("Kappa"), 5); // in name order, the whole list read again
    EXPECT_EQ(hostImpl->changes, 1);
    EXPECT_TRUE(page->IsDirty());

    withEditor([&] { doubleClick(recordNamed("Kappa")); },
               [](const Editor& e) {
                   EXPECT_EQ(e.name()->text(), "Kappa");
                   e.tick();
                   e.click(e.save());
               });
    // The tick stored an expiry, which the list shows as YES after it is read again. The record
    // keeps its place because the name did not change.
    EXPECT_EQ(list().at(5), "Kappa|YES");
    EXPECT_EQ(hostImpl->changes, 2);
    EXPECT_FALSE(hostImpl->restart);
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(AdminPageTest, TheAddNewRecordOpensANewItemAndIsNeverDeleted)
{
    load(2, "Activities");
    // The add-new record is the last one, after all the stored rows.
    const int addNew = records() - 1;
    withEditor([&] { doubleClick(addNew); }, [](const Editor& e) { EXPECT_EQ(e.name()->text(), ""); });
    select(addNew);
    withEditor([&] { press("cmdEdit"); }, [](const Editor& e) { EXPECT_EQ(e.name()->text(), ""); });
    // The add-new record is still selected from the line above. Delete must do nothing here,
    // without a question and without telling the host.
    press("cmdDeleteSession");
    EXPECT_EQ(count("ACTIVITY"), 4);
    EXPECT_EQ(hostImpl->changes, 0);
}

TEST_F(AdminPageTest, ARowThatSessionsUseIsNotDeleted)
{
    struct Case {
        int32_t page;
        QString title, name, table, message;
    } cases[] = {
        {1, "Projects", "Alpha", "PROJECT",
         "This Project can not be deleted for the following reason(s) - \n\nThis Project has been allocated to 2 "
         "session(s)."},
        {2, "Activities", "Design", "ACTIVITY",
         "This Activity can not be deleted for the following reason(s) - \n\nThis Activity has been allocated to 3 "
         "session(s)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        load(c.page, c.title);
        const int rows = records();
        select(recordNamed(c.name));
        {
            // The inner braces end the expectation right after its checks, before the next case
            // starts with a message box of its own.
            qvtest::ExpectMessageBox box(QMessageBox::Ok);
            press("cmdDeleteSession");
            EXPECT_EQ(box.text().toStdString(), c.message.toStdString());
            EXPECT_EQ(box.title(), "Quorvale Lists");
            EXPECT_EQ(box.icon(), QMessageBox::Information);
        }
        // A refusal has to leave both sides alone: the records in the grid and the rows in the
        // table, which are 6 projects or 4 activities.
        EXPECT_EQ(records(), rows);
        EXPECT_EQ(count(c.table), c.page == 1 ? 6 : 4);
        EXPECT_EQ(page.as<IQuorvaleExports>()->ExportMenu(), QStringList(c.title + " List"));
        EXPECT_EQ(hostImpl->changes, 0);
        EXPECT_FALSE(page->IsDirty());
    }
}

TEST_F(AdminPageTest, ARowNoSessionUsesIsDeletedAtOnceAndComesBackWithTheRollback)
{
    load(1, "Projects");
    select(recordNamed("Delta [x]"));
    // No message box is expected here: a project without sessions goes at once, without a
    // question. The delete stays inside the host's transaction, which is why the rollback below
    // can bring it back.
    press("cmdDeleteSession");
    EXPECT_EQ(recordNamed("Delta [x]"), -1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM PROJECT WHERE PROJECTID = 5"), 0);
    EXPECT_EQ(hostImpl->changes, 1);
    EXPECT_TRUE(page->IsDirty());
    db->RollBack();
    EXPECT_EQ(value("SELECT PROJECTNAME FROM PROJECT WHERE PROJECTID = 5").toString(), "Delta [x]");
    EXPECT_TRUE(test->frames().isEmpty());
}

// Every administration page and its editor show their texts whole, new and editing.
TEST_F(AdminPageTest, EveryPageAndEditorShowsItsTextsWhole)
{
    load(1, "Projects");
    // The report is a text that names what does not fit, so an empty one is the good result and a
    // failure prints the cause.
    EXPECT_EQ(qvtest::textFitReport(page->hWnd()), "");
    withEditor([&] { press("cmdNew"); },
               [](const Editor& e) {
                   EXPECT_EQ(qvtest::textFitReport(e.d), "") << "new";
                   e.click(e.cancel());
               });
    // Record 1 is alphabet, a stored row, so the dialog opens for editing and not for a new item.
    withEditor([&] { doubleClick(1); },
               [](const Editor& e) {
                   EXPECT_EQ(qvtest::textFitReport(e.d), "") << "editing";
                   e.click(e.cancel());
               });
    for (int n = 2; n <= 3; ++n) {
        load(n, QString());
        EXPECT_EQ(qvtest::textFitReport(page->hWnd()), "") << n;
    }
}

} // namespace
