// The mouse pointer over Qt's override cursor stack, and twips by the screen's logical DPI.
#include "vb/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace vb {

namespace {

// Keeps one application-wide pointer override and converts between twips and pixels at the primary
// screen's logical DPI. This variable holds the last pointer number set, and any value but
// vbDefault means that our override is on Qt's stack. HourglassGuard reads and sets it through
// Screen, so nested guards must end in reverse order, as scopes do.
int current = vbDefault;

double dpi(bool x)
{
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return 96.0;
    const double d = x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    return d > 0 ? d : 96.0;
}

int toPixels(double twips, bool x)
{
    // Rounds to the nearest pixel, halves away from zero: 100 twips at 96 DPI are 6.67, so 7.
    return static_cast<int>(std::lround(twips * dpi(x) / 1440.0));
}
int toTwips(double pixels, bool x)
{
    return static_cast<int>(std::lround(pixels * 1440.0 / dpi(x)));
}

} // namespace

Qt::CursorShape cursorShape(int mousePointer)
{
    switch (mousePointer) {
    case vbCrosshair:
        return Qt::CrossCursor;
    case vbIbeam:
        return Qt::IBeamCursor;
    case vbIconPointer:
    case vbSizePointer:
    case vbSizeAll:
        return Qt::SizeAllCursor;
    case vbSizeNESW:
        return Qt::SizeBDiagCursor;
    case vbSizeNS:
        return Qt::SizeVerCursor;
    case vbSizeNWSE:
        return Qt::SizeFDiagCursor;
    case vbSizeWE:
        return Qt::SizeHorCursor;
    case vbUpArrow:
        return Qt::UpArrowCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case vbNoDrop:
        return Qt::ForbiddenCursor;
    case vbArrowHourglass:
        return Qt::BusyCursor;
    case vbArrowQuestion:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void Screen::setMousePointer(int mousePointer)
{
    // One override of our own on Qt's stack, changed in place, so nesting never leaks one.
    if (mousePointer == vbDefault) {
        // Without an override of ours, a restore would pop one that other code had pushed.
        if (current != vbDefault)
            QGuiApplication::restoreOverrideCursor();
    } else if (current == vbDefault) {
        QGuiApplication::setOverrideCursor(QCursor(cursorShape(mousePointer)));
    } else {
        QGuiApplication::changeOverrideCursor(QCursor(cursorShape(mousePointer)));
    }
    // Set last, because the branches above need the old value to choose between push, change and
    // restore.
    current = mousePointer;
}

int Screen::mousePointer()
{
    return current;
}
int Screen::twipsPerPixelX()
{
    // A whole number, so multiplying by it can drift: at 110 DPI it is 13, making 100 pixels 1300
    // twips, where pixelsToTwipsX gives 1309.
    return toTwips(1, true);
}
int Screen::twipsPerPixelY()
{
    return toTwips(1, false);
}

HourglassGuard::HourglassGuard() : previous_(Screen::mousePointer())
{
    Screen::setMousePointer(vbHourglass);
}
HourglassGuard::~HourglassGuard()
{
    Screen::setMousePointer(previous_);
}

int twipsToPixelsX(double twips)
{
    return toPixels(twips, true);
}
int twipsToPixelsY(double twips)
{
    return toPixels(twips, false);
}

QRect twipsRect(int left, int top, int width, int height)
{
    // Each value is rounded by itself, so edges can shift by a pixel: at 96 DPI left 100 and width
    // 100 give 7 + 7 = 14, while 200 twips alone give 13.
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

int pixelsToTwipsX(double pixels)
{
    return toTwips(pixels, true);
}
int pixelsToTwipsY(double pixels)
{
    return toTwips(pixels, false);
}

} // namespace vb
