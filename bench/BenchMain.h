// The main of a page's benchmarks on the generated data file of sessions: the page's data (a
// `Data&` that `data` returns) opens the file, the benchmarks run, then the page closes and the
// data lets go of its raw baseline (`closeRaw`).
//
// The data file is $QV_BENCH_DATA or sessions.dat beside the program's folder, written first
// when missing.
#pragma once

#include "SessionData.h"

#include "com/ComError.h"
#include "system/MachineInfo.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace bench {

template <class Data> int pageBenchMain(int argc, char** argv, Data& (*data)())
{
    sys::holdLocalTimeZone(); // as the program holds it from its start
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QString source = qEnvironmentVariable("QV_BENCH_DATA");
    if (source.isEmpty())
        source = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../sessions.dat"));
    try {
        if (!QFileInfo::exists(source)) {
            std::printf("writing %s ...\n", qPrintable(source));
            generateSessions(source);
        }
        data().open(source);
    } catch (const com::ComError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    Data& d = data();
    d.page->ClosePage();
    d.page = nullptr;
    delete d.host;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d.session->setSysDB(nullptr);
    d.closeRaw();
    return 0;
}

} // namespace bench
