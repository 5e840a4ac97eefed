// Start-up of qvShell up to its main window showing today on a data file of 300,000 sessions,
// with the splash's fixed wait set aside, beside the raw baseline of opening the same file with
// SQLite and showing an empty window. The real recorder page and its parts run from the folder.
#include "SessionData.h"
#include "StartupRun.h"

#include "com/Factory.h"
#include "dao/Database.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct Folder {
    QTemporaryDir dir;
    QString vale;
    Folder()
    {
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_STATE_HOME", (dir.path() + QStringLiteral("/.state")).toUtf8());
        qputenv("QUORVALE_REGISTRY", (dir.path() + QStringLiteral("/registry.sqlite")).toUtf8());
        vale = dir.path() + QStringLiteral("/vale");
        QDir().mkpath(vale);
        const QString file = vale + QStringLiteral("/QUORVALE.DAT");
        bench::generateSessions(file);
        bench::recordPatchLevels(file);
        // As a new data folder's file: it takes the data-file password.
        dao::Database::open(file, true, false, QString())->setPassword(qvcommon::dataFilePassword());
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

// Any message box during start-up is a fault: it is noted and closed so that the run goes on.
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

// Entry to the shown main window with today's sessions on the recorder page: session, settings,
// data file opened, schema run (nothing to apply), start-up components, the main window.
void BM_StartupToTodayAt300k(benchmark::State& state)
{
    bench::runStartups(state, folder().vale, &g_box);
}
BENCHMARK(BM_StartupToTodayAt300k)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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
BENCHMARK(BM_CloseAt300k)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same data file opened by SQLite and an empty window shown.
void BM_RawOpenAndShowAt300k(benchmark::State& state)
{
    bench::runRawOpenAndShow(state, folder().vale + QStringLiteral("/QUORVALE.DAT"));
}
BENCHMARK(BM_RawOpenAndShowAt300k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    watchForBoxes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    com::cleanupLibraries();
    return 0;
}
