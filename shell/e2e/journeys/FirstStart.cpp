// First start on a fresh HOME: the data-folder wizard creates a new folder, the main window
// opens on the recorder showing today, the Tip of the Day is told not to come again, Exit.
#include "JourneyDriver.h"

#include <QDate>
#include <QLocale>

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
    next(wizard, "wzNewVale");
    const Widget folder = control(wizard, QStringLiteral("txtFolder"));
    click(folder);
    key(folder, Qt::Key_A, Qt::ControlModifier);
    type(folder, qEnvironmentVariable("QV_E2E_VALE"));
    checkEqual(text(folder), qEnvironmentVariable("QV_E2E_VALE"), "the folder typed");
    screenshot(QStringLiteral("new-folder"));
    next(wizard, "wzPassword");
    next(wizard, "wzFinished");
    click(wizard, QStringLiteral("cmdTerminate")); // Finish

    const Widget main = window(QStringLiteral("qvShellMDI"), 20000);
    check(text(main).contains(QStringLiteral("[") + qEnvironmentVariable("QV_E2E_VALE").toUpper()),
          "the title shows the new data folder: " + text(main));
    // The tips file beside the program brings the Tip of the Day; unticked, it stays away.
    const Widget tip = window(QStringLiteral("TipOfTheDay"));
    click(tip, QStringLiteral("chkShowTips"));
    check(
        !onGui([tip] { return tip->findChild<QWidget*>(QStringLiteral("chkShowTips"))->property("checked").toBool(); }),
        "Show tips at startup is off");
    click(tip, QStringLiteral("cmdClose"));
    windowGone(QStringLiteral("TipOfTheDay"));

    const Widget page = control(main, QStringLiteral("fPageRecorder2"));
    // The header's caption: today's long date in the program's language, led by its weekday.
    const QDate today = QDate::currentDate();
    const QLocale language;
    const QString longDate = language.toString(today, QLocale::LongFormat);
    const QString weekday = language.dayName(today.dayOfWeek());
    checkEqual(text(control(control(page, QStringLiteral("picPanel_5")), QStringLiteral("lblDate"))),
               longDate.contains(weekday) ? longDate : weekday + QStringLiteral(", ") + longDate,
               "the recorder's day caption");
    checkEqual(text(control(control(page, QStringLiteral("flxCalendar")), QStringLiteral("VS"))),
               QString::number(today.day()), "the calendar's selected day");
    screenshot();
    exitProgram(main);
}
