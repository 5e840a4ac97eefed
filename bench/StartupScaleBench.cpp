// Start-up of qvShell up to its main window showing today on a data file of 300,000 sessions,
// with the splash's fixed wait set aside, beside the raw baseline of opening the same file with
// SQLite and showing an empty window. The real recorder page and its parts run from the folder.
#include "SessionData.h"
#include "StartupRun.h"

#include "com/Factory.h"
#include "dao/Database.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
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
