// The March 2026 sessions of the search and export journeys: each missing session booked in the
// recorder's session panel with its project and activity created on the spot, and the export
// wizard driven page by page.
#include "MarchSessions.h"
#include "RecorderPage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QTest>

namespace e2e::march {

namespace {

// Replaces a text box's text as a user does: into the box, all of it selected, typed over.
void typeOver(const Widget& box, const QString& typed)
{
    click(box);
    key(box, Qt::Key_A, Qt::ControlModifier);
    type(box, typed);
}

// A name box of the session editor, typed and left with Tab: a new name opens the project or
// activity dialog, where Save stores it, and a second Tab moves on.
void enterName(const Widget& editor, int box, const QString& name)
{
    const Widget field = control(editor, QStringLiteral("txtProjectActivity_%1").arg(box));
    typeOver(field, name);
    key(field, Qt::Key_Tab);
    const auto dialogShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("frmEditor"))
                return true;
        return false;
    };
    if (!waitUntil(dialogShown, 1500))
        return;
    const Widget dialog = window(QStringLiteral("frmEditor"));
    checkEqual(text(control(dialog, QStringLiteral("txtName"))), name,
               QStringLiteral("the dialog offers the new name"));
    click(dialog, QStringLiteral("cmdSave"));
    windowGone(QStringLiteral("frmEditor"));
    checkEqual(text(field), name, QStringLiteral("the box holds the name stored"));
    key(field, Qt::Key_Tab);
}

void book(const Booking& b)
{
    const Widget panel = control(page(QStringLiteral("fPageRecorder2")), QStringLiteral("fSessionView"));
    click(panel, QStringLiteral("cmd_0"));
    const Widget editor = control(panel, QStringLiteral("fSessionEditor"));
    const QString times[] = {b.start, b.end, b.pause};
    for (int i = 0; i < 3; ++i)
        if (!times[i].isEmpty())
            typeOver(control(editor, QStringLiteral("txtTime_%1").arg(i)), times[i]);
    if (!b.project.isEmpty())
        enterName(editor, 0, b.project);
    if (!b.activity.isEmpty())
        enterName(editor, 1, b.activity);
    // A default rate of a rate table made by an earlier journey is not for these sessions.
    const Widget rate = control(editor, QStringLiteral("cboRate"));
    if (!onGui([rate] { return qobject_cast<QComboBox*>(rate.data())->currentText().isEmpty(); }))
        chooseItem(rate, 0);
    const Widget memo = control(editor, QStringLiteral("txtMemo"));
    click(memo);
    type(memo, b.details);
    click(panel, QStringLiteral("cmd_4"));
    const QString record = Booking::shown(b.start) + QLatin1Char('-') + Booking::shown(b.end);
    waitFor([record] { return dayRecords().contains(record); },
            QStringLiteral("%1 lists %2").arg(b.day.toString(Qt::ISODate), record));
}

} // namespace

const QList<Booking>& bookings()
{
    static const QList<Booking> all = {
        {QDate(2026, 3, 10), "0900", "1230", "0030", QStringLiteral("Ölmühle Kern"), QStringLiteral("Planung"),
         QStringLiteral("Zahnräder prüfen")},
        {QDate(2026, 3, 11), "0800", "1015", "", QStringLiteral("Ölmühle Kern"), QString(),
         QStringLiteral("Welle 'B' am Lager")},
        {QDate(2026, 3, 11), "1300", "1700", "", QStringLiteral("Schleuse Dörverden"), QStringLiteral("Planung"),
         QStringLiteral("Statik für die Mühle")},
        {QDate(2026, 3, 25), "1000", "1100", "", QStringLiteral("Schleuse Dörverden"), QString(),
         QStringLiteral("Abnahme")},
    };
    return all;
}

const QList<Booking>& afterSearch()
{
    static const QList<Booking> all = [] {
        QList<Booking> edited = bookings();
        edited[2].end = QStringLiteral("1730");
        edited[2].details += QStringLiteral(" geprüft");
        return edited;
    }();
    return all;
}

Widget mainWindow()
{
    return window(QStringLiteral("qvShellMDI"));
}

Widget page(const QString& name)
{
    return control(mainWindow(), name);
}

