// Benchmarks of the database's hot paths through wbnDAO, the engine layer and raw SQLite.
//
// The recorder's day, month totals and overlap check, the search page's LIKE query, the full
// export read and the spreadsheet export, on a data file of 300,000 sessions, each through
// wbnDAO's database object (as the components call it), the engine layer beneath it, and raw
// SQLite.
//
// qvBenchEngine [--benchmark_...]; the data file is $QV_BENCH_DATA or bench/sessions.dat
// beside the program, written first when missing. The engine layer and raw SQLite read
// copies of it, since wbnDAO and the engine each hold their file exclusively.
#include "SessionData.h"
#include "SilentErrorStack.h"

#include "QuorvaleSession.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "wbnDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

com::ComPtr<IwbnDatabase> component;
std::shared_ptr<dao::Database> engine;
sqlite3* raw = nullptr;

// The day every day and overlap query asks for: a working day in the middle of the data.
const QDate DAY(2015, 6, 15);

QString jetDay()
{
    return QStringLiteral("%1/%2/%3").arg(DAY.month()).arg(DAY.day()).arg(DAY.year());
}
QString rawDay()
{
    return DAY.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

const QString DURATION =
    QStringLiteral("Format$(Int(SL.HOURS), '00') & ':' & Format$(CInt((SL.HOURS - Int(SL.HOURS)) * 60), '00')");
const QString RAW_DURATION =
    QStringLiteral("printf('%02d', CAST(SL.Hours AS INTEGER)) || ':' || "
                   "printf('%02d', CAST(round((SL.Hours - CAST(SL.Hours AS INTEGER)) * 60) AS INTEGER))");
const QString RAW_JOINS = QStringLiteral(" FROM SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID"
                                         " LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID"
                                         " LEFT JOIN RATES RA ON SL.RateID = RA.RateID"
                                         " LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID");
const QString RAW_BAND =
    QStringLiteral("CASE WHEN RA.RateID IS NULL THEN '' ELSE RA.RateCode || '.' || RT.TableNumber END");

// The recorder's day list, as its page builds it.
QString daySql()
{
    return QStringLiteral("SELECT SL.STARTTIME,SL.ENDTIME,SL.BREAK,Format$(SL.HOURS, 'Fixed') AS Hrs,") + DURATION +
           QStringLiteral(" AS Duration,iif(IsNull(RA.RATEID),'', RA.RATECODE & '.' & RT.TABLENUMBER) AS RateBand,"
                          "PR.ProjectName, AC.ActivityName,SL.DETAILS, SL.SESSIONID, SL.LOCKINGID "
                          "FROM (((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID) "
                          "LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) "
                          "LEFT JOIN RATES RA ON SL.RateID = RA.RateID) "
                          "LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID "
                          "WHERE SL.DAYDATE = #") +
           jetDay() + QStringLiteral("# ORDER BY SL.DAYDATE, SL.STARTTIME");
}
QString rawDaySql()
{
    return QStringLiteral("SELECT SL.StartTime, SL.EndTime, SL.Break, printf('%.2f', SL.Hours) AS Hrs, ") +
           RAW_DURATION + QStringLiteral(" AS Duration, ") + RAW_BAND +
           QStringLiteral(" AS RateBand, PR.ProjectName, AC.ActivityName, SL.Details, SL.SessionID, SL.LockingID") +
           RAW_JOINS + QStringLiteral(" WHERE SL.DayDate = '") + rawDay() +
           QStringLiteral("' ORDER BY SL.DayDate, SL.StartTime");
}

QString monthSql()
{
    return QStringLiteral(" SELECT DAYDATE, SUM(HOURS) AS TOTHRS FROM SESSION  WHERE Month([DAYDATE]) = %1"
                          " AND Year([DAYDATE]) = %2 GROUP BY DAYDATE")
        .arg(DAY.month(), 2, 10, QLatin1Char('0'))
        .arg(DAY.year());
}
QString rawMonthSql()
{
    return QStringLiteral("SELECT DayDate, SUM(Hours) AS TOTHRS FROM SESSION WHERE CAST(strftime('%m', DayDate) AS "
                          "INTEGER) = %1 AND CAST(strftime('%Y', DayDate) AS INTEGER) = %2 GROUP BY DayDate")
        .arg(DAY.month())
        .arg(DAY.year());
}

// The same totals over a range of DayDate, which its index answers: what the engine reaches
// when it reads Month(col) = m AND Year(col) = y as that range.
QString rawMonthRangeSql()
{
    const QDate first(DAY.year(), DAY.month(), 1);
    return QStringLiteral("SELECT DayDate, SUM(Hours) AS TOTHRS FROM SESSION WHERE DayDate >= '%1' AND DayDate < '%2' "
                          "GROUP BY DayDate")
        .arg(first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate));
}

