// The integrity check over SQLite's own page and index check.
#include "dao/IntegrityCheck.h"

#include "dao/JetFunctions.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

namespace dao {

namespace {

// An empty or foreign file is no data file, though SQLite's own check passes it.
bool hasDataFileHeader(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

bool hasEngineTables(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    bool found = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'qv_meta'", -1, &s,
                                    nullptr) == SQLITE_OK &&
                 sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

} // namespace

bool checkIntegrity(const QString& path)
{
    if (!QFileInfo(path).isFile() || !hasDataFileHeader(path))
        return false;
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    bool whole = false;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        registerJetFunctions(db); // text indexes are in the order of the engine's NOCASE
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            whole = text && qstrcmp(text, "ok") == 0 && hasEngineTables(db);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return whole;
}

} // namespace dao
