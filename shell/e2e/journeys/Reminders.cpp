// Reminders on the recorder page: two added, the first edited, the second deleted; the list
// shows each step as it happens. The window is moved and made taller before Exit.
#include "JourneyDriver.h"

#include <QApplication>

using namespace e2e;

namespace {

const QString FIRST = QStringLiteral("Call Ånne about the \"Pellin\" invoice");
const QString EDITED = QStringLiteral("Call Ånne Ωmega about the invoice | 50%");
const QString SECOND = QStringLiteral("Order paper [A4]");

// The reminder editor that the click brought, given `text` and saved.
void writeReminder(const QString& text, const QString& step)
{
    const Widget editor = window(QStringLiteral("frmReminder"));
    const Widget box = control(editor, QStringLiteral("txtReminder"));
    click(box);
    key(box, Qt::Key_A, Qt::ControlModifier);
    type(box, text);
    checkEqual(e2e::text(box), text, "the reminder typed");
    screenshot(step);
    click(editor, QStringLiteral("cmdSave"));
    windowGone(QStringLiteral("frmReminder"));
}

void checkList(const Widget& grid, const QStringList& expected, const QString& after)
{
    waitUntil([grid, expected] { return grid && rows(grid) == expected; }, 3000);
    checkEqual(rows(grid).join(QStringLiteral(" / ")), expected.join(QStringLiteral(" / ")),
               "the reminders list " + after);
}

} // namespace

QV_JOURNEY("reminders")
{
    const Widget main = window(QStringLiteral("qvShellMDI"), 20000);
    checkPlaceKept(main);
    const Widget list = control(main, QStringLiteral("frmReminderList"));
    const Widget grid = control(list, QStringLiteral("flexG"));
    checkList(grid, {QStringLiteral("REMINDERS : 0")}, "at the start");

    click(list, QStringLiteral("cmdNew"));
    writeReminder(FIRST, QStringLiteral("new"));
    checkList(grid, {QStringLiteral("REMINDERS : 1"), "01. " + FIRST}, "after the first is added");
    click(list, QStringLiteral("cmdNew"));
    writeReminder(SECOND, QStringLiteral("second"));
    checkList(grid, {QStringLiteral("REMINDERS : 2"), "01. " + FIRST, "02. " + SECOND}, "after the second is added");
    screenshot(QStringLiteral("added"));

    clickItem(grid, "01. " + FIRST);
    click(list, QStringLiteral("cmdEdit"));
    writeReminder(EDITED, QStringLiteral("edit"));
    checkList(grid, {QStringLiteral("REMINDERS : 2"), "01. " + EDITED, "02. " + SECOND}, "after the edit");

    clickItem(grid, "02. " + SECOND);
    {
        MessageBox question(QMessageBox::Yes, QStringLiteral("Delete Reminder?"));
        click(list, QStringLiteral("cmdDelete"));
        question.wait();
    }
    checkList(grid, {QStringLiteral("REMINDERS : 1"), "01. " + EDITED}, "after the delete");
    // Unticked at the first start, the Tip of the Day has not come with this one.
    check(!onGui([] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TipOfTheDay") && w->isVisible())
                return true;
        return false;
    }),
          "no Tip of the Day at a later start");
    screenshot();
    // Moved and made taller before Exit: the later starts stand there.
    const QRect moved(60, 30, outerGeometry(main).width(), 660);
    placeWindow(main, moved);
    exitProgram(main);
}
