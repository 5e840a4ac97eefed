// The integrity check over SQLite's own page and index check, and the checked backup copy.
#include "dao/IntegrityCheck.h"

#include "dao/Database.h"
#include "dao/JetFunctions.h"
#include "dao/Recordset.h"
#include "dao/SqlTranslator.h"
#include "dao/Sqlite.h"
#include "system/PrivateFiles.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <thread>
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

// A read transaction on `db`: the file cannot change until it ends.
bool beginRead(sqlite3* db)
{
    return sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool unreadable(sqlite3* db)
{
    const int e = sqlite3_errcode(db);
    return e == SQLITE_CORRUPT || e == SQLITE_NOTADB;
}

BackupResult copyPages(const QString& source, const QString& destination)
{
    const QByteArray from = source.toUtf8(), to = destination.toUtf8();
    sqlite3 *reader = nullptr, *checker = nullptr, *copy = nullptr;
    BackupResult result = BackupResult::NotWritten;
    const int readOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    sys::makePrivateFile(destination, source); // as private as the data file
    const bool opened =
        sqlite3_open_v2(from.constData(), &reader, readOnly, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(from.constData(), &checker, readOnly, nullptr) == SQLITE_OK &&
        sqlite3_open_v2(to.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK;
    // Both read transactions are open before either ends, so the pages checked are the
    // pages copied; the check of the source runs beside the copy.
    if (opened && beginRead(reader) && beginRead(checker)) {
        registerJetFunctions(checker); // text indexes are in the order of the engine's NOCASE
        bool whole = false;
        std::thread check([&] { whole = pragmaOk(checker, "PRAGMA quick_check"); });
        // the copy is not in use until it is whole and renamed: no journal of its own
        sqlite3_exec(copy, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
        int rc = SQLITE_ERROR, finish = SQLITE_ERROR;
        if (sqlite3_backup* b = sqlite3_backup_init(copy, "main", reader, "main")) {
            rc = sqlite3_backup_step(b, -1);
            finish = sqlite3_backup_finish(b);
        }
        check.join();
        if (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB || (rc == SQLITE_DONE && !whole))
            result = BackupResult::NotWhole; // pages of the source cannot be read, or do not fit together
        else if (finish == SQLITE_OK && rc == SQLITE_DONE)
            result = hasEngineTables(copy) ? BackupResult::Done : BackupResult::NotWhole;
    } else if (opened && (unreadable(reader) || unreadable(checker))) {
        result = BackupResult::NotWhole;
    }
    sqlite3_close(reader);
    sqlite3_close(checker);
    sqlite3_close(copy);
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

QList<std::pair<QString, int>> emptyDateRows(Database& db)
{
    QStringList tables;
    {
        detail::Statement s(db.handle(),
                            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                            QString());
        while (s.step())
            if (!isEngineTable(s.text(0)))
                tables << s.text(0);
    }
    QList<std::pair<QString, int>> found;
    for (const QString& table : tables) {
        // The columns' types as the engine reads them; the count asks SQLite directly, which
        // answers an indexed date column from its index.
        QStringList empty;
        {
            const auto rs =
                db.openRecordset(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE 1 = 0"),
                                 RecordsetType::Snapshot, LockEdit::ReadOnly);
            for (int i = 0; i < rs->fieldCount(); ++i)
                if (rs->fieldType(i) == FieldType::Date)
                    empty << QStringLiteral("\"") + rs->fieldName(i) + QStringLiteral("\" = ''");
        }
        if (empty.isEmpty())
            continue;
        detail::Statement s(db.handle(),
                            QStringLiteral("SELECT COUNT(*) FROM \"") + table + QStringLiteral("\" WHERE ") +
                                empty.join(QStringLiteral(" OR ")),
                            QString());
        if (s.step() && s.int64(0) > 0)
            found.append({table, static_cast<int>(s.int64(0))});
    }
    return found;
}

} // namespace dao
