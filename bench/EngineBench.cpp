// Benchmarks of the database's hot paths through wbnDAO, the engine layer and raw SQLite.
//
// The recorder's day (the same day, and another day each time), month totals and overlap
// check, the search page's LIKE query, a full read, the type-5 export to a text file and the
// spreadsheet export, on generated data files of several sizes, each through wbnDAO's database
// object (as the components call it), the engine layer beneath it, and raw SQLite.
//
// The pairs are like for like: the raw side prepares each statement once and reuses it (the
// engine keeps its prepared statements too), holds its file in the same exclusive locking mode,
// reads the same rows and writes the same text. wbnDAO and the engine each hold their file
// exclusively, so each side reads its own copy of the same file. Repetitions of all pairs run
// interleaved and each figure is the fastest repetition, so that load from other programs on
// the machine falls on both sides alike; the table at the end gives each pair's ratio.
//
// qvBenchEngine [--benchmark_...]; QV_BENCH_SIZES lists the sizes (default 30000,300000,3000000),
// QV_BENCH_DIR the folder of the data files (default beside the program), written when missing.
#include "SessionData.h"
#include "SilentErrorStack.h"

#include "DurationText.h"
#include "QuorvaleSession.h"
#include "RecorderSql.h"
#include "SearchSql.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "dao/IntegrityCheck.h"
#include "dao/Recordset.h"
#include "system/MachineInfo.h"
#include "wbnDatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>

namespace {

// One data file and its three readers.
struct Sized {
    int sessions = 0;
    QString data, rawCopy, engineCopy;
    com::ComPtr<IwbnDatabase> component;
    std::shared_ptr<dao::Database> engine;
    sqlite3* raw = nullptr;
    std::map<QString, sqlite3_stmt*> prepared; // the raw side's statements, prepared once
    int nextDay = 0;                           // the new-day pairs' days, one after another

