// The data file as the engine opens it: exclusive, password-checked, Jet SQL in, Jet errors out.
#include "dao/Database.h"

#include "dao/Ddl.h"
#include "dao/Errors.h"
#include "dao/JetFunctions.h"
#include "dao/PasswordHash.h"
#include "dao/Recordset.h"
#include "dao/SqlTranslator.h"
#include "dao/Sqlite.h"
#include "system/Temporaries.h"
#include "xlsx/XlsxWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <functional>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace dao {

namespace {

// A file moved into place stays there after a power loss once its folder is on the disk.
void syncFolderOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// How long an exclusive open waits for another connection to let go of the file; a copy of the
// program that holds it open makes the opener wait as long before "file already in use".
constexpr int kOpenLockWaitMs = 3000;

// The verifier's row in qv_meta.
const char* kVerifierKey = "password";
// The row that says the file's text indexes are ordered by the engine's own NOCASE.
const char* kCollationKey = "collation";
const char* kCollationVersion = "unicode-fold-1";
// Translations kept per connection: the components' statements are few and repeat, and a
// full cache starts again rather than tracking use.
constexpr int kTranslationCacheSize = 256;
// Prepared statements kept for reopening: the recordsets a page opens over and over.
constexpr int kStatementCacheSize = 16;

// The password of a connect text: everything after its "PWD=" key (the system puts it last, so
// a password may hold ";"). The key stands at the start or after a ";": a user name may hold
// "PWD=" too.
QString passwordOf(const QString& connect)
{
    for (int at = connect.indexOf(QLatin1String("PWD="), 0, Qt::CaseInsensitive); at >= 0;
         at = connect.indexOf(QLatin1String("PWD="), at + 1, Qt::CaseInsensitive))
        if (at == 0 || connect[at - 1] == ';')
            return connect.mid(at + 4);
    return {};
}

// Refuses what is no data file of ours, naming an Access (Jet) file as what it is.
void checkFileFormat(const QString& path)
{
    QFile f(path);
    if (!QFileInfo::exists(path) || QFileInfo(path).isDir())
        throw jetError(ERR_FILE_NOT_FOUND, path);
    if (!f.open(QIODevice::ReadOnly))
        throw jetError(ERR_FILE_IN_USE, path);
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return;
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        throw com::ComError(ERR_UNRECOGNIZED_FORMAT, QStringLiteral("DAO.DBEngine"),
                            QStringLiteral("'%1' is a Microsoft Access database (a Jet file). This program keeps "
                                           "its data in its own data file format and cannot open Access files.")
                                .arg(path));
    throw jetError(ERR_UNRECOGNIZED_FORMAT, path);
}

bool tableExists(sqlite3* db, const char* table)
{
    detail::Statement s(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), QString());
    s.bind(1, QString::fromLatin1(table));
    return s.step();
}

QString readVerifier(sqlite3* db)
{
    if (!tableExists(db, "qv_meta"))
        return {};
    detail::Statement s(db, QStringLiteral("SELECT Value FROM qv_meta WHERE Name = ?"), QString());
    s.bind(1, QString::fromLatin1(kVerifierKey));
    return s.step() ? s.text(0) : QString();
}

} // namespace

struct Database::Impl {
    sqlite3* db = nullptr;
    QString path;
    int level = 0;
    bool lost = false; // SQLite ended the transaction by itself; the caller is not told yet
    int writes = 0;    // writes and rollbacks so far: gathered rows older than this are read again
    int changes = 0;
    std::vector<int> schemaAtLevel; // the schema version when each open level began
    std::vector<Recordset*> live;
    QHash<QString, Translated> translations;
    // Queries by their shape (date literals set apart, see shapeOf); an empty SQL text marks
    // a shape that is translated by its full text instead.
    QHash<QString, Translated> shapes;
    // Full query texts met before, with their shape's translation and dates.
    struct ShapedText {
        Translated translated;
        QStringList dates;
    };
    QHash<QString, ShapedText> shapedTexts;
    QStringList shapeDates; // the dates of the last text found by its shape alone
    struct KeptStatement {
        QString sql;
        sqlite3_stmt* statement;
        std::shared_ptr<void> fields; // what the recordset learnt of its columns
    };
    std::vector<KeptStatement> statements;

