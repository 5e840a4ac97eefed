// qvShell on a data file of 300,000 sessions as a user lives with it. First its start-up to the
// main window showing today (the splash's fixed wait set aside); then, in one shell running from
// a folder with every component, each step driven by clicks and keys on the real widgets: today
// from another month, a click on another day and on another month, a session saved from the
// session panel, the search page opened and a word searched, and the month list exported to a
// text file through the Export menu and the wizard. Each beside raw SQLite doing the same reads
// and writes on a copy of the file.
//
// A step's time runs from its input until a whole pass of the event loop delivers no event: the
// work the step posted, its repaints and their paints are in it. Each step reports the paints it
// caused, its slowest run and "main_cpu_ms", the processor time of the program's thread in it:
// the rest of the time is waiting, mostly for the threads that fill large areas while painting,
// which a loaded machine serves late.
//
// qvBenchShellScale [--benchmark_...]; $QV_BENCH_RUNS sets the runs of every step; the data file is $QV_BENCH_DATA or
// bench/sessions.dat, written first when missing; a working copy has its days moved so that the sessions reach past the
// current month.
#include "DayView.h"
#include "RawSteps.h"
#include "SessionData.h"
#include "StartupRun.h"
#include "WizardWindow.h"
#include "mMain.h"
#include "system/MachineInfo.h"

#include "com/Factory.h"
#include "dao/Database.h"
#include "ui/BrowseBox.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {
// The runs of each step: $QV_BENCH_RUNS when set (for a profiler), else `n`.
int runs(int n)
{
    const int set = qEnvironmentVariableIntValue("QV_BENCH_RUNS");
    return set > 0 ? set : n;
}

const QDate TODAY = QDate::currentDate();
const QDate FIRST = QDate(TODAY.year(), TODAY.month(), 1);

// ---------------------------------------------------------------- the event loop

// Counts every event the application delivers, and the paints among them.
class Activity : public QObject {
public:
    qint64 events = 0, paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        ++events;
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

Activity& activity()
{
    static Activity a;
    return a;
}

// Runs the event loop until a whole pass delivers nothing.
void untilIdle()
{
    for (qint64 before = -1; before != activity().events;) {
        before = activity().events;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Any message box is a fault of the step: it is noted and closed so that the run goes on.
QString g_box;
void watchForBoxes()
{
    auto* t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            g_box = box->windowTitle() + QStringLiteral(": ") + box->text();
            box->reject();
        }
    });
    t->start(50);
}

// The processor time the calling thread has used.
double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The measured runs of one step: each from its input to an idle event loop.
class Step {
public:
    explicit Step(benchmark::State& state) : state_(state) {}
    ~Step()
    {
        if (runs_ == 0)
            return;
        state_.counters["paints"] = double(paints_) / runs_;
        state_.counters["worst_ms"] = worst_ * 1e3;
        for (const auto& [name, total] : laps_)
            state_.counters[name] = total * 1e3 / runs_;
        if (paints_ == 0)
            state_.SkipWithError("the step painted nothing");
        if (!g_box.isEmpty())
            state_.SkipWithError(qPrintable(g_box));
    }
    // One measured run of `input`; `input` may call restart() where the user's action begins.
    void run(const std::function<void()>& input)
    {
        untilIdle();
        const qint64 paints = activity().paints;
        const double cpu = threadCpuSeconds();
        clock_.start();
        input();
        untilIdle();
        const double s = double(clock_.nsecsElapsed()) / 1e9;
        laps_["main_cpu_ms"] += threadCpuSeconds() - cpu;
        state_.SetIterationTime(s);
        worst_ = std::max(worst_, s);
        paints_ += activity().paints - paints;
        ++runs_;
    }
    void restart() { clock_.start(); }
    // A step before or after the measured one, timed the same way and reported as a counter (ms).
    void lap(const char* name, const std::function<void()>& input)
    {
        untilIdle();
        QElapsedTimer t;
        t.start();
        input();
        untilIdle();
        laps_[name] += double(t.nsecsElapsed()) / 1e9;
    }

private:
    benchmark::State& state_;
    QElapsedTimer clock_;
    double worst_ = 0;
    qint64 paints_ = 0;
    int runs_ = 0;
    std::map<std::string, double> laps_;
};

