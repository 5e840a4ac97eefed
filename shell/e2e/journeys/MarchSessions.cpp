// The March 2026 sessions of the search and export journeys: the recorder's calendar turned
// month by month, each missing session booked in the session panel with its project and
// activity created on the spot, and the export wizard driven page by page.
#include "MarchSessions.h"

#include "ui/FlexGrid.h"
#include "vb/Format.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QThread>

namespace e2e::march {

namespace {

constexpr QRgb OTHER_MONTH = 0xFF808080;

QString monthCaption(const QDate& d)
{
    return vb::Format(QVariant(QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0))), QStringLiteral("mmmm yyyy"));
}

ui::FlexGrid* grid(const Widget& w)
{
    auto* g = onGui([w] { return qobject_cast<ui::FlexGrid*>(w.data()); });
    if (!g)
        fail(QStringLiteral("\"%1\" is no grid").arg(onGui([w] { return w ? w->objectName() : QString(); })));
    return g;
}

// Replaces a text box's text as a user does: into the box, all of it selected, typed over.
void typeOver(const Widget& box, const QString& typed)
{
    click(box);
    key(box, Qt::Key_A, Qt::ControlModifier);
    type(box, typed);
}

ui::FlexGrid* dayList()
{
    return grid(
        control(control(page(QStringLiteral("fPageRecorder2")), QStringLiteral("picPanel_2")), QStringLiteral("VS2")));
}

// On the program's thread: the day list's records, "HH:NN-HH:NN".
QStringList recordsOf(ui::FlexGrid* list)
{
    QStringList out;
    for (int r = 1; r + 1 < list->rows(); r += 2)
        if (!list->textMatrix(r, 0).isEmpty())
            out << list->textMatrix(r, 0) + QLatin1Char('-') + list->textMatrix(r, 1);
    return out;
}

// Drops the list down and clicks its item, as a user picks from a list that takes no typing.
void pick(const Widget& list, int item)
{
    click(list);
    const Widget view = onGui([list] { return Widget(qobject_cast<QComboBox*>(list.data())->view()); });
    waitFor([view] { return view && view->isVisible(); }, "the list drops down");
    // A list that has just dropped down takes no click for a double-click's time, as for a user.
    QThread::msleep(onGui([] { return QApplication::doubleClickInterval(); }) + 100);
    click(onGui([view] { return Widget(qobject_cast<QAbstractItemView*>(view.data())->viewport()); }),
          onGui([view, item] {
              auto* v = qobject_cast<QAbstractItemView*>(view.data());
              return v->visualRect(v->model()->index(item, 0)).center();
          }));
    waitFor([list, item] { return qobject_cast<QComboBox*>(list.data())->currentIndex() == item; },
            QStringLiteral("item %1 of the list is chosen").arg(item));
}

// The calendar cell of a day of the month shown.
QPoint dayCell(ui::FlexGrid* calendar, int day)
{
    return onGui([=] {
        for (int r = 1; r < calendar->rows(); r += 2)
            for (int c = 1; c <= 7; ++c)
                if (calendar->textMatrix(r, c) == QString::number(day) &&
                    calendar->cell(ui::FlexGrid::CellForeColor, r, c).value<QColor>().rgba() != OTHER_MONTH)
                    return QPoint(r, c);
        return QPoint(-1, -1);
    });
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
        pick(rate, 0);
    const Widget memo = control(editor, QStringLiteral("txtMemo"));
    click(memo);
    type(memo, b.details);
    click(panel, QStringLiteral("cmd_4"));
    const QString record = Booking::shown(b.start) + QLatin1Char('-') + Booking::shown(b.end);
    ui::FlexGrid* list = dayList();
    waitFor([list, record] { return recordsOf(list).contains(record); },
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

void showDay(const QDate& day)
{
    const Widget calendarWindow = control(page(QStringLiteral("fPageRecorder2")), QStringLiteral("flxCalendar"));
    ui::FlexGrid* calendar = grid(control(calendarWindow, QStringLiteral("VS")));
    const Widget caption = control(calendarWindow, QStringLiteral("cmdGoto"));
    const QString wanted = monthCaption(day);
    const QDate today = QDate::currentDate();
    for (int step = 0; step < 240 && text(caption) != wanted; ++step) {
        // The month shown, found among the twenty years around today.
        const QString shown = text(caption);
        QDate month;
        for (int m = -120; m <= 120 && !month.isValid(); ++m)
            if (monthCaption(today.addMonths(m)) == shown)
                month = today.addMonths(m);
        if (!month.isValid())
            fail(QStringLiteral("the calendar shows \"%1\"").arg(shown));
        const bool later = QDate(month.year(), month.month(), 1) < QDate(day.year(), day.month(), 1);
        click(calendarWindow, later ? QStringLiteral("cmdNextMonth") : QStringLiteral("cmdPreviousMonth"));
        waitFor([caption, shown] { return qobject_cast<QAbstractButton*>(caption.data())->text() != shown; },
                QStringLiteral("the calendar turns from %1").arg(shown));
    }
    const QPoint cell = dayCell(calendar, day.day());
    if (cell.x() < 0)
        fail(QStringLiteral("the calendar has no cell for %1").arg(day.toString(Qt::ISODate)));
    click(onGui([=] { return Widget(calendar->viewportOf(cell.x())); }),
          onGui([=] { return calendar->cellRect(cell.x(), cell.y()).center(); }));
    waitFor(
        [=] {
            int r1, c1, r2, c2;
            calendar->getSelection(r1, c1, r2, c2);
            return r1 == cell.x() && c1 == cell.y();
        },
        QStringLiteral("the calendar selects %1").arg(day.toString(Qt::ISODate)));
}

QStringList dayRecords()
{
    ui::FlexGrid* list = dayList();
    return onGui([list] { return recordsOf(list); });
}

void bookMissing(const QList<Booking>& sessions)
{
    int booked = 0;
    for (const Booking& b : sessions) {
        showDay(b.day);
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
    ui::FlexGrid* formats = grid(control(wizard, QStringLiteral("vsFormats")));
    const int row = onGui([=] {
        for (int r = 0; r < formats->rows(); ++r)
            if (formats->textMatrix(r, 0).startsWith(format))
                return r;
        return -1;
    });
    if (row < 0)
        fail(QStringLiteral("the format list has no \"%1\"").arg(format));
    click(onGui([=] { return Widget(formats->viewportOf(row)); }),
          onGui([=] { return formats->cellRect(row, 0).center(); }));
    waitFor([=] { return formats->row() == row; }, QStringLiteral("the format \"%1\" is chosen").arg(format));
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
        pick(versions, 0);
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
