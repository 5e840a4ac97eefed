// The recorder page on a data file of 300,000 sessions, engine and widgets together: switching
// to another day (and to another month, which also totals the month for the calendar), opening
// a new session in the session panel, and saving a session typed into it (validated, written,
// committed and shown), each a click of its own; switching and saving beside raw SQLite doing
// the same reads and writes on a copy.
//
// qvBenchRecorder [--benchmark_...]; the data file is $QV_BENCH_DATA or bench/sessions.dat, written
// first when missing. A working copy has its days moved so that the sessions end with the
// current month, which is where the page opens.
#include "SessionData.h"
#include "TestSession.h"

#include "QuorvalePages.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "ui/FlexGrid.h"
#include "wbnDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

const QDate TODAY = QDate::currentDate();
const QDate FIRST = QDate(TODAY.year(), TODAY.month(), 1);
const QDate LAST = FIRST.addMonths(1).addDays(-1);

struct Data {
    QTemporaryDir dir;
    QString path, rawPath;
    com::ComPtr<qvtest::TestSession> session;
    com::ComPtr<IQuorvalePage> page;
    QWidget* host = nullptr;
    ui::FlexGrid* calendar = nullptr;
    QWidget* panel = nullptr;
    ui::FlexGrid* list = nullptr;
    std::shared_ptr<dao::Database> raw;
    int day = 10;

