// The reminders list through its interfaces: a real data file with the component's own patch,
// the real list window and editor on the offscreen platform, driven by clicks and keys.
#include "ComErrors.h"
#include "DataFile.h"
#include "HostileText.h"
#include "LocaleScope.h"
#include "MessageBoxes.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "TextFit.h"

#include "QuorvaleExports.h"
#include "QuorvaleSchema.h"
#include "QuorvaleTextSupplier.h"
#include "QuorvaleToDoList.h"
#include "wbnDatabase.h"

#include "qvSchemaManager.h"

#include "com/ComError.h"
#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/FlexGrid.h"
#include "vb/DateTime.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>

namespace {

using ui::CommandButtonX;
using ui::FlexGrid;

// A translation whose captions hold the characters that end or open an SQL name.
class BracketSession : public qvtest::TestSession {
public:
    QString TranslateLabel(const QString& inDefaultText) override
    {
        // Put between brackets unchanged, this caption would close the column name and go on with
        // a FROM of its own.
        if (inDefaultText == "Age")
            return "Alter] FROM X; [";
        if (inDefaultText == "Reminder")
            return "Notiz [x]";
        return inDefaultText;
    }
    QString TranslateMessage(const QString& inID, const QString& inDefaultText, const QString&) override
    {
        // Message 101 names the creation column of the export. Its bracket, backtick, carriage
        // return and line feed must each come out of SQLAlias as something else.
        return inID == "101" ? "Erstellt am]`\r\n" : inDefaultText;
    }
};

// Writes the date as a literal with the month first, whatever the locale: 5 March 2024, 14:07:09
// becomes #3/5/2024 14:07:09#.
QString jetDate(const QDateTime& d)
{
    return QString("#%1/%2/%3 %4#")
        .arg(d.date().month())
        .arg(d.date().day())
        .arg(d.date().year())
        .arg(d.time().toString("HH:mm:ss"));
}

QDateTime daysAgo(int days, QTime at = QTime(12, 0))
{
    // Counts back in calendar days and sets the clock time afterwards, so a change to or from
    // summer time in between does not shift the hour.
    return vb::wallDate(QDate::currentDate().addDays(-days), at);
}

// Gives a test its own data file with the REMINDERS table, a session and the list object, plus
// helpers that work the real window. The helpers that use the grid or the buttons need open()
// first, because that is what fills those pointers.
class ToDoList : public qvtest::Test {
protected:
    void SetUp() override { connectTo(env.dataFolder(), true); }
    void TearDown() override
    {
        // The order matters: the list is released first, then deletions put off with deleteLater,
        // as in Terminate, are carried out while the session still has its database, and that is
        // taken away last.
        list = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        session->setSysDB(nullptr);
    }

    // A new data file in `folder`, the list's patch applied when `patch`.
    void connectTo(const QString& folder, bool patch)
    {
        db = qvtest::DataFile(folder, qvtest::schemaUpdatesScript()).openFor(*session, session->Errors());
        session->setSysColor(SYSCOLOR_HIGHLIGHT, 0x00FF8080);
        session->setSysColor(SYSCOLOR_BUTTON_FACE, 0x00E0E0E0);
        session->setSysColor(SYSCOLOR_HEADINGS, 0x00808000);
        list = com::CreateObject<IQuorvaleAidToDoList>(QStringLiteral("qvToDoList.CServer"));
        if (patch) {
            // Patches and their statements count from 1, hence Item(1) and the loop up to and
            // including Count.
            auto p = list.as<IQuorvaleSchemaGenerator>()->SchemaPatches(session)->Item(1);
            for (int32_t s = 1; s <= p->Count(); ++s)
                db->UpdateSchema(p->Item(s));
        }
    }