// The window made the active one, as a user's click into it makes it: a closed popup menu
// leaves no window active on the offscreen platform, and a window that is not active gets no
// focus changes.
void activate(QWidget* window)
{
    if (QApplication::activeWindow() == window)
        return;
    window->activateWindow();
    untilIdle();
}

// A click on `item` of the menu `menu` open now, once the event loop runs it (a menu's own loop).
void clickWhenOpen(QMenu* menu, QAction* item, Step* step = nullptr)
{
    QTimer::singleShot(0, menu, [menu, item, step] {
        if (step)
            step->restart();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
}

// The menu bar's `menu` clicked open, and its submenu holding `item` when the item is in one:
// gives the open menu that shows `item`.
QMenu* openMenuTo(QMainWindow* window, QMenu* menu, QAction* item)
{
    QMenuBar* bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    untilIdle();
    // A submenu opens a moment after the click on its item.
    if (!menu->actions().contains(item))
        for (QAction* a : menu->actions())
            if (a->menu() && a->menu()->actions().contains(item)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                menu = a->menu();
                if (!QTest::qWaitFor([&] { return menu->isVisible(); }, 2000))
                    throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), menu->objectName() + " did not open");
                break;
            }
    if (!menu->isVisible() || !menu->actions().contains(item))
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("no menu item ") + item->text());
    return menu;
}

// A command chosen from the menu bar: its menus opened, then the click on `item`, measured by
// `step` (as its lap `lap` when given) or not at all.
void chooseFromMenuBar(QMainWindow* window, QMenu* menu, QAction* item, Step* step = nullptr, const char* lap = nullptr)
{
    QMenu* open = openMenuTo(window, menu, item);
    const auto click = [&] { QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(item).center()); };
    if (!step) {
        click();
        untilIdle();
    } else if (lap) {
        step->lap(lap, click);
    } else {
        step->run(click);
    }
}

// ---------------------------------------------------------------- the data folder and the shell

struct Folder {
    QTemporaryDir dir;
    QString vale, rawPath;
    Folder()
    {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_STATE_HOME", (dir.path() + QStringLiteral("/.state")).toUtf8());
        qputenv("QUORVALE_REGISTRY", (dir.path() + QStringLiteral("/registry.sqlite")).toUtf8());
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        vale = dir.path() + QStringLiteral("/vale");
        QDir().mkpath(vale);
        QString source = qEnvironmentVariable("QV_BENCH_DATA");
        if (source.isEmpty())
            source = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../sessions.dat"));
        if (!QFileInfo::exists(source)) {
            std::printf("writing %s ...\n", qPrintable(source));
            bench::generateSessions(source);
        }
        const QString file = vale + QStringLiteral("/QUORVALE.DAT");
        if (!QFile::copy(source, file))
            throw com::ComError(com::ERR_PERMISSION_DENIED, file);
        bench::moveSessionsToEnd(file, FIRST.addMonths(1).addDays(-1));
        bench::recordPatchLevels(file);
        // The raw baselines read and write a copy: the shell holds its file exclusively.
        rawPath = dir.path() + QStringLiteral("/RAW.DAT");
        QFile::copy(file, rawPath);
        // As a new data folder's file: it takes the data-file password.
        dao::Database::open(file, true, false, QString())->setPassword(qvcommon::dataFilePassword());
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

template <class T> T* child(QWidget* root, const char* name)
{
    auto* w = root->findChild<T*>(QLatin1String(name));
    if (!w)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("no ") + QLatin1String(name));
    return w;
}

// The shell started once for every step, with the recorder page's parts at hand.
struct Shell {
    qvShell::frmStartup* form = nullptr;
    QMainWindow* window = nullptr;
    QWidget *calendar = nullptr, *panel = nullptr;
    ui::FlexGrid *days = nullptr, *list = nullptr;
    // Plain SQLite, with SQLite's own functions, in the engine's locking mode.
    sqlite3* raw = nullptr;