    void dropStatements()
    {
        for (auto& entry : statements)
            sqlite3_finalize(entry.statement);
        statements.clear();
    }

    void closeNow()
    {
        // Statements first, so the file is free the moment this returns.
        for (Recordset* r : std::vector<Recordset*>(live))
            r->release();
        dropStatements();
        if (db) {
            sqlite3_close_v2(db);
            db = nullptr;
        }
        level = 0;
        lost = false;
        schemaAtLevel.clear();
    }

    // SQLite rolls a transaction back by itself on some failures (a full disk): the levels
    // go with it, and the caller learns it at its next commit or rollback.
    void checkTransaction()
    {
        if (level > 0 && db && sqlite3_get_autocommit(db)) {
            level = 0;
            schemaAtLevel.clear();
            lost = true;
        }
    }
};

namespace {

com::ComError transactionLost()
{
    return com::ComError(ERR_NO_TRANSACTION, QStringLiteral("DAO.Database"),
                         QStringLiteral("The transaction was ended by the engine after a failed statement; "
                                        "none of its changes were saved."));
}

// Brings a file's text indexes to the engine's NOCASE once, where an older engine ordered them
// by ASCII letters only.
void updateCollation(sqlite3* h)
{
    detail::run(h, QStringLiteral("CREATE TABLE IF NOT EXISTS qv_meta (Name TEXT PRIMARY KEY, Value TEXT)"));
    {
        detail::Statement s(h, QStringLiteral("SELECT Value FROM qv_meta WHERE Name = ?"), QString());
        s.bind(1, QString::fromLatin1(kCollationKey));
        if (s.step() && s.text(0) == QLatin1String(kCollationVersion))
            return;
    }
    detail::run(h, QStringLiteral("REINDEX NOCASE"));
    detail::Statement s(h, QStringLiteral("INSERT OR REPLACE INTO qv_meta (Name, Value) VALUES (?, ?)"), QString());
    s.bind(1, QString::fromLatin1(kCollationKey));
    s.bind(2, QString::fromLatin1(kCollationVersion));
    s.step();
}

} // namespace

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database()
{
    d->closeNow();
}

std::shared_ptr<Database> Database::open(const QString& path, bool exclusive, bool readOnly, const QString& connect)
{
    return openFile(path, exclusive, readOnly, connect, true);
}

std::shared_ptr<Database> Database::openFile(const QString& path, bool exclusive, bool readOnly, const QString& connect,
                                             bool checkPassword)
{
    checkFileFormat(path);
    std::shared_ptr<Database> db(new Database());
    db->d->path = path;
    sqlite3* h = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, flags, nullptr);
    db->d->db = h;
    if (rc != SQLITE_OK) {
        const com::ComError e = rc == SQLITE_CANTOPEN ? jetError(ERR_FILE_IN_USE, path) : sqliteError(h, rc, QString());
        db->d->closeNow();
        throw e;
    }
    sqlite3_extended_result_codes(h, 1);
    registerJetFunctions(h); // before any statement: NOCASE is the engine's own
    try {
        detail::run(h, QStringLiteral("PRAGMA foreign_keys = ON"));
        detail::run(h, QStringLiteral("PRAGMA synchronous = FULL"));
        if (exclusive) {
            detail::run(h, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
            // The lock is taken now, not at the first write. A reader that holds the file for
            // a moment (the backup a closing copy of the program makes) is waited for.
            sqlite3_busy_timeout(h, kOpenLockWaitMs);
            try {
                detail::run(h, readOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN EXCLUSIVE"));
                detail::run(h, QStringLiteral("SELECT count(*) FROM sqlite_master"));
                detail::run(h, QStringLiteral("COMMIT"));
            } catch (const com::ComError& e) {
                if (e.number() == ERR_FILE_IN_USE)
                    throw jetError(ERR_FILE_IN_USE, path);
                throw;
            }
            sqlite3_busy_timeout(h, 0);
        } else {
            detail::run(h, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        }
        const QString verifier = readVerifier(h);
        if (checkPassword && !verifier.isEmpty() && !passwordHashAccepts(verifier, passwordOf(connect)))
            throw jetError(ERR_NOT_VALID_PASSWORD);
        if (!readOnly && sqlite3_db_readonly(h, "main") == 0)
            updateCollation(h);
    } catch (...) {
        db->d->closeNow();
        throw;
    }
    return db;
}

std::shared_ptr<Database> Database::create(const QString& path, const QString& password)
{
    if (QFileInfo::exists(path))
        throw jetError(ERR_DATABASE_EXISTS);
    // Built under a temporary name and moved into place whole: a process killed midway leaves
    // no file at the path that neither open nor create would take. The file (and with it its
    // journal) is the user's alone.
    const QFileInfo target(path);
    const QString building = sys::makeTemporaryFile(target.absolutePath(), target.fileName());
    if (building.isEmpty())
        throw jetError(ERR_DISK_IO);
    sqlite3* h = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(building).constData(), &h,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(h);
        throw jetError(ERR_DISK_IO);
    }
    try {
        detail::run(h, QStringLiteral("PRAGMA journal_mode = DELETE"));
        detail::run(h, QStringLiteral("PRAGMA synchronous = FULL"));
        detail::run(h, QStringLiteral("CREATE TABLE qv_meta (Name TEXT PRIMARY KEY, Value TEXT)"));
    } catch (...) {
        sqlite3_close_v2(h);
        QFile::remove(building);
        throw;
    }
    sqlite3_close_v2(h);
    // Never over a file that appeared meanwhile.
    const QByteArray from = QFile::encodeName(building), to = QFile::encodeName(path);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) != 0) {
        const int failure = errno == EINVAL && ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
        QFile::remove(building);
        if (failure)
            throw jetError(failure == EEXIST ? ERR_DATABASE_EXISTS : ERR_DISK_IO);
    }
    syncFolderOf(path);
    auto db = open(path, true, false, QString());
    if (!password.isEmpty())
        db->setPassword(password);
    return db;
}

