// The raw baselines the page benchmarks share: the same reads and writes in plain SQLite, every
// value made the text a list keeps or a text export writes.
#pragma once

#include "com/ComError.h"
#include "dao/JetFunctions.h"
#include "vb/Conversion.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <vector>

namespace bench {

// The recorder's day list in SQLite's own dialect, for the day given as ?1.
inline const char* RAW_DAY =
    "SELECT SL.StartTime, SL.EndTime, SL.Break, printf('%.2f', coalesce(SL.Hours, 0)), "
    "printf('%02d:%02d', CAST(round(abs(coalesce(SL.Hours, 0)) * 60) AS INTEGER) / 60, "
    "CAST(round(abs(coalesce(SL.Hours, 0)) * 60) AS INTEGER) % 60), "
    "CASE WHEN RA.RateID IS NULL THEN '' ELSE RA.RateCode || '.' || RT.TableNumber END, PR.ProjectName, "
    "AC.ActivityName, SL.Details, SL.SessionID, SL.LockingID FROM SESSION SL "
    "LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID "
    "LEFT JOIN RATES RA ON SL.RateID = RA.RateID LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID "
    "WHERE SL.DayDate = ?1 ORDER BY SL.DayDate, SL.StartTime";
// The calendar's day totals of the month from ?1 up to ?2.
inline const char* RAW_MONTH =
    "SELECT DayDate, SUM(Hours) FROM SESSION WHERE DayDate >= ?1 AND DayDate < ?2 GROUP BY DayDate";
// The search page's list for "abc" in all three fields over every date.
inline const char* RAW_SEARCH =
    "SELECT SL.DayDate, SL.StartTime, SL.EndTime, printf('%.2f', coalesce(SL.Hours, 0)), "
    "printf('%02d:%02d', CAST(round(abs(coalesce(SL.Hours, 0)) * 60) AS INTEGER) / 60, "
    "CAST(round(abs(coalesce(SL.Hours, 0)) * 60) AS INTEGER) % 60), PR.ProjectName, AC.ActivityName, SL.Details, "
    "SL.SessionID FROM SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID "
    "LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID "
    "WHERE PR.ProjectName LIKE '%abc%' OR AC.ActivityName LIKE '%abc%' OR SL.Details LIKE '%abc%' "
    "ORDER BY SL.DayDate DESC";

// A day as the data file stores it.
inline QString rawDay(const QDate& d)
{
    return d.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void bind(int i, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
};

// Reads every row of a prepared statement as texts, as a list would keep them; gives the rows.
inline int readAll(sqlite3_stmt* s)
{
    std::vector<QString> texts;
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
    }
    sqlite3_reset(s);
    benchmark::DoNotOptimize(texts.data());
    return rows;
}

// A session of two minutes at 23:56 on `day` written in a savepoint, then the day's list and
// total read again, as the day view shows a saved session; the session is removed untimed.
inline void runRawSaveSession(benchmark::State& state, sqlite3* h, const QDate& day)
{
    Statement insert(h, "INSERT INTO SESSION (DayDate, WeekNo, WeekDay, StartTime, EndTime, Break, Hours) "
                        "VALUES (?1, '202652', 'SAT', '23:56', '23:58', '00:00', 0.0333)");
    Statement list(h, RAW_DAY);
    Statement total(h, "SELECT SUM(Hours) FROM SESSION WHERE DayDate = ?1");
    const QString when = rawDay(day);
    for (auto _ : state) {
        sqlite3_exec(h, "SAVEPOINT s", nullptr, nullptr, nullptr);
        insert.bind(1, when);
        sqlite3_step(insert.s);
        sqlite3_reset(insert.s);
        sqlite3_exec(h, "RELEASE s", nullptr, nullptr, nullptr);
        list.bind(1, when);
        readAll(list.s);
        total.bind(1, when);
        readAll(total.s);
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM SESSION WHERE StartTime = '23:56'", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
}

// What the text format writes of a stored value: dates as dates, numbers and texts as text.
inline QVariant rawValue(sqlite3_stmt* s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant::fromValue(static_cast<qlonglong>(sqlite3_column_int64(s, c)));
    case SQLITE_FLOAT:
        return static_cast<float>(sqlite3_column_double(s, c));
    default: {
        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
        const QDateTime d = dao::parseStoredDate(t);
        return d.isValid() ? QVariant(d) : QVariant(t);
    }
    }
}

// The rows of `sql` (SQLite's dialect) written to `out` as the text format writes them: a
// heading line of the column names, each value and each line ended by TAB and CR LF. Gives the rows.
inline int writeRawText(sqlite3* db, const QByteArray& sql, const QString& out)
{
    QFile file(out);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw com::ComError(com::ERR_PERMISSION_DENIED, out);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) != SQLITE_OK)
        throw com::ComError(0, QStringLiteral("sqlite"), QString::fromUtf8(sqlite3_errmsg(db)));
    const int columns = sqlite3_column_count(s);
    QString line;
    for (int c = 0; c < columns; ++c)
        line += QString::fromUtf8(sqlite3_column_name(s, c)) + QLatin1Char('\t');
    file.write((line + QStringLiteral("\r\n")).toUtf8());
    int rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        line.clear();
        for (int c = 0; c < columns; ++c) {
            const QVariant v = rawValue(s, c);
            if (!v.isNull())
                line += v.typeId() == QMetaType::QString ? v.toString() : vb::CStr(v);
            line += QLatin1Char('\t');
        }
        line += QStringLiteral("\r\n");
        file.write(line.toUtf8());
    }
    sqlite3_finalize(s);
    return rows;
}

} // namespace bench
