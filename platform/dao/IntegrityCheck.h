// The engine's integrity check of a closed data file, for copies that must be whole.
#pragma once

#include "Export.h"

#include <QString>

namespace dao {

// True when the file opens read-only as a data file (the SQLite header and the engine's own
// tables, so an empty file fails) and its pages, records and indexes are consistent. Nothing is
// written.
QV_PLATFORM_EXPORT bool checkIntegrity(const QString& path);

} // namespace dao
