// The data file as the engine opens it: exclusive, password-checked, Jet SQL in, Jet errors out.
//
// The engine's public API, kept small and stable for wbnDAO and the SQL corpus test:
//   Database::open(path, exclusive, readOnly, connect)   open an existing data file
//   Database::create(path, password)                      a new, empty data file
//   execute(jetSql[, failOnError]), recordsAffected()     action and DDL statements
//   openRecordset(jetSql, type, lock) -> Recordset        queries (Recordset.h)
//   beginTrans / commitTrans / rollback, transactionLevel nested transactions (savepoints)
//   setPassword(password)                                 the file's password verifier
//   close(), name(), engineVersion(), repairDatabase(), compactDatabase()
// Failures are com::ComError with Jet's numbers and texts (Errors.h).
#pragma once

#include "Export.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao {

class Recordset;
struct Translated;

// The engine's recordset kinds (DAO's dbOpen... values).
enum class RecordsetType { Default = 0, Table = 1, Dynaset = 2, Snapshot = 4, ForwardOnly = 8 };
// The engine's locking (DAO's LockEdit values).
enum class LockEdit { Pessimistic = 2, Optimistic = 3, ReadOnly = 4 };

class QV_PLATFORM_EXPORT Database : public std::enable_shared_from_this<Database> {
public:
    // Opens an existing data file. `connect` is the engine's connect text ("MS Access;PWD=...",
    // the password being everything after "PWD=") or empty. Exclusive opening takes the file's
    // lock at once; a second opener gets "file already in use".
    static std::shared_ptr<Database> open(const QString& path, bool exclusive = true, bool readOnly = false,
                                          const QString& connect = QString());
    // Creates a new, empty data file (fails when the file exists), with a password verifier
    // when `password` is not empty, and opens it exclusively.
    static std::shared_ptr<Database> create(const QString& path, const QString& password = QString());

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The full path of the data file.
    QString name() const;
    bool isOpen() const;
    // Closes the file at once: recordsets opened on it fail from now on.
    void close();

    // Runs an action statement (INSERT, UPDATE, DELETE), Jet DDL, or SELECT ... INTO
    // [Excel 8.0; database=FILE].[SHEET]. Every statement is atomic here, so `failOnError`
    // changes nothing: an engine error always fails the whole statement.
    void execute(const QString& jetSql, bool failOnError = true);
    int recordsAffected() const;

    std::shared_ptr<Recordset> openRecordset(const QString& jetSql, RecordsetType type = RecordsetType::Default,
                                             LockEdit lock = LockEdit::Pessimistic);

    // Nested transactions; commit of the outermost one is durable.
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionLevel() const;

    // Writes (or, for an empty text, removes) the password verifier of the file. It guards
    // against opening the wrong file by mistake; it is not encryption.
    void setPassword(const QString& password);

    // For the engine's own parts.
    sqlite3* handle() const;
    // The SQLite text a Jet statement becomes (for tests and diagnostics).
    static QString sqliteText(const QString& jetSql);

private:
    Database();
    friend class Recordset;
    friend void repairDatabase(const QString& path);
    static std::shared_ptr<Database> openFile(const QString& path, bool exclusive, bool readOnly,
                                              const QString& connect, bool checkPassword);
    // Recordsets register, so that close() finalizes their statements.
    void attach(Recordset* r);
    void detach(Recordset* r);
    void parkRecordsets(const Recordset* writer = nullptr);
    // Before any write: a transaction SQLite ended by itself is reported, and pending reads
    // are gathered so that they do not see the write. A recordset writing its own rows looks
    // after its own read.
    void beforeWrite(const Recordset* writer = nullptr);
    void endTransaction();
    int writeCount() const;
    void exportToWorkbook(const Translated& t, const QString& jetSql);
    // Translations and prepared statements of this run, kept for the next use of the same
    // text; statements are dropped at every schema change.
    Translated translation(const QString& jetSql);
    // A query's translation by its shape: each date literal is a parameter ?1, ?2, ... whose
    // stored text is in `dates` (empty when the text is translated in full). Both are the kept
    // ones, valid until the next translation.
    const Translated& shapedTranslation(const QString& jetSql, const QStringList*& dates);
    Translated shapeTranslated(const QString& jetSql, QStringList& dates);
    // `fields` is what the recordset keeps of the statement's columns, handed back with it.
    sqlite3_stmt* takeStatement(const QString& sql, std::shared_ptr<void>* fields = nullptr);
    void keepStatement(const QString& sql, sqlite3_stmt* statement, std::shared_ptr<void> fields = {});
    void dropStatements();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The engine's version text.
QV_PLATFORM_EXPORT QString engineVersion();
// Checks a closed data file and rebuilds its indexes; fails when the file cannot be mended.
QV_PLATFORM_EXPORT void repairDatabase(const QString& path);
// Writes a compacted copy of a closed data file to `destination` (which must not exist),
// opening the source with the connect text's password.
QV_PLATFORM_EXPORT void compactDatabase(const QString& source, const QString& destination,
                                        const QString& connect = QString());

} // namespace dao
