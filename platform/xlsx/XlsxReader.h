// Reads the sheets of an Office Open XML workbook back as text (checks of what the driver wrote).
#pragma once

#include "Export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace xlsx {

// The sheet names of the workbook in their order; fails with com::ComError 3274 when the
// file is not a workbook.
QV_PLATFORM_EXPORT QStringList xlsxSheetNames(const QString& workbookPath);

// The rows of one sheet as text: numbers as written ("12.5"), Booleans "TRUE"/"FALSE",
// cells with a date style as "yyyy-MM-dd hh:mm:ss", text as it stands; a blank cell is an
// empty text. Fails with com::ComError 3011 when the workbook has no such sheet.
QV_PLATFORM_EXPORT QList<QStringList> readXlsxSheet(const QString& workbookPath, const QString& sheetName);

} // namespace xlsx