void Database::attach(Recordset* r)
{
    d->live.push_back(r);
}

void Database::parkRecordsets(const Recordset* writer)
{
    for (Recordset* r : std::vector<Recordset*>(d->live))
        if (r != writer)
            r->park();
}

Translated Database::translation(const QString& jetSql)
{
    const auto it = d->translations.constFind(jetSql);
    if (it != d->translations.constEnd())
        return it.value();
    Translated t = translate(jetSql);
    if (d->translations.size() >= kTranslationCacheSize)
        d->translations.clear();
    d->translations.insert(jetSql, t);
    return t;
}

namespace {

// A query's text with its date literals set apart: "#6/15/2015#" stands as "#?#" in the shape
// and its stored text becomes a parameter, so that the same list for another day is
// translated and prepared once. False when the text has no date literal, or one that is no
// date, or an unclosed literal (its full translation reports it).
struct Shape {
    QString text;
    QStringList dates;         // the stored text of each date literal, in order
    QList<qsizetype> literals; // where each literal starts and ends
};

// The text with its date literals replaced.
template <class Literal> QString withLiterals(QStringView jetSql, const Shape& shape, Literal literal)
{
    QString out;
    out.reserve(jetSql.size() + 16 * shape.dates.size());
    qsizetype from = 0;
    for (qsizetype k = 0; k < shape.dates.size(); ++k) {
        out += jetSql.mid(from, shape.literals[2 * k] - from);
        out += literal(k);
        from = shape.literals[2 * k + 1];
    }
    out += jetSql.mid(from);
    return out;
}

bool shapeOf(QStringView jetSql, Shape& shape)
{
    const qsizetype n = jetSql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = jetSql[i];
        QChar close;
        if (c == '\'' || c == '"')
            close = c; // a doubled quote closes and opens again: the same text
        else if (c == '[')
            close = ']';
        else if (c == '#')
            close = '#';
        else
            continue;
        const qsizetype end = jetSql.indexOf(close, i + 1);
        if (end < 0)
            return false;
        if (c == '#') {
            const QString stored = dateLiteralText(jetSql.mid(i, end - i + 1));
            if (stored.isEmpty())
                return false;
            shape.dates << stored;
            shape.literals << i << end + 1;
        }
        i = end;
    }
    if (shape.dates.isEmpty())
        return false;
    shape.text = withLiterals(jetSql, shape, [](qsizetype) { return QStringLiteral("#?#"); });
    return true;
}

