// Colours as the system stores them: 0x00BBGGRR, or a system colour when the top bit is set.
#pragma once

#include "Export.h"

#include <QColor>
#include <cstdint>

namespace ui {

// 0x00BBGGRR as a colour; 0x800000nn is system colour nn (18 button text, 15 button face, ...)
// taken from the application's palette.
QV_PLATFORM_EXPORT QColor oleColor(uint32_t value);
// The 0x00BBGGRR value of a colour (alpha is dropped).
QV_PLATFORM_EXPORT uint32_t toOleColor(const QColor& color);

} // namespace ui
