// The statement of a spreadsheet export and the texts taken from a chosen ISAM format.
#pragma once

#include <QString>

namespace wbnExportXLS {

// Inserts " INTO [<ISAM>; database=<file>].[<table>] " before the first FROM keyword of the
// statement's own level (any letter case, outside literals, [names] and parentheses). The
// ISAM name is the part of isamItem before its first ":"; spaces in the table name become "_".
// Fails with the format's errors: no ISAM format, no FROM, or a file name holding "]" or ";",
// which would end the workbook's name inside the clause.
QString AddISAMClause(const QString& sSQL, const QString& sOutputFile, const QString& sTableName,
                      const QString& isamItem);

// The file dialog's "description|mask" of an item "<ISAM> : <description (mask)>".
QString FilterOfItem(const QString& isamItem);

// sTableName with spaces as "_", made unique among the sheets the workbook at path already
// has (compared without regard to case) by "_2", "_3", ...
QString FreeSheetName(const QString& workbookPath, const QString& sTableName);

// The engine's version key: its major number, ".", the first digit of its minor number.
QString EngineVersionKey(const QString& providerVersion);

} // namespace wbnExportXLS
