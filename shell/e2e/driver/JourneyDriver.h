// The journey driver: loaded into the real program with LD_PRELOAD, it runs the journey named
// by QV_JOURNEY as a user would, with clicks and keys on the real windows, and does nothing
// when QV_JOURNEY is unset.
//
// A journey runs on a thread of its own, so the program's modal windows and nested event loops
// (the data-folder wizard, message boxes) run as they do for a user while the journey goes on.
// Widgets live on the program's thread: a journey touches them only through the helpers below
// or inside onGui(). Every wait is bounded; a failed check prints "journey <name>: FAILED ...",
// saves journey-<name>-failure.png and ends the program with exit code 1.
#pragma once

#include <QColor>
#include <QDate>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace e2e {

// Registers a journey run in the program named `program` (the running file's name).
struct Registration {
    Registration(const char* name, const char* program, void (*run)());
};

#define QV_JOURNEY_CAT2(a, b) a##b
#define QV_JOURNEY_CAT(a, b) QV_JOURNEY_CAT2(a, b)
// QV_JOURNEY("name") { ... } defines the journey run in qvShell; QV_JOURNEY_IN for another program.
#define QV_JOURNEY_IN(name, program)                                                                                   \
    static void QV_JOURNEY_CAT(qvJourney_, __LINE__)();                                                                \
    static const e2e::Registration QV_JOURNEY_CAT(qvJourneyRegistration_,                                              \
                                                  __LINE__)(name, program, &QV_JOURNEY_CAT(qvJourney_, __LINE__));     \
    static void QV_JOURNEY_CAT(qvJourney_, __LINE__)()
#define QV_JOURNEY(name) QV_JOURNEY_IN(name, "qvShell")

// A window or control as the journey holds it: it becomes null when the program deletes it.
using Widget = QPointer<QWidget>;

// Time limits in milliseconds.
constexpr int kWait = 10000;

// Prints "journey <name>: FAILED <what>" and ends the journey (and the program, with 1).
[[noreturn]] void fail(const QString& what);

// --- Running code on the program's thread -------------------------------------------------

// Runs `fn` on the program's thread and waits (bounded) for its end; fails when the program
// does not answer. For actions that may open a modal window, use act().
void runOnGui(const std::function<void()>& fn, int timeoutMs = kWait);
template <class F> auto onGui(F fn, int timeoutMs = kWait) -> decltype(fn())
{
    if constexpr (std::is_void_v<decltype(fn())>) {
        runOnGui(fn, timeoutMs);
    } else {
        decltype(fn()) result{};
        runOnGui([&] { result = fn(); }, timeoutMs);
        return result;
    }
}
// Starts `fn` on the program's thread and returns once it ended, or a moment after it started
// when it does not end (it opened a modal window and waits in its event loop). `fn` may
// outlive the call: it captures by value.
void act(const std::function<void()>& fn);

// --- Waiting ------------------------------------------------------------------------------

// Waits until `condition` (evaluated on the program's thread) holds; false after timeoutMs.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = kWait);
// The same, failing the journey with `what` when the time ran out.
void waitFor(const std::function<bool()>& condition, const QString& what, int timeoutMs = kWait);

// The visible top-level window with this object name (failing that, of this class, as
// "QInputDialog", or with this title), once the window manager has framed and shown it.
Widget window(const QString& nameOrTitle, int timeoutMs = kWait);
// Waits until no visible top-level window has this object name or title.
void windowGone(const QString& nameOrTitle, int timeoutMs = kWait);
// The visible control with this object name inside `in` (null: in any window).
Widget control(const Widget& in, const QString& name, int timeoutMs = kWait);
// Brings `window` to the front and waits until it has the keyboard.
void activate(const Widget& window);

// --- Acting as a user ---------------------------------------------------------------------

