// Opens a data file through the database component and makes it the session's open database.
#pragma once

#include <QString>

namespace qvcommon {

// The data file of every data folder.
inline const QString DATA_FILE = QStringLiteral("QUORVALE.DAT");

// Gives up the session's database first, then opens `path` with the session's error stack,
// no user name and the data-file password; UID "1", DBFolder the path's parent folder. A
// failing open leaves the session without a database and passes the error on.
void EstablishDBaseConnection(const QString& path);

// The parent folder of a path: up to its last "/", which stays only for the root ("/").
QString parentFolder(const QString& path);

} // namespace qvcommon
