// Window subclassing as an event filter.
#include "ui/SubClass.h"

#include <QEvent>
#include <QWidget>

namespace ui {

namespace {
// Watches chosen widgets through one event filter and turns their enable, show, move and resize
// events into window messages for a single handler. Starting a subclass or seeing a new frame size
// leads to a limits request, which converts the widget's limits to outer sizes, lets the handler
// edit them and writes them back if it cancels. The frame measured here links both steps.
QSize frameOf(const QWidget* w)
{
    return w->frameGeometry().size() - w->geometry().size();
}
} // namespace

SubClass::SubClass(QObject* parent) : QObject(parent) {}

SubClass::~SubClass()
{
    for (const auto& w : windows_)
        if (w)
            w->removeEventFilter(this);
}

int32_t SubClass::SubClassWindow(QWidget* hWnd, bool bStart)
{
    if (!hWnd)
        return 0;
    // Destroyed windows leave null pointers behind, which are dropped before the list is used.
    windows_.removeIf([](const QPointer<QWidget>& w) { return !w; });
    if (!bStart) {
        hWnd->removeEventFilter(this);
        windows_.removeAll(hWnd);
        limitFrames_.remove(hWnd);
        return 1;
    }
    // A repeated start installs no second filter but still asks for the limits again.
    if (!isSubClassing(hWnd)) {
        hWnd->installEventFilter(this);
        windows_.append(hWnd);
    }
    requestLimits(hWnd);
    return 1;
}

bool SubClass::isSubClassing(const QWidget* hWnd) const
{
    for (const auto& w : windows_)
        if (w == hWnd)
            return true;
    return false;
}

bool SubClass::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && isSubClassing(w)) {
        if (event->type() == QEvent::EnabledChange) {
            bool cancel = false;
            deliver(w, WM_ENABLE, w->isEnabled() ? 1 : 0, nullptr, cancel);
        } else if (event->type() == QEvent::Show) {
            requestLimits(w);
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
                   frameOf(w) != limitFrames_.value(w)) {
            // The window system added its frame after the window was shown: the limits,
            // which are the outer window's, are asked for again.
            requestLimits(w);
        }
    }
    return QObject::eventFilter(watched, event);
}

void SubClass::requestLimits(QWidget* w)
{
    // The frame the window system adds lies outside the widget's own limits.
    const QSize frame = frameOf(w);
    // Recorded before the handler runs, so a resize caused by new limits finds the frame unchanged
    // and starts no further request.
    limitFrames_.insert(w, frame);
    MINMAXINFO info{};
    info.ptMinTrackSize[0] = w->minimumWidth() + frame.width();
    info.ptMinTrackSize[1] = w->minimumHeight() + frame.height();
    // Capping first keeps the outer size within QWIDGETSIZE_MAX: an unlimited width with a
    // 16-pixel frame is reported as exactly that maximum.
    info.ptMaxTrackSize[0] = qMin(w->maximumWidth(), QWIDGETSIZE_MAX - frame.width()) + frame.width();
    info.ptMaxTrackSize[1] = qMin(w->maximumHeight(), QWIDGETSIZE_MAX - frame.height()) + frame.height();
    bool cancel = false;
    deliver(w, WM_GETMINMAXINFO, 0, &info, cancel);
    if (!cancel)
        return;
    // With a 16-pixel frame, an outer minimum of 316 becomes a widget minimum of 300; one below 16
    // becomes 0.
    w->setMinimumSize(qMax(0, info.ptMinTrackSize[0] - frame.width()),
                      qMax(0, info.ptMinTrackSize[1] - frame.height()));
    w->setMaximumSize(qMax(0, info.ptMaxTrackSize[0] - frame.width()),
                      qMax(0, info.ptMaxTrackSize[1] - frame.height()));
}

void SubClass::deliver(QWidget* w, uint32_t msg, intptr_t wParam, void* lParam, bool& cancel)
{
    if (handler_)
        handler_(w, msg, wParam, lParam, cancel);
}

} // namespace ui
