// The integrity check over SQLite's own page and index check, and the checked backup copy.
#include "dao/IntegrityCheck.h"

#include "dao/JetFunctions.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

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

// The first row of a pragma is "ok".
bool pragmaOk(sqlite3* db, const char* pragma)
{
    sqlite3_stmt* s = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, pragma, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        ok = text && qstrcmp(text, "ok") == 0;
    }
    sqlite3_finalize(s);
    return ok;
}

bool syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}

BackupResult copyPages(const QString& source, const QString& destination)
{
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    BackupResult result = BackupResult::NotWritten;
    if (sqlite3_open_v2(source.toUtf8().constData(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK &&
        sqlite3_open_v2(destination.toUtf8().constData(), &to,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        // the copy is not in use until it is whole and renamed: no journal of its own
        sqlite3_exec(to, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        if (sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main")) {
            const int rc = sqlite3_backup_step(b, -1);
            const int finish = sqlite3_backup_finish(b);
            if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB)
                result = BackupResult::NotWhole; // pages of the source cannot be read
            else if (finish == SQLITE_OK && rc == SQLITE_DONE) {
                registerJetFunctions(to); // text indexes are in the order of the engine's NOCASE
                result = pragmaOk(to, "PRAGMA quick_check") && hasEngineTables(to) ? BackupResult::Done
                                                                                   : BackupResult::NotWhole;
            }
        }
    }
    sqlite3_close(from);
    sqlite3_close(to);
    // Written without syncs, the copy is put on the disk once, before anything takes its place.
    if (result == BackupResult::Done && !syncFile(destination))
        result = BackupResult::NotWritten;
    return result;
}

} // namespace

BackupResult backupDataFile(const QString& source, const QString& destination)
{
    QFile::remove(destination);
    if (!QFileInfo(source).isFile())
        return BackupResult::SourceMissing;
    const BackupResult result = hasDataFileHeader(source) ? copyPages(source, destination) : BackupResult::NotWhole;
    if (result != BackupResult::Done)
        QFile::remove(destination);
    return result;
}

bool checkIntegrity(const QString& path)
{
    if (!QFileInfo(path).isFile() || !hasDataFileHeader(path))
        return false;
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    bool whole = false;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        registerJetFunctions(db); // text indexes are in the order of the engine's NOCASE
        whole = pragmaOk(db, "PRAGMA integrity_check") && hasEngineTables(db);
    }
    sqlite3_close(db);
    return whole;
}

} // namespace dao
