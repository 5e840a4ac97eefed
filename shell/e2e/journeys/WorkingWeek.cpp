// A working week on the recorder page, by clicks and keys: a project, an activity and a rate
// table with two rates made in Administration; sessions booked on three days of this month, one
// across midnight (split after the question), one refused as an overlap, one with a break, the
// second project and activity made on the spot in the session panel; a session edited, one
// moved to another day, one copied, one deleted. After every step the calendar's texts of the
// journey's days and the header's total are what the page shows. What is booked stays for the
// journeys after this one.
#include "LocaleScope.h"
#include "RecorderPage.h"

#include "ui/FlexGrid.h"

#include <QDate>
#include <QLabel>
#include <QLocale>

using namespace e2e;

namespace {

const QString BRIDGE = QStringLiteral("Brückenbau Nord");
const QString SURVEY = QStringLiteral("Vermessung");
const QString LIGHTHOUSE = QStringLiteral("Leuchtturm");
const QString MAPPING = QStringLiteral("Kartierung");
const QString DETAILS = QStringLiteral("Entwurf \"Süd\" | 50% -- [Plan]");

// Five days in a row of this month: days with nothing booked in the generated data files, and
// clear of today, where other journeys book.
QDate firstDay()
{
    const QDate today = QDate::currentDate();
    const int day = today.day() >= 10 && today.day() <= 14 ? 20 : 10;
    return QDate(today.year(), today.month(), day);
}

// The grid of a control found by name; read on the program's thread only.
ui::FlexGrid* grid(const Widget& w)
{
    return static_cast<ui::FlexGrid*>(w.data());
}

// The first row whose cell in `col` reads `text` (blanks around it aside); -1 for none.
int rowWith(const ui::FlexGrid* g, int col, const QString& text)
{
    for (int r = 0; g && r < g->rows(); ++r)
        if (g->textMatrix(r, col).trimmed() == text)
            return r;
    return -1;
}

class Recorder {
public:
    explicit Recorder(const Widget& main)
        : page_(recorder::page(main)), header_(control(page_, QStringLiteral("picPanel_5"))),
          date_(control(header_, QStringLiteral("lblDate"))), total_(control(header_, QStringLiteral("lblTotal"))),
          calendarPanel_(control(page_, QStringLiteral("picPanel_0"))),
          calendar_(control(calendarPanel_, QStringLiteral("VS"))),
          list_(control(control(page_, QStringLiteral("picPanel_2")), QStringLiteral("VS2"))),
          panel_(control(page_, QStringLiteral("fSessionView")))
    {
        for (int i = 0; i < 5; ++i)
            days_ << first_.addDays(i);
    }

    const QDate& day(int i) const { return days_.at(i); }

    void pickDay(const QDate& d)
    {
        const QPoint cell = onGui([this, d] { return dayCell(d); });
        check(cell.x() > 0, QStringLiteral("the calendar shows the day %1").arg(d.day()));
        clickCell(calendar_, cell.y(), cell.x());
        const QString caption = recorder::dayCaption(d);
        waitFor([this, caption] { return date_ && static_cast<QLabel*>(date_.data())->text() == caption; },
                QStringLiteral("the day view shows ") + caption);
    }

    // After a step: the calendar's texts of the five days (from the first), the header's
    // total and the day view's records, as the page shows them.
    void follows(const QString& step, const QStringList& texts, const QString& hours, const QStringList& records)
    {
        QStringList days;
        for (int i = 0; i < 5; ++i)
            days << QStringLiteral("%1:%2").arg(days_.at(i).day()).arg(qvtest::inLocale(texts.value(i)));
        const QString expected = days.join(QLatin1Char(' '));
        const QString totalText = QStringLiteral("Total Hours = ") + qvtest::inLocale(hours);
        const QString recordsText = records.join(QLatin1Char(' '));
        waitUntil([&] { return dayTexts() == expected && total() == totalText && shownRecords() == recordsText; },
                  3000);
        checkEqual(onGui([this] { return dayTexts(); }), expected, step + QStringLiteral(": the calendar's day texts"));
        checkEqual(onGui([this] { return total(); }), totalText, step + QStringLiteral(": the header's total"));
        checkEqual(onGui([this] { return shownRecords(); }), recordsText,
                   step + QStringLiteral(": the day's sessions"));
    }

