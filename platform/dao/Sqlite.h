// Small helpers over SQLite's C API for the engine's own parts (not exported).
#pragma once

#include "dao/Errors.h"

#include <sqlite3.h>

#include <QString>
#include <QStringDecoder>
#include <QVariant>
#include <utility>

namespace dao::detail {

// A stored text exactly as it was stored: a leading U+FEFF is a character of the text, never a
// byte-order mark to drop (QString::fromUtf8 drops it).
inline QString storedText(const char* p, qsizetype n)
{
    if (n >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF') {
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8(QByteArrayView(p, n));
    }
    return QString::fromUtf8(p, n);
}

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql, const QString& jetSql) : db_(db), jetSql_(jetSql)
    {
        const QByteArray u = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, u.constData(), u.size(), &s_, nullptr);
        if (rc != SQLITE_OK)
            throw sqliteError(db, rc, jetSql);
    }
    // Takes over a statement prepared before (kept by the database for reuse).
    Statement(sqlite3* db, sqlite3_stmt* prepared, const QString& jetSql) : db_(db), s_(prepared), jetSql_(jetSql) {}
    Statement(Statement&& o) noexcept : db_(o.db_), s_(std::exchange(o.s_, nullptr)), jetSql_(std::move(o.jetSql_)) {}
    Statement& operator=(Statement&& o) noexcept
    {
        std::swap(db_, o.db_);
        std::swap(s_, o.s_);
        std::swap(jetSql_, o.jetSql_);
        return *this;
    }
    ~Statement() { finalize(); }

    void finalize()
    {
        if (s_)
            sqlite3_finalize(std::exchange(s_, nullptr));
    }
    sqlite3_stmt* get() const { return s_; }
    sqlite3_stmt* detach() { return std::exchange(s_, nullptr); }
    explicit operator bool() const { return s_ != nullptr; }

    // Steps once: true on a row, false when done; engine errors are thrown.
    bool step()
    {
        const int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        const com::ComError e = sqliteError(db_, rc, jetSql_);
        sqlite3_reset(s_);
        throw e;
    }
    void reset()
    {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    void bind(int i, const QString& v)
    {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(s_, i, u.constData(), u.size(), SQLITE_TRANSIENT);
    }
    void bind(int i, qint64 v) { sqlite3_bind_int64(s_, i, v); }
    QString text(int col) const
    {
        return storedText(reinterpret_cast<const char*>(sqlite3_column_text(s_, col)), sqlite3_column_bytes(s_, col));
    }
    qint64 int64(int col) const { return sqlite3_column_int64(s_, col); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* s_ = nullptr;
    QString jetSql_;
};

// Runs one statement to its end.
inline void run(sqlite3* db, const QString& sql, const QString& jetSql = QString())
{
    Statement s(db, sql, jetSql.isEmpty() ? sql : jetSql);
    while (s.step()) {
    }
}

// Binds a QVariant in the engine's stored forms (dates as text, Yes as -1); Sqlite.cpp.
void bindVariant(sqlite3_stmt* s, int i, const QVariant& v);

} // namespace dao::detail