// A left click (a double click) on the widget's centre, or at `at` in its own pixels.
void click(const Widget& w, QPoint at = QPoint());
void doubleClick(const Widget& w, QPoint at = QPoint());
// Clicks the control named `name` inside `in` once it is shown and enabled.
void click(const Widget& in, const QString& name);
// Types text into the widget, a key a letter, any letters (null: the one with the keyboard).
void type(const Widget& w, const QString& text);
// Presses a key with its modifiers on the widget (null: the one with the keyboard).
void key(const Widget& w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Chooses the menu item (a QAction with this object name) in `window`'s menus, opening the
// menu bar's menu and every submenu on the way as a user does. Of several items of one name
// (the Contents and Export entries), `caption` picks the one whose text reads so.
void chooseMenu(const Widget& window, const QString& actionName, const QString& caption = QString());
// Clicks the item (a QAction with this object name) of the shortcut menu `popup` once it is open.
void choosePopupItem(const Widget& popup, const QString& actionName);
// Chooses Exit (the action `exitAction`) and waits until the program quits; the window's
// outer place and size at that moment are kept as the state "window-geometry".
void exitProgram(const Widget& window, const QString& exitAction = QStringLiteral("mnuClose"));
// Clicks the button named `button` in `window` and waits until the program quits.
void closeProgram(const Widget& window, const QString& button);

// Clicks the shown cell of a list or grid in `in` that shows exactly `cellText`: the first
// such cell, or the one `which` counts (from 0; from the end when negative: -1 the last).
void clickItem(const Widget& in, const QString& cellText, int which = 0);
// A click (a double click) on the cell at `row`, `col` of a grid of the program's own
// (ui::FlexGrid), brought into view first: for cells whose text is not their own.
void clickCell(const Widget& grid, int row, int col, bool twice = false);
// A day picked in a date box: its drop-down calendar opened with its arrow, walked there with
// the calendar's keys (Page Up/Down a month, Home the first, Right a day), Return.
void pickDate(const Widget& dateBox, const QDate& day);
// An item picked in a drop-down list (a combo box): the list dropped down, the item clicked.
void chooseItem(const Widget& comboBox, int item);

// The text a control shows: a label's, a box's, a button's, a grid's cursor cell; a list's
// rows joined by "\n".
QString text(const Widget& w);
// The rows the lists and grids in `w` show, from the top of the screen down, the shown cells
// of each joined by a tab (a grid's fixed rows too).
QStringList rows(const Widget& w);
// The window's outer rectangle: its inside and the frame the window manager drew around it.
QRect outerGeometry(const Widget& window);
// Moves and sizes the window (its outer rectangle), as the window manager does for a user's
// drag, and waits until it stands there.
void placeWindow(const Widget& window, const QRect& outer);
// Checks that the window's outer rectangle is the one the last run's Exit left (the state
// "window-geometry"), once the window manager has placed it.
void checkPlaceKept(const Widget& window);
// The colour the screen shows at `at` in the widget's own pixels.
QColor shownColor(const Widget& w, QPoint at);

// --- What the program hands to the desktop ----------------------------------------------------

// The addresses (files, folders, web pages, mail) the program asked the desktop to open, in
// order: the driver takes them in the desktop's place, so that nothing outside starts.
QList<QUrl> openedUrls();
// The clipboard's text.
QString clipboardText();
// A user setting (by its number) as the settings store holds it now; empty when none is stored.
QString userSetting(int number);

// --- Message boxes --------------------------------------------------------------------------

// Expects the next message box: made before the action that brings it, answered with `answer`
// from a timer (also when it opens modally inside a click) once it comes; its text must
// contain `textContains`. wait() fails the journey when none came in time.
class MessageBox {
public:
    explicit MessageBox(QMessageBox::StandardButton answer, const QString& textContains = QString(),
                        int timeoutMs = kWait);
    ~MessageBox();
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;
    // Waits for the box and returns its text.
    QString wait();

    struct State;

private:
    std::unique_ptr<State> state_;
};

// --- Checks and records --------------------------------------------------------------------

// The running journey's name (as in QV_JOURNEY).
QString journeyName();
// "journey <name>: ok <what>", or FAILED and the journey ends.
void check(bool ok, const QString& what);
// Fails unless actual == expected, showing both.
void checkEqual(const QString& actual, const QString& expected, const QString& what);
// Every text of each shown window whole (qvtest::textFitFaults), or FAILED with the faults; run
// on every window `window()` finds and on every window shown at a screenshot. `shortened`
// names the lists and texts the program shortens itself, for the rest of the run.
void checkTextsFit(const Widget& window);
void declareShortened(const QStringList& names);
// Saves the whole X screen (the window manager's frames too) to
// $QV_E2E_ARTIFACTS/journey-<name>[-step].png.
void screenshot(const QString& step = QString());
// A value kept between runs in $QV_E2E_STATE/<key> (empty when none was kept).
QString state(const QString& key);
void setState(const QString& key, const QString& value);

} // namespace e2e
