// qvFaultMgr's entry: the fault report window, living until it is closed.
#include "frmFaultManager.h"

#include "com/Factory.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quorvale Fault Manager"));
    qvFaultMgr::frmFaultManager* form = nullptr;
    if (!qvFaultMgr::Main(form))
        return 0; // no report to show: the program ends without a window
    // Unloading the window ends the program, also when a send has already hidden it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(form, &QObject::destroyed, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    com::cleanupLibraries();
    return rc;
}