    void add(const QString& text, const QDateTime& when)
    {
        // ParseSQLData prepares the text for the quoted literal, so that "Call O'Brien" does not
        // end it at the apostrophe.
        db->ExecuteSQL(QString("INSERT INTO REMINDERS (Reminder, CreatedOn) VALUES ('%1', %2)")
                           .arg(db->ParseSQLData(text), jetDate(when)));
    }
    // Five reminders, "First" made five days ago up to "Fifth" yesterday.
    void addFive()
    {
        const QStringList names{"First", "Second", "Third", "Fourth", "Fifth"};
        for (int i = 0; i < 5; ++i)
            add(names[i], daysAgo(5 - i));
    }
    void open()
    {
        // The first refresh must come before hWnd, which raises ERR_OBJECT_NOT_SET until then.
        list->RefreshList(session);
        window = list->hWnd();
        window->resize(300, 400);
        window->show();
        // As the host does on every redraw of its page: the buttons follow a visible list.
        list->RefreshList(session);
        grid = window->findChild<FlexGrid*>("flexG");
        cmdNew = window->findChild<CommandButtonX*>("cmdNew");
        cmdEdit = window->findChild<CommandButtonX*>("cmdEdit");
        cmdDelete = window->findChild<CommandButtonX*>("cmdDelete");
        // A failed ASSERT leaves open() only; the test that called it goes on.
        ASSERT_TRUE(grid && cmdNew && cmdEdit && cmdDelete);
    }
    QStringList shown() const
    {
        QStringList out;
        // Starts at 1 to leave out the header. The texts include their numbers, as in "01. First".
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->textMatrix(r, 1);
        return out;
    }
    // Reads the table itself, in the order the list uses, so a test can tell what was stored from
    // what is displayed. The column name goes into the statement as it is.
    QStringList stored(const QString& column = "Reminder")
    {
        QStringList out;
        for (auto rs = db->CreateRecordset("SELECT " + column + " FROM REMINDERS ORDER BY CreatedOn", 5); !rs->isEOF();
             rs->MoveNext())
            out << rs->Fields()->Item(0)->Value().toString();
        return out;
    }
    void selectRow(int r) { grid->select(r, 0, r, 1); }
    // The keys go to the widget that takes the keyboard focus on the grid's behalf.
    void key(Qt::Key k) { QTest::keyClick(grid->focusProxy(), k); }
    void dblClick(int r)
    {
        // The plain click makes the row current first. That is needed because flexG_DblClick opens
        // the current row and uses the row under the mouse only to rule out the header.
        QTest::mouseClick(grid->viewportOf(r), Qt::LeftButton, {}, grid->cellRect(r, 1).center());
        QTest::mouseDClick(grid->viewportOf(r), Qt::LeftButton, {}, grid->cellRect(r, 1).center());
    }

    // Runs `action`, which must open the editor, and hands the editor to `handle`, which closes it.
    void inEditor(const std::function<void()>& action, const std::function<void(QDialog*)>& handle)
    {
        // Must be in place before the action: the editor runs its own event loop inside exec, so
        // action() returns only after handle has closed it.
        qvtest::ExpectDialog dialog(handle);
        action();
        EXPECT_TRUE(dialog.wait());
    }
    // Runs `action`, which must open no editor: one that comes is closed and fails the test.
    void noEditor(const std::function<void()>& action)
    {
        // An editor that opened by mistake would hold up action() in its own event loop. The timer
        // keeps firing in that loop, finds the window by its name within about 20 ms and closes
        // it, so the test fails instead of hanging.
        QObject watch;
        QTimer timer;
        timer.setInterval(20);
        bool came = false;
        QObject::connect(&timer, &QTimer::timeout, &watch, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmReminder" && w->isVisible()) {
                    came = true;
                    // reject is protected in frmReminder but public in QDialog, so the call goes
                    // through the base class and still reaches the override.
                    static_cast<QDialog*>(w)->reject();
                }
        });
        timer.start();
        action();
        EXPECT_FALSE(came) << "an editor opened";
    }

    static QPlainTextEdit* text(QDialog* d) { return d->findChild<QPlainTextEdit*>("txtReminder"); }
    static CommandButtonX* button(QDialog* d, const char* name) { return d->findChild<CommandButtonX*>(name); }
    static QString label(QDialog* d, const char* name) { return d->findChild<QLabel*>(name)->text(); }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void type(QDialog* d, const QString& s)
    {
        // With everything selected, the first key typed replaces the old text.
        text(d)->selectAll();
        QTest::keyClicks(text(d), s);
    }

    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
    com::ComPtr<IwbnDatabase> db;
    com::ComPtr<IQuorvaleAidToDoList> list;
    QWidget* window = nullptr;
    FlexGrid* grid = nullptr;
    CommandButtonX *cmdNew = nullptr, *cmdEdit = nullptr, *cmdDelete = nullptr;
};

