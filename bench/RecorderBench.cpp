// The recorder page on a data file of 300,000 sessions, engine and widgets together: switching
// to another day (and to another month, which also totals the month for the calendar), opening
// a new session in the session panel, and saving a session typed into it (validated, written,
// committed and shown), each a click of its own; switching and saving beside raw SQLite doing
// the same reads and writes on a copy.
//
// qvBenchRecorder [--benchmark_...]; the data file is $QV_BENCH_DATA or bench/sessions.dat, written
// first when missing. A working copy has its days moved so that the sessions end with the
// current month, which is where the page opens.
#include "BenchMain.h"
#include "DayView.h"
#include "RawSteps.h"
#include "SessionData.h"
#include "TestSession.h"

#include "QuorvalePages.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "system/MachineInfo.h"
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
        bench::moveSessionsToEnd(path, LAST);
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
        bench::clickDay(calendar, d);
        QApplication::processEvents();
    }
    void typeTime(int i, const char* digits) { bench::typeTime(panel, i, digits); }
    void click(QWidget* root, const char* name)
    {
        bench::clickButton(root, name);
        QApplication::processEvents();
    }
    void closeRaw() { raw = nullptr; }
};

Data& data()
{
    static Data d;
    return d;
}

using bench::RAW_DAY;
using bench::RAW_MONTH;
using bench::rawDay;
using bench::readAll;
using bench::Statement;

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
    bench::runRawSaveSession(state, data().raw->handle(), QDate(TODAY.year(), TODAY.month(), 12));
}
BENCHMARK(BM_RawSaveSession)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::pageBenchMain(argc, argv, &data);
}
