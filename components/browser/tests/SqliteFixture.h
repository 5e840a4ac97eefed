// A database for the browser's tests: a real SQLite file read through the database contracts.
#pragma once

#include "wbnDatabase.h"

#include <QString>

namespace fixture {

// Opens (creating) the file; CreateRecordset streams its rows, ExecuteSQL runs statements.
// Members the browser does not use fail with "Object doesn't support this property or method".
com::ComPtr<IwbnDatabase> openDatabase(const QString& path);

} // namespace fixture
