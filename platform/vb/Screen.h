// The screen: the mouse pointer as an override cursor, and twips against pixels.
#pragma once

#include "Export.h"

#include <QCursor>
#include <QRect>

namespace vb {

enum MousePointerConstants : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbIconPointer = 4,
    vbSizePointer = 5,
    vbSizeNESW = 6,
    vbSizeNS = 7,
    vbSizeNWSE = 8,
    vbSizeWE = 9,
    vbUpArrow = 10,
    vbHourglass = 11,
    vbNoDrop = 12,
    vbArrowHourglass = 13,
    vbArrowQuestion = 14,
    vbSizeAll = 15,
    vbCustom = 99,
};

// The cursor shape of a mouse-pointer number (also for a window's own MousePointer).
QV_PLATFORM_EXPORT Qt::CursorShape cursorShape(int mousePointer);

class QV_PLATFORM_EXPORT Screen {
public:
    // vbDefault lifts the override; any other value sets it (vbCustom shows the arrow).
    static void setMousePointer(int mousePointer);
    static int mousePointer();
    static int twipsPerPixelX();
    static int twipsPerPixelY();
};

// Shows the hourglass for its lifetime and puts back the pointer it found, on every path.
class QV_PLATFORM_EXPORT HourglassGuard {
public:
    HourglassGuard();
    ~HourglassGuard();
    HourglassGuard(const HourglassGuard&) = delete;
    HourglassGuard& operator=(const HourglassGuard&) = delete;

private:
    int previous_;
};

// 1440 twips to the logical inch: 15 twips to the pixel at 96 DPI.
QV_PLATFORM_EXPORT int twipsToPixelsX(double twips);
QV_PLATFORM_EXPORT int twipsToPixelsY(double twips);
QV_PLATFORM_EXPORT int pixelsToTwipsX(double pixels);
QV_PLATFORM_EXPORT int pixelsToTwipsY(double pixels);
// A form's design position and size in twips, as a widget geometry.
QV_PLATFORM_EXPORT QRect twipsRect(int left, int top, int width, int height);

} // namespace vb
