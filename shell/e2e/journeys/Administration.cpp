// Administration: the duration format and the highlight colour changed and cancelled (nothing
// kept, on the page or in the settings), changed and saved; the translation file rebuilt from
// the Translator page and a label translated in it as a translator does in the opened file. The
// second run, after a restart, finds all of it on the screen, then puts the defaults back.
#include "JourneyDriver.h"
#include "RecorderPage.h"

#include "QuorvaleSession.h"
#include "QuorvaleSettings.h"
#include "ui/FlexGrid.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

using namespace e2e;

namespace {

// The highlight colour chosen, as the colour dialog takes it and as its number is shown.
const QString NEW_HIGHLIGHT = QStringLiteral("#3366cc");
const QString NEW_HIGHLIGHT_TEXT = QStringLiteral("Red=51, Green=102, Blue=204; Hex=CC6633");
const QString DEFAULT_HIGHLIGHT_TEXT = QStringLiteral("Red=214, Green=224, Blue=207; Hex=CFE0D6");
// The label translated, and what the translator typed for it.
const QString LABEL = QStringLiteral("Help");
const QString TRANSLATED = QStringLiteral("Hjälp");

bool isChecked(const Widget& option)
{
    return onGui([option] { return option && option->property("checked").toBool(); });
}

// Administration from the Contents menu: the host with its first page, Display, docked.
Widget openAdministration(const Widget& main)
{
    chooseMenu(main, QStringLiteral("mnuModule"), QStringLiteral("Administration"));
    const Widget host = control(main, QStringLiteral("fPageLists"));
    control(host, QStringLiteral("fSystemSettings"));
    return host;
}

// A page of the host chosen in its list by its title (page rows are indented under their section).
Widget choosePage(const Widget& host, const QString& title, const QString& pageName)
{
    clickItem(control(host, QStringLiteral("vgOptions")), QStringLiteral("    ") + title);
    return control(host, pageName);
}

// Picks a colour in the colour dialog of the Display page's row `row`, typing it as HTML.
void pickColor(const Widget& page, int row, const QString& html)
{
    act([button = control(page, QStringLiteral("cmdPickColor_%1").arg(row))] {
        if (auto* b = qobject_cast<QAbstractButton*>(button.data()))
            b->click();
    });
    const Widget dialog = window(QStringLiteral("m_cHookDlg"));
    const Widget htmlBox = onGui([dialog]() -> Widget {
        for (QLineEdit* line : dialog->findChildren<QLineEdit*>())
            if (!qobject_cast<QAbstractSpinBox*>(line->parentWidget()) && line->isVisible())
                return line;
        return nullptr;
    });
    check(htmlBox, "the colour dialog has a box for the colour's HTML name");
    click(htmlBox);
    key(htmlBox, Qt::Key_A, Qt::ControlModifier);
    type(htmlBox, html);
    screenshot(QStringLiteral("colour-dialog"));
    const Widget ok = onGui([dialog]() -> Widget {
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    });
    click(ok);
    windowGone(QStringLiteral("m_cHookDlg"));
}

// What the Display page shows: the duration format chosen (1 hours, 2 hours and minutes) and
// the highlight colour's text.
void checkDisplayPage(const Widget& host, int format, const QString& highlight, const QString& when)
{
    const Widget page = control(host, QStringLiteral("fSystemSettings"));
    check(isChecked(control(page, QStringLiteral("optDurationFormat_%1").arg(format - 1))),
          QStringLiteral("%1: the Display page has %2 chosen").arg(when, format == 1 ? "Hours" : "Hours & Minutes"));
    checkEqual(text(control(page, QStringLiteral("lblColor_0"))), highlight,
               when + QStringLiteral(": the Display page's highlight colour"));
}

// The header total of the recorder's day: its caption names the format, its value is in it.
QString dayTotal(const Widget& main)
{
    return text(control(recorder::page(main), QStringLiteral("lblTotal")));
}

// "2.5" hours as hours and minutes: "02:30".
QString asHoursAndMinutes(const QString& hours)
{
    const int minutes = qRound(hours.toDouble() * 60);
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// The first day of the month shown whose calendar cell has hours, shown; its number, or 0.
int showADayWithHours(const Widget& main)
{
    const Widget page = recorder::page(main);
    const QStringList shown = rows(control(page, QStringLiteral("VS")));
    // Below the weekdays each week is a row of day numbers over a row of day texts; the first
    // column holds the week's number.
    for (int r = 2; r < shown.size(); ++r) {
        const QStringList texts = shown[r].split(QLatin1Char('\t'));
        const QStringList days = shown[r - 1].split(QLatin1Char('\t'));
        for (int c = 1; c < texts.size() && c < days.size(); ++c) {
            bool number = false;
            const int day = days[c].toInt(&number);
            if (number && texts[c].contains(QLatin1Char('.'))) {
                const QDate today = QDate::currentDate();
                recorder::showDay(page, QDate(today.year(), today.month(), day));
                return day;
            }
        }
    }
    return 0;
}

// The colour the calendar shows its chosen day in (the cell's corner, clear of its number).
QString chosenDayColor(const Widget& main)
{
    const Widget calendar = control(recorder::page(main), QStringLiteral("VS"));
    struct Cell {
        Widget in;
        QPoint at;
    };
    const Cell cell = onGui([calendar] {
        const auto* grid = qobject_cast<const ui::FlexGrid*>(calendar.data());
        if (!grid)
            return Cell{};
        const QRect r = grid->cellRect(grid->row(), grid->col());
        return Cell{grid->viewportOf(grid->row()), r.topLeft() + QPoint(3, 3)};
    });
    return cell.in ? shownColor(cell.in, cell.at).name() : QString();
}

// The time column of the day list (headed "====", in either format) of each session row.
QStringList sessionTimes(const Widget& main)
{
    static const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d\\d$"));
    const Widget page = recorder::page(main);
    const int column = int(rows(control(page, QStringLiteral("picPanel_2")))
                               .value(0)
                               .split(QLatin1Char('\t'))
                               .indexOf(QStringLiteral("====")));
    QStringList times;
    if (column <= 0)
        return times;
    for (const QString& row : recorder::dayRows(page)) {
        const QStringList cells = row.split(QLatin1Char('\t'));
        if (cells.size() > column && time.match(cells[0].trimmed()).hasMatch())
            times << cells[column].trimmed();
    }
    return times;
}

// The translator's edit: the label's entry in the opened file gets its translation, the rest
// of the file stays as the rebuild wrote it, saved as UTF-8 as an editor does.
void translateInFile(const QString& path)
{
    QFile file(path);
    check(file.open(QIODevice::ReadOnly), "the opened translation file can be read: " + path);
    QString content = QString::fromUtf8(file.readAll());
    file.close();
    const QString entry = QStringLiteral("\r\n") + LABEL + QStringLiteral("=\r\n");
    check(content.contains(QStringLiteral("[labels]")) && content.count(entry) == 1,
          QStringLiteral("the rebuilt file lists the label \"%1\" once among its labels").arg(LABEL));
    content.replace(entry, QStringLiteral("\r\n") + LABEL + QLatin1Char('=') + TRANSLATED + QStringLiteral("\r\n"));
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content.toUtf8()) > 0,
          "the translation is saved in the file");
}

