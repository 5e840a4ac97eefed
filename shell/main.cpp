// qvShell's entry: the application, and Main (module "mMain") run from a zero timer in the event loop.
#include "CGlobalSettings.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "frmStartup.h"
#include "mMain.h"
#include "qvShellMDI.h"

#include "com/Factory.h"
#include "registry/RegistryStore.h"
#include "system/MachineInfo.h"
#include "vb/Interaction.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

// The entry procedure reports as the start-up module.
const QString MODULE = QStringLiteral("mMain");

// The command line as the platform gives it: the text after the program's name.
QString commandLine()
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args.join(QLatin1Char(' '));
}

bool anyWindowVisible()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}

} // namespace

namespace qvShell {

// Main: the session, the command line, the start-up form and its sequence.
int Main(QPointer<frmStartup>& form)
{
    try {
        if (!qvcommon::session())
            qvcommon::setSession(com::make<CGlobalSettings, IQuorvaleGlobalSession>());
        qvcommon::session()->setCLineArgs(commandLine());
        form = new frmStartup;
        form->Startup();
    } catch (...) {
        qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("Main"));
    }
    vb::DoEvents();
    if (form)
        form->Close();
    return form && form->failed() ? 1 : 0;
}

} // namespace qvShell

int main(int argc, char** argv)
{
    sys::holdLocalTimeZone();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvale"));
    QPointer<qvShell::frmStartup> form;
    int rc = 0;
    QTimer::singleShot(0, [&] {
        rc = qvShell::Main(form);
        // The program lives as long as one of its windows is open.
        if (!anyWindowVisible())
            QCoreApplication::exit(rc);
    });
    const int loop = app.exec();
    // The running copy's socket goes with the start-up form: a second start from here on is a
    // start of its own, whose data file waits for the backup's read of it.
    delete form;
    qvShell::MakeExitBackup();
    qvcommon::setSession(nullptr);
    com::cleanupLibraries();
    // The settings store is left whole, without its journal beside it.
    registry::closeStore();
    return rc ? rc : loop;
}