    // A click on a record of the day view shows it in the session panel.
    void selectRecord(int k)
    {
        clickCell(list_, 1 + 2 * k, 6);
        const Widget start = field(QStringLiteral("lblValue_0"));
        waitFor([this, start, k] { return start && text(start) == grid(list_)->textMatrix(1 + 2 * k, 0); },
                QStringLiteral("the session panel shows the record %1").arg(k));
    }
    // New, Edit, Delete, Move/Copy, Save and Cancel of the session panel.
    void command(int index) { click(panel_, QStringLiteral("cmd_%1").arg(index)); }
    Widget field(const QString& name) const { return control(panel_, name); }

    // A time field clicked (which selects its text) and its digits typed.
    void typeTime(int index, const QString& shown)
    {
        const Widget f = field(QStringLiteral("txtTime_%1").arg(index));
        click(f);
        type(f, QString(shown).remove(QLatin1Char(':')));
        checkEqual(e2e::text(f), shown, QStringLiteral("the time typed into field %1").arg(index));
    }
    // A project (0) or activity (1) typed and left with Tab. A name not in the list opens the
    // editor of a new one on the spot, with the name typed; Save keeps it.
    void typeLookup(int index, const QString& name)
    {
        const bool onTheSpot = !known_.contains(name);
        const Widget f = field(QStringLiteral("txtProjectActivity_%1").arg(index));
        click(f);
        type(f, name);
        key(f, Qt::Key_Tab);
        if (onTheSpot) {
            const Widget editor = window(QStringLiteral("frmEditor"));
            checkEqual(e2e::text(control(editor, QStringLiteral("txtName"))), name,
                       QStringLiteral("the new item's editor holds the name typed"));
            screenshot(index == 0 ? QStringLiteral("project-on-the-spot") : QStringLiteral("activity-on-the-spot"));
            click(editor, QStringLiteral("cmdSave"));
            windowGone(QStringLiteral("frmEditor"));
            known_ << name;
        }
        checkEqual(e2e::text(f), name, QStringLiteral("the session's %1").arg(index == 0 ? "project" : "activity"));
    }
    // A new session on the day shown, from the panel's New: its times, break, project, activity
    // and details; the rate is the default one unless `otherRate` steps to the next in the list.
    void book(const QString& start, const QString& end, const QString& pause = QString(),
              const QString& project = QString(), const QString& activity = QString(), bool otherRate = false,
              const QString& details = QString())
    {
        command(0);
        typeTime(0, start);
        typeTime(1, end);
        if (!pause.isEmpty())
            typeTime(2, pause);
        if (!project.isEmpty())
            typeLookup(0, project);
        if (!activity.isEmpty())
            typeLookup(1, activity);
        const Widget rate = field(QStringLiteral("cboRate"));
        if (otherRate)
            key(rate, Qt::Key_Down);
        checkEqual(e2e::text(rate), otherRate ? QStringLiteral("B. Overtime") : QStringLiteral("A. Standard"),
                   QStringLiteral("the session's rate"));
        if (!details.isEmpty()) {
            const Widget memo = field(QStringLiteral("txtMemo"));
            click(memo);
            type(memo, details);
        }
    }
    void save() { command(4); }
    // The edit ended: the calendar takes clicks again.
    void editorClosed()
    {
        waitFor([this] { return calendarPanel_ && calendarPanel_->isEnabled(); },
                QStringLiteral("the calendar is usable again after the edit"));
    }
    // The names made in Administration: typed, they are found, not made again.
    void knows(const QString& name) { known_ << name; }

private:
    // On the program's thread: the calendar's row and column of a day of the month shown (not
    // a grey day of the months beside it), below which its text stands; x 0 for none.
    QPoint dayCell(const QDate& d) const
    {
        const ui::FlexGrid* g = grid(calendar_);
        for (int r = 1; g && r + 1 < g->rows(); r += 2)
            for (int c = 1; c <= 7; ++c)
                if (g->textMatrix(r, c) == QString::number(d.day()) &&
                    g->cell(ui::FlexGrid::CellForeColor, r, c).value<QColor>() != QColor(0x80, 0x80, 0x80))
                    return {c, r};
        return {};
    }
    QString dayTexts() const
    {
        QStringList out;
        for (const QDate& d : days_) {
            const QPoint cell = dayCell(d);
            out << QStringLiteral("%1:%2").arg(d.day()).arg(
                cell.x() > 0 ? grid(calendar_)->textMatrix(cell.y() + 1, cell.x()) : QStringLiteral("?"));
        }
        return out.join(QLatin1Char(' '));
    }
    QString total() const { return total_ ? static_cast<QLabel*>(total_.data())->text() : QString(); }
    // The day view's records as "start-end" (two grid rows each), the add-new record left out.
    QString shownRecords() const
    {
        QStringList out;
        const ui::FlexGrid* g = grid(list_);
        for (int r = 1; g && r + 2 < g->rows(); r += 2)
            out << g->textMatrix(r, 0) + QLatin1Char('-') + g->textMatrix(r, 1);
        return out.join(QLatin1Char(' '));
    }
    static QString text(const Widget& label) { return static_cast<QLabel*>(label.data())->text(); }

