// The sessions of March 2026 that the search and export journeys work on, booked through the
// recorder page when a run finds them missing, and the steps both journeys take on the way.
#pragma once

#include "JourneyDriver.h"

#include <QDate>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace e2e::march {

struct Booking {
    QDate day;
    QString start, end, pause; // as typed: "0900"
    QString project, activity, details;
    // As the lists show them: "09:00".
    static QString shown(const QString& typed) { return typed.left(2) + QLatin1Char(':') + typed.mid(2); }
};

// Two days of one week and a day of another week of the month; names with letters outside
// ASCII, a session without an activity, an apostrophe in the details.
const QList<Booking>& bookings();
// The same after the search journey's edit: the third session ends at 17:30, its details grown.
const QList<Booking>& afterSearch();

Widget mainWindow();
// The page window docked in the main window (fPageRecorder2, fPageSearch).
Widget page(const QString& name);

// The records of the day the recorder shows, "HH:NN-HH:NN", in list order.
QStringList dayRecords();
// Books each session whose day lists no session of its start yet.
void bookMissing(const QList<Booking>& sessions);

// Opens the page whose Contents item reads `title` and returns its window.
Widget openPage(const QString& title, const QString& pageName);
// Types the text into the search page's criteria and presses Start Search.
void search(const Widget& page, const QString& text);

// Runs the export wizard for the Export menu item `entry`, page by page: the format of the row
// `format` ("Text Delimited (TXT)"), for a workbook the first workbook version offered, the target file typed,
// and Finish without opening the file. `replace` answers the question about a file that is
// there already. With `shots`, each page is shot as journey-<name>-<shots>-<page>.png.
void exportTo(const QString& entry, const QString& format, const QString& file, const QString& shots = QString(),
              QMessageBox::StandardButton replace = QMessageBox::NoButton);

} // namespace e2e::march
