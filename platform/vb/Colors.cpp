// Colour numbers to Qt colours, system colours through the application palette.
#include "vb/Colors.h"

#include <QApplication>
#include <QPalette>

namespace vb {

QColor toQColor(int32_t oleColor)
{
    const uint32_t v = static_cast<uint32_t>(oleColor);
    if (!(v & 0x80000000u))
        return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    const QPalette p = QApplication::palette();
    using P = QPalette;
    switch (v & 0x00FFFFFFu) {
    case 0:
        return p.color(P::Mid); // scroll bar
    case 1:
        return p.color(P::Dark); // desktop
    case 2:
        return p.color(P::Active, P::Highlight); // active title bar
    case 3:
        return p.color(P::Inactive, P::Highlight); // inactive title bar
    case 4:
        return p.color(P::Window); // menu bar
    case 5:
        return p.color(P::Base); // window background
    case 6:
        return p.color(P::Shadow); // window frame
    case 7:
        return p.color(P::WindowText); // menu text
    case 8:
        return p.color(P::Text); // window text
    case 9:
        return p.color(P::Active, P::HighlightedText); // title bar text
    case 10:
        return p.color(P::Button); // active border
    case 11:
        return p.color(P::Button); // inactive border
    case 12:
        return p.color(P::Dark); // application workspace
    case 13:
        return p.color(P::Highlight); // highlight
    case 14:
        return p.color(P::HighlightedText); // highlight text
    case 15:
        return p.color(P::Button); // button face
    case 16:
        return p.color(P::Dark); // button shadow
    case 17:
        return p.color(P::Disabled, P::Text); // grey text
    case 18:
        return p.color(P::ButtonText); // button text
    case 19:
        return p.color(P::Inactive, P::HighlightedText); // inactive title text
    case 20:
        return p.color(P::Light); // button highlight
    case 21:
        return p.color(P::Shadow); // 3-D dark shadow
    case 22:
        return p.color(P::Midlight); // 3-D light
    case 23:
        return p.color(P::ToolTipText); // tooltip text
    case 24:
        return p.color(P::ToolTipBase); // tooltip background
    default:
        return QColor();
    }
}

int32_t fromQColor(const QColor& color)
{
    const QColor c = color.toRgb();
    return RGB(c.red(), c.green(), c.blue());
}

int32_t RGB(int red, int green, int blue)
{
    auto clamp = [](int x) { return x < 0 ? 0 : x > 255 ? 255 : x; };
    return clamp(red) | (clamp(green) << 8) | (clamp(blue) << 16);
}

} // namespace vb