QStringList dayRecords()
{
    // A record's first line starts with its start and end; its details and the empty record do not.
    static const QRegularExpression times(QStringLiteral("^(\\d\\d:\\d\\d)\t(\\d\\d:\\d\\d)\t"));
    QStringList out;
    for (const QString& row : recorder::dayRows(recorder::page(mainWindow())))
        if (const auto m = times.match(row); m.hasMatch())
            out << m.captured(1) + QLatin1Char('-') + m.captured(2);
    return out;
}

void bookMissing(const QList<Booking>& sessions)
{
    int booked = 0;
    for (const Booking& b : sessions) {
        recorder::showDay(recorder::page(mainWindow()), b.day);
        // A session of this start there already was booked by an earlier journey, perhaps edited since.
        bool there = false;
        for (const QString& r : dayRecords())
            there = there || r.startsWith(Booking::shown(b.start) + QLatin1Char('-'));
        if (!there) {
            book(b);
            ++booked;
        }
    }
    check(true, QStringLiteral("the March sessions are there (%1 of %2 booked now)").arg(booked).arg(sessions.size()));
}

Widget openPage(const QString& title, const QString& pageName)
{
    chooseMenu(mainWindow(), QStringLiteral("mnuModule"), title);
    return page(pageName);
}

void search(const Widget& page, const QString& text)
{
    const Widget criteria = control(page, QStringLiteral("frmMain"));
    typeOver(control(criteria, QStringLiteral("txtSearch")), text);
    // The click returns once the search has run.
    click(criteria, QStringLiteral("cmdSearch"));
}

void exportTo(const QString& entry, const QString& format, const QString& file, const QString& shots,
              QMessageBox::StandardButton replace)
{
    const auto shot = [&](const char* step) {
        if (!shots.isEmpty())
            screenshot(shots + QLatin1Char('-') + QLatin1String(step));
    };
    chooseMenu(mainWindow(), QStringLiteral("mnuExport"), entry);
    const Widget wizard = window(QStringLiteral("CWizard"));
    activate(wizard);

    // Format: the format's row, clicked.
    control(wizard, QStringLiteral("wzExportFormat"));
    clickItem(wizard, format);
    const Widget formats = control(wizard, QStringLiteral("vsFormats"));
    waitFor([formats, format] { return text(formats) == format; },
            QStringLiteral("the format \"%1\" is chosen").arg(format));
    shot("format");
    click(wizard, QStringLiteral("cmdStepFwd"));

    // Options, for a format that has them: the first workbook version, picked from the list.
    const auto onPage = [wizard](const char* name) {
        const QWidget* p = wizard->findChild<QWidget*>(QLatin1String(name));
        return p && p->isVisible();
    };
    waitFor([=] { return onPage("wzExportOptions") || onPage("wzExportDestination"); }, "the next page is shown");
    if (onGui([=] { return onPage("wzExportOptions"); })) {
        const Widget versions = control(wizard, QStringLiteral("cboFormats"));
        chooseItem(versions, 0);
        waitFor([versions] { return !qobject_cast<QComboBox*>(versions.data())->currentText().isEmpty(); },
                "a workbook version is chosen");
        shot("options");
        click(wizard, QStringLiteral("cmdStepFwd"));
    }

    // Destination: the path typed.
    control(wizard, QStringLiteral("wzExportDestination"));
    typeOver(control(control(wizard, QStringLiteral("txtExportFile")), QStringLiteral("txtPath")), file);
    shot("destination");
    if (replace != QMessageBox::NoButton) {
        MessageBox question(replace, QStringLiteral("already exists"));
        click(wizard, QStringLiteral("cmdStepFwd"));
        question.wait();
    } else {
        click(wizard, QStringLiteral("cmdStepFwd"));
    }

    // Finished: the file is not to be opened; Finish.
    control(wizard, QStringLiteral("wzFinished"));
    const Widget open = control(wizard, QStringLiteral("chkOpenFile"));
    const auto ticked = [open] { return qobject_cast<QAbstractButton*>(open.data())->isChecked(); };
    if (onGui(ticked))
        click(open, onGui([open] { return QPoint(8, open->height() / 2); }));
    waitFor([ticked] { return !ticked(); }, "the file is not to be opened");
    shot("finished");
    click(wizard, QStringLiteral("cmdTerminate"));
    windowGone(QStringLiteral("CWizard"), 30000);
    check(QFileInfo::exists(file), QStringLiteral("%1 exported to %2").arg(entry, file));
}

} // namespace e2e::march
