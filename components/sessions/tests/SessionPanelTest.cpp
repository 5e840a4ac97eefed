// The session panel through the class a host creates: real offscreen windows driven by
// clicks and keys over a real data file, the host hearing the five events.
#include "CServer.h"
#include "CSession.h"
#include "fSessionEditor.h"
#include "fSessionView.h"

#include "HostileText.h"
#include "LocaleScope.h"
#include "MessageBoxes.h"
#include "SessionsFixture.h"
#include "ShownRect.h"
#include "ui/CommandButtonX.h"
#include "ui/DatePicker.h"
#include "ui/TextBox.h"
#include "vb/DateTime.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvSessions::ICServer;

// Gives midnight of the day as the wall-clock date value that both Refresh and the checks on
// stored DAYDATE values use, so a date read back from the data file can be compared with it
// directly.
QDateTime dayOf(int y, int m, int d)
{
    return vb::wallDate(QDate(y, m, d), QTime(0, 0));
}

// The host's sink: every event as a line of text; a host may re-point the panel on EditStart.
class Sink : public com::ComObject<qvSessions::CServerEvents> {
public:
    // One line per event, in order of arrival. Tests compare the whole list, so an extra, missing
    // or misplaced event fails them; a test with several phases clears the list between them.
    QStringList events;
    // Empty unless a test sets it, hence the check before the call. It receives the flag that
    // tells a new session from an edit.
    std::function<void(bool)> onEditStart;
    void SessionCreated(int32_t& outSessionID, QDateTime& outDate) override
    {
        events << QString("Created %1 %2").arg(outSessionID).arg(outDate.toString("M/d/yyyy"));
    }
    void SessionUpdated(int32_t& outSessionID) override { events << QString("Updated %1").arg(outSessionID); }
    void SessionDeleted(int32_t& outSessionID) override { events << QString("Deleted %1").arg(outSessionID); }
    // The line is recorded before the hook runs, so whatever the hook sets off in the panel is
    // listed after its EditStart.
    void SessionEditStart(bool& bNewSession) override
    {
        events << (bNewSession ? "EditStart new" : "EditStart");
        if (onEditStart)
            onEditStart(bNewSession);
    }
    void SessionEditEnd() override { events << "EditEnd"; }
};

// The values are the indices passed to panel->cmd(), and a failed click reports the same number in
// its diagnostics: NEW is 0 and SAVE is 4. The order therefore has to follow the panel's button
// indices.
enum { NEW, EDIT, DEL, TRANSFER, SAVE, CANCEL };

