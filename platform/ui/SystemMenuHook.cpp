// System-menu hook: topmost toggle and close question.
#include "ui/SystemMenuHook.h"

#include <QAction>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// Attaches a helper object to a window as its direct child and finds it again by this name, so no
// separate registry is kept. The helper owns the topmost action and filters close events, while
// the static functions look it up and fall back to plain window behaviour when there is none.
// Being a child, it is destroyed with its window.
const char* const hookName = "qvSystemMenuHook";

class Hook : public QObject {
    Q_OBJECT
public:
    explicit Hook(QWidget* w) : QObject(w), window_(w)
    {
        setObjectName(QLatin1String(hookName));
        action_ = new QAction(QStringLiteral("Always On Top"), this);
        action_->setCheckable(true);
        // Starts from the window's present flag, so hooking an already topmost window shows a
        // checked action.
        action_->setChecked(w->windowFlags() & Qt::WindowStaysOnTopHint);
        onTop_ = action_->isChecked();
        w->addAction(action_);
        QObject::connect(action_, &QAction::triggered, this, [this] { toggle(); });
        w->installEventFilter(this);
    }
    // Takes the hook off a window that lives on; a window being destroyed takes its hook along.
    void detach()
    {
        if (window_) {
            window_->removeEventFilter(this);
            window_->removeAction(action_);
        }
    }

    QAction* action() const { return action_; }
    bool onTop() const { return onTop_; }

    bool toggle()
    {
        onTop_ = !onTop_;
        // Needed when the toggle comes from code; after a click the action already has this state.
        // setChecked does not emit triggered, so this cannot recurse.
        action_->setChecked(onTop_);
        // Read before the flag changes, since that change hides the window; one that was hidden
        // stays hidden.
        const bool visible = window_->isVisible();
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop_); // hides the window
        if (visible)
            window_->show();
        return onTop_;
    }

    // The question the system menu asks before closing; true on Yes.
    bool confirm()
    {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Confirm Close"),
                        QStringLiteral("Are you sure you wish To exit?"), QMessageBox::Yes | QMessageBox::No, window_);
        return box.exec() == QMessageBox::Yes;
    }

    bool closeFromMenu()
    {
        if (!confirm())
            return false;
        // Lets the close below pass the event filter without asking a second time, and is reset
        // afterwards because the window may refuse to close.
        confirmed_ = true;
        const bool closed = window_->close();
        confirmed_ = false;
        return closed;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The question comes last in the chain, so it appears only for an unconfirmed close from
        // the window system; closes made by the program pass through.
        if (o == window_ && e->type() == QEvent::Close && e->spontaneous() && !confirmed_ && !confirm()) {
            // Ignoring the event marks the close as refused, and returning true keeps it from the
            // window's own handler.
            e->ignore();
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QAction* action_ = nullptr;
    bool onTop_ = false;
    bool confirmed_ = false;
};

Hook* hookOf(const QWidget* w)
{
    // Searching direct children only keeps a hooked child widget's helper from being taken for
    // this window's.
    return w ? w->findChild<Hook*>(QLatin1String(hookName), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

bool SystemMenuHook::hook(QWidget* w)
{
    if (!w)
        return false;
    if (!hookOf(w))
        new Hook(w);
    return true;
}

void SystemMenuHook::unhook(QWidget* w)
{
    if (Hook* h = hookOf(w)) {
        // Deleting the helper also deletes its action; the window keeps its current topmost state.
        h->detach();
        delete h;
    }
}

bool SystemMenuHook::isHooked(const QWidget* w)
{
    return hookOf(w) != nullptr;
}

QAction* SystemMenuHook::alwaysOnTopAction(const QWidget* w)
{
    Hook* h = hookOf(w);
    return h ? h->action() : nullptr;
}

bool SystemMenuHook::toggleAlwaysOnTop(QWidget* w)
{
    Hook* h = hookOf(w);
    return h ? h->toggle() : false;
}

bool SystemMenuHook::isAlwaysOnTop(const QWidget* w)
{
    Hook* h = hookOf(w);
    // A hooked window answers from the helper's record, an unhooked one from its flags, and null
    // gives false.
    return h ? h->onTop() : (w && (w->windowFlags() & Qt::WindowStaysOnTopHint));
}

bool SystemMenuHook::systemClose(QWidget* w)
{
    if (!w)
        return false;
    Hook* h = hookOf(w);
    return h ? h->closeFromMenu() : w->close();
}

} // namespace ui

#include "SystemMenuHook.moc"
