// The main window's place: its size and position at start, the saved place, the size limits
// and the window messages it answers itself.
#include "qvShellMDI.h"

#include "ErrorReporting.h"

#include "com/Factory.h"
#include "qvAPI.h"
#include "ui/SubClass.h"
#include "ui/WindowHandles.h"
#include "vb/AppSettings.h"
#include "vb/Conversion.h"
#include "vb/Screen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <array>
#include <cstring>

namespace qvShell {

namespace {
const QString MODULE = QStringLiteral("qvShellMDI");
const QString APP_SETTINGS = QStringLiteral("QUORVALE");
// When the window's frame is looked at again after it is shown, in milliseconds.
constexpr std::array<int, 3> SETTLING_CHECKS_MS{100, 500, 2000};
constexpr int MAX_STALE_ANSWERS = 3;

QSize frameOf(const QWidget* w)
{
    return w->frameGeometry().size() - w->geometry().size();
}

int32_t settingNumber(const QString& appName, const QString& key, int32_t fallback)
{
    const QString text = vb::GetSetting(appName, MODULE, key);
    return text.isEmpty() ? fallback : static_cast<int32_t>(vb::Val(text));
}
} // namespace

void qvShellMDI::setOuterRect(const QRect& outer)
{
    // The frame is the window system's: until the window has one, the whole rectangle is the
    // inside, and the rectangle is placed again once the frame is known (keepOuterRect).
    const QSize frame = frameOf(this);
    if (placedOuter_.isValid() && frame != placedFrame_ && requestedInner_ != outer.size() - frame)
        staleInner_ = requestedInner_;
    placedOuter_ = outer;
    placedFrame_ = frame;
    requestedInner_ = outer.size() - frame;
    move(outer.topLeft());
    resize(requestedInner_);
}

void qvShellMDI::keepOuterRect()
{
    if (!placedOuter_.isValid() || isMinimized() || isMaximized())
        return;
    if (frameOf(this) != placedFrame_) {
        setOuterRect(QRect(placedOuter_));
    } else if (staleInner_.isValid() && size() == staleInner_ && size() != requestedInner_ &&
               staleAnswers_ < MAX_STALE_ANSWERS) {
        ++staleAnswers_;
        resize(requestedInner_);
    }
}

void qvShellMDI::settleOuterRect()
{
    // A frame the window manager adds after its last move or resize comes with no event of its
    // own: look again while it frames the window; after that a size is the user's.
    for (const int ms : SETTLING_CHECKS_MS)
        QTimer::singleShot(ms, this, [this] { keepOuterRect(); });
    QTimer::singleShot(SETTLING_CHECKS_MS.back(), this, [this] { staleInner_ = QSize(); });
}

bool qvShellMDI::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
    case QEvent::Show:
        keepOuterRect();
        settleOuterRect();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        keepOuterRect();
        break;
    default:
        break;
    }
    return handled;
}

void qvShellMDI::SetFormDimensions()
{
    try {
        const auto system = com::CreateObject<qvAPI::ICSystem>(qvAPI::CLSID_CSystem);
        const int tx = vb::Screen::twipsPerPixelX();
        const int ty = vb::Screen::twipsPerPixelY();
        const float s = static_cast<float>(system->SystemFontDPI()) / 96.0f;
        const int w = static_cast<int>(vb::roundHalfEven(800.0 * s));
        const int h = static_cast<int>(vb::roundHalfEven(600.0 * s));
        const int m = static_cast<int>(vb::roundHalfEven(480.0 * s));
        const int screenW = system->ScreenSizePixels(qvAPI::AXIS_Width);
        const int screenH = system->ScreenSizePixels(qvAPI::AXIS_Height);
        if (screenW > w) {
            const QString leftText = vb::GetSetting(APP_SETTINGS, objectName(), QStringLiteral("Left"));
            const double left = vb::Val(leftText);
            const double top = vb::Val(vb::GetSetting(APP_SETTINGS, objectName(), QStringLiteral("Top")));
            const double width = vb::Val(vb::GetSetting(APP_SETTINGS, objectName(), QStringLiteral("Width")));
            const double height = vb::Val(vb::GetSetting(APP_SETTINGS, objectName(), QStringLiteral("Height")));
            const bool usable = left >= 0 && left + width <= double(screenW) * tx && top >= 0 &&
                                top + height <= double(screenH) * ty && !leftText.isEmpty();
            if (usable)
                LoadFormSettings(APP_SETTINGS, w);
            else
                setOuterRect(QRect((screenW - w) / 2, (screenH - h) / 2, w, h));
            minTrackHeight_ = m;
        } else {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, screenW, screenH);
            setOuterRect(work);
            minTrackHeight_ = (placedOuter_.height() * ty) / ty;
        }
        // The limits are the outer window's: the placed rectangle, whatever frame comes later.
        minTrackWidth_ = maxTrackWidth_ = (placedOuter_.width() * tx) / tx;
        maxTrackHeight_ = screenH;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SetFormDimensions"));
    }
}

