// The session editor, its pick list and the transfer dialog on real offscreen windows driven
// by keys, over a real data file of the system's schema and seed rows.
#include "CSession.h"
#include "fMoveSession.h"
#include "fSessionEditor.h"
#include "flxPickList.h"
#include "mSessionHandler.h"

#include "ComponentSession.h"
#include "clsDateFunctions.h"

#include "LocaleScope.h"
#include "MessageBoxes.h"
#include "SessionsFixture.h"
#include "SystemSchema.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "TextFit.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "system/SystemInfo.h"
#include "ui/ComboBox.h"
#include "ui/CommandButtonX.h"
#include "ui/DatePicker.h"
#include "ui/FlexGrid.h"
#include "ui/TextBox.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "wbnDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using qvSessions::CSession;
using qvSessions::fSessionEditor;

namespace {

// Drives the session editor with key presses, clicks, pastes and drops and checks its boxes, the
// focus and the record it hands back. The fixture keeps the editor in an active host window,
// because keys go to whichever widget has the focus, and collects the running totals the editor
// announces. Many tests build a CSession in memory, open the editor on it, act and then read
// GetSessionDetails. Others run the pick list, the transfer dialog and the move and copy functions
// directly, and the last two measure whether texts fit their boxes.
QDateTime dayOf(int y, int m, int d)
{
    return vb::wallDate(QDate(y, m, d), QTime(0, 0));
}

class SessionEditor : public qvsessionstest::DataFileTest {
protected:
    SessionEditor()
    {
        session->setSysColor(SYSCOLOR_HIGHLIGHT, 0x00FF8080);
        session->setMDI(&host);
        host.resize(700, 260);
    }
    // Deleted here, while the other members still exist: the editor is a child of host, and its
    // callback writes to totals, which as the last member would otherwise be destroyed before it.
    ~SessionEditor() override { editor.reset(); }
    // Opens the editor on `record` inside the shown, active host window.
    void open(CSession& record)
    {
        // A second call within a test replaces the editor; deleting the old one also takes it out
        // of the host's children.
        editor = std::make_unique<fSessionEditor>();
        editor->setParent(&host);
        // Connected before Setup, so a total announced while the record is being loaded would be
        // collected too.
        editor->SessionTotalChanged = [this](float& total, float& split) { totals.append({total, split}); };
        editor->Setup(record);
        editor->show();
        host.show();
        host.activateWindow();
        // Without an active window no widget holds the focus, and the keys sent later would have
        // no target.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    // After a modal dialog the window manager gives the host the front again.
    void reactivate()
    {
        QApplication::processEvents();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    // A new session of 3/4/2003.
    void openNew(CSession& fresh)
    {
        fresh.setDayDate(dayOf(2003, 3, 4));
        open(fresh);
    }
    // 0 is the start, 1 the end, 2 the break and 3 the break of the part that falls on the next
    // day.
    QLineEdit* time(int i) { return editor->txtTime(i); }
    // 0 is the project, 1 the activity.
    QLineEdit* box(int i) { return editor->txtProjectActivity(i); }
    ui::CommandButtonX* button(const char* name) { return editor->findChild<ui::CommandButtonX*>(name); }
    QLabel* label(const char* name) { return editor->findChild<QLabel*>(name); }
    ui::FlexGrid* list() { return editor->findChild<ui::FlexGrid*>("vgIntelliSense"); }
    QWidget* focus() { return QApplication::focusWidget(); }
    // The id a box has memorised, as its id label shows it.
    int memorised(const char* idLabel) { return label(idLabel)->text().toInt(); }
    void focusOn(QWidget* w)
    {
        // Moving the focus makes the box left behind complete its text, so the events are run
        // before the test reads it.
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Keys into the widget that has the focus, as a user types them.
    void keys(const QString& text)
    {
        // The focus is asked for again at each character, since a key may move it. The conversion
        // limits the typed texts to Latin-1.
        for (QChar c : text)
            QTest::keyClick(focus(), c.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(focus(), k, m); }
    // A stored session of `day`, opened from its row.
    std::unique_ptr<CSession> stored(const QDateTime& day, const QString& start, const QString& end)
    {
        auto s = std::make_unique<CSession>();
        // No row is written; the id alone makes the record look like a stored session. Tests that
        // need a real row put its id in afterwards.
        s->setSessionID(99);
        s->setDayDate(day);
        s->setSessionNumber("2");
        s->setStartTime(start);
        s->setEndTime(end);
        return s;
    }
    QWidget host;
    std::unique_ptr<fSessionEditor> editor;
    // Pairs of the day's own total and the next day's part, in the order announced.
    QList<std::pair<float, float>> totals;
};

// ---------------------------------------------------------------- time fields

TEST_F(SessionEditor, TimesAreTypedDigitByDigitUnderTheMask)
{
    struct Case {
        const char* typed;
        const char* text;
        int caret;
    };
    const Case cases[] = {
        {"930", "09:30", 5},                         // 3 to 9 completes the hours at once
        {"1745", "17:45", 5},                        // the caret steps over the colon
        {"25", "2_:__", 1},                          // 24 and above are refused at the second digit
        {"126", "12:__", 3},                         // minutes begin at 0 to 5
        {"12a", "12:__", 3},                         // a letter is dropped
        {"08304", "08:30", 5},                       // nothing beyond the fifth character
        {"09:00", "09:00", 5},                       // the colon after the stepped-over one is passed, not a jump back
        {"9:30", "09:30", 5},  {"12::", "12:__", 0}, // a further colon goes back to the hours
    };
    auto record = stored(dayOf(2003, 3, 4), "", "");
    open(*record);
    for (const Case& c : cases) {
        // Going away and coming back makes the field show its mask, selected as a whole, so the
        // first key of each case starts afresh.
        focusOn(box(0));
        focusOn(time(0));
        ASSERT_EQ(time(0)->text(), "__:__") << c.typed;
        EXPECT_EQ(time(0)->selectedText(), "__:__");
        keys(c.typed);
        EXPECT_EQ(time(0)->text(), c.text) << c.typed;
        // With a part selected the cursor stands at one end of it, so the selection's start is
        // compared instead: "12::" ends with the hours selected and gives 0.
        const int caret = time(0)->hasSelectedText() ? time(0)->selectionStart() : time(0)->cursorPosition();
        EXPECT_EQ(caret, c.caret) << c.typed;
        // Emptied, so that the next case meets the bare mask and not this result.
        time(0)->setText(QString());
    }
}

// Deleting puts the placeholder in the digit's place, so the text keeps its five characters and
// the colon its position.
TEST_F(SessionEditor, BackspaceDeleteColonAndArrowsKeepTheMask)
{
    auto record = stored(dayOf(2003, 3, 4), "12:34", "19:30");
    open(*record);
    focusOn(time(0));
    // Behind the colon, Backspace steps over it and blanks the digit before: 12:34 becomes 1_:34
    // with the caret at 1.
    time(0)->setCursorPosition(3);
    key(Qt::Key_Backspace);
    EXPECT_EQ(time(0)->text(), "1_:34");
    EXPECT_EQ(time(0)->cursorPosition(), 1);
    time(0)->setText("12:34");
    // In front of the colon, Delete steps over it and blanks the first minute digit, which leaves
    // the caret at 4.
    time(0)->setCursorPosition(2);
    key(Qt::Key_Delete);
    EXPECT_EQ(time(0)->text(), "12:_4");
    EXPECT_EQ(time(0)->cursorPosition(), 4);
    time(0)->setCursorPosition(1);
    // From the hours a colon selects the minutes, and a second one, typed in the minutes, selects
    // the hours again.
    keys(":");
    EXPECT_EQ(time(0)->selectedText(), "_4");
    keys(":");
    EXPECT_EQ(time(0)->selectedText(), "12");
    // In 19:30 only 0 and 1 may replace the first hour digit.
    focusOn(time(1));
    time(1)->setCursorPosition(0);
    // A 2 would make the hour 29, so the key is dropped and the text stands; the 0 below makes 09.
    keys("2");
    EXPECT_EQ(time(1)->text(), "19:30");
    keys("0");
    EXPECT_EQ(time(1)->text(), "09:30");
}

// The click that brings the focus selects the whole field wherever it lands; the next one, with
// the focus already there, places the caret by its position.
TEST_F(SessionEditor, TheFirstClickKeepsTheFieldSelectedALaterOnePutsTheCaret)
{
    auto record = stored(dayOf(2003, 3, 4), "12:34", "19:30");
    open(*record);
    focusOn(box(0));
    QLineEdit* f = time(1);
    // A point near the right edge, so that a caret placed by this click would stand at the end
    // with no text selected.
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(f->width() - 2, f->height() / 2));
    EXPECT_EQ(focus(), f);
    EXPECT_EQ(f->selectedText(), "19:30");
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(1, f->height() / 2));
    EXPECT_FALSE(f->hasSelectedText());
    EXPECT_EQ(f->cursorPosition(), 0);
    // Digits overwrite and do not insert: the 0 turns 19:30 into 09:30, and the 8 makes it 08:30.
    keys("08");
    EXPECT_EQ(f->text(), "08:30");
}

TEST_F(SessionEditor, TabCompletesHoursAndMinutesThenMovesOn)
{
    auto record = stored(dayOf(2003, 3, 4), "", "");
    open(*record);
    focusOn(time(2));
    keys("1");
    // With hours but no minutes, Tab stays in the field: it pads 1 to 01 and selects the minutes
    // for typing.
    key(Qt::Key_Tab);
    EXPECT_EQ(time(2)->text(), "01:__");
    EXPECT_EQ(time(2)->selectedText(), "__");
    EXPECT_EQ(focus(), time(2));
    keys("3");
    // Going back from the minutes to the hours reads the lone 3 as tens, giving 01:30. The focus
    // stays, because the hours of the same field are the previous stop.
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(time(2)->text(), "01:30");
    EXPECT_EQ(time(2)->selectedText(), "01");
    EXPECT_EQ(focus(), time(2));
    focusOn(time(0));
    keys("1");
    key(Qt::Key_Tab);
    keys("3");
    key(Qt::Key_Tab);
    // Leaving reads a lone minute digit as units.
    EXPECT_EQ(time(0)->text(), "01:03");
    EXPECT_EQ(focus(), time(1));
}

TEST_F(SessionEditor, LeavingAFieldCompletesOrEmptiesIt)
{
    auto record = stored(dayOf(2003, 3, 4), "", "");
    open(*record);
    struct Case {
        int field;
        const char* typed;
        const char* left;
    };
    // A field left untouched drops its mask and becomes an empty text; a lone 1 is read as the
    // hour 01:00, and whole hours get 00 as their minutes.
    const Case cases[] = {{0, "", ""}, {0, "1", "01:00"}, {1, "17", "17:00"}, {2, "", ""}};
    for (const Case& c : cases) {
        focusOn(time(c.field));
        keys(c.typed);
        focusOn(editor->txtMemo());
        EXPECT_EQ(time(c.field)->text(), c.left) << c.field << c.typed;
        // Field 0 is used twice, so its first result must not stand when the second case begins.
        time(c.field)->setText(QString());
    }
    // A break of 1_:__ is ten hours; 00:00 is no break.
    focusOn(time(2));
    // The break differs from the start field, where a lone 1 was completed to 01:00 above.
    time(2)->setText("1_:__");
    focusOn(editor->txtMemo());
    EXPECT_EQ(time(2)->text(), "10:00");
    focusOn(time(2));
    time(2)->setText("00:00");
    focusOn(editor->txtMemo());
    EXPECT_EQ(time(2)->text(), "");
}

TEST_F(SessionEditor, PasteIntoATimeFieldTakesOnlyAWholeTime)
{
    auto record = stored(dayOf(2003, 3, 4), "08:00", "");
    open(*record);
    focusOn(time(0));
    // A refused paste keeps the old text whole, even though this one holds a colon and a digit
    // that typing would accept.
    QApplication::clipboard()->setText("abc:1");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(time(0)->text(), "08:00");
    // The second paste shortcut has to pass the same check as Ctrl+V.
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(time(0)->text(), "08:00");
    // This text has the form of a time, but no hour 25 exists.
    QApplication::clipboard()->setText("25:00");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(time(0)->text(), "08:00");
    // Blanks around a whole time are dropped, and the rest replaces the old text.
    QApplication::clipboard()->setText(" 13:45 ");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(time(0)->text(), "13:45");
}

TEST_F(SessionEditor, MiddleButtonPasteIntoATimeFieldTakesOnlyAWholeTime)
{
    auto record = stored(dayOf(2003, 3, 4), "08:00", "");
    open(*record);
    focusOn(time(0));
    auto* clipboard = QApplication::clipboard();
    clipboard->setText("abc:1", QClipboard::Selection);
    // The middle of the box, so that the click lands inside the text area.
    const QPoint middle(time(0)->width() / 2, time(0)->height() / 2);
    QTest::mouseClick(time(0), Qt::MiddleButton, {}, middle);
    EXPECT_EQ(time(0)->text(), "08:00");
    // A selection clipboard is a feature of X11 style desktops. Elsewhere the refusal above is
    // still checked, and the remaining steps, which need text to paste, are skipped.
    if (!clipboard->supportsSelection())
        GTEST_SKIP() << "this platform has no selection clipboard to paste from";
    QTest::mouseClick(time(0), Qt::MiddleButton, {}, middle);
    EXPECT_EQ(time(0)->text(), "08:00");
    clipboard->setText(" 13:45 ", QClipboard::Selection);
    QTest::mouseClick(time(0), Qt::MiddleButton, {}, middle);
    EXPECT_EQ(time(0)->text(), "13:45");
}

// An input method's text would pass the mask by: none reaches a time field.
TEST_F(SessionEditor, InputMethodTextNeverReachesATimeField)
{
    auto record = stored(dayOf(2003, 3, 4), "", "");
    open(*record);
    const struct {
        int field;
        const char* committed;
    } cases[] = {{0, "ï¼ï¼ï¼ï¼"}, {1, "ab"}, {2, "0130"}, {3, "12"}};
    for (const auto& c : cases) {
        // The next-day break is hidden while the session does not run past midnight, so it cannot
        // take the focus; the event is sent to it all the same.
        if (c.field < 3)
            focusOn(time(c.field));
        const QString before = time(c.field)->text();
        // A commit brings its text without key presses, so a filter on keys alone would not see
        // it.
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(c.committed));
        QApplication::sendEvent(time(c.field), &commit);
        EXPECT_EQ(time(c.field)->text(), before) << c.field;
    }
    // Leaving the last time field lets it settle before the record is read.
    focusOn(editor->txtMemo());
    auto details = editor->GetSessionDetails();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->StartTime(), "");
    EXPECT_EQ(details->EndTime(), "");
}

TEST_F(SessionEditor, DefaultTimesComeFromTheComputerStartAndThePreviousEnd)
{
    // The first new session of today starts when the computer started.
    CSession first;
    first.setDayDate(vb::Date());
    first.setSessionNumber("1");
    // Given to show that it is not used: for session number 1 of today, the computer's start takes
    // precedence over the last end.
    first.setLastSessionEnd("07:00");
    open(first);
    focusOn(time(0));
    EXPECT_NE(time(0)->text(), "07:00");
    EXPECT_TRUE(QTime::fromString(time(0)->text(), "HH:mm").isValid())
        << time(0)->text().toStdString() << " " << qvcommon::clsDateFunctions().time_WindowsStart().toStdString();
    // The default comes selected, so typing replaces it at once.
    EXPECT_EQ(time(0)->selectedText(), time(0)->text());
    // The end of a session of today is now.
    focusOn(time(1));
    const QTime now = QTime::fromString(time(1)->text(), "HH:mm");
    ASSERT_TRUE(now.isValid());
    // The field shows whole minutes and the clock runs on during the test, so up to two minutes of
    // difference are accepted.
    EXPECT_LE(std::abs(now.secsTo(QTime::currentTime())), 120);

    // A later session starts where the one before ended; two days back gets no end.
    auto later = stored(vb::Date().addDays(-2), "", "");
    // Back to the id of a session that is not stored yet, this time as number 2 of its day.
    later->setSessionID(-1);
    later->setLastSessionEnd("12:15");
    open(*later);
    focusOn(time(0));
    EXPECT_EQ(time(0)->text(), "12:15");
    focusOn(time(1));
    EXPECT_EQ(time(1)->text(), "__:__");
}

TEST_F(SessionEditor, TheFirstStartOfTodayHoldsInEveryLocale)
{
    // Long times that are no "hh:mm:ss": Korean words, Arabic and Persian digits.
    for (const char* name : {"en_US", "ko_KR", "ar_EG", "fa_IR"}) {
        SCOPED_TRACE(name);
        // One scope object per round, so each locale ends before the next begins.
        qvtest::LocaleScope locale{QLocale(QString::fromLatin1(name))};
        CSession first;
        first.setDayDate(vb::Date());
        first.setSessionNumber("1");
        open(first);
        focusOn(time(0));
        const QTime shown = QTime::fromString(time(0)->text(), "HH:mm");
        ASSERT_TRUE(shown.isValid()) << time(0)->text().toStdString();
        const QTime started = qvcommon::clsDateFunctions::startedAt(vb::Now(), sys::millisecondsSinceStart()).time();
        // The expected start is worked out again from the clock and the time since start, cut to
        // the minute. The two readings may fall on either side of a minute border, hence the 60
        // seconds.
        EXPECT_LE(std::abs(shown.secsTo(QTime(started.hour(), started.minute()))), 60);
        EXPECT_TRUE(session->frames().isEmpty());
    }
}

TEST_F(SessionEditor, FocusRunsRoundTheEditorInAFixedRing)
{
    auto record = stored(dayOf(2003, 3, 4), "09:00", "17:00");
    open(*record);
    // The start field stands at both ends, so the run also covers the step from the details back
    // to the beginning. The next-day break is absent, as this session ends on its own day.
    QWidget* ring[] = {time(0),
                       time(1),
                       time(2),
                       box(0),
                       button("cmdSelectProject"),
                       box(1),
                       button("cmdSelectActivity"),
                       editor->cboRate(),
                       editor->txtMemo(),
                       time(0)};
    focusOn(time(0));
    for (size_t i = 1; i < std::size(ring); ++i) {
        key(Qt::Key_Tab);
        EXPECT_EQ(focus(), ring[i]) << i;
    }
    // The test lowers i before the body runs, so the backward run goes from index 8 to 0 and the
    // unsigned counter does not wrap inside the loop.
    for (size_t i = std::size(ring) - 1; i-- > 0;) {
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focus(), ring[i]) << i;
    }
    // Enter moves on too, in the details only without Shift.
    focusOn(editor->txtMemo());
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(focus(), editor->txtMemo());
    EXPECT_EQ(editor->txtMemo()->toPlainText(), "\n");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), time(0));
}

