// The journey driver: started by Qt once the program's application exists, it runs the journey
// QV_JOURNEY names on a thread of its own and acts on the program's thread through queued calls.
#include "JourneyDriver.h"

#include "MessageBoxes.h"
#include "OpenedUrls.h"
#include "TextFit.h"
#include "registry/RegistryStore.h"
#include "ui/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSemaphore>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace e2e {

namespace {

// Runs a scripted journey against the live program and turns its outcome into printed lines and an
// exit code. Registrations fill a table, startDriver picks the entry for this program, and
// runJourney calls it on a worker thread. Widgets belong to the program's thread, so runOnGui and
// act queue work there through post and wait for it, while the waiting helpers poll conditions. A
// failed step throws up to runJourney; a program that no longer answers ends the process through
// abandon. The flags quitting, finished and stopped let programEnded decide whether the journey
// came through.
struct Entry {
    QString name, program;
    void (*run)();
};

// The table is built on the first call, so a Registration constructed during static initialisation
// finds it ready whatever order the source files are initialised in.
std::vector<Entry>& journeys()
{
    static std::vector<Entry> all;
    return all;
}

// Carries no text because fail has already printed the reason; it only unwinds the journey to
// runJourney.
struct Failed {};

// Written in startDriver before the worker exists and only read afterwards, so neither thread
// needs the lock for it.
QString running;
// Joined in programEnded after a complete journey. The other endings go through std::_Exit, which
// skips the destructor that would terminate on a thread still joinable.
std::thread worker;
// quitting says the program is ending, finished that the journey came to its end, stopped that the
// journey is parked for good. programEnded waits for either of the last two.
std::atomic<bool> quitting{false}, finished{false}, stopped{false};
// Guards both the output and boxFailure. It is not recursive, so nothing that prints may be called
// while it is held.
std::mutex lock;
QString boxFailure; // under lock: the first failure the message-box guard saw
// The desktop's part: what the program opens is kept here, never started (on the program's thread).
QPointer<qvtest::OpenedUrls> desktop;

void print(const QString& line)
{
    std::lock_guard<std::mutex> hold(lock);
    std::printf("journey %s: %s\n", qPrintable(running), qPrintable(line));
    // Flushed line by line because std::_Exit, used on several ways out, need not write buffered
    // output.
    std::fflush(stdout);
}

// The program stopped answering: nothing more can be asked of its thread.
[[noreturn]] void abandon(const QString& what)
{
    print(QStringLiteral("FAILED ") + what);
    // Leaves without destructors or exit handlers, which might wait for the very thread that has
    // stopped answering.
    std::_Exit(1);
}

// Once the program quits, its thread runs no more calls: the journey stops where it stands,
// and the end of the program tells whether it had come to its end.
[[noreturn]] void stopForever()
{
    // Tells programEnded to stop waiting. This thread does not return afterwards and so cannot be
    // joined; programEnded sees finished still false and ends the process instead.
    stopped = true;
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Raises on the calling thread what the message-box guard only noted. The note is taken and
// cleared in one go, so a failure is reported once.
void checkBoxes()
{
    QString failure;
    {
        std::lock_guard<std::mutex> hold(lock);
        failure = boxFailure;
        boxFailure.clear();
    }
    // Outside the block on purpose: fail prints, print takes the same lock, and calling it with
    // the lock held would deadlock.
    if (!failure.isEmpty())
        fail(failure);
}

// Shared by the queued lambda and the waiting thread through a shared_ptr, so it lives until both
// have let go. act relies on this when it returns while the call is still running.
struct Call {
    std::function<void()> fn;
    QSemaphore done;
    std::atomic<bool> started{false};
    std::exception_ptr error;
};

std::shared_ptr<Call> post(const std::function<void()>& fn)
{
    auto call = std::make_shared<Call>();
    call->fn = fn;
    QMetaObject::invokeMethod(
        qApp,
        [call] {
            // Lets act tell a call still waiting in the queue from one that is running, perhaps
            // inside a modal window's own event loop.
            call->started = true;
            try {
                call->fn();
            } catch (...) {
                // An exception must not escape into Qt's event loop. It is kept here, before the
                // semaphore is released, and awaitCall reads it after acquiring, so the field
                // needs no lock of its own.
                call->error = std::current_exception();
            }
            call->done.release();
        },
        Qt::QueuedConnection);
    return call;
}

// Waits for the call's end, up to `ms`; false when it has not ended.
bool awaitCall(const std::shared_ptr<Call>& call, int ms)
{
    QDeadlineTimer deadline(ms);
    // Waits in slices of 20 ms so that a program that quits is noticed between them. Success takes
    // the only permit, so the same call can't be awaited successfully twice.
    while (!call->done.tryAcquire(1, 20)) {
        if (quitting)
            stopForever();
        if (deadline.hasExpired())
            return false;
    }
    if (call->error)
        std::rethrow_exception(call->error);
    return true;
}

// A shown window by its object name, else its class (a dialog of Qt's own), else its title.
QWidget* topLevel(const QString& name)
{
    QWidget* byClass = nullptr;
    QWidget* byTitle = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A window counts as visible as soon as show() is called; being exposed means the window
        // system really has it on screen, which clicks and screenshots depend on.
        if (!w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed())
            continue;
        if (w->objectName() == name)
            return w;
        if (!byClass && QLatin1String(w->metaObject()->className()) == name)
            byClass = w;
        if (!byTitle && w->windowTitle() == name)
            byTitle = w;
    }
    return byClass ? byClass : byTitle;
}

// Belongs on the program's thread, inside onGui: elsewhere the widget could be destroyed between
// this check and its use.
QWidget* alive(const Widget& w, const char* what)
{
    QWidget* widget = w.data();
    if (!widget)
        fail(QStringLiteral("the %1 is gone").arg(QLatin1String(what)));
    return widget;
}

// Waits until the widget can take a click or keys: shown and enabled.
void waitUsable(const Widget& w)
{
    // Reading the name first makes a widget that is already gone fail at once and not after the
    // full wait. The condition below tests the pointer again, as the widget may go while it is
    // polled.
    const QString name = onGui([w] { return alive(w, "control")->objectName(); });
    waitFor([w] { return w && w->isVisible() && w->isEnabled(); },
            QStringLiteral("\"%1\" is shown and enabled").arg(name));
}

// The lists and texts the program shortens itself, as the journeys declared them.
qvtest::Shortened& shortenedTexts()
{
    static qvtest::Shortened declared;
    return declared;
}

// A journey "orders" with the step "failure" gives journey-orders-failure.png, and with an empty
// step journey-orders.png. The folder is created when needed and defaults to the current
// directory.
QString artifactFile(const QString& step)
{
    QString folder = qEnvironmentVariable("QV_E2E_ARTIFACTS");
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/journey-") + running + (step.isEmpty() ? QString() : QLatin1Char('-') + step) +
           QStringLiteral(".png");
}

// Falls back from QV_E2E_STATE to the artifacts folder and then to the current directory. The
// journey's name is not part of the path, so one journey can read what another kept under the same
// key.
QString stateFile(const QString& key)
{
    QString folder = qEnvironmentVariable("QV_E2E_STATE");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("QV_E2E_ARTIFACTS", QStringLiteral("."));
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + key;
}

void runJourney(void (*run)())
{
    try {
        run();
        // Catches a message-box failure that came after the journey's last step.
        checkBoxes();
        // Set last, because programEnded joins the worker and prints the verdict as soon as it
        // sees this.
        finished = true;
    } catch (const Failed&) {
        // Only the failure picture remains; the data file stays as the program left it.
        try {
            // The screenshot checks texts and saves a file, so it can fail in turn. That second
            // failure is swallowed, and the process still ends with code 1.
            screenshot(QStringLiteral("failure"));
        } catch (const Failed&) {
        }
        std::_Exit(1);
    }
}

// At the program's end: whether the journey came through.
void programEnded()
{
    // Set here as well as on aboutToQuit, since the application can be destroyed without that
    // signal. From here on, awaitCall parks the journey when its call is still unanswered after a
    // slice.
    quitting = true;
    // The journey's last steps after the program's last call (its closing checks).
    QDeadlineTimer deadline(10000);
    while (!finished && !stopped && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!finished)
        abandon(QStringLiteral("the program ended before the journey did"));
    // Reached only with finished set, hence with a worker that was started. Had the event loop
    // never run, the wait above would time out and abandon would end the process before this join.
    worker.join();
    print(QStringLiteral("passed"));
}

void startDriver()
{
    const QString wanted = qEnvironmentVariable("QV_JOURNEY");
    if (wanted.isEmpty())
        return;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (wanted == QLatin1String("--list")) {
        for (const Entry& e : journeys())
            if (e.program == program)
                std::printf("%s\n", qPrintable(e.name));
        std::fflush(stdout);
        // The listing is the whole job: the process ends here, before the program's own start-up
        // goes on.
        std::_Exit(0);
    }
    void (*run)() = nullptr;
    // The search runs to the end of the table, so of two entries with the same name and program
    // the one registered last is run.
    for (const Entry& e : journeys())
        if (e.name == wanted && e.program == program)
            run = e.run;
    // A name not registered for this program leaves it to run as usual, with no journey and no
    // verdict printed.
    if (!run)
        return;
    running = wanted;
    // Qt calls this routine while the application object is being destroyed, which is after the
    // event loop has returned.
    qAddPostRoutine(programEnded);
    // Once the event loop runs: the program's own start-up goes on beside the journey.
    QTimer::singleShot(0, qApp, [run] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { quitting = true; });
        qvtest::installMessageBoxGuard([](const std::string& failure) {
            std::lock_guard<std::mutex> hold(lock);
            if (boxFailure.isEmpty())
                boxFailure = QString::fromStdString(failure);
        });
        desktop = new qvtest::OpenedUrls(
            {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto")});
        // The application deletes the object with its other children, and the guarded pointer then
        // reads as null, which openedUrls tests for.
        desktop->setParent(qApp);
        // Started last, so that the message-box guard and the URL catcher are in place before the
        // journey's first step can trigger either.
        worker = std::thread(runJourney, run);
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

Registration::Registration(const char* name, const char* program, void (*run)())
{
    // Copies the names but keeps the bare function pointer. The entry must be in the table before
    // the application object is created, since startDriver searches it then.
    journeys().push_back({QString::fromUtf8(name), QString::fromUtf8(program), run});
}

void runOnGui(const std::function<void()>& fn, int timeoutMs)
{
    // A helper called inside another's condition is on the program's thread already.
    if (QThread::currentThread() == qApp->thread()) {
        // Queueing here would make the thread wait for itself: the call could not start before the
        // deadline, and abandon would end the process.
        fn();
        return;
    }
    // Failures thrown inside fn come out of awaitCall on this thread. A time-out ends the process
    // instead of throwing, because the failure screenshot would need the same unresponsive thread.
    if (!awaitCall(post(fn), timeoutMs))
        abandon(QStringLiteral("the program did not answer within %1 ms").arg(timeoutMs));
}

// The window that takes the user's input ahead of the others: an open menu or a modal window.
QWidget* foremost()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

// Performs a user's action without insisting that it ends, since a click that opens a modal dialog
// returns only when the dialog closes. Because fn may outlive this call, it has to own what it
// uses; the callers here capture by value. It must be called from the journey's thread, as waiting
// for the start on the program's thread would keep the call from starting.
void act(const std::function<void()>& fn)
{
    checkBoxes();
    // Noted before the action, so that a dialog already open is not mistaken for one the action
    // has just opened.
    const QPointer<QWidget> before = onGui([] { return QPointer<QWidget>(foremost()); });
    const auto call = post(fn);
    QDeadlineTimer deadline(kWait);
    while (!call->started) {
        if (quitting)
            stopForever();
        if (deadline.hasExpired())
            abandon(QStringLiteral("the program did not answer within %1 ms").arg(kWait));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A menu or modal window opened by the action keeps it running; the journey goes on beside it.
    QDeadlineTimer opening(300);
    // Returns when the call ends, when a different window comes to the front, or after about 300
    // ms. In the last case a call still at work simply delays the next one queued behind it.
    while (!awaitCall(call, 20) && !opening.hasExpired())
        if (onGui([before] { return foremost() && foremost() != before; }))
            return;
}

// The condition runs on the program's thread and is tested before the deadline, so it is evaluated
// at least once even with a time-out of 0. It may run many times, so it should only look and not
// act. The pause between polls is on this thread and leaves the program free to work.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        checkBoxes();
        if (onGui(condition))
            return true;
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void waitFor(const std::function<bool()>& condition, const QString& what, int timeoutMs)
{
    if (!waitUntil(condition, timeoutMs))
        fail(QStringLiteral("waited %1 ms in vain: %2").arg(timeoutMs).arg(what));
}

Widget window(const QString& nameOrTitle, int timeoutMs)
{
    // Captured by reference below, which holds because runOnGui comes back only after the lambda
    // has ended; otherwise it ends the process or parks this thread with its stack intact.
    Widget found;
    waitFor(
        [&found, nameOrTitle] {
            found = topLevel(nameOrTitle);
            return !found.isNull();
        },
        QStringLiteral("the window \"%1\" is shown").arg(nameOrTitle), timeoutMs);
    // Done for each window a journey looks up, so cut texts are caught without the journey asking.
    checkTextsFit(found);
    return found;
}

// A window that was not shown in the first place counts as gone at once, so a journey should have
// seen it before waiting here.
void windowGone(const QString& nameOrTitle, int timeoutMs)
{
    waitFor([nameOrTitle] { return !topLevel(nameOrTitle); },
            QStringLiteral("the window \"%1\" closes").arg(nameOrTitle), timeoutMs);
}

Widget control(const Widget& in, const QString& name, int timeoutMs)
{
    // Decided once, before the wait: a null `in` means every window. If a given `in` is destroyed
    // meanwhile, the search finds nothing and does not widen to the other windows.
    const bool anywhere = in.isNull();
    Widget found;
    waitFor(
        [&found, in, anywhere, name] {
            const QList<QWidget*> roots = anywhere ? QApplication::topLevelWidgets() : QList<QWidget*>{in.data()};
            for (QWidget* root : roots) {
                if (!root)
                    continue;
                // Several controls may share a name, for example on pages of which one shows; the
                // hidden ones are passed over.
                for (QWidget* w : root->findChildren<QWidget*>(name))
                    if (w->isVisible()) {
                        found = w;
                        return true;
                    }
            }
            return false;
        },
        QStringLiteral("the control \"%1\" is shown").arg(name), timeoutMs);
    return found;
}

void activate(const Widget& window)
{
    const QString title = onGui([window] {
        QWidget* w = alive(window, "window");
        w->raise();
        w->activateWindow();
        return w->windowTitle();
    });
    // Polls come about 20 ms apart, so every 25th repeats the request after roughly half a second,
    // which gives the window manager time to act on the previous one.
    int polls = 0;
    waitFor(
        [window, &polls] {
            if (!window)
                return false;
            if (QApplication::activeWindow() == window)
                return true;
            // The window manager may have been busy framing another window: ask again.
            if (++polls % 25 == 0)
                window->activateWindow();
            return false;
        },
        QStringLiteral("the window \"%1\" has the keyboard").arg(title));
}

// Where a user clicks a control: a check box or an option button on its box (a wide one takes
// no click beyond its text), anything else in its middle.
QPoint clickPoint(QWidget* w)
{
    QStyleOptionButton option;
    option.initFrom(w);
    if (qobject_cast<QRadioButton*>(w))
        return w->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, w).center();
    if (qobject_cast<QCheckBox*>(w))
        return w->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, w).center();
    // QTest takes a null point as the middle of the widget.
    return QPoint();
}

// QPoint(0, 0) is what counts as "no point given", so the exact top left corner can't be asked
// for; clickPoint chooses the place then.
void click(const Widget& w, QPoint at)
{
    waitUsable(w);
    act([w, at] {
        // The widget may have gone between waitUsable and this queued call; the click is then left
        // out.
        if (w)
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? clickPoint(w) : at);
    });
}

void doubleClick(const Widget& w, QPoint at)
{
    waitUsable(w);
    act([w, at] {
        if (w)
            QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, at);
    });
}

void click(const Widget& in, const QString& name)
{
    click(control(in, name));
}

// Keys go where the keyboard is when that lies inside `w` (a box made of several controls),
// else to `w` itself.
QWidget* keyTarget(QWidget* w)
{
    QWidget* focus = QApplication::focusWidget();
    // With no `w` the answer is the focus widget itself, which is null when nothing has the
    // keyboard.
    return !w || (focus && (focus == w || w->isAncestorOf(focus))) ? focus : w;
}

// One key a letter (a letter outside the basic plane is one key of two units), so any text
// arrives as typed; Return and Tab for line breaks and tabs.
void typeInto(QWidget* target, const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        QString letter(text.at(i));
        // U+1F600, for instance, is stored as D83D DE00: both units go into one key press, and the
        // increment keeps the second from being sent again.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            letter += text.at(++i);
        const char16_t c = letter.at(0).unicode();
        Qt::Key code = Qt::Key_unknown;
        if (c == u'\n') {
            code = Qt::Key_Return;
            // Qt's Return key carries a carriage return as its text, not a line feed.
            letter = QStringLiteral("\r");
        } else if (c == u'\t') {
            code = Qt::Key_Tab;
        } else if (c < 0x80) {
            // Qt's codes for these keys equal the upper-case character: "a" is 0x61 and becomes
            // 0x41, Key_A. Case travels in the text alone, as no Shift is sent, and letters beyond
            // ASCII keep Key_unknown.
            code = Qt::Key(QChar(c).toUpper().unicode());
        }
        QTest::sendKeyEvent(QTest::Click, target, code, letter, Qt::NoModifier);
    }
}