    Widget page_, header_, date_, total_, calendarPanel_, calendar_, list_, panel_;
    const QDate first_ = firstDay();
    QList<QDate> days_;
    QStringList known_;
};

// Administration from the Contents menu.
Widget openAdministration(const Widget& main)
{
    chooseMenu(main, QStringLiteral("mnuModule"), QStringLiteral("Administration"));
    return control(main, QStringLiteral("fPageLists"));
}

// The page of the Administration list with this title, docked beside it.
Widget adminPage(const Widget& host, const QString& title, const QString& window)
{
    const Widget options = control(host, QStringLiteral("vgOptions"));
    const int row = onGui([options, title] { return rowWith(grid(options), 0, title); });
    check(row >= 0, QStringLiteral("Administration lists the page ") + title);
    clickCell(options, row, 0);
    const Widget section = control(host, QStringLiteral("lblSection"));
    waitFor(
        [section, title] {
            return section && static_cast<QLabel*>(section.data())->text().startsWith(title, Qt::CaseInsensitive);
        },
        QStringLiteral("Administration shows the page ") + title);
    return control(host, window);
}

// New on a projects or activities list: the editor, the name typed, Save; the list shows it.
void newListItem(const Widget& page, const QString& name)
{
    click(page, QStringLiteral("cmdNew"));
    const Widget editor = window(QStringLiteral("frmEditor"));
    type(control(editor, QStringLiteral("txtName")), name);
    click(editor, QStringLiteral("cmdSave"));
    windowGone(QStringLiteral("frmEditor"));
    const Widget list = control(page, QStringLiteral("VS2"));
    waitFor([list, name] { return rowWith(grid(list), 0, name) >= 0; }, QStringLiteral("the list shows ") + name);
}

// A rate of the new rate table named through the page's Edit.
void nameRate(const Widget& page, const QString& code, const QString& name, bool isDefault)
{
    const Widget rates = control(control(page, QStringLiteral("picPanel_1")), QStringLiteral("VS2"));
    const int row = onGui([rates, code] { return rowWith(grid(rates), 1, code); });
    check(row > 0, QStringLiteral("the new rate table has the rate ") + code);
    clickCell(rates, row, 1);
    click(page, QStringLiteral("cmdEditRate"));
    const Widget editor = window(QStringLiteral("frmRate"));
    type(control(editor, QStringLiteral("txtRateName")), name);
    if (isDefault) {
        // On its box: the check box is wider than its text, and a click beside the text is none.
        const Widget box = control(editor, QStringLiteral("chkDefault"));
        click(box, QPoint(8, onGui([box] { return box->height() / 2; })));
        check(onGui([box] { return box->property("checked").toBool(); }), QStringLiteral("Default Rate is ticked"));
    }
    click(editor, QStringLiteral("cmdSave"));
    windowGone(QStringLiteral("frmRate"));
    waitFor(
        [rates, row, name, isDefault] {
            return rates && grid(rates)->textMatrix(row, 2).trimmed() == name &&
                   !grid(rates)->textMatrix(row, 0).trimmed().isEmpty() == isDefault;
        },
        QStringLiteral("the rates list shows ") + name + (isDefault ? QStringLiteral(", the default") : QString()));
}

} // namespace

