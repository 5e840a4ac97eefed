// The search page on a data file of 300,000 sessions: a text search in all three fields over
// every date, through the page (the query and the filling of its list, engine and widgets
// together), through the engine alone (the page's SQL read through wbnDAO), and through raw
// SQLite running the same LIKE on a copy of the file.
//
// qvBenchSearch [--benchmark_...]; the data file is $QV_BENCH_DATA or bench/sessions.dat, written
// first when missing.
#include "BenchMain.h"
#include "RawSteps.h"
#include "SessionData.h"
#include "TestSession.h"

#include "DurationText.h"
#include "QuorvalePages.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "system/MachineInfo.h"
#include "ui/FlexGrid.h"
#include "wbnDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Data {
    QTemporaryDir dir;
    com::ComPtr<qvtest::TestSession> session;
    com::ComPtr<IQuorvalePage> page;
    QWidget* host = nullptr;
    QAbstractButton* cmdSearch = nullptr;
    QLabel* lblFound = nullptr;
    ui::FlexGrid* list = nullptr;
    sqlite3* raw = nullptr;

    void open(const QString& source)
    {
        const QString path = dir.filePath(QStringLiteral("QUORVALE.DAT"));
        const QString rawPath = dir.filePath(QStringLiteral("RAW.DAT"));
        if (!QFile::copy(source, path) || !QFile::copy(source, rawPath))
            throw com::ComError(com::ERR_PERMISSION_DENIED, path);
        // Plain SQLite, with SQLite's own LIKE, in the engine's locking mode.
        if (sqlite3_open_v2(QFile::encodeName(rawPath).constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw com::ComError(com::ERR_INVALID_CALL, rawPath);
        session = com::make<qvtest::TestSession>();
        session->setSysDB(com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"))
                              ->ConnectToDatabase(session->Errors(), path, QString(), QString()));
        // Hours and minutes: the list's SQL then carries the duration text as well.
        session->setDurationFormat(2);
        page = com::CreateObject<IQuorvalePageRefSupplier>(QStringLiteral("qvSearch.CServer"))
                   ->GetQuorvalePageObject(session, 1);
        host = new QWidget;
        host->resize(1000, 700);
        QWidget* window = page->PageHandle();
        window->setParent(host);
        window->setGeometry(0, 0, 1000, 700);
        host->show();
        page->SetupPage();
        QApplication::processEvents();
        auto* text = window->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        cmdSearch = window->findChild<QAbstractButton*>(QStringLiteral("cmdSearch"));
        lblFound = window->findChild<QLabel*>(QStringLiteral("lblFound"));
        list = window->findChild<QWidget*>(QStringLiteral("picPanel_2"))->findChild<ui::FlexGrid*>();
        if (!text || !cmdSearch || !lblFound || !list)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("the search page's children"));
        QTest::keyClicks(text, QStringLiteral("abc"));
    }
    void closeRaw() { sqlite3_close(raw); }
};

Data& data()
{
    static Data d;
    return d;
}

// The list's SQL as the page sends it for "abc" in Contain mode, all fields, all dates.
QString pageSql()
{
    return QStringLiteral(" SELECT SL.DAYDATE, SL.STARTTIME, SL.ENDTIME,  Format$(SL.HOURS, 'Fixed') AS Hrs, ") +
           qvcommon::DURATION_SQL +
           QStringLiteral(" AS Duration,         PR.ProjectName, AC.ActivityName, SL.DEtails,         SL.SESSIONID "
                          " FROM ((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID) "
                          "                       LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) "
                          " WHERE ( PR.ProjectName LIKE '*abc*' OR  AC.ActivityName LIKE '*abc*' OR "
                          " SL.DETAILS Like '*abc*')  ORDER BY SL.DAYDATE DESC ");
}

void BM_SearchPage(benchmark::State& state)
{
    auto& d = data();
    for (auto _ : state) {
        QTest::mouseClick(d.cmdSearch, Qt::LeftButton);
    }
    if (d.list->rows() < 100 || d.lblFound->text().endsWith(QStringLiteral(" 0")))
        state.SkipWithError("the search found nothing");
    state.counters["records"] = double((d.list->rows() - 1) / 2);
}
BENCHMARK(BM_SearchPage)->Unit(benchmark::kMillisecond);

// The engine alone: the page's SQL read through wbnDAO, every value of every row.
void BM_EngineSearch(benchmark::State& state)
{
    auto db = data().session->sysDB();
    const QString sql = pageSql();
    int rows = 0;
    try {
        for (auto _ : state) {
            rows = 0;
            auto rs = db->CreateRecordset(sql, 5);
            auto fields = rs->Fields();
            std::vector<com::ComPtr<IwbnField>> items;
            for (int i = 0; i < fields->Count(); ++i)
                items.push_back(fields->Item(i));
            for (; !rs->isEOF(); rs->MoveNext()) {
                ++rows;
                for (auto& f : items)
                    benchmark::DoNotOptimize(f->Value());
            }
        }
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.counters["records"] = rows;
}
BENCHMARK(BM_EngineSearch)->Unit(benchmark::kMillisecond);

// Raw SQLite: the statement prepared once, every row read as texts, as a list keeps them.
void BM_RawSearch(benchmark::State& state)
{
    sqlite3* h = data().raw;
    bench::Statement search(h, bench::RAW_SEARCH);
    int rows = 0;
    for (auto _ : state)
        rows = bench::readAll(search.s);
    if (rows == 0)
        state.SkipWithError("raw SQLite found nothing");
    state.counters["records"] = rows;
}
BENCHMARK(BM_RawSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::pageBenchMain(argc, argv, &data);
}