void type(const Widget& w, const QString& text)
{
    if (w)
        waitUsable(w);
    // Kept apart from the later test of `w`, so that a widget that goes after this point gets no
    // keys, whereas a call made without one types wherever the keyboard is.
    const bool anywhere = w.isNull();
    act([w, anywhere, text] {
        if (anywhere || w)
            typeInto(keyTarget(w), text);
    });
}

void key(const Widget& w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (w)
        waitUsable(w);
    const bool anywhere = w.isNull();
    act([w, anywhere, key, modifiers] {
        if (anywhere || w)
            QTest::keyClick(keyTarget(w), key, modifiers);
    });
}

// Finds the item, works upwards from it to the menu bar on the program's thread, then clicks the
// way down from the journey's thread. Problems come back as text, and the caller fails with them
// before any menu is opened.
void chooseMenu(const Widget& window, const QString& actionName, const QString& caption)
{
    // The way from the menu bar down to the item: each menu and the item to click in it.
    struct Step {
        QPointer<QWidget> in; // the menu bar or a menu
        QPointer<QAction> item;
        QPointer<QMenu> opens;
    };
    const auto steps = std::make_shared<std::vector<Step>>();
    const QString problem = onGui([window, actionName, caption, steps] {
        // Items of one name (a page's export entries) are told apart by their caption, access keys aside.
        const auto captioned = [&caption](const QAction* a) {
            // Drops an ampersand unless another follows it: "E&xport" reads "Export", and "A && B"
            // reads "A & B".
            return caption.isEmpty() ||
                   QString(a->text()).remove(QRegularExpression(QStringLiteral("&(?!&)"))) == caption;
        };
        // An item taken out of its menu (a list of entries built again) stays a child of the window.
        const auto inMenu = [](const QAction* a) {
            for (QObject* o : a->associatedObjects())
                if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o))
                    return true;
            return false;
        };
        QAction* target = nullptr;
        // A submenu's own entry is skipped, so that a menu is not taken for an item of the same
        // name. The loop does not stop at a match: the last one found is used.
        for (QAction* a : alive(window, "window")->findChildren<QAction*>(actionName))
            if ((!qobject_cast<QMenu*>(a->parent()) || qobject_cast<QMenu*>(a->parent())->menuAction() != a) &&
                captioned(a) && inMenu(a))
                target = a;
        // Without a caption, the first action of that name is taken even if it was passed over
        // above. The tests below can then say more exactly why it can't be clicked.
        if (!target && caption.isEmpty())
            target = window->findChild<QAction*>(actionName);
        if (!target && !caption.isEmpty())
            return QStringLiteral("no menu item \"%1\" reading \"%2\"").arg(actionName, caption);
        if (!target)
            return QStringLiteral("no menu item \"%1\"").arg(actionName);
        if (!target->isEnabled() || !target->isVisible())
            return QStringLiteral("the menu item \"%1\" is not available").arg(actionName);
        QAction* item = target;
        QMenu* opens = nullptr;
        // Normally left at the menu bar; the limit keeps menus that contain each other from
        // looping for ever.
        for (int depth = 0; depth < 8; ++depth) {
            // A menu bar's own item is also held by the bar's overflow menu: the bar comes first.
            QWidget* holder = nullptr;
            for (QObject* o : item->associatedObjects())
                if (qobject_cast<QMenuBar*>(o) || (qobject_cast<QMenu*>(o) && !qobject_cast<QMenuBar*>(holder)))
                    holder = static_cast<QWidget*>(o);
            if (!holder)
                return QStringLiteral("the menu item \"%1\" is in no menu").arg(actionName);
            // Put in front because the walk goes upwards. For File > Export > PDF the steps end up
            // as File in the bar, Export in the File menu and PDF in the Export menu, the last
            // with nothing to open.
            steps->insert(steps->begin(), Step{holder, item, opens});
            if (qobject_cast<QMenuBar*>(holder))
                return QString();
            opens = static_cast<QMenu*>(holder);
            item = opens->menuAction();
        }
        return QStringLiteral("the menu item \"%1\" lies too deep").arg(actionName);
    });
    if (!problem.isEmpty())
        fail(problem);
    for (const Step& step : *steps) {
        act([step] {
            if (!step.in || !step.item)
                return;
            // Asked for at the click and not during the walk, because a menu's layout is settled
            // only once it is shown.
            QRect place = qobject_cast<QMenuBar*>(step.in)
                              ? static_cast<QMenuBar*>(step.in.data())->actionGeometry(step.item)
                              : static_cast<QMenu*>(step.in.data())->actionGeometry(step.item);
            QTest::mouseClick(step.in, Qt::LeftButton, Qt::NoModifier, place.center());
        });
        // The next step clicks inside this menu, so it has to be visible first.
        if (step.opens)
            waitFor([step] { return step.opens && step.opens->isVisible(); },
                    QStringLiteral("the menu \"%1\" opens").arg(step.opens->objectName()));
    }
}