TEST_F(ToDoList, TheListShowsTheCountAndNumberedRemindersInTheirOrderOfCreation)
{
    // Before the first refresh there is no window: hWnd raises an error, while the two export
    // calls answer with nothing instead.
    EXPECT_EQ(qvtest::errorOf([&] { list->hWnd(); }), com::ERR_OBJECT_NOT_SET);
    EXPECT_EQ(session->frames().back().procedure, "IQuorvaleAidToDoList_hWnd");
    EXPECT_EQ(list.as<IQuorvaleExports>()->ExportSQL(1), "");
    EXPECT_TRUE(list.as<IQuorvaleExports>()->ExportMenu().isEmpty());

    open();
    EXPECT_EQ(grid->textMatrix(0, 1), "REMINDERS : 0");
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_FALSE(cmdEdit->isEnabled());
    EXPECT_FALSE(cmdDelete->isEnabled());
    EXPECT_TRUE(grid->colHidden(0));

    // Added out of order on purpose: 2, 5 and 1 days ago have to be listed as 5, 2, 1. The tab
    // checks that a reminder stays in one column.
    add("Send invoice", daysAgo(2));
    add("Renew\tlicence", daysAgo(5));
    add("Call O'Brien, Zoë", daysAgo(1));
    list->RefreshList(session);
    EXPECT_EQ(list->hWnd(), window);
    EXPECT_EQ(grid->textMatrix(0, 1), "REMINDERS : 3");
    EXPECT_EQ(shown(), QStringList({"01. Renew\tlicence", "02. Send invoice", "03. Call O'Brien, Zoë"}));
    EXPECT_EQ(grid->textMatrix(1, 0), stored("ReminderID").first());
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->foreColorSel(), QColor(Qt::black)); // readable on a light highlight
    EXPECT_TRUE(cmdEdit->isEnabled());
    EXPECT_TRUE(cmdDelete->isEnabled());

    // A refresh asked for by the host goes back to the first reminder, whatever row was selected.
    selectRow(3);
    list->RefreshList(session);
    EXPECT_EQ(grid->row(), 1);

    // Three reminders exist already, so 97 more make 100. Their times, i seconds after midnight
    // today, put them after the others and make "Item 10" land in row 10.
    for (int i = 4; i <= 100; ++i)
        add(QString("Item %1").arg(i), daysAgo(0, QTime(0, 0).addSecs(i)));
    list->RefreshList(session);
    EXPECT_EQ(grid->textMatrix(0, 1), "REMINDERS : 100");
    EXPECT_EQ(grid->textMatrix(9, 1), "09. Item 9");
    EXPECT_EQ(grid->textMatrix(10, 1), "10. Item 10");
    EXPECT_EQ(grid->textMatrix(100, 1), "100. Item 100");

    // The buttons lie along the bottom; the list fills the rest and overlaps them a little.
    QWidget* pic = window->findChild<QWidget*>("pic");
    // QRect::bottom is the last pixel row inside the panel, hence the 1 taken off the height.
    EXPECT_EQ(pic->geometry().bottom(), window->height() - 1);
    EXPECT_EQ(pic->x(), -6);
    EXPECT_EQ(grid->geometry(), QRect(0, 0, window->width() - 2, pic->y() + 5));
    // The one frame is the hWnd error provoked at the start; nothing since has added another.
    EXPECT_TRUE(session->frames().size() == 1);
}

TEST_F(ToDoList, ANewReminderIsStoredTrimmedAndShownLastAndSelected)
{
    addFive();
    open();
    selectRow(2);
    inEditor([&] { click(cmdNew); },
             [&](QDialog* d) {
                 EXPECT_EQ(d->windowTitle(), "Reminder");
                 // A reminder not yet stored shows today's date without a time, and "~" for its
                 // age.
                 EXPECT_EQ(label(d, "lblCreatedOn"), vb::generalDateText(vb::Date()));
                 EXPECT_EQ(label(d, "lblAge"), "~");
                 EXPECT_FALSE(button(d, "cmdSave")->isEnabled());
                 // Blanks alone do not count as text, so Save stays disabled.
                 QTest::keyClicks(text(d), "   ");
                 EXPECT_FALSE(button(d, "cmdSave")->isEnabled());
                 QTest::keyClicks(text(d), "Gr");
                 text(d)->insertPlainText("üße an Zoë  ");
                 EXPECT_TRUE(button(d, "cmdSave")->isEnabled());
                 click(button(d, "cmdSave"));
             });
    // The three blanks typed first and the two at the end are gone.
    EXPECT_EQ(stored().last(), "Grüße an Zoë");
    const QDateTime created = db->CreateRecordset("SELECT CreatedOn FROM REMINDERS WHERE Reminder = 'Grüße an Zoë'", 5)
                                  ->Fields()
                                  ->Item(0)
                                  ->Value()
                                  .toDateTime();
    // The clock moves on between saving and this check, so a few seconds either way are allowed.
    EXPECT_LE(std::abs(created.secsTo(vb::Now())), 5);
    EXPECT_EQ(shown().last(), "06. Grüße an Zoë");
    EXPECT_EQ(grid->row(), 6);
    EXPECT_TRUE(cmdNew->isEnabled());

    // Cancelled: nothing stored and the earlier selection again.
    selectRow(2);
    inEditor([&] { click(cmdNew); },
             [&](QDialog* d) {
                 QTest::keyClicks(text(d), "not wanted");
                 click(button(d, "cmdCancel"));
             });
    // Still the six from before: five at the start and the one saved above.
    EXPECT_EQ(stored().size(), 6);
    EXPECT_EQ(grid->row(), 2);

    // No more than the column holds, however it is put in; Escape is Cancel.
    inEditor([&] { click(cmdNew); },
             [&](QDialog* d) {
                 // 200 characters fit whole; of the next 100 only 55 do, as 200 + 55 = 255. The
                 // cut falls on what was just put in, not on the text already there.
                 text(d)->insertPlainText(QString(200, 'a'));
                 text(d)->insertPlainText(QString(100, 'b'));
                 EXPECT_EQ(text(d)->toPlainText(), QString(200, 'a') + QString(55, 'b'));
                 QTest::keyClicks(text(d), "c");
                 EXPECT_EQ(text(d)->toPlainText().size(), 255);
                 QTest::keyClick(text(d), Qt::Key_Escape);
             });
    EXPECT_EQ(stored().size(), 6);
    inEditor([&] { click(cmdNew); },
             [&](QDialog* d) {
                 // One insertion longer than the column is cut in the same way, and the 255
                 // characters left can be saved.
                 text(d)->insertPlainText(QString(300, 'z'));
                 click(button(d, "cmdSave"));
             });
    EXPECT_EQ(stored().last(), QString(255, 'z'));
}