TEST_F(SessionEditor, RunningTotalAndTheNextDayPartOfASessionPastMidnight)
{
    auto record = stored(dayOf(2003, 3, 4), "", "");
    open(*record);
    focusOn(time(0));
    // 22:00 to 02:30 crosses midnight, so the session is split there and the box for the next
    // day's break appears.
    keys("2200");
    key(Qt::Key_Tab);
    keys("0230");
    key(Qt::Key_Tab);
    EXPECT_TRUE(time(3)->isVisible());
    EXPECT_TRUE(label("lblTomorrow")->isVisible());
    EXPECT_EQ(label("lblTomorrow")->text(), vb::Format(QVariant(dayOf(2003, 3, 5)), "Short Date"));
    keys("0015");
    key(Qt::Key_Tab);
    EXPECT_EQ(focus(), time(3));
    keys("0030");
    key(Qt::Key_Tab);
    EXPECT_EQ(focus(), box(0));
    ASSERT_FALSE(totals.isEmpty());
    // The day's own part is 22:00 to 24:00, 2 hours less 15 minutes, which is 1.75. The next day's
    // part is 00:00 to 02:30, 2.5 hours less 30 minutes, which is 2.0.
    EXPECT_FLOAT_EQ(totals.last().first, 1.75f);
    EXPECT_FLOAT_EQ(totals.last().second, 2.0f);

    auto details = editor->GetSessionDetails();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->StartTime(), "22:00");
    // The record ends the first part at midnight and carries the typed end of 02:30 as the split
    // end, each part with its own break.
    EXPECT_EQ(details->EndTime(), "00:00");
    EXPECT_EQ(details->Break(), "00:15");
    EXPECT_EQ(details->SplitEndTime(), "02:30");
    EXPECT_EQ(details->SplitBreak(), "00:30");
    EXPECT_EQ(details->SessionID(), 99);

    // An end of 00:00 is midnight of the day itself.
    focusOn(time(1));
    keys("0000");
    key(Qt::Key_Tab);
    EXPECT_FALSE(time(3)->isVisible());
    // Still 2 hours less the break of 15 minutes; the hidden next-day break of 00:30 no longer
    // counts.
    EXPECT_FLOAT_EQ(totals.last().first, 1.75f);
    EXPECT_FLOAT_EQ(totals.last().second, 0.0f);
    details = editor->GetSessionDetails();
    EXPECT_EQ(details->EndTime(), "00:00");
    EXPECT_EQ(details->SplitEndTime(), "");
}