void choosePopupItem(const Widget& popup, const QString& actionName)
{
    // A menu run by exec() has an event loop of its own that still serves queued calls, so it can
    // be searched and clicked while open.
    waitFor([popup] { return popup && popup->isVisible(); }, QStringLiteral("the shortcut menu opens"));
    const auto item = onGui([popup, actionName] { return QPointer<QAction>(popup->findChild<QAction*>(actionName)); });
    if (!item)
        fail(QStringLiteral("no item \"%1\" in the shortcut menu").arg(actionName));
    act([popup, item] {
        if (auto* menu = qobject_cast<QMenu*>(popup.data()); menu && item)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    });
}

void clickCell(const Widget& grid, int row, int col, bool twice)
{
    struct Place {
        Widget viewport;
        QPoint at;
    };
    const Place place = onGui([grid, row, col] {
        auto* g = qobject_cast<ui::FlexGrid*>(alive(grid, "grid"));
        if (!g)
            fail(QStringLiteral("\"%1\" is no grid").arg(grid->objectName()));
        if (row < 0 || row >= g->rows() || col < 0 || col >= g->cols())
            fail(QStringLiteral("the grid \"%1\" has no cell %2, %3").arg(g->objectName()).arg(row).arg(col));
        // Brought into view before its rectangle is read, since scrolling afterwards would move
        // it.
        g->showCell(row, col);
        return Place{g->viewportOf(row), g->cellRect(row, col).center()};
    });
    if (twice)
        doubleClick(place.viewport, place.at);
    else
        click(place.viewport, place.at);
}

