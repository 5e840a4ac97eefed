// The calendar through its interface, on a real offscreen month grid driven by clicks and keys.
#include "LocaleScope.h"
#include "MessageBoxes.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "TextFit.h"

#include "QuorvaleTextSupplier.h"
#include "qvCalendar.h"

#include "com/Events.h"
#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/FlexGrid.h"
#include "ui/WindowHandles.h"
#include "vb/Colors.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using ui::FlexGrid;

class Sink : public com::ComObject<qvCalendar::CServerEvents> {
public:
    struct Event {
        QDate date;
        QTime time;
        bool newMonth;
    };
    QList<Event> events;
    std::function<void()> onChange;

    void DateChanged(QDateTime& dDate, bool& bNewMonth) override
    {
        events.append({dDate.date(), dDate.time(), bNewMonth});
        if (onChange)
            onChange();
    }
};

QDateTime at(int y, int m, int d)
{
    return vb::wallDate(QDate(y, m, d), QTime(0, 0));
}

class CalendarTest : public qvtest::Test {
protected:
    void SetUp() override
    {
        session = com::make<qvtest::TestSession>();
        session->setSysFirstDayOfWeek(QStringLiteral("1"));
        cal = com::CreateObject<qvCalendar::ICServer>(qvCalendar::CLSID_CServer);
        sink = com::make<Sink>();
        events = com::EventConnection(cal, sink);
    }
    void TearDown() override
    {
        events.disconnect();
        cal = nullptr;
        delete host;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the calendar in a shown host panel, as the recorder page does.
    void open(const QVariant& date = QVariant())
    {
        window = cal->DisplayCalendar(session, date);
        ASSERT_NE(window, nullptr);
        host = new QWidget;
        host->resize(300, 360);
        ui::embedWindow(host, window);
        window->move(0, 0);
        window->show();
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
        grid = window->findChild<FlexGrid*>(QStringLiteral("VS"));
        ASSERT_NE(grid, nullptr);
    }

    bool grey(int r, int c) const
    {
        return vb::fromQColor(grid->cell(FlexGrid::CellForeColor, r, c).value<QColor>()) == 0x808080;
    }
    // Day numbers of week row k, those of the neighbouring months marked "*".
    QStringList weekRow(int k) const
    {
        QStringList days;
        for (int c = 1; c <= 7; ++c) {
            const int r = 2 * k - 1;
            days << (grey(r, c) ? "*" : "") + grid->textMatrix(r, c);
        }
        return days;
    }
    QStringList weekLabels() const
    {
        QStringList labels;
        for (int k = 1; k <= 6; ++k)
            labels << grid->textMatrix(2 * k - 1, 0);
        return labels;
    }
    QStringList headings() const
    {
        QStringList h;
        for (int c = 1; c <= 7; ++c)
            h << grid->textMatrix(0, c);
        return h;
    }
    // The selection as "row,col-row,col".
    QString selection() const
    {
        int r1, c1, r2, c2;
        grid->getSelection(r1, c1, r2, c2);
        return QStringLiteral("%1,%2-%3,%4").arg(r1).arg(c1).arg(r2).arg(c2);
    }
    // Heading and week-number cells in the highlight colour, as "r,c".
    QStringList highlighted() const
    {
        const QColor hl = vb::toQColor(session->sysColor(SYSCOLOR_HIGHLIGHT).toInt());
        QStringList cells;
        for (int c = 1; c < grid->cols(); ++c)
            if (grid->cell(FlexGrid::CellBackColor, 0, c).value<QColor>() == hl)
                cells << QStringLiteral("0,%1").arg(c);
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->cell(FlexGrid::CellBackColor, r, 0).value<QColor>() == hl)
                cells << QStringLiteral("%1,0").arg(r);
        return cells;
    }
    void click(int r, int c)
    {
        QTest::mouseClick(grid->viewportOf(r), Qt::LeftButton, {}, grid->cellRect(r, c).center());
    }
    void key(Qt::Key k) { QTest::keyClick(grid->focusProxy(), k); }
    ui::CommandButtonX* button(const char* name) const
    {
        return window->findChild<ui::CommandButtonX*>(QLatin1String(name));
    }
    QString lastEvent() const
    {
        if (sink->events.isEmpty())
            return QString();
        const auto& e = sink->events.last();
        return e.date.toString(Qt::ISODate) + (e.newMonth ? " new" : " same");
    }