TEST_F(SessionEditor, EqualStartAndEndIsADayAndAHalf)
{
    auto record = stored(dayOf(2003, 3, 4), "08:00", "");
    open(*record);
    focusOn(time(1));
    keys("0800");
    key(Qt::Key_Tab);
    // Equal times count as 24 hours, split at midnight: 08:00 to 24:00 is 16 hours and 00:00 to
    // 08:00 is 8.
    EXPECT_FLOAT_EQ(totals.last().first, 16.0f);
    EXPECT_FLOAT_EQ(totals.last().second, 8.0f);
}

TEST_F(SessionEditor, TheRunningTotalIsRoundedOnceAsSaveStoresIt)
{
    struct Case {
        const char *start, *end, *pause, *nextDayPause;
        float total, split;
    };
    // In the first case 20 less 10 minutes leave 10, or 0.1667 hours, shown as 0.17; rounding both
    // terms first would give 0.33 - 0.17 = 0.16. In the second, the day keeps 10 - 5 = 5 minutes,
    // 0.08, and the next day 20 - 10 = 10 minutes, 0.17.
    const Case cases[] = {{"08:00", "08:20", "00:10", "", 0.17f, 0.0f},
                          {"23:50", "00:20", "00:05", "0010", 0.08f, 0.17f}};
    for (const Case& c : cases) {
        auto record = stored(dayOf(2003, 3, 4), c.start, c.end);
        record->setBreak(c.pause);
        open(*record);
        focusOn(time(1));
        // Tab leaves the end field, which makes the editor announce a total without any text
        // having changed.
        key(Qt::Key_Tab);
        // An empty text stands for no next-day break; such a session has no visible box to type it
        // into.
        if (*c.nextDayPause) {
            focusOn(time(3));
            keys(c.nextDayPause);
            key(Qt::Key_Tab);
        }
        ASSERT_FALSE(totals.isEmpty()) << c.start;
        EXPECT_FLOAT_EQ(totals.last().first, c.total) << c.start;
        EXPECT_FLOAT_EQ(totals.last().second, c.split) << c.start;
        auto details = editor->GetSessionDetails();
        ASSERT_TRUE(details);
        // The hours calculated by the record must agree with the announced total, or the panel
        // would show a figure other than the one stored.
        EXPECT_FLOAT_EQ(details->Hours(), c.total) << c.start;
        // The editor goes before the record it was opened on, and the list is emptied so that
        // last() belongs to the next case.
        editor.reset();
        totals.clear();
    }
}

