// Window handles (a handle is the QWidget*): placing, embedding and styling windows.
#pragma once

#include "Export.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

class QWidget;

namespace ui {

// Window style bits the system sets, with the platform's numbers. They are kept as the
// widget properties "qvStyle" and "qvExStyle", and the ones with a look are shown.
enum WindowStyle : uint32_t {
    WS_MAXIMIZEBOX = 0x10000u, // the caption's maximise button
    WS_THICKFRAME = 0x40000u,  // sizing frame
    WS_BORDER = 0x800000u,     // thin border
    WS_CHILD = 0x40000000u,
};
enum WindowExStyle : uint32_t {
    WS_EX_TRANSPARENT = 0x20u,   // what lies behind shows through
    WS_EX_WINDOWEDGE = 0x100u,   // raised edge
    WS_EX_CLIENTEDGE = 0x200u,   // sunken edge
    WS_EX_STATICEDGE = 0x20000u, // thin flat edge
};

QV_PLATFORM_EXPORT uint32_t windowStyle(const QWidget* w);
QV_PLATFORM_EXPORT void setWindowStyle(QWidget* w, uint32_t style);
QV_PLATFORM_EXPORT uint32_t windowExStyle(const QWidget* w);
QV_PLATFORM_EXPORT void setWindowExStyle(QWidget* w, uint32_t exStyle);

// The window's rectangle on the screen, frame included.
QV_PLATFORM_EXPORT QRect screenRect(const QWidget* w);

// Moves `w` (a top-level window) so that its centre lies on the centre of `over`; halves
// round to the even pixel. Size, activation and stacking stay. Null handles do nothing.
QV_PLATFORM_EXPORT void centerWindowOver(QWidget* w, const QWidget* over);
// The top-left corner centerWindowOver moves to.
QV_PLATFORM_EXPORT QPoint centeredPosition(const QRect& window, const QRect& over);

// Makes `child` a child window of `host`, keeping its position, size and visibility. The
// caller places it inside the host. A null host makes it a top-level window again.
QV_PLATFORM_EXPORT void embedWindow(QWidget* host, QWidget* child);

// Moves `w` to the rectangle, or leaves it as it is when the width or height left for it is
// negative (a window made smaller than its panels).
QV_PLATFORM_EXPORT void moveIfRoom(QWidget* w, int x, int y, int width, int height);

// Inner left and right margins of an edit field in pixels from its inner edge (the toolkit's own
// few pixels of a line box included); -1 takes a margin from its font.
QV_PLATFORM_EXPORT void setEditMargins(QWidget* edit, int left, int right);
QV_PLATFORM_EXPORT int fontMargin(const QWidget* edit);

// Keeps a window from being sized below a minimum; the size it had before comes back on
// reset. Setting it again only changes the minimum.
QV_PLATFORM_EXPORT void setMinimumTrackSize(QWidget* w, QSize minimum);
QV_PLATFORM_EXPORT void resetMinimumTrackSize(QWidget* w);
QV_PLATFORM_EXPORT bool hasMinimumTrackSize(const QWidget* w);

} // namespace ui
