// The message-box guard: a timer that answers expected boxes and rejects unexpected ones.
#include "MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>

namespace qvtest {

// A 10 ms timer runs scan() over the visible top-level widgets, sending message boxes to answer()
// and offering other modal dialogs to the dialog expectations. Each kind of expectation has its
// own queue, served in order of creation. The queues hold bare State pointers that the Expect
// objects own: a match takes the State off its queue, and the destructor of an unmatched one
// removes it. Closing, clicking and handling are posted to the event loop, so they run after the
// scan has returned, and nothing happens unless events are pumped.
struct ExpectMessageBox::State {
    QMessageBox::StandardButton answer;
    QString textContains;
    QDeadlineTimer deadline;
    bool seen = false;
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

struct ExpectDialog::State {
    std::function<void(QDialog*)> handle;
    QDeadlineTimer deadline;
    bool seen = false;
};

namespace {

// Does nothing until installMessageBoxGuard() sets it, so earlier failures are dropped.
std::function<void(const std::string&)> reportFailure = [](const std::string&) {};
std::deque<ExpectMessageBox::State*> boxes;
std::deque<ExpectDialog::State*> dialogs;
// Guarded pointers turn null when a widget dies, so a new widget at the same address is not taken
// for a handled one.
QList<QPointer<QWidget>> handled;

bool alreadyHandled(QWidget* w)
{
    for (const auto& p : handled)
        if (p == w)
            return true;
    return false;
}

void answer(QMessageBox* box)
{
    // The box stays visible until the posted call runs; without this mark a later scan would spend
    // the next expectation on it.
    handled.append(box);
    if (boxes.empty()) {
        reportFailure("Unexpected message box: \"" + box->windowTitle().toStdString() +
                      "\": " + box->text().toStdString());
        QMetaObject::invokeMethod(
            box,
            [box] {
                box->reject();
                box->done(QMessageBox::Cancel);
            },
            Qt::QueuedConnection);
        return;
    }
    ExpectMessageBox::State* s = boxes.front();
    boxes.pop_front();
    // Set before the checks: a box with the wrong text is still answered, and the destructor adds
    // no second failure.
    s->seen = true;
    s->text = box->text();
    s->title = box->windowTitle();
    s->icon = box->icon();
    if (!s->textContains.isEmpty() && !s->text.contains(s->textContains))
        reportFailure("Message box text \"" + s->text.toStdString() + "\" lacks \"" + s->textContains.toStdString() +
                      "\"");
    QAbstractButton* button = box->button(s->answer);
    if (!button) {
        reportFailure("Message box \"" + s->text.toStdString() + "\" has no button for the answer");
        QMetaObject::invokeMethod(
            box, [box] { box->reject(); }, Qt::QueuedConnection);
    } else {
        QPointer<QAbstractButton> b(button);
        QMetaObject::invokeMethod(
            box,
            [b] {
                if (b)
                    b->click();
            },
            Qt::QueuedConnection);
    }
}

void scan()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || alreadyHandled(w))
            continue;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            answer(box);
        } else if (auto* dlg = qobject_cast<QDialog*>(w); dlg && dlg->isModal() && !dialogs.empty()) {
            // Reached only when an expectation is queued. A modal dialog nobody expects yet stays
            // unmarked, so an expectation made later can still take it.
            handled.append(dlg);
            ExpectDialog::State* s = dialogs.front();
            dialogs.pop_front();
            s->seen = true;
            QPointer<QDialog> d(dlg);
            // Copied because the ExpectDialog, and its State with it, may be gone before the
            // posted call runs. As seen is already true, wait() can return before the handler has.
            auto handle = s->handle;
            QMetaObject::invokeMethod(
                dlg,
                [d, handle] {
                    if (!d)
                        return;
                    handle(d);
                    // A dialog that has closed may be shown again (a window keeps one colour dialog): it counts anew.
                    if (d && !d->isVisible())
                        handled.removeAll(d);
                },
                Qt::QueuedConnection);
        }
    }
    handled.removeAll(nullptr);
}

} // namespace

void installMessageBoxGuard(std::function<void(const std::string&)> report)
{
    reportFailure = std::move(report);
    static QTimer* timer = nullptr;
    // A second call replaces only the report function; the one timer keeps running.
    if (timer)
        return;
    timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, scan);
    timer->start();
}

ExpectMessageBox::ExpectMessageBox(QMessageBox::StandardButton answer, QString textContains, int timeoutMs)
    : state_(new State{answer, std::move(textContains), QDeadlineTimer(timeoutMs), false, {}, {}, QMessageBox::NoIcon})
{
    boxes.push_back(state_);
}

ExpectMessageBox::~ExpectMessageBox()
{
    if (!state_->seen) {
        reportFailure(
            "Expected a message box" +
            (state_->textContains.isEmpty() ? std::string() : " with \"" + state_->textContains.toStdString() + "\"") +
            " but none came");
        // An unseen State is still queued, and scan() would follow a dangling pointer after the
        // delete below. A seen one has already been popped.
        std::erase(boxes, state_);
    }
    delete state_;
}

bool ExpectMessageBox::seen() const
{
    return state_->seen;
}
QString ExpectMessageBox::text() const
{
    return state_->text;
}
QString ExpectMessageBox::title() const
{
    return state_->title;
}
QMessageBox::Icon ExpectMessageBox::icon() const
{
    return state_->icon;
}
bool ExpectMessageBox::wait()
{
    // The time runs from construction, not from this call: with 5000 ms given and 2000 already
    // spent, 3000 remain.
    return waitUntil([this] { return state_->seen; }, int(std::max<qint64>(0, state_->deadline.remainingTime())));
}

ExpectDialog::ExpectDialog(std::function<void(QDialog*)> handle, int timeoutMs)
    : state_(new State{std::move(handle), QDeadlineTimer(timeoutMs), false})
{
    dialogs.push_back(state_);
}

ExpectDialog::~ExpectDialog()
{
    if (!state_->seen) {
        reportFailure("Expected a dialog but none came");
        std::erase(dialogs, state_);
    }
    delete state_;
}

bool ExpectDialog::seen() const
{
    return state_->seen;
}
bool ExpectDialog::wait()
{
    return waitUntil([this] { return state_->seen; }, int(std::max<qint64>(0, state_->deadline.remainingTime())));
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more so that a condition met during the last pump counts even though the deadline
    // has passed.
    return done();
}

} // namespace qvtest