// Fixture that plays the host: it owns the window, the server object and the event connection. The
// constructor connects the sink before a form exists, so no early event is lost. A test calls
// load() before it touches panel, which is null until then and is a plain pointer that owns
// nothing.
class SessionPanel : public qvsessionstest::DataFileTest {
protected:
    SessionPanel()
    {
        session->setMDI(&host);
        server = com::make<qvSessions::CServer, ICServer>();
        sink = com::make<Sink>();
        connection = com::EventConnection(server, sink);
        host.resize(700, 300);
    }
    // The sink is disconnected first, so the server's release reports nothing to it. The events
    // are then run while the host window and the base's data file still exist, because members and
    // base are destroyed after this body.
    ~SessionPanel() override
    {
        connection = com::EventConnection();
        server = nullptr;
        QApplication::processEvents();
    }
    // Gets the form from the server and puts it into the host window. setParent() hides a widget,
    // so show() has to come after it. The focus checks need an active window, hence the wait. A
    // failed ASSERT here leaves load() but not the test that called it.
    void load()
    {
        QWidget* w = server->LoadForm(session);
        panel = static_cast<qvSessions::fSessionView*>(w);
        w->setParent(&host);
        w->show();
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    // Presses a command button as a user does and then runs the event queue, so that work posted
    // by the handler is done before the test looks at the result.
    void click(int command)
    {
        QTest::mouseClick(panel->cmd(command), Qt::LeftButton);
        QApplication::processEvents();
    }
    QLineEdit* time(int i) { return panel->editor()->txtTime(i); }
    // Types a time into a field of the open editor.
    void type(int field, const QString& hhnn)
    {
        // Focus comes first and its events are run, so the field has handled the entry before keys
        // arrive. The colon is dropped, so "09:00" is typed as 0900, and Tab leaves the field as a
        // user would, which completes the entry before the next step.
        time(field)->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(time(field), QString(hhnn).remove(':'));
        QTest::keyClick(time(field), Qt::Key_Tab);
    }
    QString value(int i) { return panel->findChild<QLabel*>(QString("lblValue_%1").arg(i))->text(); }
    QString total() { return panel->findChild<QLabel*>("lblTotalHours")->text(); }
    // The condition goes into the SQL as it stands, so date literals need their # signs and text
    // its quotes.
    int rows(const QString& where) { return cell("SELECT COUNT(*) FROM SESSION WHERE " + where).toInt(); }
    bool enabled(int command) { return panel->cmd(command)->isEnabled(); }

    QWidget host;
    com::ComPtr<ICServer> server;
    com::ComPtr<Sink> sink;
    com::EventConnection connection;
    qvSessions::fSessionView* panel = nullptr;
};

// The way of a new session from the empty row to the stored one. Refresh with id -1 shows the
// empty row, where Edit is off. One transaction is open as long as the editor is, and Save closes
// both. 09:00 to 10:30 makes 1.50 hours, compared in the form of the locale in force.
TEST_F(SessionPanel, ANewSessionIsSavedAndReported)
{
    load();
    server->Refresh(-1, dayOf(2003, 3, 7), 1, "");
    EXPECT_EQ(value(0), "");
    EXPECT_FALSE(enabled(EDIT));
    click(NEW);
    ASSERT_TRUE(panel->editor());
    EXPECT_EQ(db->ActiveTransactions(), 1);
    EXPECT_EQ(QApplication::focusWidget(), time(0));
    type(0, "09:00");
    type(1, "10:30");
    EXPECT_EQ(total(), qvtest::inLocale("1.50"));
    click(SAVE);
    EXPECT_FALSE(panel->editor());
    // The id is read from the data file and then expected in the Created event, so the event must
    // carry the number of the row really written.
    const int id = cell("SELECT SESSIONID FROM SESSION WHERE DAYDATE = #3/7/2003#").toInt();
    EXPECT_EQ(sink->events, QStringList({"EditStart new", QString("Created %1 3/7/2003").arg(id), "EditEnd"}));
    EXPECT_EQ(cell(QString("SELECT ENDTIME FROM SESSION WHERE SESSIONID = %1").arg(id)).toString(), "10:30");
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

TEST_F(SessionPanel, TheDetailsCounterShowsWhole)
{
    load();
    server->Refresh(-1, dayOf(2003, 3, 7), 1, "");
    click(NEW);
    ASSERT_TRUE(panel->editor());
    auto* counter = panel->editor()->findChild<QLabel*>("lblCharCount");
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->text(), "255");
    // The counter's line, where its alignment puts it, lies in the part of the panel that is seen.
    const QFontMetrics fm(counter->font());
    // Rebuilds the rectangle of the text itself: its advance width by the font's height, placed in
    // the label's contents by layout direction and alignment. Testing the whole label instead
    // would also demand that its empty space be visible.
    const QRect line =
        QStyle::alignedRect(counter->layoutDirection(), counter->alignment(),
                            QSize(fm.horizontalAdvance(counter->text()), fm.height()), counter->contentsRect());
    EXPECT_TRUE(qvtest::showsWhole(counter, line))
        << "shown " << qvtest::shownRect(counter).height() << " of a line of " << fm.height();
    click(CANCEL);
}

// The user's way into a time field: a mouse click anywhere in it, then the time as written,
// with or without its colon. Today's new session offers defaults in both fields; an older
// day leaves them blank.
TEST_F(SessionPanel, TimesTypedAfterAMouseClickAreStoredAsTyped)
{
    load();
    const struct {
        int daysBack;
        double at; // where in the field the click lands, as a share of its width
        const char* start;
        const char* end;
        // Differs from the typed end where the entry is incomplete: "11:3" is stored as 11:03. The
        // start needs no such field, because the starts in the table are all ways of writing
        // 09:00.
        const char* stored; // the end as stored
    } cases[] = {
        {0, 0.05, "0900", "1130", "11:30"},   {0, 0.5, "09:00", "11:30", "11:30"}, {0, 0.95, "09:00", "1130", "11:30"},
        {9, 0.05, "09:00", "11:30", "11:30"}, {9, 0.5, "0900", "11:30", "11:30"},  {9, 0.95, "9:00", "11:3", "11:03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 days back, click at %2, %3 to %4")
                         .arg(c.daysBack)
                         .arg(c.at)
                         .arg(c.start)
                         .arg(c.end)
                         .toStdString());
        // Counted back from the current date, since the defaults depend on whether the day is
        // today; a fixed date could not cover both cases.
        const QDate day = QDate::currentDate().addDays(-c.daysBack);
        // Three cases share each day. Without this the row saved by the case before would overlap
        // with the new one, and the queries below could read the wrong row.
        db->ExecuteSQL(QString("DELETE FROM SESSION WHERE DAYDATE = #%1#").arg(day.toString("M/d/yyyy")));
        server->Refresh(-1, vb::wallDate(day, QTime(0, 0)), 1, "");
        click(NEW);
        ASSERT_TRUE(panel->editor());
        const char* typed[] = {c.start, c.end};
        for (int i = 0; i < 2; ++i) {
            QLineEdit* f = time(i);
            // The click lands at a share of the width, near the left edge for 0.05 and near the
            // right for 0.95, at half the height. Wherever it lands, the whole text must end up
            // selected, so the keys that follow replace a default instead of being inserted into
            // it.
            QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(int(f->width() * c.at), f->height() / 2));
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), f);
            EXPECT_EQ(f->selectedText().toStdString(), f->text().toStdString())
                << "the whole field is taken on entry by mouse";
            QTest::keyClicks(f, typed[i]);
        }
        // Clicking the third time field takes the focus out of the end field by mouse, so its
        // entry is completed without a Tab.
        QTest::mouseClick(time(2), Qt::LeftButton);
        click(SAVE);
        ASSERT_FALSE(panel->editor());
        const QString row = QString("FROM SESSION WHERE DAYDATE = #%1#").arg(day.toString("M/d/yyyy"));
        EXPECT_EQ(cell("SELECT STARTTIME " + row).toString().toStdString(), "09:00");
        EXPECT_EQ(cell("SELECT ENDTIME " + row).toString().toStdString(), c.stored);
    }
}