QString overlapSql()
{
    return QStringLiteral(" SELECT STARTTIME, ENDTIME FROM SESSION  WHERE DAYDATE = #") + jetDay() +
           QStringLiteral("#  AND SESSIONID <> 123");
}
QString rawOverlapSql()
{
    return QStringLiteral("SELECT StartTime, EndTime FROM SESSION WHERE DayDate = '") + rawDay() +
           QStringLiteral("' AND SessionID <> 123");
}

// The search page's results for a text in all three fields, every date.
QString searchSql()
{
    return QStringLiteral(" SELECT SL.DAYDATE, SL.STARTTIME, SL.ENDTIME,  Format$(SL.HOURS, 'Fixed') AS Hrs, ") +
           DURATION +
           QStringLiteral(" AS Duration,        PR.ProjectName, AC.ActivityName, SL.DEtails,         SL.SESSIONID "
                          " FROM ((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID) "
                          "                       LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) "
                          " WHERE ( PR.ProjectName LIKE '*abc*' OR  AC.ActivityName LIKE '*abc*' OR "
                          " SL.DETAILS Like '*abc*')  ORDER BY SL.DAYDATE DESC ");
}
QString rawSearchSql()
{
    return QStringLiteral("SELECT SL.DayDate, SL.StartTime, SL.EndTime, printf('%.2f', SL.Hours) AS Hrs, ") +
           RAW_DURATION +
           QStringLiteral(" AS Duration, PR.ProjectName, AC.ActivityName, SL.Details, SL.SessionID"
                          " FROM SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID"
                          " LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID"
                          " WHERE PR.ProjectName LIKE '%abc%' OR AC.ActivityName LIKE '%abc%'"
                          " OR SL.Details LIKE '%abc%' ORDER BY SL.DayDate DESC");
}

// The recorder's export of all sessions, as the text export reads it.
QString exportSql()
{
    return QStringLiteral("SELECT SL.DAYDATE AS [Date], SL.STARTTIME AS [Start], SL.ENDTIME AS [End], SL.BREAK AS "
                          "[Break], ") +
           DURATION +
           QStringLiteral(" AS [Duration], SL.HOURS AS [Hours], iif(IsNull(RA.RATEID),'', RA.RATECODE & '.' & "
                          "RT.TABLENUMBER) AS [Rate], PR.ProjectName AS [Project], AC.ActivityName AS [Activity], "
                          "SL.DETAILS AS [Details] FROM (((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = "
                          "PR.ProjectID) LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) LEFT JOIN RATES RA "
                          "ON SL.RateID = RA.RateID) LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID  "
                          "ORDER BY SL.DAYDATE, SL.STARTTIME");
}
QString rawExportSql()
{
    return QStringLiteral("SELECT SL.DayDate, SL.StartTime, SL.EndTime, SL.Break, ") + RAW_DURATION +
           QStringLiteral(", SL.Hours, ") + RAW_BAND + QStringLiteral(", PR.ProjectName, AC.ActivityName, SL.Details") +
           RAW_JOINS + QStringLiteral(" ORDER BY SL.DayDate, SL.StartTime");
}

// A field's text as the raw loop writes it: dates in the stored form "yyyy-MM-dd HH:mm:ss",
// so both loops write the same file.
void appendText(QByteArray& line, const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        const QDate day = d.date();
        const QTime t = d.time();
        char buf[24];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", day.year(), day.month(), day.day(), t.hour(),
                      t.minute(), t.second());
        line += buf;
        return;
    }
    line += v.toString().toUtf8();
}

// Reads the whole result through the engine as the components do, field by field.
int readEngine(const QString& sql, dao::RecordsetType type, QIODevice* out = nullptr)
{
    const auto rs = engine->openRecordset(sql, type);
    const int fields = rs->fieldCount();
    int rows = 0;
    QByteArray line;
    for (; !rs->isEOF(); rs->moveNext(), ++rows) {
        line.clear();
        for (int i = 0; i < fields; ++i) {
            const QVariant v = rs->value(i);
            benchmark::DoNotOptimize(v);
            if (out) {
                if (i)
                    line += '\t';
                appendText(line, v);
            }
        }
        if (out) {
            line += "\r\n";
            out->write(line);
        }
    }
    return rows;
}

// Reads the whole result through wbnDAO as the components do: Fields, Item, Value.
int readComponent(const QString& sql, QIODevice* out = nullptr)
{
    const auto rs = component->CreateRecordset(sql, 5);
    const auto fields = rs->Fields();
    const int count = fields->Count();
    int rows = 0;
    QByteArray line;
    for (; !rs->isEOF(); rs->MoveNext(), ++rows) {
        line.clear();
        for (int i = 0; i < count; ++i) {
            const QVariant v = fields->Item(i)->Value();
            benchmark::DoNotOptimize(v);
            if (out) {
                if (i)
                    line += '\t';
                appendText(line, v);
            }
        }
        if (out) {
            line += "\r\n";
            out->write(line);
        }
    }
    return rows;
}