QString helpMenuTitle(const Widget& main)
{
    return onGui([main] {
        auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuHelp"));
        return menu ? menu->title() : QString();
    });
}

} // namespace

QV_JOURNEY("administration")
{
    const Widget main = window(QStringLiteral("qvShellMDI"), 20000);
    const QString before1100 = userSetting(SETTING_DURATION_FORMAT), before501 = userSetting(SYSCOLOR_HIGHLIGHT);
    checkEqual(before1100, QString(), "the duration format has never been chosen");
    const QString total = dayTotal(main);
    check(total.startsWith(QStringLiteral("Total Hours = ")), "the day's total is in hours: " + total);
    // A day with sessions, for the second run to see its list in the new format.
    const int day = showADayWithHours(main);
    if (day > 0) {
        const QStringList hours = sessionTimes(main);
        check(!hours.isEmpty() && hours.filter(QRegularExpression(QStringLiteral("^(\\d+\\.\\d\\d)?$"))) == hours,
              "the day list shows the sessions' hours: " + hours.join(QLatin1Char(' ')));
        setState(QStringLiteral("administration-day"), QString::number(day));
        setState(QStringLiteral("administration-hours"), hours.join(QLatin1Char(' ')));
    }
    setState(QStringLiteral("administration-total"), total.section(QStringLiteral(" = "), 1));

    // Changed, then cancelled: nothing stays.
    Widget host = openAdministration(main);
    checkDisplayPage(host, 1, DEFAULT_HIGHLIGHT_TEXT, "at first");
    Widget page = control(host, QStringLiteral("fSystemSettings"));
    click(control(page, QStringLiteral("optDurationFormat_1")));
    pickColor(page, 0, NEW_HIGHLIGHT);
    checkEqual(text(control(page, QStringLiteral("lblColor_0"))), NEW_HIGHLIGHT_TEXT, "the colour picked is shown");
    checkEqual(userSetting(SETTING_DURATION_FORMAT), QStringLiteral("2"),
               "the duration format chosen is stored at once");
    screenshot(QStringLiteral("changed"));
    {
        MessageBox discard(QMessageBox::Ok, QStringLiteral("Discard *ALL* modifications made"));
        click(host, QStringLiteral("cmdCancel"));
        discard.wait();
    }
    waitFor([host] { return !host || !host->isVisible(); }, "Cancel closes the Administration page");
    checkEqual(userSetting(SETTING_DURATION_FORMAT), before1100, "after Cancel the stored duration format");
    checkEqual(userSetting(SYSCOLOR_HIGHLIGHT), before501, "after Cancel the stored highlight colour");
    host = openAdministration(main);
    checkDisplayPage(host, 1, DEFAULT_HIGHLIGHT_TEXT, "after Cancel");

    // Changed and saved, with a translation file of the user's own.
    page = control(host, QStringLiteral("fSystemSettings"));
    click(control(page, QStringLiteral("optDurationFormat_1")));
    pickColor(page, 0, NEW_HIGHLIGHT);
    const Widget translator = choosePage(host, QStringLiteral("Translator"), QStringLiteral("fAdminPage"));
    click(control(translator, QStringLiteral("optTranslator_1"))); // Personal: in the documents folder
    const int opened = int(openedUrls().size());
    click(translator, QStringLiteral("cmdOpen")); // Open FILE: rebuilt, then opened in the editor
    waitFor([opened] { return openedUrls().size() > opened; }, "Open FILE opens the translation file");
    const QUrl file = openedUrls().last();
    check(file.isLocalFile() && file.toLocalFile().endsWith(QStringLiteral("/Documents/QVALETEXT.INI")),
          "the file opened is the translation file in the documents folder: " + file.toString());
    translateInFile(file.toLocalFile());
    setState(QStringLiteral("translation-file"), file.toLocalFile());
    screenshot(QStringLiteral("translator"));
    {
        MessageBox restart(QMessageBox::Ok, QStringLiteral("will need to be restarted"));
        click(host, QStringLiteral("cmdOk"));
        restart.wait();
    }
    waitFor([host] { return !host || !host->isVisible(); }, "Save closes the Administration page");
    checkEqual(userSetting(SETTING_DURATION_FORMAT), QStringLiteral("2"), "after Save the stored duration format");
    checkEqual(userSetting(SYSCOLOR_HIGHLIGHT), QString::number(0xCC6633), "after Save the stored highlight colour");
    checkEqual(userSetting(SETTING_TRANSLATION_FILE), QStringLiteral("1"), "after Save the stored translation file");
    // The duration format needs no restart: the day shown takes it at once; the label waits.
    if (day > 0) {
        QStringList expected;
        for (const QString& hours : state(QStringLiteral("administration-hours")).split(QLatin1Char(' ')))
            expected << asHoursAndMinutes(hours);
        waitUntil([&] { return sessionTimes(main) == expected; });
        checkEqual(sessionTimes(main).join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')),
                   "at once the day list shows the durations in hours and minutes");
        check(dayTotal(main).startsWith(QStringLiteral("Total Duration = ")),
              "at once the day's total is in hours and minutes: " + dayTotal(main));
    }
    waitUntil([&] { return chosenDayColor(main) == NEW_HIGHLIGHT; });
    checkEqual(chosenDayColor(main), NEW_HIGHLIGHT, "at once the calendar's chosen day shows the highlight colour");
    checkEqual(helpMenuTitle(main), QStringLiteral("&Help"), "before the restart the Help menu");
    screenshot();
    exitProgram(main);
}