TEST_F(SessionEditor, AnUnreadableBreakIsReportedWithTheTimesItWasTotalledFrom)
{
    auto record = stored(dayOf(2003, 3, 4), "08:00", "12:00");
    // Four digits without a colon cannot be converted to a time, so the total fails when the start
    // field is left.
    record->setBreak("0830");
    open(*record);
    focusOn(time(0));
    key(Qt::Key_Tab);
    QStringList procedures;
    QStringList diagnostics;
    // The frames run from the innermost procedure outwards: the conversion that failed comes
    // first, the focus handler last.
    for (const auto& f : session->frames()) {
        procedures << f.procedure;
        if (f.procedure == "GetSessionTotal")
            diagnostics = f.diagnostics;
    }
    EXPECT_EQ(procedures, QStringList({"ConvertTimeString", "Hours", "GetSessionTotal", "ProcessSessionTotalEvent",
                                       "txtTime_LostFocus"}));
    // The frame of the total carries the three texts it was given, start, end and break, so the
    // report shows which of them was at fault.
    EXPECT_EQ(diagnostics, QStringList({"08:00", "12:00", "0830"}));
    EXPECT_EQ(session->frames().last().raiseType, 1);
    // The fault does not hold the user back: the focus has still moved on to the end field.
    EXPECT_EQ(focus(), time(1));
}