    Shell()
    {
        form = bench::startShell(folder().vale);
        window = form->mainWindow();
        if (!g_box.isEmpty() || !window || !window->isVisible())
            throw com::ComError(com::SYSTEM_ERROR, QString(),
                                g_box.isEmpty() ? QStringLiteral("no main window") : g_box);
        findRecorder();
        if (sqlite3_open_v2(QFile::encodeName(folder().rawPath).constData(), &raw,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
            sqlite3_exec(raw, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw com::ComError(com::ERR_INVALID_CALL, folder().rawPath);
    }
    ~Shell()
    {
        sqlite3_close(raw);
        bench::closeShell(form);
    }
    void findRecorder()
    {
        calendar = child<QWidget>(window, "flxCalendar");
        days = child<ui::FlexGrid>(calendar, "VS");
        panel = child<QWidget>(window, "fSessionView");
        list = child<QWidget>(window, "picPanel_2")->findChild<ui::FlexGrid*>();
        if (!list)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("the day list"));
    }
    // The page shown now of the form `name`.
    QWidget* page(const char* name) const
    {
        for (auto* w : window->findChildren<QWidget*>(QLatin1String(name)))
            if (w->isVisible())
                return w;
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("no page ") + QLatin1String(name));
    }
    // The item of a menu whose text holds `text`.
    QAction* item(const char* menu, const QString& text) const
    {
        for (QAction* a : child<QMenu>(window, menu)->actions())
            if (a->isVisible() && a->text().remove(QLatin1Char('&')).contains(text, Qt::CaseInsensitive))
                return a;
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("no item %1 in %2").arg(text, menu));
    }
};

Shell* g_shell = nullptr;
Shell& shell()
{
    if (!g_shell)
        g_shell = new Shell;
    return *g_shell;
}

// Runs a benchmark's body; a failure of the shell's parts ends it with its text.
template <class F> void guardedRun(benchmark::State& state, F&& body)
{
    try {
        body();
    } catch (const com::ComError& e) {
        state.SkipWithError(e.what());
    }
}

// ---------------------------------------------------------------- start-up

// Entry to the shown main window with today's sessions on the recorder page.
void BM_StartupToTodayAt300k(benchmark::State& state)
{
    bench::runStartups(state, folder().vale, &g_box);
}
BENCHMARK(BM_StartupToTodayAt300k)->Unit(benchmark::kMillisecond)->Iterations(runs(20));

// Closing the main window on today's sessions, as File > Exit does: the window gone, its
// pages closed, the data file released and the settings saved. The exit's backup of the data
// file follows once the window has gone; its time is the counter "backup_ms".
void BM_CloseAt300k(benchmark::State& state)
{
    double backupMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* form = bench::startShell(folder().vale);
        QPointer<qvShell::qvShellMDI> w = form->mainWindow();
        if (!w || !g_box.isEmpty()) {
            state.SkipWithError(g_box.isEmpty() ? "no main window" : qPrintable(g_box));
            bench::endShell(form);
            break;
        }
        state.ResumeTiming();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.PauseTiming();
        const bool gone = w.isNull();
        QElapsedTimer backup;
        backup.start();
        qvShell::MakeExitBackup();
        backupMs += double(backup.nsecsElapsed()) / 1e6;
        bench::endShell(form);
        state.ResumeTiming();
        if (!gone || !g_box.isEmpty()) {
            state.SkipWithError(g_box.isEmpty() ? "the window stayed" : qPrintable(g_box));
            break;
        }
    }
    state.counters["backup_ms"] = benchmark::Counter(backupMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CloseAt300k)->Unit(benchmark::kMillisecond)->Iterations(runs(5));

// The floor: the same data file opened by SQLite and an empty window shown.
void BM_RawOpenAndShowAt300k(benchmark::State& state)
{
    bench::runRawOpenAndShow(state, folder().rawPath);
}
BENCHMARK(BM_RawOpenAndShowAt300k)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the recorder page

// From the month before, the calendar's Today: the month drawn with its day totals, today's list.
void BM_ShellToday(benchmark::State& state)
{
    guardedRun(state, [&] {
        auto& s = shell();
        auto* menu = child<QMenu>(s.calendar, "mnuPop");
        auto* today = menu->actions().value(0);
        Step step(state);
        for (auto _ : state) {
            bench::clickButton(s.calendar, "cmdPreviousMonth");
            step.run([&] {
                clickWhenOpen(menu, today, &step);
                bench::clickButton(s.calendar, "cmdGoto");
            });
        }
        const QString month = child<QAbstractButton>(s.calendar, "cmdGoto")->text();
        if (!month.contains(QLocale().monthName(TODAY.month())) || s.list->rows() < 5)
            state.SkipWithError("today is not shown");
    });
}
BENCHMARK(BM_ShellToday)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs(20));