    sqlite3_stmt* statement(const QString& sql)
    {
        auto& st = prepared[sql];
        if (!st && sqlite3_prepare_v2(raw, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw com::ComError(0, QStringLiteral("sqlite"), QString::fromUtf8(sqlite3_errmsg(raw)));
        return st;
    }
    ~Sized()
    {
        for (auto& [sql, st] : prepared)
            sqlite3_finalize(st);
        component.reset();
        engine.reset();
        sqlite3_close(raw);
        QFile::remove(rawCopy);
        QFile::remove(engineCopy);
    }
};
std::vector<std::unique_ptr<Sized>> files;

// The day every same-day and overlap query asks for: a working day in the middle of the data.
const QDate DAY(2015, 6, 15);
// The days of the data, which the new-day pairs walk through.
const int DAYS = int(bench::FIRST_DAY.daysTo(bench::FIRST_DAY.addYears(20)));

QString jetDay(const QDate& day)
{
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}
QString rawDay(const QDate& day)
{
    return day.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

// The Duration column as the components' expression gives it (qvcommon::DURATION_SQL): a session
// without hours counts 0, the minutes are rounded first, a negative duration is signed once.
const QString RAW_MINUTES = QStringLiteral("CAST(round(abs(coalesce(SL.Hours, 0)) * 60) AS INTEGER)");
const QString RAW_DURATION = QStringLiteral("CASE WHEN round(coalesce(SL.Hours, 0) * 60) < 0 THEN '-' ELSE '' END || "
                                            "printf('%02d', ") +
                             RAW_MINUTES + QStringLiteral(" / 60) || ':' || printf('%02d', ") + RAW_MINUTES +
                             QStringLiteral(" % 60)");
// Format$(Nz(SL.HOURS, 0), 'Fixed')
const QString RAW_HRS = QStringLiteral("printf('%.2f', coalesce(SL.Hours, 0))");
// Format$(SL.HOURS, 'Fixed'): no hours, no text
const QString RAW_FIXED_HRS = QStringLiteral("CASE WHEN SL.Hours IS NULL THEN NULL ELSE printf('%.2f', SL.Hours) END");
const QString RAW_JOINS = QStringLiteral(" FROM SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID"
                                         " LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID"
                                         " LEFT JOIN RATES RA ON SL.RateID = RA.RateID"
                                         " LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID");
const QString RAW_BAND =
    QStringLiteral("CASE WHEN RA.RateID IS NULL THEN '' ELSE RA.RateCode || '.' || RT.TableNumber END");

// The recorder's day list, as its page builds it (the duration in hours and minutes).
QString daySql(const QDate& day)
{
    return qvRecorder::dayListSql(qvcommon::DURATION_SQL, jetDay(day));
}
// The raw day list takes its day as a parameter.
const QString RAW_DAY_SQL =
    QStringLiteral("SELECT SL.StartTime, SL.EndTime, SL.Break, ") + RAW_HRS + QStringLiteral(" AS Hrs, ") +
    RAW_DURATION + QStringLiteral(" AS Duration, ") + RAW_BAND +
    QStringLiteral(" AS RateBand, PR.ProjectName, AC.ActivityName, SL.Details, SL.SessionID, SL.LockingID") +
    RAW_JOINS + QStringLiteral(" WHERE SL.DayDate = ?1 ORDER BY SL.DayDate, SL.StartTime");

QString monthSql()
{
    return QStringLiteral(" SELECT DAYDATE, SUM(HOURS) AS TOTHRS FROM SESSION  WHERE Month([DAYDATE]) = %1"
                          " AND Year([DAYDATE]) = %2 GROUP BY DAYDATE")
        .arg(DAY.month(), 2, 10, QLatin1Char('0'))
        .arg(DAY.year());
}
// The same totals over the month's range of DayDate, which its index answers.
QString rawMonthSql()
{
    const QDate first(DAY.year(), DAY.month(), 1);
    return QStringLiteral("SELECT DayDate, SUM(Hours) AS TOTHRS FROM SESSION WHERE DayDate >= '%1' AND DayDate < '%2' "
                          "GROUP BY DayDate")
        .arg(first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate));
}

QString overlapSql()
{
    return QStringLiteral(" SELECT STARTTIME, ENDTIME FROM SESSION  WHERE DAYDATE = #") + jetDay(DAY) +
           QStringLiteral("#  AND SESSIONID <> 123");
}
QString rawOverlapSql()
{
    return QStringLiteral("SELECT StartTime, EndTime FROM SESSION WHERE DayDate = '") + rawDay(DAY) +
           QStringLiteral("' AND SessionID <> 123");
}

// The search page's results for a text in all three fields, every date, in hours and minutes.
QString searchSql()
{
    return qvSearch::searchSql(qvSearch::listColumnsSql(qvcommon::DURATION_SQL), QStringLiteral("'*abc*'"),
                               qvSearch::InProject | qvSearch::InActivity | qvSearch::InDetails, QString());
}
QString rawSearchSql()
{
    return QStringLiteral("SELECT SL.DayDate, SL.StartTime, SL.EndTime, ") + RAW_FIXED_HRS +
           QStringLiteral(" AS Hrs, ") + RAW_DURATION +
           QStringLiteral(" AS Duration, PR.ProjectName, AC.ActivityName, SL.Details, SL.SessionID"
                          " FROM SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID"
                          " LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID"
                          " WHERE PR.ProjectName LIKE '%abc%' OR AC.ActivityName LIKE '%abc%'"
                          " OR SL.Details LIKE '%abc%' ORDER BY SL.DayDate DESC");
}

QString fullSql()
{
    return QStringLiteral("SELECT * FROM SESSION");
}

// The recorder's export of all sessions, as the text export reads it.
QString exportSql()
{
    return qvRecorder::exportSql([](int id) { return QStringLiteral("Caption%1").arg(id); }, qvcommon::DURATION_SQL,
                                 QString());
}
QString rawExportSql()
{
    return QStringLiteral("SELECT SL.DayDate, SL.StartTime, SL.EndTime, SL.Break, ") + RAW_DURATION +
           QStringLiteral(", SL.Hours, ") + RAW_BAND + QStringLiteral(", PR.ProjectName, AC.ActivityName, SL.Details") +
           RAW_JOINS + QStringLiteral(" ORDER BY SL.DayDate, SL.StartTime");
}

// The text export's writing of one value: dates in the stored form "yyyy-MM-dd HH:mm:ss",
// Doubles as SQLite writes them ("%.15g") and Singles to their seven digits, so that every side writes the same file.
// Each distinct value of a column is converted once: the engine hands a repeated text out as the same shared string, so
// a text is known again by its characters' address (the string is held here, so the address cannot come back for
// another text), and days and hours repeat too.
class TextColumn {
public:
    void append(QByteArray& line, const QVariant& v)
    {
        switch (v.typeId()) {
        case QMetaType::QString: {
            const QString& s = *static_cast<const QString*>(v.constData());
            Kept& k = texts_[(quintptr(s.constData()) >> 4) % texts_.size()];
            if (k.text.constData() != s.constData() || k.text.size() != s.size()) {
                k.text = s;
                k.bytes = s.toUtf8();
            }
            line += k.bytes;
            return;
        }
        case QMetaType::QDateTime: {
            const QDateTime& d = *static_cast<const QDateTime*>(v.constData());
            if (d != lastDate_) {
                const QDate day = d.date();
                const QTime t = d.time();
                char buf[24];
                std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", day.year(), day.month(), day.day(),
                              t.hour(), t.minute(), t.second());
                lastDate_ = d;
                lastDateText_ = buf;
            }
            line += lastDateText_;
            return;
        }
        case QMetaType::Float:
        case QMetaType::Double: {
            const double d = v.toDouble();
            auto it = numbers_.find(d);
            if (it == numbers_.end()) {
                // a Single (SQLite's REAL columns) to its own seven digits
                char buf[32];
                std::snprintf(buf, sizeof buf, v.typeId() == QMetaType::Float ? "%.7g" : "%.15g", d);
                if (numbers_.size() > 4096)
                    numbers_.clear();
                it = numbers_.emplace(d, QByteArray(buf)).first;
            }
            line += it->second;
            return;
        }
        case QMetaType::Nullptr:
            return;
        default:
            line += v.toString().toUtf8();
        }
    }

private:
    struct Kept {
        QString text;
        QByteArray bytes;
    };
    std::vector<Kept> texts_ = std::vector<Kept>(1024);
    std::unordered_map<double, QByteArray> numbers_;
    QDateTime lastDate_;
    QByteArray lastDateText_;
};

template <class Value> int writeLines(int fields, QIODevice* out, const std::function<bool()>& next, Value value)
{
    std::vector<TextColumn> columns(out ? fields : 0);
    QByteArray line;
    int rows = 0;
    for (; next(); ++rows) {
        line.clear();
        for (int i = 0; i < fields; ++i) {
            const QVariant v = value(i);
            benchmark::DoNotOptimize(v);
            if (out) {
                if (i)
                    line += '\t';
                columns[i].append(line, v);
            }
        }
        if (out) {
            line += "\r\n";
            out->write(line);
        }
    }
    return rows;
}

// Reads the whole result through the engine as the components do, field by field.
int readEngine(Sized& s, const QString& sql, QIODevice* out = nullptr)
{
    const auto rs = s.engine->openRecordset(sql, dao::RecordsetType::Dynaset); // wbnDAO's type 5
    bool first = true;
    return writeLines(
        rs->fieldCount(), out,
        [&] {
            if (!first)
                rs->moveNext();
            first = false;
            return !rs->isEOF();
        },
        [&](int i) { return rs->value(i); });
}

// Reads the whole result through wbnDAO as the grid browser does: each field taken from
// Fields once, then its Value on every row.
int readComponent(Sized& s, const QString& sql, QIODevice* out = nullptr)
{
    const auto rs = s.component->CreateRecordset(sql, 5);
    const auto fields = rs->Fields();
    std::vector<com::ComPtr<IwbnField>> items;
    for (int i = 0, n = fields->Count(); i < n; ++i)
        items.push_back(fields->Item(i));
    bool first = true;
    return writeLines(
        int(items.size()), out,
        [&] {
            if (!first)
                rs->MoveNext();
            first = false;
            return !rs->isEOF();
        },
        [&](int i) { return items[size_t(i)]->Value(); });
}

// Reads the whole result of a prepared statement, each value as its text.
int readRaw(Sized& s, const QString& sql, QIODevice* out = nullptr, const QString& day = QString())
{
    sqlite3_stmt* st = s.statement(sql);
    if (!day.isEmpty())
        sqlite3_bind_text(st, 1, day.toUtf8().constData(), -1, SQLITE_TRANSIENT);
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
                if (text)
                    line.append(reinterpret_cast<const char*>(text), sqlite3_column_bytes(st, i));
            }
        }
        if (out) {
            line += "\r\n";
            out->write(line);
        }
    }
    sqlite3_reset(st);
    return rows;
}