TEST_F(ToDoList, EditingKeepsTheRowAndTheTimeOfCreation)
{
    addFive();
    open();
    const QStringList createdBefore = stored("CreatedOn");
    selectRow(3);
    inEditor([&] { click(cmdEdit); },
             [&](QDialog* d) {
                 EXPECT_EQ(text(d)->toPlainText(), "Third");
                 // addFive makes "Third" with i = 2, so it is 5 - 2 = 3 days old.
                 EXPECT_EQ(label(d, "lblCreatedOn"), vb::generalDateText(daysAgo(3)));
                 EXPECT_EQ(label(d, "lblAge"), "3 DAYS");
                 // Opening a reminder is not a change; Save waits for one.
                 EXPECT_FALSE(button(d, "cmdSave")->isEnabled());
                 type(d, " Third, changed ");
                 click(button(d, "cmdSave"));
             });
    EXPECT_EQ(stored(), QStringList({"First", "Second", "Third, changed", "Fourth", "Fifth"}));
    // Saving rewrites the text only. A new creation time would also move the reminder to the end
    // of the list.
    EXPECT_EQ(stored("CreatedOn"), createdBefore);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(shown()[2], "03. Third, changed");

    // A double-click and Enter open the reminder under them; Enter on the header starts a new one.
    inEditor([&] { dblClick(2); },
             [&](QDialog* d) {
                 EXPECT_EQ(text(d)->toPlainText(), "Second");
                 click(button(d, "cmdCancel"));
             });
    selectRow(4);
    inEditor([&] { key(Qt::Key_Return); },
             [&](QDialog* d) {
                 EXPECT_EQ(text(d)->toPlainText(), "Fourth");
                 click(button(d, "cmdCancel"));
             });
    // With the header current there is no id, so the edit command opens an empty editor;
    // cancelling it stores nothing.
    grid->select(0, 0);
    inEditor([&] { key(Qt::Key_Return); },
             [&](QDialog* d) {
                 EXPECT_EQ(text(d)->toPlainText(), "");
                 EXPECT_EQ(label(d, "lblAge"), "~");
                 click(button(d, "cmdCancel"));
             });
    EXPECT_EQ(stored().size(), 5);
}

// The list fills its panel, the scroll bar or none, and a reminder longer than its line ends in
// an ellipsis; the editor's texts are whole.
TEST_F(ToDoList, TheListFillsItsPanelAndShortensLongRemindersWithAnEllipsis)
{
    add("Call Jürgen", daysAgo(2));
    add("Send the signed contract of the harbour survey back to the port authority", daysAgo(1));
    open();
    // 186 pixels is the width the window gives itself when it is created.
    window->resize(186, 400);
    QApplication::processEvents();
    const auto reachesTheRightEdge = [&] {
        const QRect header = grid->cellRect(0, 1);
        // QRect::right is the last pixel inside the cell, so right + 1 equals the viewport's width
        // when no gap is left. The second test keeps a viewport of no width from passing.
        return header.right() + 1 == grid->viewportOf(0)->width() && grid->viewportOf(0)->width() > 0;
    };
    EXPECT_TRUE(reachesTheRightEdge()) << grid->cellRect(0, 1).right() << " of " << grid->viewportOf(0)->width();
    EXPECT_EQ(qvtest::textFitReport(window), "");
    // 38 more make 40 reminders, too many for a window 400 pixels high, so the scroll bar takes
    // part of the width.
    for (int i = 3; i <= 40; ++i)
        add(QString("Item %1").arg(i), daysAgo(0, QTime(0, 0).addSecs(i)));
    list->RefreshList(session);
    QApplication::processEvents();
    EXPECT_TRUE(reachesTheRightEdge()) << "with the scroll bar";
    EXPECT_EQ(qvtest::textFitReport(window), "");

    selectRow(1);
    inEditor([&] { click(cmdEdit); },
             [&](QDialog* d) {
                 EXPECT_EQ(qvtest::textFitReport(d), "");
                 click(button(d, "cmdCancel"));
             });
}