// Runs one edit to Save and a second to Escape. Session 4 runs from 08:00 to 09:30, so moving its
// end to 09:45 turns 1.50 hours into 1.75 while the editor is still open. The second edit types
// 11:00, but the stored end must stay 09:45 and no Updated event may appear.
TEST_F(SessionPanel, AnEditIsSavedOrCancelledAsAWhole)
{
    load();
    server->Refresh(4, dayOf(2003, 3, 6), 1, "");
    EXPECT_EQ(value(0), "08:00");
    EXPECT_EQ(total(), qvtest::inLocale("1.50"));
    click(EDIT);
    type(1, "09:45");
    EXPECT_EQ(total(), qvtest::inLocale("1.75"));
    click(SAVE);
    EXPECT_EQ(sink->events, QStringList({"EditStart", "Updated 4", "EditEnd"}));
    EXPECT_EQ(cell("SELECT ENDTIME FROM SESSION WHERE SESSIONID = 4").toString(), "09:45");
    EXPECT_EQ(value(1), "09:45");

    sink->events.clear();
    server->StartEditSession();
    type(1, "11:00");
    // Escape is sent to the start field although the end was typed last: it ends the edit from a
    // field other than the one just changed.
    QTest::keyClick(time(0), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(panel->editor());
    EXPECT_EQ(sink->events, QStringList({"EditStart", "EditEnd"}));
    EXPECT_EQ(cell("SELECT ENDTIME FROM SESSION WHERE SESSIONID = 4").toString(), "09:45");
    EXPECT_EQ(total(), qvtest::inLocale("1.50"));
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

// Each Save stores what the open editor shows, whatever edits were opened and closed before:
// a closed editor is no part of the panel any more, so the details typed reach the open one.
TEST_F(SessionPanel, EverySaveStoresTheOpenEditorsFieldsAfterEarlierEdits)
{
    struct Case {
        const char* order;
        QStringList events;
    };
    // Each order is a list of steps parted by blanks, and the events are what the host hears over
    // the whole list. The id of a new row is not known beforehand, so Created carries a * in its
    // place.
    const Case cases[] = {
        {"edit cancel edit save", {"EditStart", "EditEnd", "EditStart", "Updated 4", "EditEnd"}},
        {"edit save edit save", {"EditStart", "Updated 4", "EditEnd", "EditStart", "Updated 4", "EditEnd"}},
        {"edit cancel edit cancel edit save",
         {"EditStart", "EditEnd", "EditStart", "EditEnd", "EditStart", "Updated 4", "EditEnd"}},
        {"new cancel new save", {"EditStart new", "EditEnd", "EditStart new", "Created * 3/7/2003", "EditEnd"}},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // Must run before the DELETE below. After a saved edit session 4 itself carries details
        // that match the pattern, so without this reset the DELETE would remove the row that the
        // next edit needs. It also keeps a text of the previous case from passing as this one's
        // result.
        db->ExecuteSQL("UPDATE SESSION SET DETAILS = 'before' WHERE SESSIONID = 4");
        db->ExecuteSQL("DELETE FROM SESSION WHERE DETAILS LIKE 'Ünterlagen*'");
        sink->events.clear();
        int typed = 0;
        QString last;
        bool isNew = false;
        for (const QString& step : QString(c.order).split(' ')) {
            if (step == "new" || step == "edit") {
                isNew = step == "new";
                // Points the panel at the empty row of 7 March for a new session and at session 4
                // on 6 March for an edit, so every opening starts from a known row.
                server->Refresh(isNew ? -1 : 4, dayOf(2003, 3, isNew ? 7 : 6), 1, "");
                click(isNew ? NEW : EDIT);
                ASSERT_TRUE(panel->editor());
                // The details box as the host's user reaches it: the one in the panel.
                auto* memo = panel->findChild<QPlainTextEdit*>("txtMemo");
                // A closed editor that still belonged to the panel could be found by name in place
                // of the open one, and the text would then be typed into a box that Save does not
                // read.
                ASSERT_EQ(memo, panel->editor()->txtMemo());
                if (isNew) {
                    type(0, "10:00");
                    type(1, "11:00");
                }
                // The number makes each typed text distinct. In "edit cancel edit save" the text
                // ending in 1 is cancelled and the one ending in 2 must be stored, so a save that
                // took the earlier editor's text would show.
                last = QString("Ünterlagen %1").arg(++typed);
                memo->selectAll();
                QTest::keyClicks(memo, last);
            } else {
                click(step == "save" ? SAVE : CANCEL);
                ASSERT_FALSE(panel->editor());
            }
        }
        EXPECT_EQ(db->ActiveTransactions(), 0);
        // isNew still holds the kind of the last opening, and the orders in the table all end in a
        // save, so this names the row that was written last.
        const QString where = isNew ? "DAYDATE = #3/7/2003#" : "SESSIONID = 4";
        EXPECT_EQ(cell("SELECT DETAILS FROM SESSION WHERE " + where).toString(), last);
        QStringList events = sink->events;
        if (isNew)
            events.replaceInStrings(QRegularExpression("^Created \\d+ "), "Created * ");
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(panel->findChildren<QPlainTextEdit*>("txtMemo").size(), 0);
    }
}

// 22:00 to 02:00 is two hours on the day and two on the next, shown as "2.00 (+2.00)". Answering
// No writes nothing and keeps the editor open; Yes stores 22:00 to 00:00 and 00:00 to 02:00 as two
// rows, with one Created event for each and a single EditEnd.
TEST_F(SessionPanel, ASessionPastMidnightIsStoredInTwoPartsOnceConfirmed)
{
    load();
    server->Refresh(-1, dayOf(2003, 3, 7), 1, "");
    click(NEW);
    type(0, "22:00");
    type(1, "02:00");
    EXPECT_EQ(total(), qvtest::inLocale("2.00 (+2.00)"));
    {
        // The expectation is set up before the click, because the box comes up while the click is
        // being handled. The block ends its life before the next one is set up with the other
        // answer.
        qvtest::ExpectMessageBox no(QMessageBox::No, "split across midnight");
        click(SAVE);
    }
    EXPECT_TRUE(panel->editor());
    EXPECT_EQ(rows("DAYDATE = #3/7/2003# OR DAYDATE = #3/8/2003#"), 0);
    {
        qvtest::ExpectMessageBox yes(QMessageBox::Yes, "split across midnight");
        click(SAVE);
    }
    EXPECT_FALSE(panel->editor());
    const int day = cell("SELECT SESSIONID FROM SESSION WHERE DAYDATE = #3/7/2003# AND ENDTIME = '00:00'").toInt();
    const int next = cell("SELECT SESSIONID FROM SESSION WHERE DAYDATE = #3/8/2003# AND STARTTIME = '00:00'").toInt();
    ASSERT_GT(day, 0);
    // The first day's part must be written first: its id is the lower one, and the events below
    // name the two rows in the same order.
    ASSERT_GT(next, day);
    EXPECT_EQ(sink->events, QStringList({"EditStart new", QString("Created %1 3/7/2003").arg(day),
                                         QString("Created %1 3/8/2003").arg(next), "EditEnd"}));
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

// The part after midnight, 00:00 to 09:30 on 5 March, runs into the session at 09:00. The first
// part must then go as well, while the edit's own transaction stays open at level 1. With 08:30 as
// the end both parts fit and one row appears on each day.
TEST_F(SessionPanel, ARefusedNextDayPartLeavesNothingOfTheAttempt)
{
    load();
    server->Refresh(-1, dayOf(2003, 3, 4), 1, "");
    click(NEW);
    type(0, "23:00");
    type(1, "09:30"); // the next day holds 09:00 to 10:00
    {
        // One click brings two boxes, the question and then the refusal, so both expectations have
        // to exist at the same time.
        qvtest::ExpectMessageBox yes(QMessageBox::Yes, "split across midnight");
        qvtest::ExpectMessageBox refused(QMessageBox::Ok, "overlaps");
        click(SAVE);
    }
    EXPECT_TRUE(panel->editor());
    EXPECT_EQ(db->ActiveTransactions(), 1);
    EXPECT_EQ(rows("DAYDATE = #3/4/2003#"), 0);
    type(1, "08:30");
    {
        qvtest::ExpectMessageBox yes(QMessageBox::Yes, "split across midnight");
        click(SAVE);
    }
    EXPECT_FALSE(panel->editor());
    EXPECT_EQ(rows("DAYDATE = #3/4/2003#"), 1);
    EXPECT_EQ(rows("DAYDATE = #3/5/2003# AND STARTTIME = '00:00'"), 1);
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

// Two refusals within one edit. 09:30 to 09:45 lies inside a stored session. 18:00 to 18:15 is
// free, but a break of one hour makes 0.25 - 1.00 = -0.75. Neither closes the editor or its
// transaction, and Cancel leaves the day with the three rows it had.
TEST_F(SessionPanel, OverlapsAndNegativeTotalsAreRefusedAndTheEditStaysOpen)
{
    load();
    server->Refresh(-1, dayOf(2003, 3, 5), 4, "17:45");
    click(NEW);
    type(0, "09:30");
    type(1, "09:45");
    {
        qvtest::ExpectMessageBox box(QMessageBox::Ok, "SESSION NOT SAVED");
        click(SAVE);
        ASSERT_TRUE(box.wait());
        EXPECT_TRUE(box.text().contains("overlaps")) << box.text().toStdString();
    }
    EXPECT_TRUE(panel->editor());
    // type() neither clears nor selects the text of a field itself, so the refused start is
    // emptied here before the new one is keyed in.
    time(0)->setText("");
    type(0, "18:00");
    type(1, "18:15");
    type(2, "01:00");
    EXPECT_EQ(total(), qvtest::inLocale("-0.75"));
    {
        qvtest::ExpectMessageBox box(QMessageBox::Ok, "less than zero");
        click(SAVE);
        ASSERT_TRUE(box.wait());
        EXPECT_EQ(box.title(), "Save Session");
    }
    EXPECT_TRUE(panel->editor());
    EXPECT_EQ(db->ActiveTransactions(), 1);
    click(CANCEL);
    EXPECT_EQ(sink->events, QStringList({"EditStart new", "EditEnd"}));
    EXPECT_EQ(rows("DAYDATE = #3/5/2003#"), 3);
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

// The question comes for the host's call as well as for the button. No leaves the row and Yes
// removes it with one Deleted event.
TEST_F(SessionPanel, DeleteAsksFirstAndTheEmptyRowDeletesNothing)
{
    load();
    server->Refresh(4, dayOf(2003, 3, 6), 1, "");
    {
        qvtest::ExpectMessageBox no(QMessageBox::No, "ARE YOU SURE?");
        server->DeleteSession();
    }
    EXPECT_EQ(rows("SESSIONID = 4"), 1);
    {
        qvtest::ExpectMessageBox yes(QMessageBox::Yes, "ARE YOU SURE?");
        click(DEL);
        EXPECT_EQ(yes.title(), "Quorvale Session Editor");
    }
    EXPECT_EQ(rows("SESSIONID = 4"), 0);
    EXPECT_EQ(sink->events, QStringList({"Deleted 4"}));
    // Options 0 enable Delete on the empty row, which has nothing to delete.
    sink->events.clear();
    // No box is expected for the click that follows. The day keeps one row, the one left over
    // after session 4 was deleted above.
    server->Refresh(-1, dayOf(2003, 3, 6), 2, "09:30", 0);
    ASSERT_TRUE(enabled(DEL));
    click(DEL);
    EXPECT_TRUE(sink->events.isEmpty());
    EXPECT_EQ(rows("DAYDATE = #3/6/2003#"), 1);
}

// Before the first Refresh that follows LoadForm the commands are off and StartEditSession raises
// no event. After it, the options decide which commands the shown session offers.
TEST_F(SessionPanel, OptionsHideTheCommandsAndNothingActsBeforeTheFirstRefresh)
{
    server->Refresh(4, dayOf(2003, 3, 6), 1, ""); // before LoadForm: nothing
    load();
    for (int c : {NEW, EDIT, DEL, TRANSFER})
        EXPECT_FALSE(enabled(c)) << c;
    server->StartEditSession();
    EXPECT_TRUE(sink->events.isEmpty());

    struct Case {
        QVariant options;
        bool newOn, editOn, deleteOn, transferOn;
    };
    // A set bit takes a command away: 10 blocks New and Transfer, 15 blocks all four, 0 blocks
    // none. The case without options has to stay first, because such a refresh keeps New as the
    // last options left it and would find it off after 15.
    const Case cases[] = {{QVariant(), true, true, true, true},
                          {15, false, false, false, false},
                          {10, false, true, true, false},
                          {qvSessions::NOEDIT, true, false, true, true},
                          {qvSessions::NODELETE, true, true, false, true},
                          {0, true, true, true, true}};
    for (const Case& c : cases) {
        server->Refresh(4, dayOf(2003, 3, 6), 1, "", c.options);
        EXPECT_EQ(enabled(NEW), c.newOn) << c.options.toInt();
        EXPECT_EQ(enabled(EDIT), c.editOn) << c.options.toInt();
        EXPECT_EQ(enabled(DEL), c.deleteOn) << c.options.toInt();
        EXPECT_EQ(enabled(TRANSFER), c.transferOn) << c.options.toInt();
    }
    // All disabled: a click on a value opens nothing.
    server->Refresh(4, dayOf(2003, 3, 6), 1, "", 15);
    QTest::mouseClick(panel->findChild<QLabel*>("lblValue_0"), Qt::LeftButton);
    EXPECT_FALSE(panel->editor());
    // A day that is none blanks the panel.
    server->Refresh(-1, QVariant::fromValue(nullptr), 1, "", 15);
    EXPECT_EQ(value(0), "");
    EXPECT_TRUE(sink->events.isEmpty());
}

// Options 15 switch New off. The refresh of session 4 names no options, so Edit comes on with the
// session shown while New stays off, and the move to the empty row does not bring New back either.
TEST_F(SessionPanel, ARefreshWithoutOptionsKeepsNewAsTheLastOptionsLeftIt)
{
    // The search page's blank start: options before any session is shown.
    load();
    server->Refresh(-1, QVariant::fromValue(nullptr), 1, "", 15);
    server->Refresh(4, dayOf(2003, 3, 6), 1, "");
    EXPECT_FALSE(enabled(NEW));
    EXPECT_TRUE(enabled(EDIT));
    server->Refresh(-1, dayOf(2003, 3, 6), 2, "09:30");
    EXPECT_FALSE(enabled(NEW));
}

TEST_F(SessionPanel, TransferOfTheEmptyRowIsRefusedWithTheStoresMessage)
{
    load();
    server->Refresh(-1, dayOf(2003, 3, 6), 2, "09:30", 0);
    ASSERT_TRUE(enabled(TRANSFER));
    // Both buttons of the dialog are tried on the empty row. Each must show its own heading with
    // the same reason below it, and afterwards there is no event, no row on the next day and no
    // transaction left open.
    for (const char* button : {"cmdCopy", "cmdMove"}) {
        qvtest::ExpectMessageBox refused(QMessageBox::Ok, button == QLatin1String("cmdCopy")
                                                              ? "COPY SESSION FAILED BECAUSE..."
                                                              : "MOVE SESSION FAILED BECAUSE...");
        // The callback runs while the dialog is open inside click(TRANSFER), so this expectation
        // and the one for the message have to be in place before that click.
        qvtest::ExpectDialog dialog(
            [&](QDialog* d) { QTest::mouseClick(d->findChild<ui::CommandButtonX*>(button), Qt::LeftButton); });
        click(TRANSFER);
        EXPECT_TRUE(refused.text().contains("Please complete at least one field!")) << button;
    }
    EXPECT_TRUE(sink->events.isEmpty());
    EXPECT_EQ(rows("DAYDATE = #3/7/2003#"), 0);
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

// Session 4, 08:00 to 09:30, is first copied onto a day where it overlaps, which is refused
// without an event. A copy to a free day creates a row under a new id and reports Created alone. A
// move keeps id 4, changes the row's date and reports Created before Deleted, both with that id.
TEST_F(SessionPanel, MoveAndCopyThroughTheTransferDialog)
{
    load();
    server->Refresh(4, dayOf(2003, 3, 6), 1, "");
    auto choose = [](const QDate& day, const char* button) {
        // Day and button are captured by value, because the returned function is called after
        // choose() has ended and its parameters are gone.
        return [day, button](QDialog* d) {
            d->findChild<ui::DatePicker*>("dtDate")->setValue(day);
            QTest::mouseClick(d->findChild<ui::CommandButtonX*>(button), Qt::LeftButton);
        };
    };
    {
        // The day after the session's is offered; 3/5 has a session at 09:00.
        qvtest::ExpectMessageBox refused(QMessageBox::Ok, "COPY SESSION FAILED BECAUSE");
        qvtest::ExpectDialog dialog([&](QDialog* d) {
            EXPECT_EQ(d->findChild<ui::DatePicker*>("dtDate")->value(), dayOf(2003, 3, 7));
            choose(QDate(2003, 3, 5), "cmdCopy")(d);
        });
        click(TRANSFER);
    }
    EXPECT_TRUE(sink->events.isEmpty());
    {
        qvtest::ExpectDialog dialog(choose(QDate(2003, 3, 12), "cmdCopy"));
        click(TRANSFER);
    }
    const int copy = cell("SELECT SESSIONID FROM SESSION WHERE DAYDATE = #3/12/2003#").toInt();
    EXPECT_EQ(sink->events, QStringList({QString("Created %1 3/12/2003").arg(copy)}));
    sink->events.clear();
    {
        qvtest::ExpectDialog dialog(choose(QDate(2003, 3, 10), "cmdMove"));
        click(TRANSFER);
    }
    EXPECT_EQ(sink->events, QStringList({"Created 4 3/10/2003", "Deleted 4"}));
    EXPECT_EQ(cell("SELECT DAYDATE FROM SESSION WHERE SESSIONID = 4").toDateTime(), dayOf(2003, 3, 10));
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

// The host drops its connection and then its last reference while the editor is open with both
// times typed. The edit's transaction must be rolled back by that alone, without Cancel, and leave
// no row.
TEST_F(SessionPanel, ReleasingTheClassDuringAnEditRollsItBack)
{
    load();
    server->Refresh(-1, dayOf(2003, 3, 7), 1, "");
    click(NEW);
    type(0, "09:00");
    type(1, "10:00");
    EXPECT_EQ(db->ActiveTransactions(), 1);
    connection = com::EventConnection();
    server = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(rows("DAYDATE = #3/7/2003#"), 0);
}

// The editor's colour is spoiled before the click, so the setup fails after EditStart has gone
// out. The host must still hear EditEnd, or it would wait for an edit that never opened, and the
// transaction must be closed again.
TEST_F(SessionPanel, AnEditThatCannotBeSetUpLeavesNoTransaction)
{
    load();
    server->Refresh(-1, dayOf(2003, 3, 7), 1, "");
    session->setSysColor(SYSCOLOR_SESSION_EDITOR, "no colour");
    click(NEW);
    EXPECT_FALSE(panel->editor());
    EXPECT_EQ(sink->events, QStringList({"EditStart new", "EditEnd"}));
    EXPECT_EQ(db->ActiveTransactions(), 0);
    ASSERT_FALSE(session->frames().isEmpty());
    EXPECT_EQ(session->frames().last().procedure, "cmd_Click");
}

// A failed click is one frame of the button's handler, the chain's last, with its index.
TEST_F(SessionPanel, AFailedClickIsReportedOnceWithTheButton)
{
    load();
    const struct {
        int command;
        // Runs when the loop calls it and not when the table is built. For SAVE the editor has to
        // be opened first, so that the failure hits the save and not the opening; for NEW the
        // click under test is the opening itself.
        std::function<void()> spoil;
    } cases[] = {{SAVE, [&] { db->ExecuteSQL("DROP TABLE SESSION"); }},
                 {NEW, [&] { session->setSysColor(SYSCOLOR_SESSION_EDITOR, "no colour"); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        server->Refresh(-1, dayOf(2003, 3, 7), 1, "");
        if (c.command == SAVE) {
            click(NEW);
            ASSERT_TRUE(panel->editor());
            type(0, "09:00");
            type(1, "10:00");
        }
        c.spoil();
        // Drops the frames of the preparation, so that the frames counted below come from the one
        // click under test.
        session->errors().clearFrames();
        click(c.command);
        QList<qvtest::Frame> clicks;
        for (const auto& f : session->frames())
            if (f.procedure == "cmd_Click")
                clicks << f;
        ASSERT_EQ(clicks.size(), 1);
        EXPECT_EQ(clicks[0].module, "fSessionView");
        EXPECT_EQ(clicks[0].raiseType, 1);
        // The diagnostics hold the index of the button as text, "4" for Save and "0" for New,
        // which tells the buttons apart although they share one handler.
        EXPECT_EQ(clicks[0].diagnostics, QStringList({QString::number(c.command)}));
        EXPECT_EQ(session->frames().last().procedure, "cmd_Click");
        if (panel->editor())
            click(CANCEL); // the failed save left the edit open without its transaction
    }
}

// A click on a value that waits while an edit opens finds it opening: one edit, one transaction.
TEST_F(SessionPanel, AClickWaitingWhileAnEditOpensStartsNoSecondEdit)
{
    load();
    server->Refresh(4, dayOf(2003, 3, 6), 1, "");
    auto* label = panel->findChild<QLabel*>("lblValue_2");
    const QPointF at(2, 2);
    // Posted and not sent, so the press waits in the queue until events are run, which may be in
    // the middle of the opening. Qt takes ownership of a posted event and deletes it.
    QCoreApplication::postEvent(label, new QMouseEvent(QEvent::MouseButtonPress, at, label->mapToGlobal(at),
                                                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    server->StartEditSession();
    QApplication::processEvents();
    EXPECT_EQ(sink->events, QStringList({"EditStart"}));
    EXPECT_EQ(db->ActiveTransactions(), 1);
    click(CANCEL);
    EXPECT_FALSE(panel->editor());
    EXPECT_EQ(sink->events, QStringList({"EditStart", "EditEnd"}));
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

// A name without an entry, its creation cancelled: each click away offers the dialog once and
// does nothing more; Cancel checks nothing and ends the edit at once.
TEST_F(SessionPanel, ARefusedCheckTakesItsClickAndCancelIsOneClick)
{
    load();
    server->Refresh(4, dayOf(2003, 3, 6), 1, "");
    click(EDIT);
    ASSERT_TRUE(panel->editor());
    QLineEdit* project = panel->editor()->txtProjectActivity(0);
    project->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(project, "Zeta");
    // Counts the dialogs it cancels. It has to exist before the first click and live to the end of
    // the test, so that a dialog raised by Cancel would be counted too.
    qvsessionstest::CancelDialogs dialogs;
    // Save does not go through: leaving the box offers the dialog, and its refusal uses up the
    // click. The click on the end field then offers it a second time, and the focus is still in
    // the project box afterwards.
    click(SAVE);
    EXPECT_EQ(dialogs.offered, 1);
    QTest::mouseClick(time(1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.offered, 2);
    // The cancelled dialogs may have taken the activation from the host window, and focusWidget()
    // tells something useful only when that window is active again.
    host.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), project);
    EXPECT_EQ(sink->events, QStringList({"EditStart"}));
    // Keys typed next go to the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(project->text(), "Zet");
    click(CANCEL);
    EXPECT_EQ(dialogs.offered, 2);
    EXPECT_FALSE(panel->editor());
    EXPECT_EQ(sink->events, QStringList({"EditStart", "EditEnd"}));
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(rows("SESSIONID = 4 AND PROJECTID IS NULL"), 1);
}

// After Save was refused the user goes on in the editor: the focus is on the start, so Escape
// and typing work at once.
TEST_F(SessionPanel, AfterARefusalTheFocusIsBackOnTheStart)
{
    const struct {
        const char *start, *end, *pause, *message;
    } cases[] = {{"18:00", "18:15", "01:00", "less than zero"}, {"09:30", "09:45", "", "SESSION NOT SAVED"}};
    load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        server->Refresh(-1, dayOf(2003, 3, 5), 4, "17:45");
        click(NEW);
        ASSERT_TRUE(panel->editor());
        type(0, c.start);
        type(1, c.end);
        // An empty break is not typed at all; the test looks at the first character, which is the
        // terminating zero for "".
        if (*c.pause)
            type(2, c.pause);
        {
            qvtest::ExpectMessageBox box(QMessageBox::Ok, c.message);
            click(SAVE);
            ASSERT_TRUE(box.wait());
        }
        QApplication::processEvents();
        // An ASSERT, because the next line sends Escape to whichever widget has the focus and
        // needs one to exist.
        ASSERT_EQ(QApplication::focusWidget(), time(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(panel->editor());
    }
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

// The edit runs at transaction level 1. BeginTrans raises it to 2, and Save and Cancel must then
// refuse, because closing a level would end the other transaction instead of their own. Both leave
// the editor open and the count at 2.
TEST_F(SessionPanel, ATransactionBegunElsewhereDuringTheEditStopsSaveAndCancel)
{
    load();
    server->Refresh(-1, dayOf(2003, 3, 7), 1, "");
    click(NEW);
    type(0, "09:00");
    type(1, "10:00");
    db->BeginTrans();
    session->errors().clearFrames();
    click(SAVE);
    ASSERT_FALSE(session->frames().isEmpty());
    EXPECT_EQ(session->frames().last().description, "Transactions out of sync!");
    EXPECT_TRUE(panel->editor());
    click(CANCEL);
    EXPECT_TRUE(panel->editor());
    EXPECT_EQ(db->ActiveTransactions(), 2);
    // Ends the foreign transaction and brings the count back to 1, the level of the edit. The same
    // Save then goes through with the times typed before.
    db->RollBack();
    click(SAVE);
    EXPECT_FALSE(panel->editor());
    EXPECT_EQ(rows("DAYDATE = #3/7/2003#"), 1);
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

TEST_F(SessionPanel, ANewEditStartsOnTheRowTheHostPointsTo)
{
    load();
    server->Refresh(4, dayOf(2003, 3, 6), 1, "");
    // The host moves the panel from session 4 to an empty row starting at 10:52 while EditStart is
    // being handled. The editor must therefore read its row after the event; reading it earlier
    // would offer the start of the old row.
    sink->onEditStart = [&](bool isNew) {
        if (isNew)
            server->Refresh(-1, dayOf(2003, 3, 6), 3, "10:52");
    };
    click(NEW);
    ASSERT_TRUE(panel->editor());
    EXPECT_EQ(time(0)->text(), "10:52");
    EXPECT_EQ(time(1)->text(), "");
    click(CANCEL);
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

// ---------------------------------------------------------------- any pasted text

// Any text a user pastes into the editor's boxes: the details are stored as the box shows them
// and shown again the same; a time field keeps its time; nothing is reported as a fault.
TEST_F(SessionPanel, AnyPastedDetailsAreStoredAsShownAndTimesStayTimes)
{
    load();
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        server->Refresh(4, vb::wallDate(QDate(2003, 3, 6), QTime(0, 0)), 1, "");
        click(EDIT);
        ASSERT_TRUE(panel->editor());
        // Start and end are tried with the text in turn, and both must read as before the paste.
        // The stored end is checked again after Save, where it must still be 09:30.
        for (int i = 0; i < 2; ++i) {
            QLineEdit* t = panel->editor()->txtTime(i);
            const QString before = t->text();
            qvtest::pasteInto(t, text);
            EXPECT_EQ(t->text(), before);
        }
        QPlainTextEdit* memo = panel->editor()->txtMemo();
        qvtest::pasteInto(memo, text);
        const QString shown = memo->toPlainText();
        // The box gives its line ends as a single \n, so the pasted text is brought to the same
        // form before the two are compared.
        const QString asTyped = QString(text).replace("\r\n", "\n");
        EXPECT_TRUE(asTyped.startsWith(shown));
        // The counter starts at 255, yet 254 is accepted: a surrogate pair at units 255 and 256
        // must go as a whole, or the text would end in half a character. A shorter text has to be
        // there in full.
        EXPECT_GE(shown.size(), std::min<qsizetype>(asTyped.size(), 254));
        EXPECT_TRUE(shown.isValidUtf16());
        click(SAVE);
        ASSERT_FALSE(panel->editor());
        EXPECT_EQ(cell("SELECT DETAILS FROM SESSION WHERE SESSIONID = 4").toString(), shown);
        EXPECT_EQ(cell("SELECT ENDTIME FROM SESSION WHERE SESSIONID = 4").toString(), "09:30");
        // Opens the session again from the data file, so the text has made the whole way from box
        // to row and back to box.
        click(EDIT);
        ASSERT_TRUE(panel->editor());
        EXPECT_EQ(panel->editor()->txtMemo()->toPlainText(), shown);
        click(CANCEL);
    }
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

// A pasted project name that is not stored is offered for creation on the spot; the session
// is booked on the project as created, whatever its characters.
TEST_F(SessionPanel, AnyPastedProjectNameIsCreatedAndBookedAsShown)
{
    load();
    int n = 0;
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        // Gives each text a day of its own, from 10 March on, so the sessions with their equal
        // times do not overlap. March has room for 22 texts; a 23rd would ask for 32 March, which
        // is no valid date.
        server->Refresh(-1, vb::wallDate(QDate(2003, 3, 10 + n), QTime(0, 0)), 1, "");
        ++n;
        click(NEW);
        ASSERT_TRUE(panel->editor());
        for (int i = 0; i < 2; ++i) {
            QLineEdit* t = panel->editor()->txtTime(i);
            t->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(t, i == 0 ? "0900" : "1000");
            QTest::keyClick(t, Qt::Key_Tab);
        }
        QLineEdit* project = panel->editor()->txtProjectActivity(0);
        qvtest::pasteInto(project, text);
        QString created;
        {
            // The name is taken from the dialog as it is shown there, and not from the pasted
            // text, because the boxes may have shortened or changed it on the way.
            qvtest::ExpectDialog dialog([&](QDialog* d) {
                created = d->findChild<QLineEdit*>("txtName")->text();
                QTest::mouseClick(d->findChild<ui::CommandButtonX*>("cmdSave"), Qt::LeftButton);
            });
            // Tab leaves the project box, which sets off the check of the name and with it the
            // dialog.
            QTest::keyClick(project, Qt::Key_Tab);
            EXPECT_TRUE(dialog.seen());
        }
        host.activateWindow();
        QApplication::processEvents();
        EXPECT_TRUE(created.isValidUtf16());
        EXPECT_EQ(project->text(), created.trimmed());
        click(SAVE);
        ASSERT_FALSE(panel->editor());
        // n has already been raised for this round, so 9 + n is the day used above: in the first
        // round n is 1 here and the day is 3/10.
        const QString day = QString("#3/%1/2003#").arg(9 + n);
        EXPECT_EQ(
            cell("SELECT P.PROJECTNAME FROM SESSION S, PROJECT P WHERE S.PROJECTID = P.PROJECTID AND S.DAYDATE = " +
                 day)
                .toString(),
            created.trimmed());
    }
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

} // namespace