void chooseItem(const Widget& comboBox, int item)
{
    click(comboBox);
    const Widget list = onGui([comboBox] { return Widget(qobject_cast<QComboBox*>(alive(comboBox, "list"))->view()); });
    waitFor([list] { return list && list->isVisible(); }, QStringLiteral("the list drops down"));
    // A list that has just dropped down takes no click for a double-click's time, as for a user.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(onGui([] { return QApplication::doubleClickInterval(); }) + 100));
    // Read after the pause, when the list has settled, and in the coordinates of the viewport that
    // takes the click.
    const auto [viewport, at] = onGui([list, item] {
        auto* v = static_cast<QAbstractItemView*>(alive(list, "list"));
        return std::pair(Widget(v->viewport()), v->visualRect(v->model()->index(item, 0)).center());
    });
    click(viewport, at);
    // Confirms the choice by the box's own index, as the click alone does not prove that the list
    // accepted it.
    waitFor([comboBox, item] { return comboBox && qobject_cast<QComboBox*>(comboBox.data())->currentIndex() == item; },
            QStringLiteral("item %1 of the list is chosen").arg(item));
}

// Opens the calendar with the mouse but moves through it by keys, counting from the date it shows,
// and finally compares the box's date with the one wanted.
void pickDate(const Widget& dateBox, const QDate& day)
{
    // The drop-down arrow at the box's right end, where the style draws it.
    const QPoint arrow = onGui([dateBox] {
        QWidget* box = alive(dateBox, "date box");
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        opt.editable = true;
        opt.subControls = QStyle::SC_All;
        return box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box).center();
    });
    click(dateBox, arrow);
    Widget calendar;
    waitFor(
        [&calendar] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible())
                    if (auto* c = top->findChild<QCalendarWidget*>(); c && c->isVisible()) {
                        calendar = c;
                        return true;
                    }
            return false;
        },
        QStringLiteral("the date box's calendar drops down"));
    const QDate shown =
        onGui([calendar] { return static_cast<QCalendarWidget*>(alive(calendar, "calendar"))->selectedDate(); });
    // Counts months across years: from November 2024 to February 2025 it is 24302 - 24299 = 3, so
    // Page Down is pressed three times. A negative result means Page Up.
    const int months = (day.year() * 12 + day.month()) - (shown.year() * 12 + shown.month());
    for (int i = 0; i < std::abs(months); ++i)
        key(calendar, months > 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
    // Home goes to the first of the month, so the day the calendar stood on does not matter. The
    // 10th then takes nine steps to the right.
    key(calendar, Qt::Key_Home);
    for (int i = 1; i < day.day(); ++i)
        key(calendar, Qt::Key_Right);
    key(calendar, Qt::Key_Return);
    waitFor([calendar] { return !calendar || !calendar->isVisible(); }, QStringLiteral("the calendar closes"));
    const QDate picked = onGui([dateBox] {
        auto* box = qobject_cast<QDateTimeEdit*>(alive(dateBox, "date box"));
        // A widget that is no date box gives an invalid date, whose text is empty and fails the
        // comparison below.
        return box ? box->date() : QDate();
    });
    checkEqual(picked.toString(Qt::ISODate), day.toString(Qt::ISODate), QStringLiteral("the day picked"));
}