// A click on another day of the month: its list, its header and total.
void BM_ShellSwitchDay(benchmark::State& state)
{
    guardedRun(state, [&] {
        auto& s = shell();
        const int cycle[] = {3, 9, 14, 20, 27, 12};
        int n = 0;
        Step step(state);
        for (auto _ : state)
            step.run([&] { bench::clickDay(s.days, cycle[n++ % 6]); });
        if (s.list->rows() < 5)
            state.SkipWithError("the day list holds no sessions");
    });
}
BENCHMARK(BM_ShellSwitchDay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs(60));

void BM_RawSwitchDay(benchmark::State& state)
{
    bench::Statement day(shell().raw, bench::RAW_DAY);
    const int cycle[] = {3, 9, 14, 20, 27, 12};
    int n = 0;
    for (auto _ : state) {
        day.bind(1, bench::rawDay(FIRST.addDays(cycle[n++ % 6] - 1)));
        bench::readAll(day.s);
    }
}
BENCHMARK(BM_RawSwitchDay)->Unit(benchmark::kMillisecond);

// The month buttons back and forth: the other month drawn with its day totals, the same day's list.
void BM_ShellSwitchMonth(benchmark::State& state)
{
    guardedRun(state, [&] {
        auto& s = shell();
        bool back = true;
        Step step(state);
        for (auto _ : state) {
            step.run([&] { bench::clickButton(s.calendar, back ? "cmdPreviousMonth" : "cmdNextMonth"); });
            back = !back;
        }
        if (!back)
            bench::clickButton(s.calendar, "cmdNextMonth");
    });
}
BENCHMARK(BM_ShellSwitchMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs(30));

void BM_RawSwitchMonth(benchmark::State& state)
{
    bench::Statement day(shell().raw, bench::RAW_DAY);
    bench::Statement month(shell().raw, bench::RAW_MONTH);
    bool back = true;
    for (auto _ : state) {
        const QDate first = back ? FIRST.addMonths(-1) : FIRST;
        back = !back;
        day.bind(1, bench::rawDay(first.addDays(std::min(TODAY.day(), first.daysInMonth()) - 1)));
        bench::readAll(day.s);
        month.bind(1, bench::rawDay(first));
        month.bind(2, bench::rawDay(first.addMonths(1)));
        bench::readAll(month.s);
    }
}
BENCHMARK(BM_RawSwitchMonth)->Unit(benchmark::kMillisecond);

