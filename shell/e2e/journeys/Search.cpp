// Search: the March sessions found by a text in the fields chosen and by a date range, as the
// page lists them; a found session edited in the page's session panel, and the results run
// again showing the change.
#include "LocaleScope.h"
#include "MarchSessions.h"

#include "ui/FlexGrid.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

#include <QAbstractButton>

using namespace e2e;

namespace {

using march::Booking;

// A check box or option button, clicked on its box as a user aims at it.
void tick(const Widget& in, const QString& name, bool on)
{
    const Widget box = control(in, name);
    const auto isOn = [box] { return qobject_cast<QAbstractButton*>(box.data())->isChecked(); };
    if (onGui(isOn) != on)
        click(box, onGui([box] { return QPoint(8, box->height() / 2); }));
    waitFor([isOn, on] { return isOn() == on; }, QStringLiteral("%1 is %2").arg(name, on ? "on" : "off"));
}

struct Criteria {
    Criteria(const QString& t, bool p = true, bool a = true, bool d = true, QDate f = QDate(), QDate u = QDate())
        : text(t), projects(p), activities(a), details(d), from(f), to(u)
    {
    }
    QString text;
    bool projects, activities, details;
    QDate from, to; // none: All Dates
};

ui::FlexGrid* resultList(const Widget& page)
{
    const Widget list = control(control(page, QStringLiteral("picPanel_2")), QStringLiteral("VS2"));
    return onGui([list] { return qobject_cast<ui::FlexGrid*>(list.data()); });
}

// On the program's thread: the records listed, "date<TAB>start-end hours project/activity: details".
QStringList recordsOf(ui::FlexGrid* grid)
{
    QStringList out;
    for (int r = 1; r + 1 < grid->rows(); r += 2)
        out << grid->textMatrix(r, 0) + QLatin1Char('\t') + grid->textMatrix(r, 1) + QLatin1Char('-') +
                   grid->textMatrix(r, 2) + QLatin1Char(' ') + grid->textMatrix(r, 3) + QLatin1Char(' ') +
                   grid->textMatrix(r, 5) + QLatin1Char('/') + grid->textMatrix(r, 6) + QStringLiteral(": ") +
                   grid->textMatrix(r + 1, 0).trimmed();
    return out;
}

// A session as the list shows it: the day in its default text, the hours with two decimals.
QString listed(const Booking& b)
{
    const int minutes =
        QTime::fromString(Booking::shown(b.start), QStringLiteral("HH:mm"))
                .secsTo(QTime::fromString(Booking::shown(b.end), QStringLiteral("HH:mm"))) /
            60 -
        (b.pause.isEmpty()
             ? 0
             : QTime(0, 0).secsTo(QTime::fromString(Booking::shown(b.pause), QStringLiteral("HH:mm"))) / 60);
    return vb::CStr(QVariant(vb::wallDate(b.day, QTime(0, 0)))) + QLatin1Char('\t') + Booking::shown(b.start) +
           QLatin1Char('-') + Booking::shown(b.end) + QLatin1Char(' ') +
           qvtest::inLocale(QString::number(minutes / 60.0, 'f', 2)) + QLatin1Char(' ') + b.project + QLatin1Char('/') +
           b.activity + QStringLiteral(": ") + b.details;
}

// Sets the criteria as a user does, runs the search and checks what the page lists. `expected`
// is written newest day first; sessions of one day come in the order the database gives them.
void search(const Widget& page, const Criteria& c, const QList<Booking>& expected, const QString& total,
            const QString& what)
{
    const Widget criteria = control(page, QStringLiteral("frmMain"));
    tick(criteria, QStringLiteral("chkInclude_0"), c.projects);
    tick(criteria, QStringLiteral("chkInclude_1"), c.activities);
    tick(criteria, QStringLiteral("chkInclude_2"), c.details);
    if (c.from.isNull()) {
        tick(criteria, QStringLiteral("optDates_0"), true);
    } else {
        tick(criteria, QStringLiteral("optDates_1"), true);
        pickDate(control(criteria, QStringLiteral("dtRange_0")), c.from);
        pickDate(control(criteria, QStringLiteral("dtRange_1")), c.to);
    }
    march::search(page, c.text);

    ui::FlexGrid* grid = resultList(page);
    const QStringList shown = onGui([grid] { return recordsOf(grid); });
    QStringList wanted;
    for (const Booking& b : expected)
        wanted << listed(b);
    checkEqual(text(control(criteria, QStringLiteral("lblFound"))),
               QStringLiteral("SESSIONS FOUND = %1").arg(expected.size()), what + QStringLiteral(": the count"));
    QStringList sortedShown = shown, sortedWanted = wanted;
    sortedShown.sort();
    sortedWanted.sort();
    checkEqual(sortedShown.join(QStringLiteral(" | ")), sortedWanted.join(QStringLiteral(" | ")),
               what + QStringLiteral(": the sessions listed"));
    const auto days = [](const QStringList& rows) {
        QStringList out;
        for (const QString& r : rows)
            out << r.section(QLatin1Char('\t'), 0, 0);
        return out.join(QStringLiteral(", "));
    };
    checkEqual(days(shown), days(wanted), what + QStringLiteral(": newest day first"));
    checkEqual(text(control(criteria, QStringLiteral("lblTotalHrs"))), qvtest::inLocale(total),
               what + QStringLiteral(": the total"));
}

} // namespace