QV_JOURNEY("administration-2")
{
    const Widget main = window(QStringLiteral("qvShellMDI"), 20000);
    checkEqual(helpMenuTitle(main), QStringLiteral("&") + TRANSLATED, "the translated label in the menu bar");
    // The day's total and its list in hours and minutes, today's header in the new highlight.
    const QString total = dayTotal(main);
    checkEqual(total,
               QStringLiteral("Total Duration = ") + asHoursAndMinutes(state(QStringLiteral("administration-total"))),
               "the day's total in hours and minutes");
    const Widget header = control(recorder::page(main), QStringLiteral("Shape1_0"));
    const QColor shown = shownColor(header, QPoint(12, 6));
    checkEqual(shown.name(), NEW_HIGHLIGHT, "today's header shows the highlight colour");
    screenshot(QStringLiteral("restarted"));
    if (const QString day = state(QStringLiteral("administration-day")); !day.isEmpty()) {
        checkEqual(QString::number(showADayWithHours(main)), day, "the day with sessions is chosen again");
        QStringList expected;
        for (const QString& hours : state(QStringLiteral("administration-hours")).split(QLatin1Char(' ')))
            expected << asHoursAndMinutes(hours);
        checkEqual(sessionTimes(main).join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')),
                   "the day list shows the sessions' durations in hours and minutes");
        screenshot(QStringLiteral("day-list"));
    }

    // The page shows what was saved; the defaults go back and are saved.
    const Widget host = openAdministration(main);
    checkDisplayPage(host, 2, NEW_HIGHLIGHT_TEXT, "after the restart");
    const Widget page = control(host, QStringLiteral("fSystemSettings"));
    click(page, QStringLiteral("cmdResetColors"));
    checkEqual(text(control(page, QStringLiteral("lblColor_0"))), DEFAULT_HIGHLIGHT_TEXT,
               "Reset to Defaults shows the default highlight");
    click(control(page, QStringLiteral("optDurationFormat_0")));
    const Widget translator = choosePage(host, QStringLiteral("Translator"), QStringLiteral("fAdminPage"));
    check(isChecked(control(translator, QStringLiteral("optTranslator_1"))),
          "the Translator page has the personal file chosen");
    // A rebuild keeps the translation and backs the file before it up.
    const QString file = state(QStringLiteral("translation-file"));
    const int opened = int(openedUrls().size());
    click(translator, QStringLiteral("cmdOpen"));
    waitFor([opened] { return openedUrls().size() > opened; }, "Open FILE opens the translation file again");
    for (const QString& path : {file, file.chopped(3) + QStringLiteral("BAK")}) {
        QFile rebuilt(path);
        check(
            rebuilt.open(QIODevice::ReadOnly) &&
                rebuilt.readAll().contains(
                    (QStringLiteral("\r\n") + LABEL + QLatin1Char('=') + TRANSLATED + QStringLiteral("\r\n")).toUtf8()),
            "the translation is kept in " + path);
    }
    const int before = int(openedUrls().size());
    click(translator, QStringLiteral("cmdOpenFolder"));
    waitFor([before] { return openedUrls().size() > before; }, "Open FOLDER opens the file's folder");
    checkEqual(openedUrls().last().toLocalFile(), QFileInfo(file).absolutePath(), "Open FOLDER opens");
    click(control(translator, QStringLiteral("optTranslator_0"))); // None
    {
        MessageBox restart(QMessageBox::Ok, QStringLiteral("will need to be restarted"));
        click(host, QStringLiteral("cmdOk"));
        restart.wait();
    }
    waitFor([host] { return !host || !host->isVisible(); }, "Save closes the Administration page");
    checkEqual(userSetting(SETTING_DURATION_FORMAT), QStringLiteral("1"), "the duration format put back");
    checkEqual(userSetting(SYSCOLOR_HIGHLIGHT), QString(), "the highlight colour put back");
    checkEqual(userSetting(SETTING_TRANSLATION_FILE), QStringLiteral("0"), "no translation file");
    exitProgram(main);
}