// A session typed into the session panel (New, the two times) and saved: validated, written,
// committed, and the day list, its total and its calendar cell shown again. The session is
// removed again outside the measured time; "new_ms" is the New click.
void BM_ShellSaveSession(benchmark::State& state)
{
    guardedRun(state, [&] {
        auto& s = shell();
        auto db = qvcommon::session()->sysDB();
        Step step(state);
        for (auto _ : state) {
            activate(s.window);
            bench::clickDay(s.days, 11);
            untilIdle();
            bench::clickDay(s.days, 12);
            step.lap("new_ms", [&] { bench::clickButton(s.panel, "cmd_0"); });
            bench::typeTime(s.panel, 0, "2356");
            bench::typeTime(s.panel, 1, "2358");
            step.run([&] { bench::clickButton(s.panel, "cmd_4"); });
            const bool shown = s.list->textMatrix(s.list->rows() - 4, 0) == QLatin1String("23:56");
            db->ExecuteSQL(QStringLiteral("DELETE FROM SESSION WHERE StartTime = '23:56'"));
            if (!shown) {
                state.SkipWithError("the saved session is not listed");
                break;
            }
        }
    });
}
BENCHMARK(BM_ShellSaveSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs(20));

void BM_RawSaveSession(benchmark::State& state)
{
    bench::runRawSaveSession(state, shell().raw, FIRST.addDays(11));
}
BENCHMARK(BM_RawSaveSession)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the search page

// The search page chosen from the Contents menu, over the recorder; "close_ms" is its OK button,
// back to the recorder.
void BM_ShellOpenSearchPage(benchmark::State& state)
{
    guardedRun(state, [&] {
        auto& s = shell();
        QAction* search = s.item("mnuModules", QStringLiteral("search"));
        Step step(state);
        for (auto _ : state) {
            chooseFromMenuBar(s.window, child<QMenu>(s.window, "mnuModules"), search, &step);
            auto* ok = child<QAbstractButton>(s.page("fPageSearch"), "cmdOk");
            step.lap("close_ms", [&] { QTest::mouseClick(ok, Qt::LeftButton); });
        }
        untilIdle();
        s.findRecorder();
    });
}
BENCHMARK(BM_ShellOpenSearchPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs(10));

// "abc" typed into the search page's text and Search clicked: every field, every date, about
// one session in a hundred found and listed with the count and the total.
void BM_ShellSearchWord(benchmark::State& state)
{
    guardedRun(state, [&] {
        auto& s = shell();
        chooseFromMenuBar(s.window, child<QMenu>(s.window, "mnuModules"), s.item("mnuModules", "search"));
        QWidget* page = s.page("fPageSearch");
        auto* text = child<QLineEdit>(page, "txtSearch");
        auto* run = child<QAbstractButton>(page, "cmdSearch");
        auto* found = child<QLabel>(page, "lblFound");
        ui::FlexGrid* results = child<QWidget>(page, "picPanel_2")->findChild<ui::FlexGrid*>();
        Step step(state);
        for (auto _ : state) {
            text->selectAll();
            QTest::keyClick(text, Qt::Key_Delete);
            step.run([&] {
                QTest::keyClicks(text, QStringLiteral("abc"));
                QTest::mouseClick(run, Qt::LeftButton);
            });
        }
        state.counters["records"] = double((results->rows() - 1) / 2);
        if (results->rows() < 100 || found->text().endsWith(QStringLiteral(" 0")))
            state.SkipWithError("the search found nothing");
        QTest::mouseClick(child<QAbstractButton>(page, "cmdOk"), Qt::LeftButton);
        untilIdle();
        s.findRecorder();
    });
}
BENCHMARK(BM_ShellSearchWord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs(10));

void BM_RawSearchWord(benchmark::State& state)
{
    bench::Statement search(shell().raw, bench::RAW_SEARCH);
    int rows = 0;
    for (auto _ : state)
        rows = bench::readAll(search.s);
    state.counters["records"] = rows;
}
BENCHMARK(BM_RawSearchWord)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the export