QV_JOURNEY("working-week")
{
    const Widget main = window(QStringLiteral("qvShellMDI"), 20000);
    const QDate first = firstDay();
    setState(QStringLiteral("working-week-first-day"), first.toString(Qt::ISODate));
    // A session's weekday is written in the user's language: the moved one's, on the fifth day.
    setState(QStringLiteral("working-week-fifth-weekday"),
             QLocale().dayName(first.addDays(4).dayOfWeek()).left(3).toUpper());

    // Administration: a project, an activity, a rate table from the first of the month with
    // the rates A (the default) and B; Save keeps them.
    const Widget host = openAdministration(main);
    newListItem(adminPage(host, QStringLiteral("Projects"), QStringLiteral("fAdmin")), BRIDGE);
    newListItem(adminPage(host, QStringLiteral("Activities"), QStringLiteral("fAdmin")), SURVEY);
    const Widget rates = adminPage(host, QStringLiteral("Rates"), QStringLiteral("fAdminRates"));
    click(rates, QStringLiteral("cmdNewRateTable"));
    const Widget table = window(QStringLiteral("frmRateTable"));
    pickDate(control(table, QStringLiteral("dtStarts")), QDate(first.year(), first.month(), 1));
    type(control(table, QStringLiteral("txtComments")), QStringLiteral("Rates of the working week"));
    click(table, QStringLiteral("cmdSave"));
    windowGone(QStringLiteral("frmRateTable"));
    nameRate(rates, QStringLiteral("A"), QStringLiteral("Standard"), true);
    nameRate(rates, QStringLiteral("B"), QStringLiteral("Overtime"), false);
    screenshot(QStringLiteral("rates"));
    click(host, QStringLiteral("cmdOk"));
    waitFor([host] { return !host || !host->isVisible(); }, QStringLiteral("Administration closes"));

    Recorder rec(main);
    rec.knows(BRIDGE);
    rec.knows(SURVEY);
    const QDate d1 = rec.day(0), d2 = rec.day(1), d3 = rec.day(3);

    // Across midnight on the first day, the project and activity made on the spot: the
    // question, Yes, and the part after midnight lands on the next day, which the page shows.
    rec.pickDay(d1);
    rec.follows(QStringLiteral("the first day"), {}, QStringLiteral("0.00"), {});
    rec.book(QStringLiteral("22:00"), QStringLiteral("02:00"), QString(), LIGHTHOUSE, MAPPING);
    {
        MessageBox split(QMessageBox::Yes, QStringLiteral("This Session is split across midnight. Continue?"));
        rec.save();
        split.wait();
    }
    rec.editorClosed();
    rec.follows(QStringLiteral("the session across midnight"), {QStringLiteral("2.0"), QStringLiteral("2.0")},
                QStringLiteral("2.00"), {QStringLiteral("00:00-02:00")});
    screenshot(QStringLiteral("split"));

    // A session with a break on the second day, the other rate; one overlapping it is refused
    // with the editor's message and cancelled.
    rec.book(QStringLiteral("09:00"), QStringLiteral("12:00"), QStringLiteral("00:30"), BRIDGE, SURVEY, true);
    rec.save();
    rec.editorClosed();
    const QStringList second = {QStringLiteral("00:00-02:00"), QStringLiteral("09:00-12:00")};
    rec.follows(QStringLiteral("the session with a break"), {QStringLiteral("2.0"), QStringLiteral("4.5")},
                QStringLiteral("4.50"), second);
    rec.book(QStringLiteral("11:00"), QStringLiteral("13:00"));
    {
        MessageBox refused(QMessageBox::Ok, QStringLiteral("overlaps"));
        rec.save();
        checkEqual(
            refused.wait(),
            QStringLiteral("***SESSION NOT SAVED***\n\nThis Session overlaps with one or more existing Sessions.\n"),
            QStringLiteral("the overlap's refusal"));
    }
    screenshot(QStringLiteral("overlap-refused"));
    rec.command(5);
    rec.editorClosed();
    rec.follows(QStringLiteral("the refused overlap"), {QStringLiteral("2.0"), QStringLiteral("4.5")},
                QStringLiteral("4.50"), second);
    // Times with a leading nought typed into the three fields, seen whole; cancelled.
    rec.book(QStringLiteral("09:00"), QStringLiteral("17:30"), QStringLiteral("00:30"));
    screenshot(QStringLiteral("times-typed"));
    rec.command(5);
    rec.editorClosed();

    // Two sessions on the fourth day; the first edited, the second deleted.
    rec.pickDay(d3);
    rec.book(QStringLiteral("14:00"), QStringLiteral("16:00"), QString(), LIGHTHOUSE, MAPPING, false, DETAILS);
    rec.save();
    rec.editorClosed();
    rec.book(QStringLiteral("17:00"), QStringLiteral("18:00"));
    rec.save();
    rec.editorClosed();
    const QString none;
    rec.follows(QStringLiteral("two sessions on the fourth day"),
                {QStringLiteral("2.0"), QStringLiteral("4.5"), none, QStringLiteral("3.0")}, QStringLiteral("3.00"),
                {QStringLiteral("14:00-16:00"), QStringLiteral("17:00-18:00")});

    // Across midnight from the third day into the fourth's sessions: after the question, the
    // part after midnight overlaps and neither part is stored.
    rec.pickDay(rec.day(2));
    rec.book(QStringLiteral("23:00"), QStringLiteral("15:00"));
    {
        MessageBox split(QMessageBox::Yes, QStringLiteral("split across midnight"));
        MessageBox refused(QMessageBox::Ok, QStringLiteral("overlaps"));
        rec.save();
        split.wait();
        refused.wait();
    }
    rec.command(5);
    rec.editorClosed();
    rec.follows(QStringLiteral("the refused split into the fourth day"),
                {QStringLiteral("2.0"), QStringLiteral("4.5"), none, QStringLiteral("3.0")}, QStringLiteral("0.00"),
                {});
    rec.pickDay(d3);
    rec.selectRecord(0);
    rec.command(1);
    rec.typeTime(1, QStringLiteral("16:30"));
    rec.save();
    rec.editorClosed();
    rec.follows(QStringLiteral("the session edited"),
                {QStringLiteral("2.0"), QStringLiteral("4.5"), none, QStringLiteral("3.5")}, QStringLiteral("3.50"),
                {QStringLiteral("14:00-16:30"), QStringLiteral("17:00-18:00")});
    rec.selectRecord(1);
    {
        MessageBox sure(QMessageBox::Yes, QStringLiteral("ARE YOU SURE?"));
        rec.command(2);
        sure.wait();
    }
    rec.follows(QStringLiteral("the session deleted"),
                {QStringLiteral("2.0"), QStringLiteral("4.5"), none, QStringLiteral("2.5")}, QStringLiteral("2.50"),
                {QStringLiteral("14:00-16:30")});
    screenshot(QStringLiteral("edited"));

    // Moved to the next day, which the transfer offers; the page follows it there.
    rec.selectRecord(0);
    rec.command(3);
    Widget transfer = window(QStringLiteral("fMoveSession"));
    checkEqual(text(control(transfer, QStringLiteral("dtDate"))),
               QLocale().toString(d3.addDays(1), QLocale::ShortFormat),
               QStringLiteral("the transfer offers the next day"));
    click(transfer, QStringLiteral("cmdMove"));
    windowGone(QStringLiteral("fMoveSession"));
    rec.follows(QStringLiteral("the session moved"),
                {QStringLiteral("2.0"), QStringLiteral("4.5"), none, none, QStringLiteral("2.5")},
                QStringLiteral("2.50"), {QStringLiteral("14:00-16:30")});

    // The session with the break copied from the second day to the third.
    rec.pickDay(d2);
    rec.selectRecord(1);
    rec.command(3);
    transfer = window(QStringLiteral("fMoveSession"));
    click(transfer, QStringLiteral("cmdCopy"));
    windowGone(QStringLiteral("fMoveSession"));
    rec.follows(QStringLiteral("the session copied"),
                {QStringLiteral("2.0"), QStringLiteral("4.5"), QStringLiteral("2.5"), none, QStringLiteral("2.5")},
                QStringLiteral("2.50"), {QStringLiteral("09:00-12:00")});
    rec.pickDay(d2);
    rec.follows(QStringLiteral("the second day again"),
                {QStringLiteral("2.0"), QStringLiteral("4.5"), QStringLiteral("2.5"), none, QStringLiteral("2.5")},
                QStringLiteral("4.50"), second);
    // Copied to the third day once more, it would overlap its first copy: refused.
    rec.selectRecord(1);
    rec.command(3);
    transfer = window(QStringLiteral("fMoveSession"));
    {
        MessageBox refused(QMessageBox::Ok, QStringLiteral("COPY SESSION FAILED BECAUSE"));
        click(transfer, QStringLiteral("cmdCopy"));
        check(refused.wait().contains(QStringLiteral("overlaps")), QStringLiteral("the copy is refused as an overlap"));
    }
    windowGone(QStringLiteral("fMoveSession"));
    rec.follows(QStringLiteral("the refused copy"),
                {QStringLiteral("2.0"), QStringLiteral("4.5"), QStringLiteral("2.5"), none, QStringLiteral("2.5")},
                QStringLiteral("4.50"), second);
    screenshot();
    exitProgram(main);
}