// After the user's last step `what`: the program ends.
void programQuits(const QString& what)
{
    QDeadlineTimer deadline(20000);
    // Watches the flag and asks nothing of the program's thread: a queued call could go unanswered
    // now and park the journey short of its end. For the same reason no widget step may follow in
    // the journey.
    while (!quitting) {
        checkBoxes();
        if (deadline.hasExpired())
            fail(QStringLiteral("the program did not end after \"%1\"").arg(what));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    check(true, QStringLiteral("the program ends after \"%1\"").arg(what));
}

void exitProgram(const Widget& window, const QString& exitAction)
{
    // Read while the window still stands and kept in the same form as rectText, such as "40 60 800
    // 600", so that checkPlaceKept can compare the two as text in a later run.
    const QRect outer = outerGeometry(window);
    setState(QStringLiteral("window-geometry"),
             QStringLiteral("%1 %2 %3 %4").arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height()));
    chooseMenu(window, exitAction);
    programQuits(exitAction);
}

// The rows the item views in `w` (or `w` itself) show, as they lie on the screen from the top:
// the shown cells of each joined by a tab.
static QStringList shownRows(QWidget* w)
{
    // findChildren leaves out `w` itself, so a view passed in directly is added separately.
    QList<QAbstractItemView*> views = w->findChildren<QAbstractItemView*>();
    if (auto* v = qobject_cast<QAbstractItemView*>(w))
        views.prepend(v);
    QList<std::pair<int, QString>> rows;
    for (QAbstractItemView* v : views) {
        const QAbstractItemModel* m = v->model();
        if (!m || !v->isVisible())
            continue;
        const auto* table = qobject_cast<QTableView*>(v);
        // Takes the rows directly below the root index, including those scrolled out of sight;
        // children deeper in a tree are not visited.
        for (int r = 0; r < m->rowCount(v->rootIndex()); ++r) {
            if (table && table->isRowHidden(r))
                continue;
            QStringList cells;
            for (int c = 0; c < m->columnCount(v->rootIndex()); ++c)
                if (!table || !table->isColumnHidden(c))
                    cells << m->index(r, c, v->rootIndex()).data(Qt::DisplayRole).toString();
            const QRect place = v->visualRect(m->index(r, 0, v->rootIndex()));
            // Global heights make rows of different views comparable, so lists lying side by side
            // are merged in the order the eye meets them.
            rows.append({v->viewport()->mapToGlobal(place.topLeft()).y(), cells.join(QLatin1Char('\t'))});
        }
    }
    // Stable, so rows at the same height keep the order in which the views and their rows were
    // read.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList texts;
    for (const auto& row : rows)
        texts << row.second;
    return texts;
}