// The recorder's month list through Publish, Export and the wizard to a new text file: the text
// format's row clicked, Next, the file's name typed, Next, "open the file" unchecked, and the
// measured Finish, which writes the file. "wizard_ms" is the menu item up to the shown wizard,
// "next_ms" a Next click.
void BM_ShellExportMonth(benchmark::State& state)
{
    using qvtest::WizardWindow;
    guardedRun(state, [&] {
        auto& s = shell();
        QAction* month = s.item("mnuExportMain", QStringLiteral("month"));
        Step step(state);
        static int n = 0; // a new file every time, over repetitions too
        QString out;
        for (auto _ : state) {
            out = folder().dir.path() + QStringLiteral("/month%1.TXT").arg(++n);
            chooseFromMenuBar(s.window, child<QMenu>(s.window, "mnuPublish"), month, &step, "wizard_ms");
            if (!WizardWindow::window())
                throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("no export wizard"));
            auto* formats = WizardWindow::child<ui::FlexGrid>("vsFormats");
            for (int r = 0; r < formats->rows(); ++r)
                if (formats->textMatrix(r, 0).startsWith(QStringLiteral("Text")))
                    QTest::mouseClick(formats->viewportOf(r), Qt::LeftButton, {}, formats->cellRect(r, 0).center());
            step.lap("next_ms", [&] { WizardWindow::next(); });
            QLineEdit* box = WizardWindow::child<ui::BrowseBox>("txtExportFile")->lineEdit();
            box->selectAll();
            QTest::keyClicks(box, out);
            WizardWindow::next();
            untilIdle();
            if (WizardWindow::pageName() != QLatin1String("wzFinished"))
                throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(),
                                    QStringLiteral("the wizard is on ") + WizardWindow::pageName());
            QTest::mouseClick(WizardWindow::child<QCheckBox>("chkOpenFile"), Qt::LeftButton);
            step.run([&] { WizardWindow::terminate(); });
        }
        const qint64 rows = QFile(out).size() / 40;
        if (WizardWindow::window() || rows < 500)
            state.SkipWithError("the month is not written");
    });
}
BENCHMARK(BM_ShellExportMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(runs(10));

// The same rows and values in SQLite's dialect, written as the text format writes them.
void BM_RawExportMonth(benchmark::State& state)
{
    const QByteArray sql =
        QStringLiteral("SELECT SL.DayDate AS [Day], SL.StartTime AS [Start], SL.EndTime AS [End], SL.Break AS [Break], "
                       "printf('%02d:%02d', CAST(round(abs(coalesce(SL.Hours, 0)) * 60) AS INTEGER) / 60, "
                       "CAST(round(abs(coalesce(SL.Hours, 0)) * 60) AS INTEGER) % 60) AS [Duration], "
                       "SL.Hours AS [Hours], "
                       "CASE WHEN RA.RateID IS NULL THEN '' ELSE RA.RateCode || '.' || RT.TableNumber END AS [Rate], "
                       "PR.ProjectName AS [Project], AC.ActivityName AS [Activity], SL.Details AS [Details] "
                       "FROM SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID "
                       "LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID "
                       "LEFT JOIN RATES RA ON SL.RateID = RA.RateID "
                       "LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID "
                       "WHERE SL.DayDate >= '%1' AND SL.DayDate < '%2' ORDER BY SL.DayDate, SL.StartTime")
            .arg(bench::rawDay(FIRST), bench::rawDay(FIRST.addMonths(1)))
            .toUtf8();
    const QString out = folder().dir.path() + QStringLiteral("/raw-month.txt");
    int rows = 0;
    for (auto _ : state)
        rows = bench::writeRawText(shell().raw, sql, out);
    state.counters["records"] = rows;
}
BENCHMARK(BM_RawExportMonth)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's own entry does.
    sys::holdLocalTimeZone();
    QApplication app(argc, argv);
    app.installEventFilter(&activity());
    watchForBoxes();
    benchmark::Initialize(&argc, argv);
    try {
        folder();
    } catch (const com::ComError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_shell;
    com::cleanupLibraries();
    return 0;
}
