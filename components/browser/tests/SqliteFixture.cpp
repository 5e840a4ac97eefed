// A database for the browser's tests: a real SQLite file read through the database contracts.
#include "SqliteFixture.h"

#include "com/ComError.h"

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace fixture {

namespace {

// Runs SQL on one SQLite connection behind the database, recordset and field interfaces.
// openDatabase makes the connection, and each recordset shares it, so the file stays open until
// the last user is gone. A recordset loads its first row when constructed and then moves forward
// only, through MoveNext; Item copies one value of the current row into a Field. SQLite's failures
// become ComError with its own message text, while members such as Edit or MoveFirst throw through
// unsupported().
[[noreturn]] void unsupported()
{
    throw com::ComError(com::ERR_NOT_SUPPORTED, QStringLiteral("fixture"));
}

struct Connection {
    sqlite3* db = nullptr;
    // Runs when the last shared_ptr goes. Closing a null handle does nothing.
    ~Connection() { sqlite3_close(db); }
};

// Call it straight after the failing SQLite call, since the message describes the connection's
// most recent one.
[[noreturn]] void fail(sqlite3* db)
{
    throw com::ComError(3000, QStringLiteral("fixture"), QString::fromUtf8(sqlite3_errmsg(db)));
}

class Recordset;

// Holds its own copy of name and value, so it keeps them after the recordset has moved on.
class Field : public com::ComObject<IwbnField> {
public:
    Field(QString name, QVariant value) : name_(std::move(name)), value_(std::move(value)) {}
    QString FieldName() override { return name_; }
    void setValue(const QVariant&) override { unsupported(); }
    QVariant Value() override { return value_; }
    int32_t FieldSize() override { return 0; }

private:
    QString name_;
    QVariant value_;
};

// One object plays both the recordset and its field list, and keeps just the current row in
// memory.
class Recordset : public com::ComObject<IwbnRecordset, IwbnRecordsetFields> {
public:
    Recordset(std::shared_ptr<Connection> c, const QString& sql) : c_(std::move(c)), sql_(sql)
    {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(c_->db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
            fail(c_->db);
        // Names come from the prepared statement and not from a row, so an empty result has them
        // too.
        for (int i = 0; i < sqlite3_column_count(stmt_); ++i)
            names_ << QString::fromUtf8(sqlite3_column_name(stmt_, i));
        // Leaves a new recordset on its first row, or at the end at once when there is none. It
        // must follow the names, which set the size of the row.
        step();
    }
    // The statement is finalised here, before the member c_ lets go of the connection, so the
    // connection is never closed under it.
    ~Recordset() override { sqlite3_finalize(stmt_); }

    bool isEOF() override { return eof_; }
    bool isBOF() override { return false; }
    // Counts by running the query again on a second statement, which leaves the current position
    // alone. Only a result that never had a row throws: after three rows are read to the end, eof_
    // is true but rowsRead_ is 3, so the answer is 3.
    int32_t RecordCount() override
    {
        if (eof_ && rowsRead_ == 0)
            throw com::ComError(3021, QStringLiteral("fixture"), QStringLiteral("No current record."));
        sqlite3_stmt* s = nullptr;
        const QByteArray text = sql_.toUtf8();
        if (sqlite3_prepare_v2(c_->db, text.constData(), int(text.size()), &s, nullptr) != SQLITE_OK)
            fail(c_->db);
        int32_t n = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            ++n;
        sqlite3_finalize(s);
        return n;
    }
    void setSQL(const QString&) override { unsupported(); }
    QString SQL() override { return sql_; }
    void setBookmark(const QVariant&) override { unsupported(); }
    QVariant Bookmark() override { unsupported(); }
    void CloseRecordset() override {}
    void AddNew() override { unsupported(); }
    void Edit() override { unsupported(); }
    void Delete() override { unsupported(); }
    void Update() override { unsupported(); }
    void Requery(const QString&) override { unsupported(); }
    // Returns a new reference to this same object, so the fields follow the current row as
    // MoveNext goes on.
    com::ComPtr<IwbnRecordsetFields> Fields() override { return com::ComPtr<IwbnRecordsetFields>(this); }
    bool NoMatch() override { return false; }
    void FindFirst(const QString&) override { unsupported(); }
    void MoveFirst() override { unsupported(); }
    void MoveNext() override
    {
        if (eof_)
            throw com::ComError(3021, QStringLiteral("fixture"), QStringLiteral("No current record."));
        step();
    }
    void MoveLast() override { unsupported(); }
    void MovePrevious() override { unsupported(); }

    com::ComPtr<IwbnField> Item(const QVariant& index) override
    {
        if (eof_)
            throw com::ComError(3021, QStringLiteral("fixture"), QStringLiteral("No current record."));
        // Text is looked up as a name, with case counting, and gives -1 when absent; anything else
        // is taken as a position from 0. Both kinds of miss end in error 3265 below.
        int i = index.typeId() == QMetaType::QString ? int(names_.indexOf(index.toString())) : index.toInt();
        if (i < 0 || i >= int(row_.size()))
            throw com::ComError(3265, QStringLiteral("fixture"), QStringLiteral("Item not found in this collection."));
        return com::make<Field, IwbnField>(names_[i], row_[size_t(i)]);
    }
    int32_t Count() override { return int32_t(names_.size()); }

private:
    // Loads the next row over the last one. At the end it sets eof_ and leaves the old values in
    // row_, so readers must test eof_ first.
    void step()
    {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE) {
            eof_ = true;
            return;
        }
        if (rc != SQLITE_ROW)
            fail(c_->db);
        ++rowsRead_;
        row_.resize(size_t(names_.size()));
        for (int i = 0; i < int(names_.size()); ++i) {
            // SQLite types each value, not each column, so one column can give a number in one row
            // and text in the next.
            switch (sqlite3_column_type(stmt_, i)) {
            case SQLITE_INTEGER:
                row_[size_t(i)] = qlonglong(sqlite3_column_int64(stmt_, i));
                break;
            case SQLITE_FLOAT:
                row_[size_t(i)] = sqlite3_column_double(stmt_, i);
                break;
            case SQLITE_NULL:
                // NULL becomes a valid variant that holds a null pointer, which differs from an
                // empty QVariant.
                row_[size_t(i)] = QVariant::fromValue(nullptr);
                break;
            default:
                // Blobs land here as well as text, and are read as UTF-8.
                row_[size_t(i)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)));
                break;
            }
        }
    }

    std::shared_ptr<Connection> c_;
    QString sql_;
    sqlite3_stmt* stmt_ = nullptr;
    QStringList names_;
    std::vector<QVariant> row_;
    bool eof_ = false;
    int rowsRead_ = 0;
};

