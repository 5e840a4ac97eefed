// Writes a query result as one worksheet of an Office Open XML workbook, streamed row by row.
#pragma once

#include "Export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace xlsx {

// Writes a sheet named sheetName into the workbook at workbookPath: a new workbook when the
// file is missing or empty, else the sheet is added after the existing ones, which stay as
// they are. Row 1 holds the column names; nextRow fills one row per call and returns false
// at the end, so a long result streams. Cells keep their type: numbers, dates and times
// (with a date style), Booleans, text; Empty, Null and empty text leave the cell blank.
// Fails with com::ComError: 3010 when the workbook has a sheet of that name (compared
// without regard to case), 3125 for a name a workbook cannot hold, 3274 for a file that is
// not a workbook, 3051 when the file cannot be written. On failure the file is unchanged.
QV_PLATFORM_EXPORT void writeXlsxSheet(const QString& workbookPath, const QString& sheetName,
                                       const QStringList& columnNames,
                                       const std::function<bool(QVariantList& row)>& nextRow);

// The most characters a workbook cell holds: a longer text is cut there (never inside a letter
// of two UTF-16 units).
constexpr int XLSX_CELL_TEXT_MAX = 32767;

// The text cells of one column that a sheet cut to XLSX_CELL_TEXT_MAX.
struct CutCells {
    QString column; // its name in row 1
    QString letter; // "A", "B", ...
    int cells = 0;
};

// What the latest writeXlsxSheet on this thread cut, column by column in their order, and only
// once: taking it empties it, so no caller reads another write's cells.
QV_PLATFORM_EXPORT QList<CutCells> takeCutCells();

} // namespace xlsx