int readRaw(const QString& sql, QIODevice* out = nullptr)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw com::ComError(0, QStringLiteral("sqlite"), QString::fromUtf8(sqlite3_errmsg(raw)));
    const int fields = sqlite3_column_count(st);
    int rows = 0;
    QByteArray line;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        line.clear();
        for (int i = 0; i < fields; ++i) {
            const unsigned char* text = sqlite3_column_text(st, i);
            benchmark::DoNotOptimize(text);
            if (out) {
                if (i)
                    line += '\t';
                line += reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>(""));
            }
        }
        if (out) {
            line += "\r\n";
            out->write(line);
        }
    }
    sqlite3_finalize(st);
    return rows;
}

// The recordset the system's type 5 opens: a dynaset, by wbnDAO's cursor rule.
constexpr auto TYPE5 = dao::RecordsetType::Dynaset;

void engineQuery(benchmark::State& state, QString (*sql)())
{
    const QString text = sql();
    int rows = 0;
    try {
        for (auto _ : state)
            rows = readEngine(text, TYPE5);
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

void componentQuery(benchmark::State& state, QString (*sql)())
{
    const QString text = sql();
    int rows = 0;
    try {
        for (auto _ : state)
            rows = readComponent(text);
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

void rawQuery(benchmark::State& state, QString (*sql)())
{
    const QString text = sql();
    int rows = 0;
    for (auto _ : state)
        rows = readRaw(text);
    state.counters["rows"] = rows;
}

void engineExport(benchmark::State& state)
{
    int rows = 0;
    try {
        for (auto _ : state) {
            QTemporaryFile out;
            out.open();
            rows = readEngine(exportSql(), TYPE5, &out);
        }
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows/s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
}

void componentExport(benchmark::State& state)
{
    int rows = 0;
    try {
        for (auto _ : state) {
            QTemporaryFile out;
            out.open();
            rows = readComponent(exportSql(), &out);
        }
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows/s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
}

// The spreadsheet export of all sessions: the export's statement with the INTO clause the
// spreadsheet format adds, run through wbnDAO into a new workbook.
void componentSpreadsheetExport(benchmark::State& state)
{
    const QString sql = exportSql();
    const int from = sql.indexOf(QStringLiteral(" FROM "));
    int rows = 0;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            QTemporaryFile out(QStringLiteral("qvBenchXXXXXX.xls"));
            out.open();
            out.close();
            state.ResumeTiming();
            component->ExecuteSQL(sql.left(from + 1) +
                                  QStringLiteral(" INTO [Excel 8.0; database=%1].[qvExport] ").arg(out.fileName()) +
                                  sql.mid(from));
            rows = 300000;
        }
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows/s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
}

void rawExport(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        QTemporaryFile out;
        out.open();
        rows = readRaw(rawExportSql(), &out);
    }
    state.counters["rows/s"] = benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(componentQuery, DayView, daySql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineQuery, DayView, daySql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rawQuery, DayView, rawDaySql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(componentQuery, MonthTotals, monthSql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineQuery, MonthTotals, monthSql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rawQuery, MonthTotals, rawMonthSql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rawQuery, MonthTotalsByRange, rawMonthRangeSql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(componentQuery, Overlap, overlapSql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineQuery, Overlap, overlapSql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rawQuery, Overlap, rawOverlapSql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(componentQuery, SearchLike, searchSql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(engineQuery, SearchLike, searchSql)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rawQuery, SearchLike, rawSearchSql)->Unit(benchmark::kMillisecond);
BENCHMARK(componentExport)->Unit(benchmark::kMillisecond);
BENCHMARK(engineExport)->Unit(benchmark::kMillisecond);
BENCHMARK(rawExport)->Unit(benchmark::kMillisecond);
BENCHMARK(componentSpreadsheetExport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QString data = qEnvironmentVariable("QV_BENCH_DATA");
    if (data.isEmpty())
        data = QCoreApplication::applicationDirPath() + QStringLiteral("/sessions.dat");
    const QString copy = data + QStringLiteral(".raw");
    const QString engineCopy = data + QStringLiteral(".engine");
    try {
        if (!QFileInfo::exists(data)) {
            std::printf("writing %s ...\n", qPrintable(data));
            bench::generateSessions(data);
        }
        for (const QString& c : {copy, engineCopy}) {
            QFile::remove(c);
            if (!QFile::copy(data, c))
                throw com::ComError(com::ERR_PERMISSION_DENIED, c);
        }
        engine = dao::Database::open(engineCopy);
        component = com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"))
                        ->ConnectToDatabase(com::make<qvtest::SilentErrorStack>(), data, QString(), QString());
    } catch (const com::ComError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), e.what());
        return 1;
    }
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    component.reset();
    engine.reset();
    sqlite3_close(raw);
    QFile::remove(copy);
    QFile::remove(engineCopy);
    return 0;
}
