// The last start: everything the earlier runs booked is there on its day, the reminders too,
// and the window stands where the previous run left it.
#include "RecorderPage.h"

#include <QMap>
#include <QRegularExpression>

using namespace e2e;

namespace {

// A line of the stored sessions without its day, which is the map key. The times stay text, since
// they are compared with the day list's cells as they read.
struct Booked {
    QString start, end, project;
};

} // namespace

QV_JOURNEY("restart")
{
    const Widget main = window(QStringLiteral("qvShellMDI"), 20000);
    checkPlaceKept(main);

    const Widget page = recorder::page(main);
    checkEqual(recorder::shownCaption(page), recorder::dayCaption(QDate::currentDate()), "the recorder opens on today");
    QStringList reminders{QStringLiteral("REMINDERS : %1")};
    // Splitting an empty text gives a list of one empty string, which would count as one reminder,
    // so no reminders needs its own case.
    const QString storedReminders = state(QStringLiteral("reminders")).trimmed();
    const QStringList stored = storedReminders.isEmpty() ? QStringList() : storedReminders.split(QLatin1Char('\n'));
    reminders[0] = reminders[0].arg(stored.size());
    // The number is padded to two digits, so the first reminder reads "01. ". Its text goes in
    // last, so a percent sign in it is not taken for a placeholder.
    for (int i = 0; i < stored.size(); ++i)
        reminders << QStringLiteral("%1. %2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(stored[i]);
    checkEqual(rows(control(control(main, QStringLiteral("frmReminderList")), QStringLiteral("flexG")))
                   .join(QStringLiteral(" / ")),
               reminders.join(QStringLiteral(" / ")), "the reminders list");

    // The sessions booked last, as the data file held them before this start: day|start|end|project|sessions
    // that day.
    QMap<QDate, QList<Booked>> byDay;
    // Each line of a day carries that day's count, and the last one read stands.
    QMap<QDate, int> dayCount;
    for (const QString& line : state(QStringLiteral("sessions")).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('|'));
        // Exactly five fields: a bar inside a project name would also stop the run here.
        if (f.size() != 5)
            fail("a booked session reads \"" + line + "\"");
        const QDate day = QDate::fromString(f[0], Qt::ISODate);
        byDay[day].append({f[1], f[2], f[3]});
        dayCount[day] = f[4].toInt();
    }
    check(true, QStringLiteral("%1 days with sessions to look at").arg(byDay.size()));
    for (auto it = byDay.cbegin(); it != byDay.cend(); ++it) {
        recorder::showDay(page, it.key());
        QStringList shown = recorder::dayRows(page);
        // A session's row begins with its start and end; the row under it shows its details.
        static const QRegularExpression sessionRow(QStringLiteral("^\\d\\d:\\d\\d\t\\d\\d:\\d\\d\t"));
        // Kept before the filter drops the details rows, so that a wrong count is reported with
        // the list as shown.
        const QStringList all = shown;
        shown.removeIf([](const QString& row) { return !sessionRow.match(row).hasMatch(); });
        QStringList found;
        for (const Booked& b : it.value()) {
            bool there = false;
            for (const QString& row : shown) {
                const QStringList cells = row.split(QLatin1Char('\t'));
                // A session without a project is matched by its times alone; otherwise the project
                // may stand in any cell of the row.
                there = there || (cells.value(0) == b.start && cells.value(1) == b.end &&
                                  (b.project.isEmpty() || cells.contains(b.project)));
            }
            if (!there)
                fail(QStringLiteral("%1: the session %2-%3 %4 is not in the day list: %5")
                         .arg(it.key().toString(Qt::ISODate), b.start, b.end, b.project,
                              shown.join(QStringLiteral(" / "))));
            found << b.start + QLatin1Char('-') + b.end;
        }
        // The search above passes over extra rows, and two equal bookings can match the same row.
        // The count catches both: with 2 stored and 1 or 3 shown, the run fails.
        if (shown.size() != dayCount[it.key()])
            fail(QStringLiteral("%1 holds %2 sessions, the day list shows: %3")
                     .arg(it.key().toString(Qt::ISODate))
                     .arg(dayCount[it.key()])
                     .arg(all.join(QStringLiteral(" / "))));
        check(true, QStringLiteral("the %1 sessions of %2 are on their day (%3 among them)")
                        .arg(shown.size())
                        .arg(it.key().toString(Qt::ISODate), found.join(QStringLiteral(", "))));
    }
    // The loop leaves the page on the latest booked day, so today is brought back for the
    // screenshot.
    recorder::showDay(page, QDate::currentDate());
    screenshot();
    exitProgram(main);
}