QStringList rows(const Widget& w)
{
    return onGui([w] { return shownRows(alive(w, "control")); });
}

void clickItem(const Widget& in, const QString& cellText, int which)
{
    // The cell's view and its place, found afresh at the click.
    const auto find = [in, cellText, which](QAbstractItemView*& view, QRect& place) {
        view = nullptr;
        QList<std::pair<QAbstractItemView*, QRect>> found;
        if (!in)
            return false;
        QList<QAbstractItemView*> views = in->findChildren<QAbstractItemView*>();
        if (auto* v = qobject_cast<QAbstractItemView*>(in.data()))
            views.prepend(v);
        for (QAbstractItemView* v : views) {
            const QAbstractItemModel* m = v->model();
            if (!m || !v->isVisible())
                continue;
            const auto* table = qobject_cast<QTableView*>(v);
            for (int r = 0; r < m->rowCount(v->rootIndex()); ++r)
                for (int c = 0; c < m->columnCount(v->rootIndex()); ++c) {
                    const QModelIndex i = m->index(r, c, v->rootIndex());
                    if ((table && (table->isRowHidden(r) || table->isColumnHidden(c))) ||
                        i.data(Qt::DisplayRole).toString() != cellText)
                        continue;
                    found.append({v, v->visualRect(i)});
                }
        }
        // Counts from 0, or from the end when negative: with three matches, -1 gives index 2,
        // while -4 gives -1 and counts as not found.
        const qsizetype at = which < 0 ? found.size() + which : which;
        if (at < 0 || at >= found.size())
            return false;
        view = found[at].first;
        place = found[at].second;
        return true;
    };
    waitFor(
        [find] {
            QAbstractItemView* view;
            QRect place;
            // Nothing is scrolled here: the cell must come at least partly into view by itself or
            // through an earlier step.
            return find(view, place) && view->viewport()->rect().intersects(place);
        },
        QStringLiteral("a cell shows \"%1\"").arg(cellText));
    act([find] {
        QAbstractItemView* view;
        QRect place;
        // Aims at the middle of the visible part, because the middle of a half-scrolled cell can
        // lie outside the viewport.
        if (find(view, place))
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              place.intersected(view->viewport()->rect()).center());
    });
}

