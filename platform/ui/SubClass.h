// Window subclassing: a window's messages (enable, size limits) delivered to one handler.
#pragma once

#include "Export.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <cstdint>
#include <functional>

class QWidget;

namespace ui {

// The messages the shell answers, with the platform's numbers.
enum WindowMessage : uint32_t {
    WM_ENABLE = 10,       // wParam: 1 when the window has just been enabled
    WM_GETMINMAXINFO = 36 // lParam: the window's MINMAXINFO
};

// The platform's 40-byte size-limit record; the tracking sizes are the window's outer size.
struct MINMAXINFO {
    int32_t ptReserved[2];
    int32_t ptMaxSize[2];
    int32_t ptMaxPosition[2];
    int32_t ptMinTrackSize[2];
    int32_t ptMaxTrackSize[2];
};
static_assert(sizeof(MINMAXINFO) == 40);

// An event filter standing in for the subclassing component: while a window is subclassed,
// its enable changes and its size-limit requests (when it is shown and when subclassing
// starts, and again when the window system's frame around it changes) reach NewMessage. A handler that sets Cancel on
// WM_GETMINMAXINFO makes the tracking sizes it wrote the window's limits.
class QV_PLATFORM_EXPORT SubClass : public QObject {
public:
    using Handler = std::function<void(QWidget* hWnd, uint32_t uMsg, intptr_t wParam, void* lParam, bool& Cancel)>;

    explicit SubClass(QObject* parent = nullptr);
    ~SubClass() override;

    void setNewMessage(Handler handler) { handler_ = std::move(handler); }
    // bStart true begins delivering hWnd's messages, false stops; returns 1 on success.
    int32_t SubClassWindow(QWidget* hWnd, bool bStart);
    bool isSubClassing(const QWidget* hWnd) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestLimits(QWidget* w);
    void deliver(QWidget* w, uint32_t msg, intptr_t wParam, void* lParam, bool& cancel);
    QList<QPointer<QWidget>> windows_;
    // The frame each window had when its limits were last asked for.
    QHash<const QWidget*, QSize> limitFrames_;
    Handler handler_;
};

} // namespace ui
