// Colours as the system stores them, and the system colours by their numbers.
#include "ui/OleColor.h"

#include <QApplication>
#include <QPalette>

namespace ui {

namespace {

QColor systemColor(uint32_t index)
{
    const QPalette p = QApplication::palette();
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
        return p.color(QPalette::Button);
    case 1:  // desktop
    case 12: // application workspace
        return p.color(QPalette::Dark);
    case 2:  // active title bar
    case 13: // highlight
        return p.color(QPalette::Highlight);
    case 3: // inactive title bar
        return p.color(QPalette::Inactive, QPalette::Highlight);
    case 4: // menu
    case 5: // window
        return p.color(QPalette::Base);
    case 6:  // window frame
    case 21: // 3D dark shadow
        return p.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return p.color(QPalette::Text);
    case 9:  // title text
    case 14: // highlight text
        return p.color(QPalette::HighlightedText);
    case 10: // active border
    case 11: // inactive border
    case 22: // 3D light
        return p.color(QPalette::Midlight);
    case 16: // button shadow
        return p.color(QPalette::Mid);
    case 17: // grey text
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return p.color(QPalette::ButtonText);
    case 19: // inactive title text
        return p.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20: // button highlight
        return p.color(QPalette::Light);
    case 23: // tool tip text
        return p.color(QPalette::ToolTipText);
    case 24: // tool tip background
        return p.color(QPalette::ToolTipBase);
    default:
        return p.color(QPalette::Window);
    }
}

} // namespace

QColor oleColor(uint32_t value)
{
    if (value & 0x80000000u)
        return systemColor(value & 0xFFu);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

uint32_t toOleColor(const QColor& color)
{
    return uint32_t(color.red()) | (uint32_t(color.green()) << 8) | (uint32_t(color.blue()) << 16);
}

} // namespace ui