class Database : public com::ComObject<IwbnDatabase> {
public:
    explicit Database(std::shared_ptr<Connection> c) : c_(std::move(c)) {}
    void setUID(const QString&) override {}
    QString UID() override { return QStringLiteral("1"); }
    void setDBFolder(const QString&) override {}
    QString DBFolder() override { return QString(); }
    uint8_t ActiveTransactions() override { return 0; }
    QString ProviderVersion() override { return QStringLiteral("fixture"); }
    // Doubles single quotes for use inside an SQL literal: it's becomes it''s.
    QString ParseSQLData(const QString& s) override { return QString(s).replace('\'', "''"); }
    void UpdateSchema(const com::ComPtr<DDLObject>&) override { unsupported(); }
    QString SQLAppendWhereClause(const QString&, const QString&) override { unsupported(); }
    void ExecuteSQL(const QString& inSQL) override
    {
        char* error = nullptr;
        if (sqlite3_exec(c_->db, inSQL.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocated the message, so it is copied before it is freed and only then
            // thrown.
            const QString text = QString::fromUtf8(error);
            sqlite3_free(error);
            throw com::ComError(3000, QStringLiteral("fixture"), text);
        }
    }
    uint8_t BeginTrans() override { unsupported(); }
    void CommitTrans() override { unsupported(); }
    void RollBack() override { unsupported(); }
    QString WildCardChar() override { return QStringLiteral("*"); }
    // The second argument is ignored; every recordset is the same forward reader.
    com::ComPtr<IwbnRecordset> CreateRecordset(const QString& inSQL, int32_t) override
    {
        return com::make<Recordset, IwbnRecordset>(c_, inSQL);
    }

private:
    std::shared_ptr<Connection> c_;
};

} // namespace

com::ComPtr<IwbnDatabase> openDatabase(const QString& path)
{
    auto c = std::make_shared<Connection>();
    // A failed open normally still yields a handle, which supplies the message and is closed by
    // Connection as the error leaves.
    if (sqlite3_open(path.toUtf8().constData(), &c->db) != SQLITE_OK)
        fail(c->db);
    return com::make<Database, IwbnDatabase>(c);
}

} // namespace fixture
