// The grid browser filling its list from 100,000 sessions through wbnDAO and rewriting one
// record, beside the raw SQLite loop that reads the same rows.
#include "QuorvaleBrowser.h"
#include "SessionData.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "system/MachineInfo.h"
#include "ui/FlexGrid.h"
#include "vb/Conversion.h"
#include "vb/Variant.h"
#include "wbnDatabase.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int rows = 100000;
// The columns of the recorder's day list, over every session.
const QString query =
    QStringLiteral("SELECT DayDate, StartTime, EndTime, Hours, Details FROM SESSION ORDER BY SessionID");

struct Data {
    QTemporaryDir dir;
    QString path, rawPath;
    com::ComPtr<IQuorvaleGlobalSession> session;
    com::ComPtr<IQuorvaleBrowser> browser;

    Data()
    {
        path = dir.filePath("QUORVALE.DAT");
        bench::generateSessions(path, rows, 5);
        // The baseline reads a copy: the component holds its file exclusively.
        rawPath = dir.filePath("RAW.DAT");
        QFile::copy(path, rawPath);
        session = com::make<qvtest::TestSession>();
        auto server = com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"));
        session->setSysDB(server->ConnectToDatabase(session->Errors(), path, QString(), QString()));
        browser = com::CreateObject<IQuorvaleBrowser>(QStringLiteral("qvBrowser.CServer"));
        browser->CreateCol("DayDate", 1200, "Day", 1, 0, "", 0, 1, true, false, 2);
        browser->CreateCol("StartTime", 700, "Start", 1, 2, "", 0, 1, true, false, 2);
        browser->CreateCol("EndTime", 700, "End", 1, 0, "", 0, 1, true, false, 2);
        browser->CreateCol("Hours", 900, "Hours", 3, 0, "", 0, 1, true, true, 2);
        browser->CreateCol("Details", 3000, "Details", 1, 0, "", 0, 1, true, false, 2);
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
    auto& d = data();
    // The same statement as the engine runs it, on a connection of its own.
    const QByteArray sql = dao::Database::sqliteText(query).toUtf8();
    auto db = dao::Database::open(d.rawPath, false, true);
    for (auto _ : state) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db->handle(), sql.constData(), -1, &s, nullptr);
        std::vector<QString> texts;
        texts.reserve(size_t(rows) * 5);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int c = 0; c < 5; ++c)
                texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c))));
        sqlite3_finalize(s);
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_RawSqliteRead100k)->Unit(benchmark::kMillisecond);

// The same rows through wbnDAO, each value made the text the list shows, without a grid: what
// the list adds is the difference to the fill below.
void BM_DaoReadAsText100k(benchmark::State& state)
{
    auto& d = data();
    for (auto _ : state) {
        auto rs = d.session->sysDB()->CreateRecordset(query, 5);
        std::vector<QString> texts;
        texts.reserve(size_t(rows) * 5);
        std::vector<com::ComPtr<IwbnField>> fields;
        for (int c = 0; c < 5; ++c)
            fields.push_back(rs->Fields()->Item(c));
        while (!rs->isEOF()) {
            for (const auto& f : fields) {
                const QVariant v = f->Value();
                texts.push_back(vb::isNull(v) ? QString() : vb::CStr(v));
            }
            rs->MoveNext();
        }
        benchmark::DoNotOptimize(texts.data());
    }
}
BENCHMARK(BM_DaoReadAsText100k)->Unit(benchmark::kMillisecond);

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
        d.browser->RefreshSelectedRow("SELECT DayDate, StartTime, EndTime, Hours, Details FROM SESSION "
                                      "WHERE SessionID = 1");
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
    sys::holdLocalTimeZone(); // as the program holds it from its start
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    data().browser = nullptr;
    data().session = nullptr;
    return 0;
}