void closeProgram(const Widget& window, const QString& button)
{
    click(window, button);
    programQuits(button);
}

// Tries the known kinds of control first and the general ways after them, so the order matters: a
// window answers with its title even if it has a "text" property. Button texts keep their
// access-key mark, as in "&Save".
QString text(const Widget& control)
{
    return onGui([control] {
        QWidget* w = alive(control, "control");
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* e = qobject_cast<QTextEdit*>(w))
            return e->toPlainText();
        if (auto* e = qobject_cast<QPlainTextEdit*>(w))
            return e->toPlainText();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->currentText();
        if (qobject_cast<QAbstractItemView*>(w))
            return shownRows(w).join(QLatin1Char('\n'));
        if (w->isWindow())
            return w->windowTitle();
        if (w->metaObject()->indexOfProperty("text") >= 0)
            return w->property("text").toString();
        // A box made of several controls shows the text of its line.
        if (const QList<QLineEdit*> lines = w->findChildren<QLineEdit*>(); lines.size() == 1)
            return lines.first()->text();
        // A kind not covered above reads as empty, just like a control that holds no text.
        return QString();
    });
}

QRect outerGeometry(const Widget& window)
{
    return onGui([window] { return alive(window, "window")->frameGeometry(); });
}

static QString rectText(const QRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void placeWindow(const Widget& window, const QRect& outer)
{
    onGui([window, outer] {
        QWidget* w = alive(window, "window");
        w->move(outer.topLeft());
        // move() places the frame's corner, but resize() takes the size inside the frame. If the
        // frame adds 8 by 30, an outer size of 800 by 600 asks for 792 by 570.
        w->resize(outer.size() - (w->frameGeometry().size() - w->size()));
    });
    waitFor([window, outer] { return window && window->frameGeometry() == outer; },
            QStringLiteral("the window stands at %1").arg(rectText(outer)));
}

void checkPlaceKept(const Widget& window)
{
    const QString kept = state(QStringLiteral("window-geometry"));
    if (kept.isEmpty())
        fail(QStringLiteral("no earlier run kept the window's place"));
    // The window manager frames the window after it is shown: its place settles then.
    waitUntil([window, kept] { return window && rectText(window->frameGeometry()) == kept; }, 5000);
    // The wait's own result is ignored: if the place did not settle in time, this comparison fails
    // and names both places.
    checkEqual(rectText(outerGeometry(window)), kept, "the window's outer place and size as the last run left them");
}

QColor shownColor(const Widget& w, QPoint at)
{
    return onGui([w, at] {
        QWidget* widget = alive(w, "control");
        // Pending painting is done and passed to the window system first, since the pixel is read
        // from the screen.
        QApplication::processEvents();
        QGuiApplication::sync();
        const QPoint p = widget->mapToGlobal(at);
        QScreen* screen = widget->screen();
        // Anything lying over the widget shows in the answer. Without a screen the colour is
        // invalid.
        return screen ? screen->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixelColor(0, 0) : QColor();
    });
}

QList<QUrl> openedUrls()
{
    return onGui([] { return desktop ? desktop->urls : QList<QUrl>(); });
}

QString clipboardText()
{
    return onGui([] { return QGuiApplication::clipboard()->text(); });
}

QString userSetting(int number)
{
    return onGui([number] {
        registry::RegistryKey key;
        uint32_t type = 0;
        QByteArray data;
        if (registry::RegistryKey::open(registry::CurrentUser, QStringLiteral("SOFTWARE\\Wexholm\\Quorvale"), key) !=
                registry::Ok ||
            key.queryValue(QString::number(number), type, data) != registry::Ok)
            return QString();
        // Other types come back as hex digits, so the bytes 01 00 00 00 read "01000000". A missing
        // key or value gives an empty text, the same as a stored empty string.
        return type == registry::StringType ? registry::stringFromData(data) : QString::fromUtf8(data.toHex());
    });
}

// The expectation is created, asked and deleted on the program's thread. The lambdas reach this
// struct by raw pointer, which stays good because runOnGui waits for them.
struct MessageBox::State {
    qvtest::ExpectMessageBox* box = nullptr;
    QString textContains;
    int timeoutMs = kWait;
};

MessageBox::MessageBox(QMessageBox::StandardButton answer, const QString& textContains, int timeoutMs)
    : state_(std::make_unique<State>())
{
    state_->textContains = textContains;
    state_->timeoutMs = timeoutMs;
    // The box may come long after; the journey's own wait() bounds it.
    State* s = state_.get();
    runOnGui([s, answer, textContains] { s->box = new qvtest::ExpectMessageBox(answer, textContains, 3600 * 1000); });
}

MessageBox::~MessageBox()
{
    State* s = state_.get();
    // Skipped once the program is quitting, because the call could go unanswered and the
    // destructor would then park the journey.
    if (!quitting && s->box)
        runOnGui([s] {
            delete s->box;
            s->box = nullptr;
        });
}

QString MessageBox::wait()
{
    State* s = state_.get();
    // The time-out counts from this call, not from the moment the expectation was set up.
    waitFor([s] { return s->box->seen(); }, QStringLiteral("a message box with \"%1\" comes").arg(s->textContains),
            s->timeoutMs);
    return onGui([s] { return s->box->text(); });
}

QString journeyName()
{
    return running;
}

void check(bool ok, const QString& what)
{
    // A message box that failed earlier is reported ahead of this check, as it may well be the
    // cause of what follows.
    checkBoxes();
    if (!ok)
        fail(what);
    print(QStringLiteral("ok ") + what);
}

void checkEqual(const QString& actual, const QString& expected, const QString& what)
{
    if (actual != expected)
        fail(QStringLiteral("%1: \"%2\", not \"%3\"").arg(what, actual, expected));
    check(true, QStringLiteral("%1: \"%2\"").arg(what, actual));
}

// Also usable inside onGui: thrown on the program's thread, the exception is caught in post and
// rethrown to the journey by awaitCall.
void fail(const QString& what)
{
    print(QStringLiteral("FAILED ") + what);
    throw Failed{};
}

void declareShortened(const QStringList& names)
{
    // Added on the program's thread because checkTextsFit reads the list there. Names accumulate
    // and stay declared for the rest of the run.
    onGui([names] { shortenedTexts().names << names; });
}

void checkTextsFit(const Widget& window)
{
    const QStringList faults = onGui([window] {
        // Lets pending layout work finish, so that the texts are measured at the sizes the user
        // sees.
        QApplication::processEvents();
        return window ? qvtest::textFitFaults(window.data(), shortenedTexts()) : QStringList();
    });
    if (!faults.isEmpty())
        fail(QStringLiteral("texts cut in %1: %2").arg(window->objectName(), faults.join(QStringLiteral("; "))));
    print(QStringLiteral("ok every text of %1 whole").arg(window->objectName()));
}

void screenshot(const QString& step)
{
    const QList<Widget> shown = onGui([] {
        QList<Widget> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->objectName().isEmpty() && !qobject_cast<QMenu*>(w))
                out << Widget(w);
        return out;
    });
    for (const Widget& w : shown)
        checkTextsFit(w);
    // Reached only when the texts of the windows collected above fit; a cut text fails the step
    // before a picture is taken.
    const QString file = artifactFile(step);
    const bool saved = onGui([file] {
        // What the program has still to paint, then what the server shows.
        QApplication::processEvents();
        QGuiApplication::sync();
        QScreen* screen = QGuiApplication::primaryScreen();
        // Takes the whole primary screen, so the picture also shows how the windows lie over each
        // other.
        return screen && screen->grabWindow(0).save(file, "PNG");
    });
    if (!saved)
        fail(QStringLiteral("no screenshot %1").arg(file));
    print(QStringLiteral("screenshot ") + QFileInfo(file).fileName());
}

QString state(const QString& key)
{
    QFile f(stateFile(key));
    // A key that was not kept reads as empty, which is how checkPlaceKept notices that no earlier
    // run left a place.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Replaces the earlier value whole. An empty value leaves an empty file, which state() can't tell
// from a key that was not kept.
void setState(const QString& key, const QString& value)
{
    QFile f(stateFile(key));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(value.toUtf8()) < 0)
        fail(QStringLiteral("the state \"%1\" could not be kept").arg(key));
}

} // namespace e2e
