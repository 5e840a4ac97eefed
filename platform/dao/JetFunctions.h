// The Jet functions and Jet's LIKE, registered as SQLite functions on every connection.
#pragma once

#include "Export.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

struct sqlite3;

namespace dao {

// Registers Format, Int, CInt, DateDiff, Now, Month, Year, ... and like() on `db`, and
// NOCASE as Jet's comparison of text (every letter without regard to case).
void registerJetFunctions(sqlite3* db);

// Jet's LIKE: "*", "?", "#", "[...]", "[!...]", without regard to case. An unclosed "["
// fails with the engine's invalid pattern error.
QV_PLATFORM_EXPORT bool likeMatch(const QString& pattern, const QString& value);

// A stored date text ("yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd") as a date and time; invalid
// when the text is none.
QV_PLATFORM_EXPORT QDateTime parseStoredDate(const QString& text);
// The stored text of a date and time; error 3421 for a value that is no valid date.
QV_PLATFORM_EXPORT QString storedDateText(const QDateTime& value);

// Jet's Format(value, pattern): the run time's Format (platform/vb), with stored dates and
// numbers in texts read as what they hold.
QV_PLATFORM_EXPORT QString formatValue(const QVariant& value, const QString& pattern);

} // namespace dao