QV_JOURNEY("search")
{
    march::bookMissing(march::bookings());
    const auto& b = march::bookings();
    const Widget page = march::openPage(QStringLiteral("Search"), QStringLiteral("fPageSearch"));

    // "mühle" stands in the project of the first two sessions and in the details of the third.
    search(page, {QStringLiteral("mühle")}, {b[1], b[2], b[0]}, QStringLiteral("HOURS = 9.25"), "mühle in every field");
    search(page, {QStringLiteral("mühle"), false, false, true}, {b[2]}, QStringLiteral("HOURS = 4.00"),
           "mühle in the details only");
    search(page, {QStringLiteral("'B'")}, {b[1]}, QStringLiteral("HOURS = 2.25"), "an apostrophe in the text");
    search(page, {QStringLiteral("Schleuse Dörverden"), true, false, false, QDate(2026, 3, 11), QDate(2026, 3, 25)},
           {b[3], b[2]}, QStringLiteral("HOURS = 5.00"), "a project from the 11th to the 25th");
    search(page, {QStringLiteral("planung"), false, true, false, QDate(2026, 3, 4), QDate(2026, 3, 10)}, {b[0]},
           QStringLiteral("HOURS = 3.00"), "an activity up to the 10th");
    screenshot(QStringLiteral("found"));

    // The session found by its details, edited in the panel: a later end, more details.
    search(page, {QStringLiteral("mühle"), false, false, true}, {b[2]}, QStringLiteral("HOURS = 4.00"),
           "mühle in the details again");
    ui::FlexGrid* grid = resultList(page);
    click(onGui([grid] { return Widget(grid->viewportOf(1)); }),
          onGui([grid] { return grid->cellRect(1, 5).center(); }));
    click(page, QStringLiteral("cmdHideShowDetails_1"));
    const Widget panel = control(page, QStringLiteral("fSessionView"));
    click(panel, QStringLiteral("cmd_1"));
    const Widget editor = control(panel, QStringLiteral("fSessionEditor"));
    const auto criteriaFree = [page] { return page->findChild<QWidget*>(QStringLiteral("picPanel_0"))->isEnabled(); };
    check(!onGui(criteriaFree), "the criteria are locked while the session is edited");
    const Widget end = control(editor, QStringLiteral("txtTime_1"));
    click(end);
    key(end, Qt::Key_A, Qt::ControlModifier);
    type(end, march::afterSearch()[2].end);
    const Widget memo = control(editor, QStringLiteral("txtMemo"));
    click(memo);
    key(memo, Qt::Key_End, Qt::ControlModifier);
    type(memo, march::afterSearch()[2].details.mid(b[2].details.size()));
    screenshot(QStringLiteral("editing"));
    click(panel, QStringLiteral("cmd_4"));

    const QString edited = listed(march::afterSearch()[2]);
    waitFor([grid, edited] { return recordsOf(grid) == QStringList{edited}; }, "the results run again with the change");
    check(onGui(criteriaFree), "the criteria are free again after Save");
    checkEqual(text(control(control(page, QStringLiteral("frmMain")), QStringLiteral("lblTotalHrs"))),
               qvtest::inLocale(QStringLiteral("HOURS = 4.50")), "the total follows the edit");
    screenshot();

    click(control(page, QStringLiteral("frmMain")), QStringLiteral("cmdOk"));
    const Widget main = march::mainWindow();
    waitFor([main] { return !main->findChild<QWidget*>(QStringLiteral("fPageSearch")); }, "End Search closes the page");
    exitProgram(main);
}