    void open(const QString& source)
    {
        path = dir.filePath("QUORVALE.DAT");
        rawPath = dir.filePath("RAW.DAT");
        if (!QFile::copy(source, path))
            throw com::ComError(com::ERR_PERMISSION_DENIED, path);
        {
            // The generated sessions end on a fixed day: moved to end with this month.
            auto db = dao::Database::open(path, true);
            const QDate generatedLast = bench::FIRST_DAY.addYears(20).addDays(-1);
            const QByteArray shift = QStringLiteral("UPDATE SESSION SET DayDate = datetime(DayDate, '%1%2 days')")
                                         .arg(generatedLast.daysTo(LAST) < 0 ? "" : "+")
                                         .arg(generatedLast.daysTo(LAST))
                                         .toUtf8();
            if (sqlite3_exec(db->handle(), shift.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw com::ComError(com::ERR_INVALID_CALL, QString::fromUtf8(sqlite3_errmsg(db->handle())));
        }
        QFile::copy(path, rawPath);
        raw = dao::Database::open(rawPath, false);
        session = com::make<qvtest::TestSession>();
        session->setSysFirstDayOfWeek("2");
        session->setSysDB(com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"))
                              ->ConnectToDatabase(session->Errors(), path, QString(), QString()));
        page = com::CreateObject<IQuorvalePageRefSupplier>(QStringLiteral("qvRecorder.CServer"))
                   ->GetQuorvalePageObject(session, 1);
        host = new QWidget;
        host->resize(1000, 700);
        QWidget* window = page->PageHandle();
        window->setParent(host);
        window->setGeometry(0, 0, 1000, 700);
        host->show();
        page->SetupPage();
        QApplication::processEvents();
        calendar = window->findChild<QWidget*>("picPanel_0")->findChild<ui::FlexGrid*>("VS");
        panel = window->findChild<QWidget*>("fSessionView");
        list = window->findChild<QWidget*>("picPanel_2")->findChild<ui::FlexGrid*>();
        if (!calendar || !panel || !list)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("the day view's children"));
    }

    void clickDay(int d)
    {
        for (int r = 1; r < calendar->rows(); r += 2)
            for (int c = 1; c <= 7; ++c)
                if (calendar->textMatrix(r, c) == QString::number(d) && (d < 15 ? r <= 5 : r >= 3)) {
                    QTest::mouseClick(calendar->viewportOf(r), Qt::LeftButton, {}, calendar->cellRect(r, c).center());
                    QApplication::processEvents();
                    return;
                }
    }
    // A time typed digit by digit into the field of the editor open now.
    void typeTime(int i, const char* digits)
    {
        for (auto* t : panel->findChildren<QLineEdit*>(QStringLiteral("txtTime_%1").arg(i)))
            if (t->isVisible()) {
                t->setFocus();
                t->selectAll();
                QTest::keyClicks(t, QLatin1String(digits));
                return;
            }
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("no time field %1").arg(i));
    }
    void click(QWidget* root, const char* name)
    {
        auto* b = root->findChild<QAbstractButton*>(QLatin1String(name));
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
};

Data& data()
{
    static Data d;
    return d;
}

// The day list as raw SQLite reads it, its values made texts.
const char* RAW_DAY =
    "SELECT SL.StartTime, SL.EndTime, SL.Break, printf('%.2f', coalesce(SL.Hours, 0)), "
    "printf('%02d:%02d', CAST(round(abs(coalesce(SL.Hours, 0)) * 60) AS INTEGER) / 60, "
    "CAST(round(abs(coalesce(SL.Hours, 0)) * 60) AS INTEGER) % 60), "
    "CASE WHEN RA.RateID IS NULL THEN '' ELSE RA.RateCode || '.' || RT.TableNumber END, PR.ProjectName, "
    "AC.ActivityName, SL.Details, SL.SessionID, SL.LockingID FROM SESSION SL "
    "LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID "
    "LEFT JOIN RATES RA ON SL.RateID = RA.RateID LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID "
    "WHERE SL.DayDate = ?1 ORDER BY SL.DayDate, SL.StartTime";
const char* RAW_MONTH = "SELECT DayDate, SUM(Hours) FROM SESSION WHERE DayDate >= ?1 AND DayDate < ?2 GROUP BY DayDate";

QString rawDay(const QDate& d)
{
    return d.toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
}

// Reads every row of a prepared statement as texts, as a list would keep them.
int readAll(sqlite3_stmt* s)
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

struct Statement {
    sqlite3_stmt* s = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Statement() { sqlite3_finalize(s); }
    void bind(int i, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(s, i, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
};

void BM_RecorderSwitchDay(benchmark::State& state)
{
    auto& d = data();
    for (auto _ : state) {
        d.day = d.day == 10 ? 11 : 10;
        d.clickDay(d.day);
    }
    if (d.list->rows() < 5)
        state.SkipWithError("the day list holds no sessions");
}
BENCHMARK(BM_RecorderSwitchDay)->Unit(benchmark::kMillisecond);

void BM_RawSwitchDay(benchmark::State& state)
{
    auto& d = data();
    Statement day(d.raw->handle(), RAW_DAY);
    int n = 10;
    for (auto _ : state) {
        n = n == 10 ? 11 : 10;
        day.bind(1, rawDay(QDate(TODAY.year(), TODAY.month(), n)));
        readAll(day.s);
    }
}
BENCHMARK(BM_RawSwitchDay)->Unit(benchmark::kMillisecond);

// A month back and forth: the new month's calendar is filled with its day totals.
void BM_RecorderSwitchMonth(benchmark::State& state)
{
    auto& d = data();
    QWidget* cal = d.calendar->parentWidget();
    bool back = true;
    for (auto _ : state) {
        d.click(cal, back ? "cmdPreviousMonth" : "cmdNextMonth");
        back = !back;
    }
    if (!back)
        d.click(cal, "cmdNextMonth");
}
BENCHMARK(BM_RecorderSwitchMonth)->Unit(benchmark::kMillisecond);

void BM_RawSwitchMonth(benchmark::State& state)
{
    auto& d = data();
    Statement day(d.raw->handle(), RAW_DAY);
    Statement month(d.raw->handle(), RAW_MONTH);
    bool back = true;
    for (auto _ : state) {
        const QDate first = back ? FIRST.addMonths(-1) : FIRST;
        back = !back;
        day.bind(1, rawDay(first.addDays(TODAY.day() - 1 < first.daysInMonth() ? TODAY.day() - 1 : 0)));
        readAll(day.s);
        month.bind(1, rawDay(first));
        month.bind(2, rawDay(first.addMonths(1)));
        readAll(month.s);
    }
}
BENCHMARK(BM_RawSwitchMonth)->Unit(benchmark::kMillisecond);

// A new session opened in the panel: its editor built, filled and shown.
void BM_RecorderNewSession(benchmark::State& state)
{
    auto& d = data();
    d.clickDay(12);
    for (auto _ : state) {
        d.click(d.panel, "cmd_0"); // New
        state.PauseTiming();
        d.click(d.panel, "cmd_5"); // Cancel
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecorderNewSession)->Unit(benchmark::kMillisecond);

// A session typed into the panel and saved: validated, written, committed, and the day, its
// total and its calendar cell shown again. Opening the editor and typing are outside the
// measured time, as is removing the session again.
void BM_RecorderSaveSession(benchmark::State& state)
{
    auto& d = data();
    d.clickDay(12);
    auto db = d.session->sysDB();
    for (auto _ : state) {
        state.PauseTiming();
        d.click(d.panel, "cmd_0"); // New
        d.typeTime(0, "2356");
        d.typeTime(1, "2358");
        state.ResumeTiming();
        d.click(d.panel, "cmd_4"); // Save
        state.PauseTiming();
        const bool shown = d.list->textMatrix(d.list->rows() - 4, 0) == "23:56";
        db->ExecuteSQL("DELETE FROM SESSION WHERE StartTime = '23:56'");
        if (!shown)
            state.SkipWithError("the saved session is not listed");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecorderSaveSession)->Unit(benchmark::kMillisecond);

void BM_RawSaveSession(benchmark::State& state)
{
    auto& d = data();
    sqlite3* h = d.raw->handle();
    Statement insert(h, "INSERT INTO SESSION (DayDate, WeekNo, WeekDay, StartTime, EndTime, Break, Hours) "
                        "VALUES (?1, '202652', 'SAT', '23:56', '23:58', '00:00', 0.0333)");
    Statement day(h, RAW_DAY);
    Statement total(h, "SELECT SUM(Hours) FROM SESSION WHERE DayDate = ?1");
    const QString when = rawDay(QDate(TODAY.year(), TODAY.month(), 12));
    for (auto _ : state) {
        sqlite3_exec(h, "SAVEPOINT s", nullptr, nullptr, nullptr);
        insert.bind(1, when);
        sqlite3_step(insert.s);
        sqlite3_reset(insert.s);
        sqlite3_exec(h, "RELEASE s", nullptr, nullptr, nullptr);
        day.bind(1, when);
        readAll(day.s);
        total.bind(1, when);
        readAll(total.s);
        state.PauseTiming();
        sqlite3_exec(h, "DELETE FROM SESSION WHERE StartTime = '23:56'", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawSaveSession)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QString source = qEnvironmentVariable("QV_BENCH_DATA");
    if (source.isEmpty())
        source = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../sessions.dat"));
    try {
        if (!QFileInfo::exists(source)) {
            std::printf("writing %s ...\n", qPrintable(source));
            bench::generateSessions(source);
        }
        data().open(source);
    } catch (const com::ComError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    data().page->ClosePage();
    data().page = nullptr;
    delete data().host;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    data().session->setSysDB(nullptr);
    data().raw = nullptr;
    return 0;
}