// The shape's translation with a parameter for each literal: the text translated with
// stand-in dates, each of which must come out once as its stored text. Empty when it cannot
// be made so (the full text is then translated each time).
Translated shapeTranslation(const QString& jetSql, const Shape& shape)
{
    constexpr int MOST = 64;
    if (shape.dates.size() > MOST)
        return {};
    auto standIn = [](qsizetype k) { return QStringLiteral("#1/1/%1#").arg(100 + k); };
    Translated t;
    try {
        t = translate(withLiterals(jetSql, shape, standIn));
    } catch (const com::ComError&) {
        return {}; // the full text reports its own fault
    }
    for (qsizetype k = 0; k < shape.dates.size(); ++k) {
        const QString stored = QLatin1Char('\'') + dateLiteralText(standIn(k)) + QLatin1Char('\'');
        const qsizetype at = t.sql.indexOf(stored);
        if (at < 0 || t.sql.indexOf(stored, at + 1) >= 0)
            return {};
        t.sql.replace(at, stored.size(), QStringLiteral("?%1").arg(k + 1));
        if (!t.keyedSql.isEmpty())
            t.keyedSql.replace(t.keyedSql.indexOf(stored), stored.size(), QStringLiteral("?%1").arg(k + 1));
    }
    return t;
}

} // namespace

const Translated& Database::shapedTranslation(const QString& jetSql, const QStringList*& dates)
{
    if (const auto seen = d->shapedTexts.constFind(jetSql); seen != d->shapedTexts.constEnd()) {
        dates = &seen->dates;
        return seen->translated;
    }
    // Another day's list: a text of a known shape brings only its dates. It is not kept itself,
    // so that walking through the days neither fills nor keeps clearing the texts met before.
    if (Shape shape; shapeOf(QStringView(jetSql).trimmed(), shape)) {
        const auto known = d->shapes.constFind(shape.text);
        if (known != d->shapes.constEnd() && !known->sql.isEmpty()) {
            d->shapeDates = std::move(shape.dates);
            dates = &d->shapeDates;
            return known.value();
        }
    }
    QString text = jetSql.trimmed();
    // A bare table name opens the table. Only a text without blanks, or one in brackets, can
    // be one token, so a statement is not tokenized twice.
    const bool oneToken =
        text.startsWith('[') || std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    if (oneToken) {
        const std::vector<Token> tokens = tokenize(text);
        if (tokens.size() == 1 && (tokens[0].kind == Token::Word || tokens[0].kind == Token::Bracketed))
            text = QStringLiteral("SELECT * FROM ") + quoteName(tokens[0].name());
    }
    QStringList found;
    const Translated t = shapeTranslated(text, found);
    if (d->shapedTexts.size() >= kTranslationCacheSize)
        d->shapedTexts.clear();
    const auto added = d->shapedTexts.insert(jetSql, {t, found});
    dates = &added->dates;
    return added->translated;
}

Translated Database::shapeTranslated(const QString& jetSql, QStringList& dates)
{
    Shape shape;
    if (!shapeOf(jetSql, shape))
        return translation(jetSql);
    auto it = d->shapes.constFind(shape.text);
    if (it == d->shapes.constEnd()) {
        if (d->shapes.size() >= kTranslationCacheSize)
            d->shapes.clear();
        it = d->shapes.insert(shape.text, shapeTranslation(jetSql, shape));
    }
    if (it->sql.isEmpty())
        return translation(jetSql);
    dates = shape.dates;
    return it.value();
}

sqlite3_stmt* Database::takeStatement(const QString& sql, std::shared_ptr<void>* fields)
{
    for (auto it = d->statements.begin(); it != d->statements.end(); ++it)
        if (it->sql == sql) {
            sqlite3_stmt* st = it->statement;
            if (fields)
                *fields = std::move(it->fields);
            d->statements.erase(it);
            return st;
        }
    return nullptr;
}

