// The grid browser filling its list from a 100,000-row query and rewriting one record, beside
// the raw SQLite loop that reads the same rows.
#include "QuorvaleBrowser.h"
#include "SqliteFixture.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int rows = 100000;
const char* const query = "SELECT DAY, PROJECT, ACTIVITY, HOURS, DETAILS FROM S ORDER BY ID";

struct Data {
    QTemporaryDir dir;
    QString path;
    com::ComPtr<IQuorvaleGlobalSession> session;
    com::ComPtr<IQuorvaleBrowser> browser;

    Data()
    {
        path = dir.filePath("QUORVALE.DAT");
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE S (ID INTEGER PRIMARY KEY, DAY TEXT, PROJECT TEXT, ACTIVITY TEXT, HOURS REAL,"
                     " DETAILS TEXT); BEGIN",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO S VALUES (?, ?, ?, ?, ?, ?)", -1, &ins, nullptr);
        for (int i = 1; i <= rows; ++i) {
            const QByteArray day = QStringLiteral("2024-%1-%2").arg(1 + i % 12).arg(1 + i % 28).toUtf8();
            const QByteArray project = QStringLiteral("Project %1").arg(i % 300).toUtf8();
            const QByteArray activity = QStringLiteral("Activity %1").arg(i % 200).toUtf8();
            const QByteArray details = QStringLiteral("Details of session %1").arg(i).toUtf8();
            sqlite3_bind_int(ins, 1, i);
            sqlite3_bind_text(ins, 2, day.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 3, project.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 4, activity.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(ins, 5, (i % 16) * 0.25);
            sqlite3_bind_text(ins, 6, details.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);

        session = com::make<qvtest::TestSession>();
        session->setSysDB(fixture::openDatabase(path));
        browser = com::CreateObject<IQuorvaleBrowser>(QStringLiteral("qvBrowser.CServer"));
        browser->CreateCol("DAY", 1200, "Day", 1, 0, "", 0, 1, true, false, 2);
        browser->CreateCol("PROJECT", 2000, "Project", 1, 2, "", 0, 1, true, false, 2);
        browser->CreateCol("ACTIVITY", 2000, "Activity", 1, 0, "", 0, 1, true, false, 2);
        browser->CreateCol("HOURS", 900, "Hours", 3, 0, "", 0, 1, true, true, 2);
        browser->CreateCol("DETAILS", 3000, "Details", 1, 0, "", 0, 1, true, false, 2);
        browser->SetGridFormat(session, true, true, false, false);
        QWidget* w = browser->FormHandle();
        w->resize(900, 600);
        w->show();
        QApplication::processEvents();
    }
};

Data& data()
{
    static Data d;
    return d;
}

void BM_RawSqliteRead100k(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(data().path.toUtf8().constData(), &db);
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, query, -1, &s, nullptr);
        std::vector<QString> texts;
        texts.reserve(size_t(rows) * 5);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c)
                texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(texts.data());
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteRead100k)->Unit(benchmark::kMillisecond);

void BM_BrowserRequery100k(benchmark::State& state)
{
    auto& d = data();
    for (auto _ : state) {
        d.browser->Requery(d.session, query);
        QApplication::processEvents();
    }
    if (d.browser->RowCount() != rows + 1)
        state.SkipWithError("the list does not hold every record");
}
BENCHMARK(BM_BrowserRequery100k)->Unit(benchmark::kMillisecond);

void BM_BrowserRefreshSelectedRow(benchmark::State& state)
{
    auto& d = data();
    d.browser->Requery(d.session, query);
    d.browser->HighlightAddNewRow();
    for (auto _ : state) {
        d.browser->RefreshSelectedRow(
            "SELECT '' AS DAY, '' AS PROJECT, '' AS ACTIVITY, 0 AS HOURS, '' AS DETAILS FROM S WHERE ID = 1");
    }
}
BENCHMARK(BM_BrowserRefreshSelectedRow)->Unit(benchmark::kMicrosecond);

// A page of the full list scrolled into view and painted.
void BM_BrowserScrollAndPaint(benchmark::State& state)
{
    auto& d = data();
    d.browser->Requery(d.session, query);
    auto* grid = d.browser->FormHandle()->findChild<ui::FlexGrid*>("VS2");
    int top = 1;
    for (auto _ : state) {
        top = (top + 37 * 1013) % rows + 1;
        grid->setTopRow(top);
        grid->repaint();
    }
}
BENCHMARK(BM_BrowserScrollAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    data().browser = nullptr;
    data().session = nullptr;
    return 0;
}