TEST_F(SessionEditor, EscapeAnywhereCancelsTheEdit)
{
    auto record = stored(dayOf(2003, 3, 4), "08:00", "09:00");
    open(*record);
    int cancels = 0;
    // The editor passes the wish to its owner and stays open by itself, so one editor can be asked
    // four times, once from each kind of box.
    editor->Cancel = [&] { ++cancels; };
    for (QWidget* w : {static_cast<QWidget*>(time(0)), static_cast<QWidget*>(box(1)),
                       static_cast<QWidget*>(editor->cboRate()), static_cast<QWidget*>(editor->txtMemo())}) {
        focusOn(w);
        key(Qt::Key_Escape);
    }
    EXPECT_EQ(cancels, 4);
    // Escape does not touch the times while it asks for the cancel.
    EXPECT_EQ(time(0)->text(), "08:00");
}

// ---------------------------------------------------------------- rates and details

TEST_F(SessionEditor, TheRatesOfTheDayWithTheDefaultSelected)
{
    CSession fresh;
    openNew(fresh);
    ui::ComboBox* rates = editor->cboRate();
    // The empty item at index 0 plus two rates.
    ASSERT_EQ(rates->ListCount(), 3);
    EXPECT_EQ(rates->List(0), "");
    EXPECT_EQ(rates->Text(), "A. Standard");
    // The record gets the id behind the selected text, not its position in the list, which is not
    // 3.
    EXPECT_EQ(editor->GetSessionDetails()->RateID(), 3);
    // Nothing can be typed into the list; the empty item means no rate.
    focusOn(rates);
    keys("b");
    key(Qt::Key_Delete);
    EXPECT_EQ(rates->Text(), "A. Standard");
    rates->setListIndex(0);
    EXPECT_EQ(editor->GetSessionDetails()->RateID(), -1);
}

TEST_F(SessionEditor, AStoredRateOutsideItsDayIsKeptAndShown)
{
    auto record = stored(dayOf(2003, 3, 4), "08:00", "09:00");
    record->setRateID(2); // B of the 2002 table
    open(*record);
    // This rate belongs to another table than the day's, yet it is shown, so opening and saving an
    // old session does not lose it.
    EXPECT_EQ(editor->cboRate()->Text(), "B. Overtime");
    EXPECT_EQ(editor->GetSessionDetails()->RateID(), 2);
    // A day no rate table covers offers only the empty item.
    CSession old;
    // The second editor takes the place of the first, which open() deletes.
    old.setDayDate(dayOf(2001, 6, 1));
    open(old);
    EXPECT_EQ(editor->cboRate()->ListCount(), 1);
    EXPECT_EQ(editor->GetSessionDetails()->RateID(), -1);
}

TEST_F(SessionEditor, TheDetailsCounterCountsDown)
{
    auto record = stored(dayOf(2003, 3, 4), "08:00", "09:00");
    open(*record);
    QLabel* counter = label("lblCharCount");
    EXPECT_EQ(counter->text(), "255");
    focusOn(editor->txtMemo());
    // Seven characters with the blank, so 255 - 7 = 248 are left.
    keys("seven c");
    EXPECT_EQ(counter->text(), "248");
    // Set from code and not typed, so the cut to 255 has to work on the text itself and not on
    // keys. An accented letter counts as one character, although UTF-8 needs two bytes for it.
    editor->txtMemo()->setPlainText(QString(300, QChar(0x00e9)));
    EXPECT_EQ(editor->txtMemo()->toPlainText().size(), 255);
    EXPECT_EQ(counter->text(), "000");
}

// ---------------------------------------------------------------- project and activity

TEST_F(SessionEditor, TheFirstLetterCompletesWithTheMostRecentlyUsedName)
{
    CSession fresh;
    openNew(fresh);
    focusOn(box(0));
    // The typed letter keeps its case and the rest of Alpha is appended as a selection, so the
    // next key replaces it. The id is already known at this point, since names are compared
    // without regard to case.
    keys("a");
    EXPECT_EQ(box(0)->text(), "alpha");
    EXPECT_EQ(box(0)->selectedText(), "lpha");
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(memorised("lblProjectID"), 1);
    // The second letter replaces the completion and lists every name that holds both.
    keys("l");
    EXPECT_EQ(box(0)->text(), "al");
    ASSERT_TRUE(list()->isVisible());
    ASSERT_EQ(list()->rows(), 2);
    EXPECT_EQ(list()->textMatrix(0, 0), "Alpha");
    EXPECT_EQ(list()->textMatrix(1, 0), "alphabet");
    // "al" is no stored name, so the id from the completion before must not survive.
    EXPECT_EQ(memorised("lblProjectID"), -1);
    // Down enters the list; Enter takes the row and the box shows it as stored.
    key(Qt::Key_Down);
    EXPECT_EQ(box(0)->text(), "Alpha");
    // The list has the focus now, and the box follows its current row before anything is
    // confirmed.
    QTest::keyClick(focus(), Qt::Key_Down);
    EXPECT_EQ(box(0)->text(), "alphabet");
    // Enter closes the list and gives the focus back to the box; the Tab below then leaves it in
    // the usual way, with the id of the row taken.
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(focus(), box(0));
    EXPECT_FALSE(list()->isVisible());
    key(Qt::Key_Tab);
    EXPECT_EQ(focus(), button("cmdSelectProject"));
    EXPECT_EQ(memorised("lblProjectID"), 4);
}

TEST_F(SessionEditor, TypeAheadOfAnActivityMatchesAnyCaseAndCompletesASingleMatch)
{
    CSession fresh;
    openNew(fresh);
    focusOn(box(1));
    keys("es");
    // "es" is held by Design and Testing; "est" by Testing alone, which begins otherwise.
    EXPECT_EQ(list()->rows(), 2);
    keys("t");
    // A completion can be appended to the beginning of a name but not to its middle, so the text
    // stays as typed and gets no id.
    EXPECT_EQ(box(1)->text(), "est");
    EXPECT_EQ(memorised("lblActivityID"), -1);
    box(1)->clear();
    keys("CODIN");
    // One name begins this way, so the missing letter is appended in the stored case. The mixed
    // spelling lasts until the box is left, when Coding is written as stored.
    EXPECT_EQ(box(1)->text(), "CODINg");
    EXPECT_EQ(box(1)->selectedText(), "g");
    EXPECT_FALSE(list()->isVisible());
    key(Qt::Key_Tab);
    EXPECT_EQ(box(1)->text(), "Coding");
    EXPECT_EQ(memorised("lblActivityID"), 2);
    // Disabled entries are never offered.
    focusOn(box(1));
    box(1)->clear();
    keys("mee");
    EXPECT_EQ(list()->rows(), 0);
}