enum class Side { Raw, Engine, Component };

// One pair: the Jet text the components send and the raw text it stands for.
struct Query {
    const char* name;
    QString (*jet)();
    QString (*raw)();
};

void runQuery(benchmark::State& state, Sized& s, Side side, const Query& q)
{
    const QString text = side == Side::Raw ? q.raw() : q.jet();
    int rows = 0;
    try {
        for (auto _ : state)
            rows = side == Side::Raw      ? readRaw(s, text)
                   : side == Side::Engine ? readEngine(s, text)
                                          : readComponent(s, text);
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

// The day list of another day each time: the engine translates a text it has not seen.
void runNewDay(benchmark::State& state, Sized& s, Side side)
{
    int rows = 0;
    try {
        for (auto _ : state) {
            const QDate day = bench::FIRST_DAY.addDays(s.nextDay++ % DAYS);
            rows = side == Side::Raw      ? readRaw(s, RAW_DAY_SQL, nullptr, rawDay(day))
                   : side == Side::Engine ? readEngine(s, daySql(day))
                                          : readComponent(s, daySql(day));
        }
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

void runSameDay(benchmark::State& state, Sized& s, Side side)
{
    int rows = 0;
    const QString jet = daySql(DAY);
    try {
        for (auto _ : state)
            rows = side == Side::Raw      ? readRaw(s, RAW_DAY_SQL, nullptr, rawDay(DAY))
                   : side == Side::Engine ? readEngine(s, jet)
                                          : readComponent(s, jet);
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

int exportText(Sized& s, Side side, QIODevice* out)
{
    return side == Side::Raw      ? readRaw(s, rawExportSql(), out)
           : side == Side::Engine ? readEngine(s, exportSql(), out)
                                  : readComponent(s, exportSql(), out);
}

void runExport(benchmark::State& state, Sized& s, Side side)
{
    int rows = 0;
    try {
        for (auto _ : state) {
            QTemporaryFile out;
            out.open();
            rows = exportText(s, side, &out);
        }
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["rows"] = rows;
}

// The spreadsheet export of all sessions: the export's statement with the INTO clause the
// spreadsheet format adds, run through wbnDAO into a new workbook.
void runSpreadsheetExport(benchmark::State& state, Sized& s)
{
    const QString sql = exportSql();
    const int from = sql.indexOf(QStringLiteral(" FROM "));
    std::unique_ptr<QTemporaryFile> out;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            out = std::make_unique<QTemporaryFile>(QStringLiteral("qvBenchXXXXXX.xls"));
            out->open();
            out->close();
            state.ResumeTiming();
            s.component->ExecuteSQL(sql.left(from + 1) +
                                    QStringLiteral(" INTO [Excel 8.0; database=%1].[qvExport] ").arg(out->fileName()) +
                                    sql.mid(from));
        }
        // the rows written, as the engine beneath wbnDAO counts them for the same statement
        s.engine->execute(sql.left(from + 1) +
                          QStringLiteral(" INTO [Excel 8.0; database=%1].[qvCount] ").arg(out->fileName()) +
                          sql.mid(from));
        state.counters["rows"] = s.engine->recordsAffected();
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
    }
}

// The exit's backup of the data file: the checked copy the main window makes as it closes.
void runExitBackup(benchmark::State& state, Sized& s)
{
    const QString copy = s.data + QStringLiteral(".BAK.new");
    for (auto _ : state)
        if (dao::backupDataFile(s.rawCopy, copy) != dao::BackupResult::Done)
            state.SkipWithError("the backup failed");
    QFile::remove(copy);
}

// Each side's median time of the alternating pairs, by "pair/size".
struct Medians {
    double raw = 0, engine = 0, component = 0;
};
std::map<std::string, Medians> alternated;

double medianOf(std::vector<double>& v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// A small pair side by side: each iteration runs the query once on every side, in turn (the
// first side changing each time), on the same text (the same day for the new-day pair), and
// each side's figure is the median of its iterations. Load from elsewhere on the machine then
// falls on single runs of either side, not on whole repetitions of one.
void runAlternating(benchmark::State& state, Sized& s, const std::string& pair, QString (*jet)(), QString (*raw)())
{
    std::array<std::vector<double>, 3> ms;
    int k = 0;
    try {
        for (auto _ : state) {
            QString jetText, rawText, rawParameter;
            if (jet) {
                jetText = jet();
                rawText = raw();
            } else {
                const QDate day = pair == "NewDay" ? bench::FIRST_DAY.addDays(k % DAYS) : DAY;
                jetText = daySql(day);
                rawText = RAW_DAY_SQL;
                rawParameter = rawDay(day);
            }
            for (int i = 0; i < 3; ++i) {
                const auto side = Side((i + k) % 3);
                const auto start = std::chrono::steady_clock::now();
                const int rows = side == Side::Raw      ? readRaw(s, rawText, nullptr, rawParameter)
                                 : side == Side::Engine ? readEngine(s, jetText)
                                                        : readComponent(s, jetText);
                ms[size_t(side)].push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                benchmark::DoNotOptimize(rows);
            }
            ++k;
        }
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    Medians& m = alternated[pair + "/" + std::to_string(s.sessions)];
    m = {medianOf(ms[0]), medianOf(ms[1]), medianOf(ms[2])};
    state.counters["raw_ms"] = m.raw;
    state.counters["engine_ms"] = m.engine;
    state.counters["wbnDAO_ms"] = m.component;
}

const Query QUERIES[] = {{"MonthTotals", monthSql, rawMonthSql},
                         {"Overlap", overlapSql, rawOverlapSql},
                         {"SearchLike", searchSql, rawSearchSql},
                         {"FullRead", fullSql, fullSql}};

const char* sideName(Side side)
{
    return side == Side::Raw ? "raw" : side == Side::Engine ? "engine" : "wbnDAO";
}

void registerPairs(Sized& s)
{
    const bool big = s.sessions >= 1000000;
    auto add = [&](const char* pair, Side side, auto run) {
        const std::string name = std::string(pair) + "/" + sideName(side) + "/" + std::to_string(s.sessions);
        auto* b =
            benchmark::RegisterBenchmark(name.c_str(), [&s, side, run](benchmark::State& st) { run(st, s, side); });
        b->Unit(benchmark::kMillisecond);
        return b;
    };
    for (Side side : {Side::Raw, Side::Engine, Side::Component}) {
        add("DayView", side, runSameDay)->MinTime(0.1);
        add("NewDay", side, runNewDay)->MinTime(0.1);
        for (const Query& q : QUERIES) {
            auto* b = add(q.name, side, [&q](benchmark::State& st, Sized& f, Side sd) { runQuery(st, f, sd, q); });
            if (std::string(q.name) == "SearchLike" || std::string(q.name) == "FullRead")
                b->Iterations(big ? 1 : 3);
            else
                b->MinTime(0.1);
        }
        add("Export", side, runExport)->Iterations(1);
    }
    struct Alternated {
        const char* pair;
        QString (*jet)();
        QString (*raw)();
        int iterations;
    };
    for (const Alternated& a :
         {Alternated{"DayView", nullptr, nullptr, 1000}, Alternated{"NewDay", nullptr, nullptr, 1000},
          Alternated{"MonthTotals", monthSql, rawMonthSql, 300},
          Alternated{"Overlap", overlapSql, rawOverlapSql, 5000}}) {
        const std::string name = std::string("Alternating/") + a.pair + "/" + std::to_string(s.sessions);
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&s, a](benchmark::State& st) { runAlternating(st, s, a.pair, a.jet, a.raw); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(a.iterations)
            ->Repetitions(1);
    }
    add("Spreadsheet", Side::Component, [](benchmark::State& st, Sized& f, Side) {
        runSpreadsheetExport(st, f);
    })->Iterations(1);
    add("ExitBackup", Side::Component, [](benchmark::State& st, Sized& f, Side) {
        runExitBackup(st, f);
    })->Iterations(big ? 1 : 3);
}

// The console's line for each repetition, and at the end each pair's fastest repetitions
// side by side.
class PairReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& r : runs) {
            if (r.aggregate_name.empty() && !r.error_occurred && r.iterations > 0) {
                const double ms = r.real_accumulated_time * 1e3 / double(r.iterations);
                auto [it, fresh] = fastest_.emplace(r.run_name.function_name, ms);
                if (!fresh)
                    it->second = std::min(it->second, ms);
            }
            if (r.aggregate_name.empty())
                shown.push_back(r);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nfastest repetition, ms            raw       engine       wbnDAO  engine/raw  wbnDAO/raw\n");
        for (const auto& s : files) {
            const std::string n = std::to_string(s->sessions);
            for (const char* pair :
                 {"DayView", "NewDay", "MonthTotals", "Overlap", "SearchLike", "FullRead", "Export"}) {
                const double raw = time(pair, "raw", n), eng = time(pair, "engine", n), dao = time(pair, "wbnDAO", n);
                if (raw <= 0)
                    continue;
                std::printf("%-12s %8s %12.3f %12.3f %12.3f %11.2f %11.2f\n", pair, n.c_str(), raw, eng, dao, eng / raw,
                            dao / raw);
            }
            for (const char* pair : {"DayView", "NewDay", "MonthTotals", "Overlap"}) {
                const auto it = alternated.find(std::string(pair) + "/" + n);
                if (it == alternated.end() || it->second.raw <= 0)
                    continue;
                const Medians& m = it->second;
                std::printf("%-12s %8s %12.4f %12.4f %12.4f %11.2f %11.2f  alternating, medians\n", pair, n.c_str(),
                            m.raw, m.engine, m.component, m.engine / m.raw, m.component / m.raw);
            }
            const double sheet = time("Spreadsheet", "wbnDAO", n), text = time("Export", "wbnDAO", n);
            if (sheet > 0 && text > 0)
                std::printf("%-12s %8s %12s %12s %12.3f  %.2fx the text export\n", "Spreadsheet", n.c_str(), "", "",
                            sheet, sheet / text);
            if (const double backup = time("ExitBackup", "wbnDAO", n); backup > 0)
                std::printf("%-12s %8s %12s %12s %12.3f\n", "ExitBackup", n.c_str(), "", "", backup);
        }
    }

private:
    double time(const char* pair, const char* side, const std::string& size) const
    {
        const auto it = fastest_.find(std::string(pair) + "/" + side + "/" + size);
        return it == fastest_.end() ? 0 : it->second;
    }
    std::map<std::string, double> fastest_;
};

// The text each side writes of a pair's result: the same bytes, or the pair compares unlike
// work. The texts stay beside the data file (as "<data>.<pair>.<side>.txt") when they differ.
bool sameResults(Sized& s, const char* pair, const std::function<int(Side, QIODevice*)>& write)
{
    const auto name = [&](Side side) {
        return s.data + QLatin1Char('.') + QLatin1String(pair) + QLatin1Char('.') + QLatin1String(sideName(side)) +
               QStringLiteral(".txt");
    };
    QByteArray first;
    bool same = true;
    for (Side side : {Side::Raw, Side::Engine, Side::Component}) {
        QFile out(name(side));
        if (!out.open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw com::ComError(com::ERR_PERMISSION_DENIED, out.fileName());
        write(side, &out);
        out.seek(0);
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(&out);
        if (first.isEmpty())
            first = h.result();
        same = same && h.result() == first;
    }
    if (same)
        for (Side side : {Side::Raw, Side::Engine, Side::Component})
            QFile::remove(name(side));
    else
        std::printf("warning: the %s texts of %d sessions differ from raw SQLite's (see %s.%s.*.txt)\n", pair,
                    s.sessions, qPrintable(s.data), pair);
    return same;
}

std::unique_ptr<Sized> openSized(const QString& folder, int sessions)
{
    auto s = std::make_unique<Sized>();
    s->sessions = sessions;
    s->data = folder + QStringLiteral("/sessions-%1.dat").arg(sessions);
    s->rawCopy = s->data + QStringLiteral(".raw");
    s->engineCopy = s->data + QStringLiteral(".engine");
    if (!QFileInfo::exists(s->data)) {
        std::printf("writing %s ...\n", qPrintable(s->data));
        std::fflush(stdout);
        bench::generateSessions(s->data, sessions);
    }
    for (const QString& c : {s->rawCopy, s->engineCopy}) {
        QFile::remove(c);
        if (!QFile::copy(s->data, c))
            throw com::ComError(com::ERR_PERMISSION_DENIED, c);
    }
    s->engine = dao::Database::open(s->engineCopy);
    s->component = com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"))
                       ->ConnectToDatabase(com::make<qvtest::SilentErrorStack>(), s->data, QString(), QString());
    if (sqlite3_open_v2(QFile::encodeName(s->rawCopy).constData(), &s->raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(s->raw, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw com::ComError(0, QStringLiteral("sqlite"), s->rawCopy);
    Sized& f = *s;
    sameResults(f, "Export", [&f](Side side, QIODevice* out) { return exportText(f, side, out); });
    sameResults(f, "SearchLike", [&f](Side side, QIODevice* out) {
        return side == Side::Raw      ? readRaw(f, rawSearchSql(), out)
               : side == Side::Engine ? readEngine(f, searchSql(), out)
                                      : readComponent(f, searchSql(), out);
    });
    sameResults(f, "DayView", [&f](Side side, QIODevice* out) {
        return side == Side::Raw      ? readRaw(f, RAW_DAY_SQL, out, rawDay(DAY))
               : side == Side::Engine ? readEngine(f, daySql(DAY), out)
                                      : readComponent(f, daySql(DAY), out);
    });
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    sys::holdLocalTimeZone(); // as the program holds it from its start
    QCoreApplication app(argc, argv);
    // Unless told otherwise: five repetitions of every pair, interleaved, summarized.
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=5", mix = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) { return std::strstr(a, "repetitions"); })) {
        args.push_back(reps.data());
        args.push_back(mix.data());
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    const QString folder = bench::dataFolder();
    try {
        for (const QString& n : bench::sizes(QStringLiteral("30000,300000,3000000")))
            files.push_back(openSized(folder, n.toInt()));
    } catch (const com::ComError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), e.what());
        return 1;
    }
    for (auto& s : files)
        registerPairs(*s);
    PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    files.clear();
    return 0;
}