// The line under the reminder shows its captions and values whole, with the creation time's
// seconds, and none of them runs into the next: in the locale of the run and in Korean, whose
// times are long.
TEST_F(ToDoList, TheEditorsLineShowsItsTextsWhole)
{
    // Two-digit hours, minutes and seconds late in the evening make for a long time text.
    add("Call Jürgen", daysAgo(12, QTime(23, 59, 58)));
    open();
    selectRow(1);
    for (const QLocale& locale : {QLocale(), QLocale(QLocale::Korean, QLocale::SouthKorea)}) {
        SCOPED_TRACE(locale.name().toStdString());
        qvtest::LocaleScope scope(locale);
        inEditor([&] { click(cmdEdit); },
                 [&](QDialog* d) {
                     QList<QLabel*> line;
                     // Picks the labels below the text box that have a text: two captions and
                     // their two values.
                     for (QLabel* l : d->findChildren<QLabel*>())
                         if (l->y() > text(d)->geometry().bottom() && !l->text().isEmpty())
                             line << l;
                     // Sorted from left to right, so that each text is compared with the one just
                     // before it.
                     std::sort(line.begin(), line.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
                     ASSERT_EQ(line.size(), 4);
                     int end = 0;
                     for (QLabel* l : line) {
                         const QFontMetrics metrics(l->font());
                         const int needed = metrics.horizontalAdvance(l->text());
                         QRect shown = l->contentsRect();
                         EXPECT_GE(shown.width(), needed) << l->text().toStdString() << " is cut off";
                         EXPECT_GE(l->x(), 0) << l->text().toStdString();
                         // A right-aligned text starts where its width, taken back from the
                         // label's right edge, ends up. For a label at x = 100, 80 wide, with a
                         // text of 50, right() is 179 and the text starts at 179 + 1 - 50 = 130.
                         const int left = l->alignment() & Qt::AlignRight ? l->geometry().right() + 1 - needed : l->x();
                         EXPECT_GE(left, end) << l->text().toStdString() << " runs into the text before it";
                         end = left + needed;
                     }
                     EXPECT_LE(end, d->width());
                     click(button(d, "cmdCancel"));
                 });
    }
}

TEST_F(ToDoList, TheAgeCountsTheDayBoundariesOfTheLocalCalendar)
{
    // A zone that keeps summer time now, so that the reminder below was made in its winter time:
    // an hour fewer have passed than the days that have begun since.
    const QByteArray savedTz = qgetenv("TZ");
    QByteArray zone;
    // The two zones lie in opposite hemispheres, so at least one has summer time at whatever date
    // the test runs. When both do, the later one in the list is taken.
    for (const char* z : {"Australia/Sydney", "Europe/Berlin"})
        if (QTimeZone(z).isDaylightTime(QDateTime::currentDateTimeUtc()))
            zone = z;
    ASSERT_FALSE(zone.isEmpty());
    // The variable alone is not enough: tzset makes the C library read it again.
    qputenv("TZ", zone);
    tzset();
    // Puts the zone back from a destructor because a failed ASSERT returns from the test early,
    // and later tests would otherwise run in the wrong zone.
    struct Restore {
        QByteArray tz;
        ~Restore()
        {
            if (tz.isEmpty())
                qunsetenv("TZ");
            else
                qputenv("TZ", tz);
            tzset();
        }
    } restore{savedTz};
    ASSERT_TRUE(QDateTime::currentDateTime().isDaylightTime());

    const QDateTime now = QDateTime::currentDateTime();
    // Starts 60 days back and goes on day by day until the date falls in winter time.
    int back = 60;
    while (QDateTime(now.date().addDays(-back), now.time()).isDaylightTime())
        ++back;
    // Half an hour earlier in the day than now, in winter time.
    const QDateTime winter = QDateTime(now.date().addDays(-back), now.time()).addSecs(-1800);
    // Taken from the dates, not from back: when the test runs within half an hour after midnight,
    // the half hour taken off falls into the day before.
    const qint64 winterDays = winter.date().daysTo(QDate::currentDate());
    // Makes sure the case is a telling one. For 100 days back, the clock difference is 100 days
    // and 1800 seconds, but the lost hour leaves 100 days less 1800 seconds. Dividing the elapsed
    // seconds by 86400 would give 99 instead of 100.
    ASSERT_LT(winter.secsTo(now), winterDays * 86400);

    // One minute before midnight already counts as a day, and one second after it as none, however
    // many hours have passed.
    add("Late yesterday", vb::wallDate(QDate::currentDate().addDays(-1), QTime(23, 59)));
    add("Today", vb::wallDate(QDate::currentDate(), QTime(0, 0, 1)));
    add("Winter", vb::asWall(winter));
    open();
    QStringList ages;
    for (int r = 1; r <= 3; ++r) {
        selectRow(r);
        inEditor([&] { click(cmdEdit); },
                 [&](QDialog* d) {
                     ages << text(d)->toPlainText() + ": " + label(d, "lblAge");
                     click(button(d, "cmdCancel"));
                 });
    }
    EXPECT_EQ(ages,
              QStringList({QString("Winter: %1 DAYS").arg(winterDays), "Late yesterday: 1 DAYS", "Today: 0 DAYS"}));

    // The database works out the export's ages with DATEDIFF, and they have to agree with those
    // the editor shows.
    auto rs = db->CreateRecordset(list.as<IQuorvaleExports>()->ExportSQL(1), 5);
    QStringList exported;
    for (; !rs->isEOF(); rs->MoveNext())
        exported << rs->Fields()->Item(2)->Value().toString().trimmed() + ": " +
                        rs->Fields()->Item(1)->Value().toString();
    EXPECT_EQ(exported, QStringList({QString("Winter: %1").arg(winterDays), "Late yesterday: 1", "Today: 0"}));
}

TEST_F(ToDoList, DeletingSelectsTheFollowingReminderOrTheNewLastOne)
{
    addFive();
    open();
    selectRow(5);
    {
        // Set up before the click, since the question blocks inside it until it is answered.
        qvtest::ExpectMessageBox yes(QMessageBox::Yes, "Delete Reminder?");
        click(cmdDelete);
        EXPECT_EQ(yes.title(), "Quorvale");
        EXPECT_EQ(yes.icon(), QMessageBox::Question);
    }
    EXPECT_EQ(stored(), QStringList({"First", "Second", "Third", "Fourth"}));
    // No fifth row is left, so the selection falls back to the new last one.
    EXPECT_EQ(grid->row(), 4);

    selectRow(2);
    {
        qvtest::ExpectMessageBox yes(QMessageBox::Yes, "Delete Reminder?");
        key(Qt::Key_Delete);
    }
    EXPECT_EQ(stored(), QStringList({"First", "Third", "Fourth"}));
    // The row number stays at 2, where "Third" has moved up.
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(shown(), QStringList({"01. First", "02. Third", "03. Fourth"}));

    {
        qvtest::ExpectMessageBox no(QMessageBox::No, "Delete Reminder?");
        key(Qt::Key_Backspace);
    }
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(grid->row(), 2);

    // On the header row there is nothing to delete and nothing is asked.
    grid->select(0, 0);
    click(cmdDelete);
    EXPECT_EQ(stored().size(), 3);

    // Removes the others without the list's help; the refresh then selects the one that is left,
    // so the next click deletes the last reminder.
    db->ExecuteSQL("DELETE FROM REMINDERS WHERE Reminder <> 'Fourth'");
    list->RefreshList(session);
    {
        qvtest::ExpectMessageBox yes(QMessageBox::Yes, "Delete Reminder?");
        click(cmdDelete);
    }
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_EQ(grid->textMatrix(0, 1), "REMINDERS : 0");
    EXPECT_FALSE(cmdEdit->isEnabled());
    EXPECT_FALSE(cmdDelete->isEnabled());
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(ToDoList, AnEditInProgressRefusesNewAndDeleteAndShowsTheReminderReadOnly)
{
    addFive();
    open();
    selectRow(2);
    // An open transaction is what the list takes for an edit in progress elsewhere.
    db->BeginTrans();
    noEditor([&] {
        qvtest::ExpectMessageBox ok(QMessageBox::Ok, "Please save/cancel any changes first.");
        click(cmdNew);
        EXPECT_EQ(ok.title(), "Quorvale");
        EXPECT_EQ(ok.icon(), QMessageBox::Information);
    });
    {
        qvtest::ExpectMessageBox ok(QMessageBox::Ok, "Please save/cancel any changes first.");
        key(Qt::Key_Delete);
    }
    // Edit is not refused: the editor opens, but typing changes nothing and Save stays disabled.
    inEditor([&] { click(cmdEdit); },
             [&](QDialog* d) {
                 EXPECT_TRUE(text(d)->isReadOnly());
                 QTest::keyClicks(text(d), "changed");
                 EXPECT_EQ(text(d)->toPlainText(), "Second");
                 EXPECT_FALSE(button(d, "cmdSave")->isEnabled());
                 click(button(d, "cmdCancel"));
             });
    db->RollBack();
    EXPECT_EQ(stored().size(), 5);
    // New is refused before it moves the selection to the header, so row 2 is still current.
    EXPECT_EQ(grid->row(), 2);
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(ToDoList, OneCommandRunsAtATime)
{
    addFive();
    open();
    selectRow(1);
    inEditor([&] { click(cmdNew); },
             [&](QDialog* d) {
                 // Clicks that were queued while the editor is open: no question, no second editor.
                 noEditor([&] {
                     cmdDelete->click();
                     cmdEdit->click();
                     // The first New is still inside its editor's event loop and has the busy flag
                     // set, so this click returns at once.
                     cmdNew->click();
                 });
                 click(button(d, "cmdCancel"));
             });
    EXPECT_EQ(stored().size(), 5);
    // Once the first command has ended the flag is clear again, and the next one opens its editor.
    inEditor([&] { click(cmdEdit); }, [&](QDialog* d) { click(button(d, "cmdCancel")); });
}

TEST_F(ToDoList, AReminderRemovedMeanwhileIsReportedAndNothingIsWritten)
{
    addFive();
    open();
    selectRow(1);
    inEditor([&] { click(cmdEdit); },
             [&](QDialog* d) {
                 type(d, "First, changed");
                 // Removes the row while the editor is open, so Save finds nothing to update.
                 db->ExecuteSQL("DELETE FROM REMINDERS WHERE Reminder = 'First'");
                 click(button(d, "cmdSave"));
                 // A failed save leaves the editor open with the user's text.
                 EXPECT_TRUE(d->isVisible());
                 click(button(d, "cmdCancel"));
             });
    ASSERT_GE(session->frames().size(), 2);
    // Frames are added from the inside out: the first names the procedure that failed, the last
    // the event handler that ended the error.
    EXPECT_EQ(session->frames()[0].procedure, "SaveReminder");
    EXPECT_EQ(session->frames()[0].number, com::SYSTEM_ERROR);
    EXPECT_EQ(session->frames()[0].description, "RECORD EXPECTED BUT NOT FOUND!");
    EXPECT_EQ(session->frames().back().procedure, "cmdSave_Click");
    EXPECT_EQ(session->frames().back().raiseType, RAISE_OUTERMOST);
    EXPECT_EQ(stored(), QStringList({"Second", "Third", "Fourth", "Fifth"}));
    EXPECT_EQ(shown().size(), 5); // cancelled: not read again

    session->errors().clearFrames();
    // The list still has the removed reminder, but EditItem raises its error before
    // ProcessReminder reaches exec, so no editor appears.
    noEditor([&] { click(cmdEdit); });
    QStringList procedures = session->errors().procedures();
    EXPECT_EQ(procedures, QStringList({"EditItem", "ProcessReminder", "cmdEdit_Click"}));
    EXPECT_EQ(session->frames()[0].description, "RECORD EXPECTED BUT NONE FOUND!");
    EXPECT_TRUE(session->frames()[0].diagnostics.join('|').contains("WHERE REMINDERID = "));
    // The command has ended: the next one runs.
    inEditor([&] { click(cmdNew); }, [&](QDialog* d) { click(button(d, "cmdCancel")); });
}

TEST_F(ToDoList, ANewReminderWhoseSaveFailedIsAddedOnceByTheNextSave)
{
    // The unique index makes the database refuse a second "Taken", which gives a save that fails
    // for a reason the user can put right.
    db->ExecuteSQL("CREATE UNIQUE INDEX idxText ON REMINDERS (Reminder)");
    add("Taken", daysAgo(1));
    open();
    inEditor([&] { click(cmdNew); },
             [&](QDialog* d) {
                 QTest::keyClicks(text(d), "Taken");
                 click(button(d, "cmdSave"));
                 ASSERT_TRUE(d->isVisible());
                 type(d, "Free");
                 click(button(d, "cmdSave"));
                 EXPECT_FALSE(d->isVisible());
             });
    EXPECT_EQ(session->frames().back().procedure, "cmdSave_Click");
    // The number for a duplicate in a unique index; the patch test gets the same one for a
    // repeated ReminderID.
    EXPECT_EQ(session->frames().back().number, 3022);
    // The refused insert has left nothing behind: the second save adds one row, not two.
    EXPECT_EQ(stored(), QStringList({"Taken", "Free"}));
    EXPECT_EQ(shown(), QStringList({"01. Taken", "02. Free"}));
}

TEST_F(ToDoList, TheExportNamesItsColumnsSafelyWhateverTheTranslation)
{
    addFive();
    open();
    auto exports = list.as<IQuorvaleExports>();
    EXPECT_EQ(exports->ExportMenu(), QStringList({"Reminders List"}));
    const QString sql = exports->ExportSQL(1);
    EXPECT_EQ(sql, " SELECT CREATEDON AS [Created On],  DATEDIFF('d',CREATEDON,NOW) AS [Age],  REMINDER AS "
                   "[_Reminder ]  FROM REMINDERS  ORDER BY CREATEDON ");
    // There is a single export, so the menu index makes no difference.
    EXPECT_EQ(exports->ExportSQL(7), sql);
    auto rs = db->CreateRecordset(sql, 5);
    auto fields = rs->Fields();
    EXPECT_EQ(fields->Item(0)->FieldName() + "|" + fields->Item(1)->FieldName() + "|" + fields->Item(2)->FieldName(),
              "Created On|Age|_Reminder ");
    EXPECT_EQ(fields->Item(2)->Value().toString(), "First");
    EXPECT_EQ(fields->Item(1)->Value().toInt(), 5);

    com::ComPtr<qvtest::TestSession> translated{new BracketSession};
    translated->setSysDB(db);
    // The refresh hands the list the other session, and the captions of the next export come from
    // that one.
    list->RefreshList(translated);
    const QString bracketed = exports->ExportSQL(1);
    rs = db->CreateRecordset(bracketed, 5);
    fields = rs->Fields();
    // Still three columns: the hostile captions stayed inside their names and did not become part
    // of the statement.
    EXPECT_EQ(fields->Count(), 3);
    // Square brackets have become round ones, the backtick an apostrophe, and the carriage return
    // and line feed a blank each.
    EXPECT_EQ(fields->Item(0)->FieldName() + "|" + fields->Item(1)->FieldName() + "|" + fields->Item(2)->FieldName(),
              "Erstellt am)'  |Alter) FROM X; (|_Notiz (x) ");
    EXPECT_EQ(fields->Item(2)->Value().toString(), "First");
    translated->setSysDB(nullptr);
}

TEST_F(ToDoList, ThePatchCreatesTheTableOnceForEachDataFile)
{
    auto generator = list.as<IQuorvaleSchemaGenerator>();
    EXPECT_TRUE(list.as<IQValeTextSupplier>());
    // Asking twice must give the same single patch, not a collection that grows with each call.
    for (int call = 0; call < 2; ++call) {
        auto patches = generator->SchemaPatches(session);
        ASSERT_EQ(patches->Count(), 1);
        auto patch = patches->Item(1);
        ASSERT_EQ(patch->Count(), 2);
        EXPECT_EQ(patch->Item(1)->SQL(),
                  "CREATE TABLE REMINDERS (ReminderID COUNTER, Reminder VARCHAR(255) NOT NULL, CreatedOn TIMESTAMP);");
        EXPECT_EQ(patch->Item(2)->SQL(), "CREATE INDEX idxPK ON REMINDERS (ReminderID) WITH PRIMARY;");
    }
    add("One", daysAgo(1));
    // Uses a ReminderID that is already taken, which shows that the second statement made the
    // column a primary key.
    EXPECT_EQ(qvtest::errorOf([&] {
                  db->ExecuteSQL(QString("INSERT INTO REMINDERS (ReminderID, Reminder, CreatedOn) VALUES (%1, 'Two', "
                                         "Now())")
                                     .arg(stored("ReminderID").first()));
              }),
              3022);
    // Leaves out the reminder's text, which NOT NULL forbids; the exact error number does not
    // matter here.
    EXPECT_NE(qvtest::errorOf([&] { db->ExecuteSQL("INSERT INTO REMINDERS (CreatedOn) VALUES (Now())"); }), 0);

    // Through the schema manager: a new data file gets the table with its index, and only once.
    list = nullptr;
    // The first data file is let go before the session is connected to one in another folder.
    session->setSysDB(nullptr);
    session->errors().clearFrames();
    QDir().mkpath(env.path("second"));
    // The patch is left out here, so the table can only come from the schema manager.
    connectTo(env.path("second"), false);
    auto manager = com::CreateObject<qvSchemaManager::ICServer>(qvSchemaManager::CLSID_CServer);
    manager->ApplyNewSchemaUpdates(session);
    // The second run must see that patch 1 is recorded and skip it; creating the table again would
    // fail.
    manager->ApplyNewSchemaUpdates(session);
    EXPECT_TRUE(session->frames().isEmpty());
    EXPECT_EQ(db->CreateRecordset("SELECT PatchNumber FROM SCHEMAUPDATES WHERE Extension = 'qvToDoList.CServer'", 5)
                  ->Fields()
                  ->Item(0)
                  ->Value()
                  .toInt(),
              1);
    add("One", daysAgo(1));
    add("Two", daysAgo(0));
    EXPECT_EQ(stored(), QStringList({"One", "Two"}));
    EXPECT_EQ(qvtest::errorOf([&] {
                  db->ExecuteSQL(QString("INSERT INTO REMINDERS (ReminderID, Reminder, CreatedOn) VALUES (%1, 'Three', "
                                         "Now())")
                                     .arg(stored("ReminderID").first()));
              }),
              3022);
}

// Any text a user pastes is stored as the editor shows it, read back the same, and listed
// without a fault.
TEST_F(ToDoList, AnyPastedTextIsStoredAsShownAndOpensAgainTheSame)
{
    open();
    int row = 0;
    for (const auto& [what, typed] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        QString shownText;
        inEditor([&] { click(cmdNew); },
                 [&](QDialog* d) {
                     qvtest::pasteInto(text(d), typed);
                     // The expected text is read from the editor, which may shorten what is
                     // pasted, and trimmed as Save does.
                     shownText = text(d)->toPlainText().trimmed();
                     // Ties that expectation to the input, comparing the first two characters only
                     // because the rest may have been changed or cut.
                     EXPECT_TRUE(typed.startsWith(shownText.left(2)));
                     click(button(d, "cmdSave"));
                 });
        ++row;
        // One more row for each text. An ASSERT, because the checks after it look at the last row.
        ASSERT_EQ(stored().size(), row);
        EXPECT_EQ(stored().last(), shownText);
        EXPECT_EQ(grid->row(), row);
        // The new reminder is the selected one, so Edit reads back the very row just written.
        inEditor([&] { click(cmdEdit); },
                 [&](QDialog* d) {
                     EXPECT_EQ(text(d)->toPlainText(), shownText);
                     click(button(d, "cmdCancel"));
                 });
    }
    EXPECT_EQ(grid->textMatrix(0, 1), QString("REMINDERS : %1").arg(row));
    EXPECT_TRUE(session->frames().isEmpty());
}

} // namespace