TEST_F(SessionEditor, PatternCharactersAreMatchedAsTyped)
{
    CSession fresh;
    openNew(fresh);
    focusOn(box(0));
    // Taken as a wildcard, the star would match each name and complete one of them.
    keys("*");
    EXPECT_EQ(box(0)->text(), "*");
    box(0)->clear();
    // The text is found inside the name, from the last letter of Delta on, with the bracket read
    // as a plain character.
    keys("a [");
    EXPECT_EQ(list()->rows(), 1);
    EXPECT_EQ(list()->textMatrix(0, 0), "Delta [x]");
    // "a [x]" is still a part of the name and not the whole, so no id is set.
    keys("x]");
    EXPECT_EQ(memorised("lblProjectID"), -1);
    box(0)->clear();
    // The whole name in lower case is enough for its id.
    keys("delta [x]");
    EXPECT_EQ(memorised("lblProjectID"), 5);
    // No query may have failed on a bracket or a star.
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(SessionEditor, SpacesCannotLeadOrDouble)
{
    CSession fresh;
    openNew(fresh);
    focusOn(box(0));
    keys(" ");
    EXPECT_EQ(box(0)->text(), "");
    keys("r");
    // Replaces what the completion of "r" left in the box, then puts the caret behind "ro" with no
    // text selected.
    box(0)->setText("ro");
    box(0)->end(false);
    // The first blank is accepted, the second dropped, so names cannot differ by the number of
    // blanks between words.
    keys("  ");
    EXPECT_EQ(box(0)->text(), "ro ");
}

TEST_F(SessionEditor, AMissingNameIsCreatedOnTheSpot)
{
    CSession fresh;
    openNew(fresh);
    focusOn(box(0));
    keys("Zeta");
    {
        // The handler runs while the Tab key press below waits in the modal dialog. It saves under
        // another name than the one typed, to show that the box takes the name from the dialog.
        qvtest::ExpectDialog dialog([](QDialog* d) {
            auto* name = d->findChild<QLineEdit*>("txtName");
            EXPECT_EQ(name->text(), "Zeta");
            name->setText("Zeta Two");
            QTest::mouseClick(d->findChild<ui::CommandButtonX*>("cmdSave"), Qt::LeftButton);
        });
        key(Qt::Key_Tab);
        EXPECT_TRUE(dialog.seen());
    }
    reactivate();
    // Creating a name does not move the focus on; a further Tab does, since the name is now found
    // as stored.
    EXPECT_EQ(focus(), box(0));
    EXPECT_EQ(box(0)->text(), "Zeta Two");
    const int id = memorised("lblProjectID");
    // Read by the memorised id, which ties the box to the very row that was created.
    EXPECT_EQ(cell(QString("SELECT PROJECTNAME FROM PROJECT WHERE PROJECTID = %1").arg(id)).toString(), "Zeta Two");
    key(Qt::Key_Tab);
    EXPECT_EQ(focus(), button("cmdSelectProject"));

    // Cancelled, nothing is stored and the focus stays.
    focusOn(box(1));
    keys("Qux");
    {
        qvtest::ExpectDialog dialog(
            [](QDialog* d) { QTest::mouseClick(d->findChild<ui::CommandButtonX*>("cmdCancel"), Qt::LeftButton); });
        // The dialog opens within this key press and is cancelled by the handler.
        key(Qt::Key_Tab);
    }
    reactivate();
    EXPECT_EQ(focus(), box(1));
    EXPECT_EQ(cell("SELECT COUNT(*) FROM ACTIVITY WHERE ACTIVITYNAME = 'Qux'").toInt(), 0);
}

// However the project's name changes (a paste by key or menu, an input method, a drop), the id
// of the name it held goes; leaving then finds the name stored, or offers to create it.
TEST_F(SessionEditor, AnyChangeOfANameForgetsItsIdAndLeavingChecksItAgain)
{
    enum How { SHIFT_INSERT, CTRL_V, MENU, INPUT_METHOD, DROP };
    const struct {
        How how;
        const char* text;
        int id; // after Tab; -1: the create dialog was offered and cancelled
    } cases[] = {{SHIFT_INSERT, "Beta", 2},
                 {CTRL_V, "Beta", 2},
                 {MENU, "Beta", 2},
                 {INPUT_METHOD, "beta", 2},
                 {DROP, "AlphaBeta", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Each round starts with Alpha and its id 1, so an id that was wrongly kept would show up
        // as 1 at the end.
        auto record = stored(dayOf(2003, 3, 4), "08:00", "09:00");
        record->setProjectID(1);
        record->setProjectName("Alpha");
        open(*record);
        focusOn(box(0));
        ASSERT_EQ(memorised("lblProjectID"), 1);
        QApplication::clipboard()->setText("Beta");
        // With the whole name selected, pastes and the input method replace it. The drop lands at
        // a point of its own and adds to it.
        box(0)->selectAll();
        // Behind the text, so a drop there appends: Alpha and Beta give AlphaBeta, a name that is
        // not stored.
        const QPoint end(box(0)->width() - 2, box(0)->height() / 2);
        switch (c.how) {
        case SHIFT_INSERT:
            key(Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case CTRL_V:
            key(Qt::Key_V, Qt::ControlModifier);
            break;
        case MENU: {
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, end, box(0)->mapToGlobal(end));
            QApplication::sendEvent(box(0), &menuKey);
            // The menu of a line edit opens without blocking, so it can be looked up as the active
            // popup.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            // Qt may add the shortcut to the action's text, so the beginning is compared.
            for (QAction* a : menu->actions())
                if (a->text().startsWith("&Paste"))
                    a->trigger();
            menu->close();
            // The popup has taken the front, and the Tab below needs the host active again.
            reactivate();
            break;
        }
        case INPUT_METHOD: {
            QInputMethodEvent commit;
            // Lower case on purpose: leaving the box must still find Beta and its id 2.
            commit.setCommitString("beta");
            QApplication::sendEvent(box(0), &commit);
            break;
        }
        case DROP: {
            QMimeData dragged;
            dragged.setText("Beta");
            // Dragged in, moved over the box's end and let go.
            QDragEnterEvent enter(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box(0), &enter);
            QDragMoveEvent move(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box(0), &move);
            QDropEvent drop(end, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box(0), &drop);
            break;
        }
        }
        QApplication::processEvents();
        EXPECT_EQ(box(0)->text(), c.text);
        qvsessionstest::CancelDialogs dialogs;
        key(Qt::Key_Tab);
        // Beta is found stored, so no dialog appears; AlphaBeta is unknown, so it is offered for
        // creation exactly once.
        EXPECT_EQ(dialogs.offered, c.id == -1 ? 1 : 0);
        EXPECT_EQ(memorised("lblProjectID"), c.id);
        // After a cancelled creation the focus is not checked, as the name is still unknown.
        if (c.id != -1) {
            EXPECT_EQ(focus(), button("cmdSelectProject"));
            EXPECT_EQ(editor->GetSessionDetails()->ProjectID(), c.id);
        }
        // Deleted before the record of this round goes out of scope.
        editor.reset();
    }
}

TEST_F(SessionEditor, ThePickListOffersTheNamesThatHaveNotExpired)
{
    // A name with a TAB in it and no description. In the list the TAB must come out as a blank and
    // the description as an empty text, or the cells after it would shift.
    db->ExecuteSQL("INSERT INTO ACTIVITY (ActivityName, ActivityDesc) VALUES ('Tab"
                   "\t"
                   "bed', Null)");
    CSession fresh;
    openNew(fresh);
    focusOn(box(1));
    QStringList shown;
    {
        qvtest::ExpectDialog dialog([&](QDialog* d) {
            auto* grid = d->findChild<ui::FlexGrid*>("flexG");
            for (int r = 0; r < grid->rows(); ++r)
                shown << grid->textMatrix(r, 0) + "|" + grid->textMatrix(r, 1);
            // Row 0 is the header, so row 2 is the second activity by name, Design.
            grid->setRow(2);
            QTest::mouseClick(d->findChild<ui::CommandButtonX*>("cmdExit"), Qt::LeftButton);
        });
        QTest::mouseClick(button("cmdSelectActivity"), Qt::LeftButton);
        EXPECT_TRUE(dialog.seen());
    }
    reactivate();
    // The header row comes first, in capitals, then the activities ordered by name.
    EXPECT_EQ(shown, QStringList({"ACTIVITY|DESCRIPTION", "Coding|Writing code", "Design|Drawing up", "Tab bed|",
                                  "Testing|Checking"}));
    EXPECT_EQ(box(1)->text(), "Design");
    // The picked name stands in the box like a completion, with the part after its first letter
    // selected.
    EXPECT_EQ(box(1)->selectedText(), "esign");
    EXPECT_EQ(memorised("lblActivityID"), 1);
}

class EmptyDataFile : public qvsessionstest::DataFileTest {
protected:
    // The argument makes the fixture's data file come without projects, as the row count below
    // confirms.
    EmptyDataFile() : DataFileTest(false) {}
};

TEST_F(EmptyDataFile, AnEmptyPickListOffersNoSelection)
{
    // Constructed and filled but not run: exec() is not needed to read the grid or the answers.
    qvSessions::flxPickList pick;
    pick.SetFormat(1);
    pick.RefreshPicklist();
    EXPECT_EQ(pick.windowTitle(), "PROJECTS");
    // The header is the one row left, and it cannot be picked.
    EXPECT_EQ(pick.grid()->rows(), 1);
    EXPECT_FALSE(pick.findChild<ui::CommandButtonX*>("cmdExit")->isEnabled());
    // No button was pressed, so the initial answer still holds.
    EXPECT_TRUE(pick.Cancelled());
    // The header row's selection gives one empty text per column.
    EXPECT_EQ(pick.SelectedRow(), QStringList({"", "", ""}));
}

// ---------------------------------------------------------------- move and copy

TEST_F(SessionEditor, MoveAndCopyAreCheckedAgainstTheTargetDay)
{
    db->ExecuteSQL("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, StartTime, EndTime, ProjectID) VALUES "
                   "(#3/4/2003#, '200310', 'TUE', '09:00', '12:00', 2)");
    // Lies on the target day and shares the hour from 11:00 to 12:00 with the session to be moved.
    db->ExecuteSQL("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, StartTime, EndTime) VALUES "
                   "(#3/5/2003#, '200310', 'WED', '11:00', '13:00')");
    const int id = cell("SELECT SESSIONID FROM SESSION WHERE DAYDATE = #3/4/2003#").toInt();
    const QString overlap = "This Session overlaps with one or more existing Sessions.\n";
    auto record = stored(dayOf(2003, 3, 4), "09:00", "12:00");
    record->setSessionID(id);
    record->setProjectID(2);
    // A copy onto its own day meets its source.
    EXPECT_EQ(qvSessions::CopySession(*record, dayOf(2003, 3, 4)), overlap);
    // CopySession clears the id before the check, so the source row counts as another session, and
    // leaves it cleared when refused. The test puts the id back for the move.
    EXPECT_EQ(record->SessionID(), -1);
    record->setSessionID(id);
    EXPECT_EQ(qvSessions::MoveSession(*record, dayOf(2003, 3, 5)), overlap);
    // A refused move writes nothing: the row is still on its old day, although the record in
    // memory already names the new one.
    EXPECT_EQ(cell(QString("SELECT DAYDATE FROM SESSION WHERE SESSIONID = %1").arg(id)).toDateTime(),
              dayOf(2003, 3, 4));
    // The time of day a date entry may carry is not stored.
    EXPECT_EQ(qvSessions::MoveSession(*record, vb::wallDate(QDate(2003, 3, 10), QTime(15, 20))), "");
    // A move updates the row in place, so the id stays the same.
    EXPECT_EQ(record->SessionID(), id);
    EXPECT_EQ(cell(QString("SELECT DAYDATE FROM SESSION WHERE SESSIONID = %1").arg(id)).toDateTime(),
              dayOf(2003, 3, 10));
    // 3/10/2003 is a Monday. The row was inserted as TUE, so the weekday is worked out again from
    // the new day, as three capitals in the language of the locale.
    EXPECT_EQ(cell(QString("SELECT WEEKDAY FROM SESSION WHERE SESSIONID = %1").arg(id)).toString(),
              QLocale().dayName(Qt::Monday).left(3).toUpper());
    EXPECT_EQ(qvSessions::CopySession(*record, vb::wallDate(QDate(2003, 3, 11), QTime(8, 0))), "");
    // The copy is a new row, and the record now carries that row's id.
    EXPECT_GT(record->SessionID(), id);
    // The 8:00 is cut off in the record as well, not just in the row.
    EXPECT_EQ(record->DayDate(), dayOf(2003, 3, 11));
    EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION WHERE DAYDATE = #3/11/2003# AND PROJECTID = 2").toInt(), 1);
    // The source stays where the move has put it; the copy adds a row and removes none.
    EXPECT_EQ(cell("SELECT COUNT(*) FROM SESSION WHERE DAYDATE = #3/10/2003#").toInt(), 1);
    // The refused and the successful calls alike must have closed their transactions.
    EXPECT_EQ(db->ActiveTransactions(), 0);
}

TEST_F(SessionEditor, TheTransferDialogTellsItsOwnerTheChoiceThenCloses)
{
    struct Case {
        const char* button;
        QStringList events;
    };
    // The order counts: the owner hears the choice first and the closing after it. Cancel brings
    // the closing alone.
    const Case cases[] = {{"cmdMove", {"Move 3/6/2003", "Closing"}},
                          {"cmdCopy", {"Copy 3/6/2003", "Closing"}},
                          {"cmdCancel", {"Closing"}}};
    for (const Case& c : cases) {
        QStringList events;
        qvSessions::fMoveSession dialog;
        dialog.Closing = [&] { events << "Closing"; };
        dialog.MoveSession = [&](QDateTime& d) { events << "Move " + d.toString("M/d/yyyy"); };
        dialog.CopySession = [&](QDateTime& d) { events << "Copy " + d.toString("M/d/yyyy"); };
        dialog.SetupForm(dayOf(2003, 3, 6));
        EXPECT_EQ(dialog.windowTitle(), "Transfer Selected Session");
        EXPECT_EQ(dialog.findChild<QLabel*>("Label1")->text(), "TARGET DATE :");
        // exec() blocks, so the handler that presses the button is set up before it.
        qvtest::ExpectDialog expect(
            [&](QDialog* d) { QTest::mouseClick(d->findChild<ui::CommandButtonX*>(c.button), Qt::LeftButton); });
        dialog.exec();
        EXPECT_EQ(events, c.events) << c.button;
    }
    qvSessions::fMoveSession today;
    // Without a date the dialog offers today.
    today.SetupForm();
    EXPECT_EQ(today.dtDate()->value(), vb::Date());
}

// On this platform's fonts every text is whole: a time field holds "00:00" to "23:59", and the
// transfer dialog's date box every date of its range, new, editing and disabled.
TEST_F(SessionEditor, EveryTextFitsItsBox)
{
    CSession fresh;
    openNew(fresh);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(time(i)->property("qvWidestText").toString(), "00:00") << i;
    // An empty report means that no text was found too large for its box.
    EXPECT_EQ(qvtest::textFitReport(editor.get()), "") << "new";
    focusOn(time(0));
    keys("0900");
    focusOn(time(1));
    keys("2359");
    EXPECT_EQ(qvtest::textFitReport(editor.get()), "") << "typed";
    // A record with id 99 puts the editor into its state for an existing session, unlike the new
    // one above.
    auto record = stored(dayOf(2003, 3, 4), "08:30", "17:45");
    open(*record);
    EXPECT_EQ(qvtest::textFitReport(editor.get()), "") << "editing";
    editor->setEnabled(false);
    EXPECT_EQ(qvtest::textFitReport(editor.get()), "") << "disabled";

    qvSessions::fMoveSession dialog;
    // Month and day both have two digits here, which makes for a long date text.
    dialog.SetupForm(dayOf(2026, 12, 26));
    dialog.show();
    // Measured once the window is on screen, when its layout is settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(qvtest::textFitReport(&dialog), "");
}

// The captions as a German translation has them, longer than the English ones.
TEST_F(SessionEditor, TranslatedCaptionsFitTheirBoxes)
{
    // Set before the editor and the dialog are made, so that their captions are looked up in this
    // table.
    session->translations = {{"Start", "Beginn"},       {"End", "Ende"},
                             {"Break", "Pause"},        {"Project", "Projekt"},
                             {"Activity", "Tätigkeit"}, {"Rate", "Stundensatz"},
                             {"Details", "Notizen"},    {"Target Date", "Zieldatum"},
                             {"Copy", "Kopieren"},      {"Move", "Verschieben"},
                             {"Cancel", "Abbrechen"},   {"Transfer Selected Session", "Sitzung übertragen"}};
    CSession fresh;
    openNew(fresh);
    // Shows that the translation has arrived, in capitals and with the colon added, before the fit
    // is measured.
    EXPECT_EQ(label("lblCAP_5")->text(), "STUNDENSATZ :");
    EXPECT_EQ(qvtest::textFitReport(editor.get()), "");
    qvSessions::fMoveSession dialog;
    dialog.SetupForm(dayOf(2026, 12, 26));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.findChild<ui::CommandButtonX*>("cmdMove")->text(), "Verschieben");
    // The longer caption in a smaller size of the design's font; the others keep theirs.
    EXPECT_LT(dialog.findChild<ui::CommandButtonX*>("cmdMove")->font().pointSizeF(), 9.75);
    // The size is reduced per button, so a short caption beside the long one keeps the design's
    // 9.75.
    EXPECT_EQ(dialog.findChild<ui::CommandButtonX*>("cmdCopy")->font().pointSizeF(), 9.75);
    // Back to a short caption: the size returns to 9.75, so it is worked out from the design's
    // font at each change and not from the reduced one.
    dialog.findChild<ui::CommandButtonX*>("cmdMove")->setCaption("Move");
    EXPECT_EQ(dialog.findChild<ui::CommandButtonX*>("cmdMove")->font().pointSizeF(), 9.75);
    EXPECT_EQ(qvtest::textFitReport(&dialog), "");
}

} // namespace
