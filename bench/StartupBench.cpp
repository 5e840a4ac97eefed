// Start-up of qvShell up to its main window with the splash's fixed wait set aside, beside the
// raw baseline of opening the data file with SQLite and showing an empty window.

#include "DataFile.h"
#include "StartupRun.h"

#include "com/Factory.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
        qvtest::DataFile(vale, qvtest::schemaUpdatesScript(), QStringLiteral("QUORVALE.DAT"),
                         qvcommon::dataFilePassword());
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

// Entry to the shown main window: session, settings, data file opened twice, schema run,
// start-up components, main window with the default page and its menus.
void BM_StartupToMainWindow(benchmark::State& state)
{
    bench::runStartups(state, folder().vale);
}
BENCHMARK(BM_StartupToMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The floor: the data file opened by SQLite and an empty window shown.
void BM_RawOpenAndShow(benchmark::State& state)
{
    bench::runRawOpenAndShow(state, folder().vale + QStringLiteral("/QUORVALE.DAT"));
}
BENCHMARK(BM_RawOpenAndShow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    com::cleanupLibraries();
    return 0;
}
