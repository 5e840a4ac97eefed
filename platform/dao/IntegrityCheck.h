// The engine's integrity check of a closed data file, for copies that must be whole.
#pragma once

#include "Export.h"

#include <QList>
#include <QString>

#include <utility>

namespace dao {

// True when the file opens read-only as a data file (the SQLite header and the engine's own
// tables, so an empty file fails) and its pages, records and indexes are consistent. Nothing is
// written.
QV_PLATFORM_EXPORT bool checkIntegrity(const QString& path);

enum class BackupResult { Done, SourceMissing, NotWritten, NotWhole };
// Copies the closed data file `source` to `destination` (replacing it) through SQLite's online
// backup; the state copied passes SQLite's quick check (pages and records, not the order of
// index entries), run on the source beside the copy, and the copy holds the engine's tables. Done means the copy is
// also on the disk. On any failure nothing is left at `destination`.
QV_PLATFORM_EXPORT BackupResult backupDataFile(const QString& source, const QString& destination);

class Database;

// The tables whose rows hold an empty text in a date column (a file written by an engine that
// wrote a date it could not form as ""), each with its number of such rows, in table order.
// Nothing is changed.
QV_PLATFORM_EXPORT QList<std::pair<QString, int>> emptyDateRows(Database& db);

} // namespace dao
