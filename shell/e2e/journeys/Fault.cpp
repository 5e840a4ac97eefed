// A fault: the developer menu's fault item, Yes to the question, and the fault manager (a
// program of its own, started by the shell, which runs this journey's second half) shows the
// report; Email puts it on the clipboard; Close. The shell waits for the fault manager's end,
// then ends the user's way.
#include "JourneyDriver.h"

#include <QMainWindow>

#include <csignal>
#include <unistd.h>

using namespace e2e;

namespace {

const QString FAULT = QStringLiteral("THIS IS A DELIBERATELY GENERATED ERROR!");
const QString DIAGNOSTIC = QStringLiteral("This could be a diagnostic.");
// What the fault manager's half tells the shell's, kept between the two programs.
const QString MANAGER = QStringLiteral("fault-manager"), MANAGER_PID = QStringLiteral("fault-manager-pid");
// The text Email copied, and the shell's word that it pasted it.
const QString COPIED = QStringLiteral("fault-copied"), PASTED = QStringLiteral("fault-pasted");

bool managerEnded()
{
    const pid_t manager = pid_t(state(MANAGER_PID).toLong());
    return manager > 0 && ::kill(manager, 0) != 0;
}

} // namespace

QV_JOURNEY("fault")
{
    const Widget main = window(QStringLiteral("qvShellMDI"), 20000);
    const QString title = text(main);
    {
        MessageBox question(QMessageBox::Yes, QStringLiteral("Quorvale Fault Manager to register the details"));
        chooseMenu(main, QStringLiteral("mnuError")); // IDE Tools, Test Fault Manager
        question.wait();
    }
    // While the fault manager is open, its copy is on the clipboard for any program to paste.
    waitFor([] { return !state(COPIED).isEmpty() || managerEnded(); }, "Email in the fault manager", 40000);
    check(!state(COPIED).isEmpty(), "the fault manager copied the report");
    check(clipboardText() == state(COPIED), "the report pastes into another program");
    setState(PASTED, QStringLiteral("yes"));
    waitFor(managerEnded, "the fault manager ends after Close", 20000);
    checkEqual(state(MANAGER), QStringLiteral("closing"), "the fault manager's half ended with Close");
    // The program goes on after a reported fault.
    checkEqual(text(main), title, "after the fault the main window");
    control(main, QStringLiteral("fPageRecorder2"));
    screenshot();
    exitProgram(main);
}

QV_JOURNEY_IN("fault", "qvFaultMgr")
{
    setState(MANAGER_PID, QString::number(::getpid()));
    const Widget manager = window(QStringLiteral("frmFaultManager"), 20000);
    const QString report = text(control(manager, QStringLiteral("txtLog")));
    check(report.contains(QStringLiteral("<--DETAILS-->\n") + FAULT), "the report shows the fault's description");
    check(report.contains(QStringLiteral("<--DIAGNOSTICS-->\n") + DIAGNOSTIC), "the report shows its diagnostics");
    check(report.contains(QStringLiteral("mnuError_Click")), "the report names the procedure that failed");
    check(report.contains(QStringLiteral("QUORVALE:\n")) && report.contains(QStringLiteral("DISPLAY:\n")),
          "the report holds the snapshot of the system");
    screenshot(QStringLiteral("manager"));
    {
        MessageBox copied(QMessageBox::Ok, QStringLiteral("The details have been copied to the clipboard."));
        click(manager, QStringLiteral("cmdEmail"));
        copied.wait();
    }
    // The report from its error on, with the line ends of a mail body.
    QString expected = report.mid(report.indexOf(QStringLiteral("ERROR:")));
    expected.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    check(clipboardText() == expected + QStringLiteral("\r\n"), "the clipboard holds the report shown");
    setState(COPIED, expected + QStringLiteral("\r\n"));
    waitFor([] { return !state(PASTED).isEmpty(); }, "the shell pastes the report", 20000);
    setState(MANAGER, QStringLiteral("closing"));
    closeProgram(manager, QStringLiteral("cmdCancel")); // Close
}
