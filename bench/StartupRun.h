// The start-up benchmarks' shared steps: qvShell's start-up to its shown main window from the data
// folder `vale` with the splash's fixed wait set aside, and the raw floor beside it.
#pragma once

#include "CGlobalSettings.h"
#include "ComponentSession.h"
#include "SystemValues.h"
#include "frmStartup.h"
#include "qvShellMDI.h"

#include "QuorvaleSettings.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QString>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace bench {

// One start of qvShell from the data folder `vale`: session, settings, data file opened, schema
// run, start-up components, main window with the default page and its menus. Gives the start-up
// form, whose main window is null when none came.
inline qvShell::frmStartup* startShell(const QString& vale)
{
    com::ComPtr<IQuorvaleGlobalSession> session(new qvShell::CGlobalSettings);
    qvcommon::setSession(session);
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, vale);
    auto* form = new qvShell::frmStartup(0);
    form->Startup();
    QCoreApplication::processEvents();
    return form;
}

// What is left of a start once its main window has closed, as the program's end does it: the
// start-up form, the exit's backup, the session.
inline void endShell(qvShell::frmStartup* form)
{
    delete form;
    qvShell::MakeExitBackup();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qvcommon::setSession(nullptr);
}

// The main window closed as the user closes it, and the end of the run after it.
inline void closeShell(qvShell::frmStartup* form)
{
    if (auto* w = form->mainWindow())
        w->close();
    endShell(form);
}

// Start-ups one after another; `fault` is looked at after each start: a non-empty text fails it.
inline void runStartups(benchmark::State& state, const QString& vale, const QString* fault = nullptr)
{
    for (auto _ : state) {
        auto* form = startShell(vale);
        QString error;
        if (fault && !fault->isEmpty())
            error = *fault;
        else if (!form->mainWindow() || !form->mainWindow()->isVisible())
            error = QStringLiteral("no main window");
        state.PauseTiming();
        closeShell(form);
        state.ResumeTiming();
        // A failed start ends the run: the timer may not be paused after it.
        if (!error.isEmpty()) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}

// The floor: the data file opened by SQLite and an empty window shown.
inline void runRawOpenAndShow(benchmark::State& state, const QString& dataFile)
{
    const QByteArray path = dataFile.toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "SELECT COUNT(*) FROM SCHEMAUPDATES", nullptr, nullptr, nullptr);
        QMainWindow w;
        w.resize(800, 600);
        w.show();
        QCoreApplication::processEvents();
        sqlite3_close(db);
    }
}

} // namespace bench
