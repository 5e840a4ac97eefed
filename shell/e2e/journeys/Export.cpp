// Export: the recorder's day, week and month lists of 11 March 2026 and a search result, each
// through the export wizard page by page, to text files and to workbooks; the later workbook
// exports into the same file add their sheets, and a text export over a file replaces it.
// export.check reads the files.
#include "JourneyDriver.h"
#include "MarchSessions.h"
#include "RecorderPage.h"

#include "vb/Conversion.h"
#include "vb/DateTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace e2e;

QV_JOURNEY("export")
{
    march::bookMissing(march::afterSearch());
    const QString folder = qEnvironmentVariable("QV_E2E_ARTIFACTS") + QStringLiteral("/exports");
    // The files of an earlier run would be asked about or gain sheets.
    QDir(folder).removeRecursively();
    check(QDir().mkpath(folder), "the export folder " + folder);
    const QString day = QStringLiteral("Daily Sessions List"), week = QStringLiteral("Weekly Sessions List"),
                  month = QStringLiteral("Monthly Sessions List");
    const QString text = QStringLiteral("Text Delimited (TXT)"),
                  workbook = QStringLiteral("Microsoft Excel Spreadsheet (XLSX)");

    // How this program writes a day and a decimal point into a text under the user's settings.
    for (int day : {10, 11, 25})
        setState(QStringLiteral("export-date-%1").arg(day),
                 vb::CStr(QVariant(vb::wallDate(QDate(2026, 3, day), QTime(0, 0)))));
    setState(QStringLiteral("export-decimal"), vb::CStr(QVariant(2.25f)).mid(1, 1));

    recorder::showDay(recorder::page(march::mainWindow()), QDate(2026, 3, 11));
    march::exportTo(day, text, folder + QStringLiteral("/day.txt"), QStringLiteral("text"));
    march::exportTo(week, text, folder + QStringLiteral("/week.txt"));
    march::exportTo(month, text, folder + QStringLiteral("/month.txt"));
    march::exportTo(day, workbook, folder + QStringLiteral("/lists.xlsx"), QStringLiteral("workbook"));
    march::exportTo(week, workbook, folder + QStringLiteral("/lists.xlsx"));
    march::exportTo(month, workbook, folder + QStringLiteral("/lists.xlsx"));

    // Back from the destination skips the options of a format without any; Cancel before the
    // last page writes nothing, even with a target typed.
    {
        chooseMenu(march::mainWindow(), QStringLiteral("mnuExport"), day);
        const Widget wizard = window(QStringLiteral("CWizard"));
        clickItem(wizard, text);
        click(wizard, QStringLiteral("cmdStepFwd"));
        control(wizard, QStringLiteral("wzExportDestination"));
        click(wizard, QStringLiteral("cmdStepBack"));
        control(wizard, QStringLiteral("wzExportFormat"));
        click(wizard, QStringLiteral("cmdStepFwd"));
        const Widget target = control(control(wizard, QStringLiteral("txtExportFile")), QStringLiteral("txtPath"));
        click(target);
        type(target, folder + QStringLiteral("/cancelled.txt"));
        click(wizard, QStringLiteral("cmdTerminate"));
        windowGone(QStringLiteral("CWizard"));
        check(!QFileInfo::exists(folder + QStringLiteral("/cancelled.txt")), "a cancelled export writes nothing");
    }

    // A text export over an existing file asks first; Yes replaces the file whole.
    march::exportTo(day, text, folder + QStringLiteral("/replaced.txt"));
    march::exportTo(week, text, folder + QStringLiteral("/replaced.txt"), QString(), QMessageBox::Yes);

    // The search result follows the criteria as they stand.
    const Widget page = march::openPage(QStringLiteral("Search"), QStringLiteral("fPageSearch"));
    march::search(page, QStringLiteral("mühle"));
    march::exportTo(QStringLiteral("Search Results"), text, folder + QStringLiteral("/search.txt"));
    march::exportTo(QStringLiteral("Search Results"), workbook, folder + QStringLiteral("/search.xlsx"));
    screenshot();
    click(control(page, QStringLiteral("frmMain")), QStringLiteral("cmdOk"));
    exitProgram(march::mainWindow());
}