    com::ComPtr<qvtest::TestSession> session;
    com::ComPtr<qvCalendar::ICServer> cal;
    com::ComPtr<Sink> sink;
    com::EventConnection events;
    QWidget* host = nullptr;
    QWidget* window = nullptr;
    FlexGrid* grid = nullptr;
};

struct LayoutCase {
    int year, month;
    const char* firstDay;
    const char* headings;
    const char* weekLabels;
    const char* firstRow;
    const char* lastRow;
};

TEST_F(CalendarTest, MonthLayoutFollowsTheFirstDayOfTheWeek)
{
    const LayoutCase cases[] = {
        // February of a common year starting on the first day: rows 2 to 5, rows 1 and 6 grey.
        {2015, 2, "1", "Su Mo Tu We Th Fr Sa", "5 6 7 8 9 10", "*25 *26 *27 *28 *29 *30 *31", "*1 *2 *3 *4 *5 *6 *7"},
        {2015, 2, "2", "Mo Tu We Th Fr Sa Su", "5 6 7 8 9 10", "*26 *27 *28 *29 *30 *31 1", "*2 *3 *4 *5 *6 *7 *8"},
        // January starting on the first day: row 1 is the last week of the year before.
        {2024, 1, "2", "Mo Tu We Th Fr Sa Su", "53 1 2 3 4 5", "*25 *26 *27 *28 *29 *30 *31", "29 30 31 *1 *2 *3 *4"},
        // December: the row into January is labelled 1.
        {2020, 12, "1", "Su Mo Tu We Th Fr Sa", "49 50 51 52 1 2", "*29 *30 1 2 3 4 5", "*3 *4 *5 *6 *7 *8 *9"},
        {2021, 1, "1", "Su Mo Tu We Th Fr Sa", "1 2 3 4 5 6", "*27 *28 *29 *30 *31 1 2", "31 *1 *2 *3 *4 *5 *6"},
    };
    qvtest::LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    bool opened = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2 first day %3").arg(c.year).arg(c.month).arg(c.firstDay).toStdString());
        session->setSysFirstDayOfWeek(QString::fromLatin1(c.firstDay));
        if (!opened) {
            open(at(c.year, c.month, 10));
            opened = true;
        } else {
            cal->DisplayCalendar(session, at(c.year, c.month, 10));
        }
        EXPECT_EQ(headings().join(' '), QString::fromLatin1(c.headings));
        EXPECT_EQ(weekLabels().join(' '), QString::fromLatin1(c.weekLabels));
        EXPECT_EQ(weekRow(1).join(' '), QString::fromLatin1(c.firstRow));
        EXPECT_EQ(weekRow(6).join(' '), QString::fromLatin1(c.lastRow));
        EXPECT_EQ(cal->DateSelected(), at(c.year, c.month, 10));
        // A neighbouring month's day and a week number fill both rows of their week row.
        EXPECT_EQ(grid->textMatrix(2, 0), grid->textMatrix(1, 0));
        EXPECT_EQ(grid->textMatrix(2, 1), grid->textMatrix(1, 1));
        EXPECT_EQ(grid->textMatrix(0, 0), "");
        EXPECT_EQ(button("cmdGoto")->caption(), vb::Format(at(c.year, c.month, 1), "mmmm yyyy"));
    }
    // Days of the month sit on the day face; the text row under them is empty.
    EXPECT_EQ(vb::fromQColor(grid->cell(FlexGrid::CellBackColor, 3, 1).value<QColor>()), 0xE0E0E0);
    EXPECT_EQ(grid->textMatrix(4, 1), "");
    EXPECT_EQ(button("cmdPreviousMonth")->toolTipText(), "December 2020");
    EXPECT_EQ(button("cmdNextMonth")->toolTipText(), "February 2021");
    EXPECT_EQ(button("cmdGoto")->toolTipText(), "Click to change date");
    // The layout is stable: a second one gives the same sizes.
    EXPECT_EQ(grid->rowHeight(0), 240);
    EXPECT_EQ(grid->colWidth(0), 270);
    EXPECT_EQ(grid->rowHeight(1), 270);
    const int height = grid->heightTwips();
    cal->DisplayCalendar(session, at(2021, 1, 10));
    EXPECT_EQ(grid->heightTwips(), height);
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(CalendarTest, DateAndCellAgreeWithHighlightedHeadings)
{
    open(at(2021, 1, 1));
    // 1 January 2021 (a Friday) in week row 1, column 6.
    EXPECT_EQ(selection(), "1,6-2,6");
    EXPECT_EQ(highlighted(), QStringList({"0,6", "1,0", "2,0"}));
    struct {
        QDateTime date;
        const char* cell;
        const char* headings;
    } cases[] = {
        {at(2021, 1, 31), "11,1-12,1", "0,1 11,0 12,0"},
        {at(2021, 1, 13), "5,4-6,4", "0,4 5,0 6,0"},
        {at(2020, 12, 31), "9,5-10,5", "0,5 9,0 10,0"},
        {at(2015, 2, 1), "3,1-4,1", "0,1 3,0 4,0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        cal->SetDate(c.date);
        EXPECT_EQ(selection(), c.cell);
        EXPECT_EQ(highlighted().join(' '), c.headings);
        EXPECT_EQ(cal->DateSelected(), c.date);
        EXPECT_EQ(lastEvent(), c.date.date().toString(Qt::ISODate) + " new");
    }
    // The same month again still redraws.
    cal->SetDate(at(2015, 2, 3));
    EXPECT_EQ(lastEvent(), "2015-02-03 new");
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(CalendarTest, WeekKeysAtTheYearsEdges)
{
    // A year whose 1 January falls on each weekday (Sunday first), and leap years.
    struct {
        const char* firstDay;
        int year;
        const char* dec31;
    } cases[] = {
        {"1", 1995, "199553"}, {"1", 2001, "200153"}, {"1", 2002, "200253"}, {"1", 1997, "199753"},
        {"1", 1998, "199853"}, {"1", 1999, "199953"}, {"1", 2005, "200553"}, {"1", 2000, "200054"},
        {"1", 2020, "202053"}, {"2", 2012, "201254"}, {"2", 2000, "200053"}, {"7", 2016, "201654"},
    };
    open(at(2000, 6, 1));
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 first day %2").arg(c.year).arg(c.firstDay).toStdString());
        session->setSysFirstDayOfWeek(QString::fromLatin1(c.firstDay));
        cal->SetDate(at(c.year, 1, 1));
        EXPECT_EQ(cal->WeekNo(), QStringLiteral("%1%2").arg(c.year).arg("01"));
        cal->SetDate(at(c.year, 12, 31));
        EXPECT_EQ(cal->WeekNo(), QString::fromLatin1(c.dec31));
    }
    // The grid labels the row of 31 December 2020 as week 1, the key stays in its own year.
    session->setSysFirstDayOfWeek("1");
    cal->SetDate(at(2020, 12, 31));
    EXPECT_EQ(grid->textMatrix(9, 0), "1");
    EXPECT_EQ(cal->WeekNo(), "202053");
    // The first day of the week is read at every use.
    cal->SetDate(at(2021, 1, 3)); // a Sunday
    EXPECT_EQ(cal->WeekNo(), "202102");
    session->setSysFirstDayOfWeek("2");
    EXPECT_EQ(cal->WeekNo(), "202101");
}

TEST_F(CalendarTest, MouseMovesWithinAndAcrossMonths)
{
    open(at(2021, 1, 13));
    sink->events.clear();
    click(7, 3); // 19 January
    EXPECT_EQ(lastEvent(), "2021-01-19 same");
    EXPECT_EQ(selection(), "7,3-8,3");
    EXPECT_EQ(highlighted(), QStringList({"0,3", "7,0", "8,0"}));
    click(6, 4); // the text row under 13 January selects the day
    EXPECT_EQ(lastEvent(), "2021-01-13 same");
    EXPECT_EQ(selection(), "5,4-6,4");

    // Nothing changes on the selected day, the headings or the week numbers.
    sink->events.clear();
    click(5, 4);
    click(0, 2);
    click(3, 0);
    EXPECT_TRUE(sink->events.isEmpty());
    EXPECT_EQ(selection(), "5,4-6,4");

    // A grey day in week row 1 of January is December of the year before.
    click(2, 2); // 28 December 2020
    EXPECT_EQ(lastEvent(), "2020-12-28 new");
    EXPECT_EQ(cal->DateSelected(), at(2020, 12, 28));
    EXPECT_EQ(button("cmdGoto")->caption(), vb::Format(at(2020, 12, 1), "mmmm yyyy"));
    EXPECT_EQ(selection(), "9,2-10,2");
    // A grey day in the last rows of December is January of the next year.
    click(11, 1); // 3 January 2021
    EXPECT_EQ(lastEvent(), "2021-01-03 new");
    EXPECT_EQ(selection(), "3,1-4,1");
    EXPECT_EQ(highlighted(), QStringList({"0,1", "3,0", "4,0"}));
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(CalendarTest, ArrowKeysMoveByDayAndWeekAcrossMonths)
{
    open(at(2021, 1, 9)); // Saturday, week row 2
    sink->events.clear();
    key(Qt::Key_Right); // the first day of the next week row
    EXPECT_EQ(lastEvent(), "2021-01-10 same");
    EXPECT_EQ(selection(), "5,1-6,1");
    key(Qt::Key_Left); // back to the last day of the row above
    EXPECT_EQ(lastEvent(), "2021-01-09 same");
    key(Qt::Key_Down);
    EXPECT_EQ(lastEvent(), "2021-01-16 same");
    key(Qt::Key_PageUp); // as Up
    EXPECT_EQ(lastEvent(), "2021-01-09 same");
    key(Qt::Key_Up);
    EXPECT_EQ(lastEvent(), "2021-01-02 same");
    sink->events.clear();
    key(Qt::Key_PageDown);
    key(Qt::Key_Home);
    EXPECT_TRUE(sink->events.isEmpty());
    key(Qt::Key_Left);
    key(Qt::Key_Left); // 31 December is grey in January: redrawn on December
    EXPECT_EQ(lastEvent(), "2020-12-31 new");
    EXPECT_EQ(selection(), "9,5-10,5");
    key(Qt::Key_Down); // 7 January 2021 is grey in December's last row: back to January
    EXPECT_EQ(lastEvent(), "2021-01-07 new");
    EXPECT_EQ(selection(), "3,5-4,5");

    // Week row 1 ignores Up, week row 6 ignores Down.
    cal->SetDate(at(2021, 1, 1));
    sink->events.clear();
    key(Qt::Key_Up);
    key(Qt::Key_PageUp);
    EXPECT_TRUE(sink->events.isEmpty());
    EXPECT_EQ(selection(), "1,6-2,6");
    cal->SetDate(at(2021, 1, 31));
    sink->events.clear();
    key(Qt::Key_Down);
    EXPECT_TRUE(sink->events.isEmpty());
    EXPECT_EQ(selection(), "11,1-12,1");
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(CalendarTest, ArrowKeyOntoAGreyDayRedrawsTheMonth)
{
    open(at(2021, 1, 5)); // Tuesday, week row 2
    sink->events.clear();
    key(Qt::Key_Up); // 29 December 2020, grey in January
    EXPECT_EQ(lastEvent(), "2020-12-29 new");
    EXPECT_EQ(selection(), "9,3-10,3");
    EXPECT_EQ(weekLabels().join(' '), "49 50 51 52 1 2");
}

TEST_F(CalendarTest, MonthButtonsKeepTheDayOrTakeTheMonthsLast)
{
    open(at(2021, 1, 31));
    sink->events.clear();
    QTest::mouseClick(button("cmdNextMonth"), Qt::LeftButton);
    EXPECT_EQ(lastEvent(), "2021-02-28 new");
    cal->SetDate(at(2024, 3, 31));
    QTest::mouseClick(button("cmdPreviousMonth"), Qt::LeftButton);
    EXPECT_EQ(lastEvent(), "2024-02-29 new");
    QTest::mouseClick(button("cmdPreviousMonth"), Qt::LeftButton);
    EXPECT_EQ(lastEvent(), "2024-01-29 new");
    QTest::mouseClick(button("cmdPreviousMonth"), Qt::LeftButton);
    EXPECT_EQ(lastEvent(), "2023-12-29 new");
    EXPECT_EQ(button("cmdPreviousMonth")->mousePointer(), 99);
    EXPECT_FALSE(button("cmdPreviousMonth")->mouseIcon().pixmap().isNull());
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(CalendarTest, DayTextsUnderTheDaysOfTheMonthShown)
{
    int16_t day = 5;
    cal->SetCalendarCellValue(day, "7.5"); // no window yet: nothing
    cal->SetDate(at(2021, 1, 5));
    EXPECT_TRUE(sink->events.isEmpty());
    EXPECT_TRUE(session->frames().isEmpty());

    open(at(2021, 1, 13));
    cal->SetCalendarCellValue(5, "7.5");
    cal->SetCalendarCellValue(31, "1.0");
    EXPECT_EQ(grid->textMatrix(4, 3), "7.5");
    EXPECT_EQ(grid->cell(FlexGrid::CellFontName, 4, 3).toString(), "Small Fonts");
    EXPECT_EQ(grid->cell(FlexGrid::CellFontSize, 4, 3).toDouble(), 7.0);
    EXPECT_EQ(grid->textMatrix(12, 1), "1.0");
    EXPECT_EQ(grid->textMatrix(3, 3), "5");

    // Days outside the month shown have no text row: a clear error, nothing written.
    for (int16_t bad : {int16_t(0), int16_t(32), int16_t(-3)}) {
        try {
            cal->SetCalendarCellValue(bad, "9.9");
            ADD_FAILURE() << "day " << bad << " was accepted";
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.number(), com::ERR_INVALID_CALL);
        }
    }
    EXPECT_EQ(session->errors().procedures(),
              QStringList({"SetDayCellText", "SetCalendarCellValue", "SetDayCellText", "SetCalendarCellValue",
                           "SetDayCellText", "SetCalendarCellValue"}));
    EXPECT_EQ(grid->textMatrix(2, 5), "31"); // 31 December stays one grey cell
    // A redraw clears every day text.
    cal->SetDate(at(2021, 1, 20));
    EXPECT_EQ(grid->textMatrix(4, 3), "");
}

TEST_F(CalendarTest, TodayIsBoldOnlyInItsMonth)
{
    open();
    const QDate today = vb::Date().date();
    ASSERT_FALSE(sink->events.isEmpty());
    EXPECT_EQ(sink->events.last().date, today);
    EXPECT_TRUE(sink->events.last().newMonth);
    EXPECT_EQ(cal->DateSelected().date(), today);
    int r1, c1, r2, c2;
    grid->getSelection(r1, c1, r2, c2);
    int bold = 0;
    for (int r = 1; r < grid->rows(); ++r)
        for (int c = 1; c < grid->cols(); ++c)
            bold += grid->cell(FlexGrid::CellFontBold, r, c).toBool() ? 1 : 0;
    EXPECT_EQ(bold, 1);
    EXPECT_TRUE(grid->cell(FlexGrid::CellFontBold, r1, c1).toBool());
    EXPECT_EQ(grid->textMatrix(r1, c1), QString::number(today.day()));

    cal->SetDate(vb::wallDate(today.addMonths(2), QTime(0, 0)));
    for (int r = 1; r < grid->rows(); ++r)
        for (int c = 1; c < grid->cols(); ++c)
            EXPECT_FALSE(grid->cell(FlexGrid::CellFontBold, r, c).toBool()) << r << "," << c;
}

TEST_F(CalendarTest, TodayAndEnterDateFromTheCaptionMenu)
{
    open(at(2021, 1, 13));
    auto* menu = window->findChild<QMenu*>("mnuPop");
    auto* today = window->findChild<QAction*>("mnuToday");
    auto* enter = window->findChild<QAction*>("mnuEnterDate");
    ASSERT_TRUE(menu && today && enter);
    EXPECT_EQ(enter->text(), "Enter Date...");
    QEnterEvent hover(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(button("cmdGoto"), &hover);
    EXPECT_EQ(today->text(), "Today ~ " + vb::Format(vb::Date(), "Short Date"));

    // A click on the caption shows the menu with Today as its default item; Today selects today.
    QAction* shownDefault = nullptr;
    QTimer::singleShot(0, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownDefault = popup->defaultAction();
            today->trigger();
            popup->close();
        }
    });
    QTest::mouseClick(button("cmdGoto"), Qt::LeftButton);
    EXPECT_EQ(shownDefault, today);
    EXPECT_EQ(lastEvent(), vb::Date().date().toString(Qt::ISODate) + " new");

    // Enter Date: a date selects it; an empty answer, Cancel or a text that is no date change nothing.
    auto answer = [&](const QString& text, bool ok) {
        QString prompt, title;
        qvtest::ExpectDialog dialog([&](QDialog* d) {
            auto* input = qobject_cast<QInputDialog*>(d);
            ASSERT_NE(input, nullptr);
            prompt = input->labelText();
            title = input->windowTitle();
            input->setTextValue(text);
            ok ? input->accept() : input->reject();
        });
        enter->trigger();
        EXPECT_TRUE(dialog.seen());
        EXPECT_TRUE(prompt.startsWith("Please enter a date in the box below...\n\nRegion : ")) << prompt.toStdString();
        EXPECT_TRUE(prompt.contains("\nFormat : ")) << prompt.toStdString();
        EXPECT_EQ(title, " Enter Date");
    };
    answer("2019-07-04", true);
    EXPECT_EQ(lastEvent(), "2019-07-04 new");
    sink->events.clear();
    answer("", true);
    answer("2019-08-09", false);
    answer("no date", true);
    EXPECT_TRUE(sink->events.isEmpty());
    EXPECT_EQ(cal->DateSelected(), at(2019, 7, 4));
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(CalendarTest, ClickWhileBusyIsIgnored)
{
    open(at(2021, 1, 13));
    // The host's handler pumps messages; a second click arriving then must not reach the grid.
    int nested = 0;
    sink->onChange = [&] {
        if (nested++ == 0)
            click(9, 6);
    };
    click(7, 3);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(selection(), "7,3-8,3");
    EXPECT_EQ(cal->DateSelected(), at(2021, 1, 19));
    sink->onChange = nullptr;
    click(9, 6); // once idle, the click is heard
    EXPECT_EQ(lastEvent(), "2021-01-29 same");
}

TEST_F(CalendarTest, HostFailureInDateChangedEndsTheChainAtTheClick)
{
    open(at(2021, 1, 13));
    sink->onChange = [] { throw com::ComError(com::SYSTEM_ERROR, "host", "RECORD EXPECTED BUT NOT FOUND!"); };
    click(7, 3);
    const auto& frames = session->frames();
    ASSERT_EQ(session->errors().procedures(),
              QStringList({"oCal_DateChanged", "DateChangedEvent", "VS_BeforeMouseDown"}));
    EXPECT_EQ(frames[0].module, "qvCalendar:CServer");
    EXPECT_EQ(frames[0].component, "qvCalendar");
    EXPECT_EQ(frames[0].raiseType, RAISE_INNER);
    EXPECT_EQ(frames[2].module, "flxCalendar");
    EXPECT_EQ(frames[2].raiseType, RAISE_OUTERMOST);
    EXPECT_EQ(frames[2].number, com::SYSTEM_ERROR);
    EXPECT_EQ(frames[2].diagnostics, QStringList({"5", "4", "6", "4"}));
    // The calendar stays usable on the day clicked.
    sink->onChange = nullptr;
    EXPECT_EQ(selection(), "7,3-8,3");
    key(Qt::Key_Right);
    EXPECT_EQ(lastEvent(), "2021-01-20 same");
}

TEST_F(CalendarTest, ComponentMembersBeforeAndAfterDisplay)
{
    // Another calendar hands the library this test's session.
    auto other = com::CreateObject<qvCalendar::ICServer>("qvCalendar.CServer");
    other->DisplayCalendar(session, at(2021, 1, 1));
    session->errors().clearFrames();
    EXPECT_TRUE(cal.as<IQValeTextSupplier>());

    for (auto member :
         {+[](qvCalendar::ICServer* c) { c->DateSelected(); }, +[](qvCalendar::ICServer* c) { c->WeekNo(); }}) {
        try {
            member(cal.get());
            ADD_FAILURE() << "no error before DisplayCalendar";
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.number(), com::ERR_OBJECT_NOT_SET);
        }
    }
    EXPECT_EQ(session->errors().procedures(), QStringList({"DateSelected", "WeekNo"}));
    session->errors().clearFrames();
    sink->events.clear();

    // The date alone reaches the host, also from DisplayCalendar with a time of day.
    open(vb::wallDate(QDate(2021, 3, 14), QTime(15, 45)));
    ASSERT_EQ(sink->events.size(), 1);
    EXPECT_EQ(lastEvent(), "2021-03-14 new");
    EXPECT_EQ(sink->events.last().time, QTime(0, 0));
    EXPECT_EQ(cal->DateSelected(), at(2021, 3, 14));

    // Again with the selected date: the same window, redrawn, with the event.
    EXPECT_EQ(cal->DisplayCalendar(session, cal->DateSelected()), window);
    EXPECT_EQ(lastEvent(), "2021-03-14 new");
    EXPECT_EQ(sink->events.size(), 2);

    // A value that is no date is an error, and the calendar keeps its date.
    try {
        cal->DisplayCalendar(session, QStringLiteral("no date"));
        ADD_FAILURE() << "no error for a text that is no date";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ERR_TYPE_MISMATCH);
    }
    EXPECT_EQ(session->errors().procedures().last(), "DisplayCalendar");
    EXPECT_THROW(cal->SetDate(QDateTime()), com::ComError);
    EXPECT_EQ(session->errors().procedures().last(), "SetDate");
    EXPECT_EQ(cal->DateSelected(), at(2021, 3, 14));

    // The window goes with the last reference.
    QPointer<QWidget> shown(window);
    events.disconnect();
    cal = com::CreateObject<qvCalendar::ICServer>(qvCalendar::CLSID_CServer);
    events = com::EventConnection(cal, sink);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(CalendarTest, EveryTextIsWhole)
{
    open(vb::wallDate(QDate(2026, 12, 27)));
    EXPECT_EQ(qvtest::textFitReport(window), "");
}

} // namespace
