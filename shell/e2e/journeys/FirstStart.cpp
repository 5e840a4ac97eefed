// First start on a fresh HOME: the data-folder wizard creates a new folder (or opens the one
// holding the data file the run was given), the main window opens on the recorder showing
// today, the Tip of the Day is told not to come again, Exit.
#include "RecorderPage.h"

#include <QFile>

using namespace e2e;

namespace {

// Next, and the wizard stands on the page `page`.
void next(const Widget& wizard, const char* page)
{
    click(wizard, QStringLiteral("cmdStepFwd"));
    control(wizard, QString::fromLatin1(page));
}

} // namespace

QV_JOURNEY("first-start")
{
    const Widget wizard = window(QStringLiteral("CWizard"), 20000);
    activate(wizard);
    control(wizard, QStringLiteral("wzStartupWelcome"));
    next(wizard, "wzActivateOptions");
    check(onGui([wizard] { return wizard->findChild<QWidget*>(QStringLiteral("opt1"))->property("checked").toBool(); }),
          "a new data folder is the wizard's first choice");
    const QString vale = qEnvironmentVariable("QV_E2E_VALE");
    // Given a data file to start from, the folder holding it is opened instead.
    const bool existing = QFile::exists(qEnvironmentVariable("QV_E2E_DATA"));
    if (existing)
        click(wizard, QStringLiteral("opt0"));
    next(wizard, existing ? "wzBrowseVale" : "wzNewVale");
    const Widget folder = control(wizard, QStringLiteral("txtFolder"));
    if (existing) {
        // The box takes no typing here: the folder comes from the browse dialog.
        click(folder, QStringLiteral("cmdBrowse"));
        const Widget browse = window(QStringLiteral("QFileDialog"));
        const Widget name = control(browse, QStringLiteral("fileNameEdit"));
        click(name);
        key(name, Qt::Key_A, Qt::ControlModifier);
        type(name, vale);
        key(name, Qt::Key_Return);
        windowGone(QStringLiteral("QFileDialog"));
    } else {
        click(folder);
        key(folder, Qt::Key_A, Qt::ControlModifier);
        type(folder, vale);
    }
    checkEqual(text(folder), vale, "the folder typed");
    screenshot(QStringLiteral("folder"));
    if (!existing)
        next(wizard, "wzPassword");
    next(wizard, "wzFinished");
    click(wizard, QStringLiteral("cmdTerminate")); // Finish

    const Widget main = window(QStringLiteral("qvShellMDI"), 20000);
    check(text(main).contains(QStringLiteral("[") + vale.toUpper()),
          "the title shows the new data folder: " + text(main));
    // The tips file beside the program brings the Tip of the Day; unticked, it stays away.
    const Widget tip = window(QStringLiteral("TipOfTheDay"));
    click(tip, QStringLiteral("chkShowTips"));
    check(
        !onGui([tip] { return tip->findChild<QWidget*>(QStringLiteral("chkShowTips"))->property("checked").toBool(); }),
        "Show tips at startup is off");
    click(tip, QStringLiteral("cmdClose"));
    windowGone(QStringLiteral("TipOfTheDay"));

    const Widget page = recorder::page(main);
    const QDate today = QDate::currentDate();
    checkEqual(recorder::shownCaption(page), recorder::dayCaption(today), "the recorder's day caption");
    checkEqual(text(control(control(page, QStringLiteral("flxCalendar")), QStringLiteral("VS"))),
               QString::number(today.day()), "the calendar's selected day");
    screenshot();
    exitProgram(main);
}
