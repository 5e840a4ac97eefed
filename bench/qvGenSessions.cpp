// Writes the benchmarks' data file: qvGenSessions FILE [SESSIONS].
#include "SessionData.h"

#include "com/ComError.h"
#include "com/Factory.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// Generates session data at the path in the first argument, then records component patch levels at
// that same path and prints both counts with the seconds taken. The exit code is 2 without a path,
// 1 after a ComError and 0 on success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: qvGenSessions FILE [SESSIONS]\n");
        return 2;
    }
    try {
        QElapsedTimer t;
        t.start();
        // Without a second argument 300000 sessions are asked for; atoi turns text that starts
        // with no number into 0.
        const int n = bench::generateSessions(QString::fromLocal8Bit(argv[1]), argc > 2 ? std::atoi(argv[2]) : 300000);
        const int levels = bench::recordPatchLevels(QString::fromLocal8Bit(argv[1]));
        std::printf("%d sessions written and %d components' patches recorded in %.1f s\n", n, levels,
                    t.elapsed() / 1000.0);
    } catch (const com::ComError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), e.what());
        return 1;
    }
    com::cleanupLibraries();
    return 0;
}