void qvShellMDI::LoadFormSettings(const QString& appName, int32_t widthPixels)
{
    try {
        const int tx = vb::Screen::twipsPerPixelX();
        const int ty = vb::Screen::twipsPerPixelY();
        const Qt::WindowStates before = windowState();
        if (before != Qt::WindowNoState)
            setWindowState(Qt::WindowNoState);
        const QRect current = frameGeometry();
        int32_t width = settingNumber(appName, QStringLiteral("Width"), current.width() * tx);
        if (width / tx != widthPixels)
            width = widthPixels * tx;
        const int32_t left = settingNumber(appName, QStringLiteral("Left"), current.left() * tx);
        const int32_t top = settingNumber(appName, QStringLiteral("Top"), current.top() * ty);
        const int32_t height = settingNumber(appName, QStringLiteral("Height"), current.height() * ty);
        setOuterRect(QRect(left / tx, top / ty, width / tx, height / ty));
        const QString state = vb::GetSetting(appName, objectName(), QStringLiteral("WindowState"));
        if (!state.isEmpty()) {
            const int n = static_cast<int>(vb::Val(state));
            setWindowState(n == 1 ? Qt::WindowMinimized : n == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
        } else {
            setWindowState(before);
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("LoadFormSettings"));
    }
}

void qvShellMDI::SaveFormSettings(const QString& appName)
{
    const int tx = vb::Screen::twipsPerPixelX();
    const int ty = vb::Screen::twipsPerPixelY();
    // The place as the window had it when it closed: the same outer rectangle the next start places.
    const QRect r = closedPlace_.isValid() ? closedPlace_ : frameGeometry();
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    const std::pair<const char*, int> values[] = {{"Left", r.left() * tx},
                                                  {"Top", r.top() * ty},
                                                  {"Width", r.width() * tx},
                                                  {"Height", r.height() * ty},
                                                  {"WindowState", state}};
    try {
        for (const auto& [key, value] : values)
            vb::SaveSetting(appName, objectName(), QString::fromLatin1(key), QString::number(value));
    } catch (...) {
        // The session is gone by now; a place that cannot be kept only costs the next start its place.
    }
}

void qvShellMDI::DisableMaximize()
{
    try {
        setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        ui::setWindowStyle(this, ui::windowStyle(this) & ~ui::WS_MAXIMIZEBOX);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("DisableMaximize"));
    }
}

void qvShellMDI::oSubClass_NewMessage(QWidget* hWnd, uint32_t uMsg, void* lParam, bool& Cancel)
{
    Cancel = false;
    if (hWnd != this)
        return;
    if (uMsg == ui::WM_ENABLE) {
        // A wizard that closes enables the main window again: it comes to the front.
        if (isEnabled()) {
            raise();
            activateWindow();
        }
    } else if (uMsg == ui::WM_GETMINMAXINFO && lParam) {
        ui::MINMAXINFO info;
        std::memcpy(&info, lParam, sizeof info);
        info.ptMinTrackSize[0] = minTrackWidth_;
        info.ptMinTrackSize[1] = minTrackHeight_;
        info.ptMaxTrackSize[0] = maxTrackWidth_;
        info.ptMaxTrackSize[1] = maxTrackHeight_;
        std::memcpy(lParam, &info, sizeof info);
        Cancel = true;
    }
}

} // namespace qvShell