void Database::keepStatement(const QString& sql, sqlite3_stmt* statement, std::shared_ptr<void> fields)
{
    if (!d->db) {
        sqlite3_finalize(statement);
        return;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (d->statements.size() >= kStatementCacheSize) {
        sqlite3_finalize(d->statements.front().statement);
        d->statements.erase(d->statements.begin());
    }
    d->statements.push_back({sql, statement, std::move(fields)});
}

void Database::dropStatements()
{
    d->dropStatements();
}

void Database::detach(Recordset* r)
{
    d->live.erase(std::remove(d->live.begin(), d->live.end(), r), d->live.end());
}

QString Database::name() const
{
    return d->path;
}

bool Database::isOpen() const
{
    return d->db != nullptr;
}

void Database::close()
{
    d->closeNow();
}

sqlite3* Database::handle() const
{
    if (!d->db)
        throw jetError(ERR_OBJECT_INVALID);
    return d->db;
}

QString Database::sqliteText(const QString& jetSql)
{
    return translate(jetSql).sql;
}

void Database::execute(const QString& jetSql, bool failOnError)
{
    Q_UNUSED(failOnError);
    sqlite3* h = handle();
    const Translated t = translation(jetSql);
    const bool ddl = detail::isDdl(t.firstWord);
    if (t.firstWord == QLatin1String("SELECT")) {
        if (t.excelFile.isEmpty())
            throw jetError(ERR_SELECT_EXECUTE);
        exportToWorkbook(t, jetSql);
        return;
    }
    if (!ddl && t.firstWord != QLatin1String("INSERT") && t.firstWord != QLatin1String("UPDATE") &&
        t.firstWord != QLatin1String("DELETE"))
        throw jetError(ERR_INVALID_STATEMENT);
    // the verifier and the index catalogue are the engine's to change
    if (t.namesEngineTable)
        throw jetError(ERR_READ_ONLY);
    beforeWrite();
    if (ddl) {
        // SQLite refuses to drop a table while a read is pending on the connection
        dropStatements();
        detail::executeDdl(h, jetSql);
        d->changes = 0;
        return;
    }
    detail::run(h, t.sql, jetSql);
    d->changes = sqlite3_changes(h);
}

void Database::exportToWorkbook(const Translated& t, const QString& jetSql)
{
    detail::Statement s(handle(), t.sql, jetSql);
    QStringList columns;
    for (int i = 0; i < sqlite3_column_count(s.get()); ++i)
        columns << QString::fromUtf8(sqlite3_column_name(s.get(), i));
    int rows = 0;
    // Each column's last text and value: days, names and times repeat from row to row. Only a
    // text of the stored date's form can be a date.
    struct Last {
        QByteArray bytes;
        QVariant value;
    };
    std::vector<Last> last(static_cast<size_t>(columns.size()));
    // A cell's type follows its column's declared type, as a recordset reads it: a text column
    // stays text, a Single keeps a Single's precision; of an expression, only a text in the form
    // the engine gives dates is a date.
    std::vector<std::optional<FieldType>> declared;
    for (int i = 0; i < columns.size(); ++i)
        declared.push_back(declaredType(sqlite3_column_decltype(s.get(), i)));
    xlsx::writeXlsxSheet(t.excelFile, t.excelSheet, columns, [&](QVariantList& row) {
        if (!s.step())
            return false;
        row.clear();
        for (int i = 0; i < columns.size(); ++i) {
            sqlite3_stmt* st = s.get();
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL:
                row << QVariant();
                break;
            case SQLITE_INTEGER:
                row << QVariant::fromValue(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                if (declared[static_cast<size_t>(i)] == FieldType::Single)
                    row << static_cast<float>(sqlite3_column_double(st, i));
                else
                    row << sqlite3_column_double(st, i);
                break;
            default: {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                const int n = sqlite3_column_bytes(st, i);
                Last& l = last[static_cast<size_t>(i)];
                if (!l.value.isValid() || l.bytes.size() != n || std::memcmp(l.bytes.constData(), p, n) != 0) {
                    const QString text = detail::storedText(p, n);
                    const auto& type = declared[static_cast<size_t>(i)];
                    const bool dateLike =
                        type ? *type == FieldType::Date && (n == 10 || n == 19) && p[4] == '-' : isStoredDateText(p, n);
                    const QDateTime date = dateLike ? parseStoredDate(text) : QDateTime();
                    l.bytes = QByteArray(p, n);
                    l.value = date.isValid() ? QVariant(date) : QVariant(text);
                }
                row << l.value;
            }
            }
        }
        ++rows;
        return true;
    });
    d->changes = rows;
}

void Database::beforeWrite(const Recordset* writer)
{
    handle();
    d->checkTransaction();
    if (d->lost)
        throw transactionLost();
    // A read still streaming would see this write (and a read loop that changes its own rows
    // would meet them again): its keys are gathered first.
    parkRecordsets(writer);
    ++d->writes;
}

int Database::writeCount() const
{
    return d->writes;
}

int Database::recordsAffected() const
{
    return d->changes;
}

std::shared_ptr<Recordset> Database::openRecordset(const QString& jetSql, RecordsetType type, LockEdit lock)
{
    handle();
    return std::shared_ptr<Recordset>(new Recordset(shared_from_this(), jetSql, type, lock));
}

namespace {
int schemaVersion(sqlite3* h)
{
    detail::Statement s(h, QStringLiteral("PRAGMA schema_version"), QString());
    return s.step() ? static_cast<int>(s.int64(0)) : 0;
}
} // namespace

void Database::beginTrans()
{
    sqlite3* h = handle();
    d->checkTransaction();
    if (d->lost)
        throw transactionLost();
    detail::run(h, QStringLiteral("SAVEPOINT qv_trans_%1").arg(d->level + 1));
    d->schemaAtLevel.push_back(schemaVersion(d->db));
    ++d->level;
}

void Database::endTransaction()
{
    handle();
    d->checkTransaction();
    if (d->lost) {
        d->lost = false;
        throw transactionLost();
    }
    if (d->level == 0)
        throw jetError(ERR_NO_TRANSACTION);
}

void Database::commitTrans()
{
    endTransaction();
    detail::run(handle(), QStringLiteral("RELEASE qv_trans_%1").arg(d->level));
    d->schemaAtLevel.pop_back();
    --d->level;
}

void Database::rollback()
{
    endTransaction();
    // Rolling back a schema change aborts pending reads: hold them in memory first.
    if (schemaVersion(handle()) != d->schemaAtLevel.back()) {
        parkRecordsets();
        dropStatements();
    }
    // ROLLBACK TO keeps open readers valid, where a plain ROLLBACK would abort them.
    ++d->writes;
    detail::run(handle(), QStringLiteral("ROLLBACK TO qv_trans_%1").arg(d->level));
    detail::run(handle(), QStringLiteral("RELEASE qv_trans_%1").arg(d->level));
    d->schemaAtLevel.pop_back();
    --d->level;
}

int Database::transactionLevel() const
{
    d->checkTransaction();
    return d->level;
}

void Database::setPassword(const QString& password)
{
    sqlite3* h = handle();
    beforeWrite();
    dropStatements();
    detail::run(h, QStringLiteral("CREATE TABLE IF NOT EXISTS qv_meta (Name TEXT PRIMARY KEY, Value TEXT)"));
    if (password.isEmpty()) {
        detail::Statement s(h, QStringLiteral("DELETE FROM qv_meta WHERE Name = ?"), QString());
        s.bind(1, QString::fromLatin1(kVerifierKey));
        s.step();
        return;
    }
    detail::Statement s(h, QStringLiteral("INSERT OR REPLACE INTO qv_meta (Name, Value) VALUES (?, ?)"), QString());
    s.bind(1, QString::fromLatin1(kVerifierKey));
    s.bind(2, passwordHash(password));
    s.step();
}

QString engineVersion()
{
    return QStringLiteral("3.5");
}

void repairDatabase(const QString& path)
{
    auto db = Database::openFile(path, true, false, QString(), false);
    sqlite3* h = db->handle();
    detail::Statement s(h, QStringLiteral("PRAGMA integrity_check"), QString());
    QString result = s.step() ? s.text(0) : QString();
    s.finalize();
    if (result != QLatin1String("ok")) {
        // Mended indexes are the one repair the file can take in place.
        detail::run(h, QStringLiteral("REINDEX"));
        detail::Statement again(h, QStringLiteral("PRAGMA integrity_check"), QString());
        result = again.step() ? again.text(0) : QString();
        if (result != QLatin1String("ok"))
            throw jetError(ERR_CORRUPT, path);
    }
}

void compactDatabase(const QString& source, const QString& destination, const QString& connect)
{
    if (QFileInfo::exists(destination))
        throw jetError(ERR_DATABASE_EXISTS);
    auto db = Database::open(source, true, false, connect);
    detail::Statement s(db->handle(), QStringLiteral("VACUUM INTO ?"), QString());
    s.bind(1, destination);
    s.step();
}

} // namespace dao
