// Colour numbers of the system (0x00BBGGRR, or a system colour index with the top bit set).
#pragma once

#include "Export.h"

#include <QColor>
#include <cstdint>

namespace vb {

// System colours named by their index (0x8000000F: the button face).
inline constexpr int32_t vbActiveTitleBar = static_cast<int32_t>(0x80000002);
inline constexpr int32_t vbButtonFace = static_cast<int32_t>(0x8000000F);
inline constexpr int32_t vbButtonShadow = static_cast<int32_t>(0x80000010);
inline constexpr int32_t vbWindowBackground = static_cast<int32_t>(0x80000005);
inline constexpr int32_t vbWindowText = static_cast<int32_t>(0x80000008);
inline constexpr int32_t vbHighlight = static_cast<int32_t>(0x8000000D);
inline constexpr int32_t vbHighlightText = static_cast<int32_t>(0x8000000E);
inline constexpr int32_t vbButtonText = static_cast<int32_t>(0x80000012);
inline constexpr int32_t vbGrayText = static_cast<int32_t>(0x80000011);
inline constexpr int32_t vbBlack = 0x000000;
inline constexpr int32_t vbWhite = 0xFFFFFF;
inline constexpr int32_t vbRed = 0x0000FF;
inline constexpr int32_t vbGreen = 0x00FF00;
inline constexpr int32_t vbBlue = 0xFF0000;
inline constexpr int32_t vbYellow = 0x00FFFF;

// The application palette's colour for a system index 0 to 24; an invalid QColor for an
// index the system does not have.
QV_PLATFORM_EXPORT QColor toQColor(int32_t oleColor);
// Always a plain colour number.
QV_PLATFORM_EXPORT int32_t fromQColor(const QColor& color);
QV_PLATFORM_EXPORT int32_t RGB(int red, int green, int blue);

} // namespace vb
