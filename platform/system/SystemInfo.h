// Facts about the user, the machine and the screen, and the expansion of %NAME% references.
#pragma once

#include "Export.h"

#include <QColor>
#include <QSize>
#include <QString>
#include <cstdint>

namespace sys {

// The logon name of the account that runs the program.
QV_PLATFORM_EXPORT QString userName();
QV_PLATFORM_EXPORT QString computerName();

// The primary screen: size in pixels, logical pixels per inch across, bits per pixel.
// Without a screen the size is empty, the resolution 96 and the depth 32.
QV_PLATFORM_EXPORT QSize screenSize();
QV_PLATFORM_EXPORT int screenDpi();
QV_PLATFORM_EXPORT int colorDepth();
// The colour the screen shows for `color` without dithering.
QV_PLATFORM_EXPORT QColor nearestScreenColor(const QColor& color);

// Milliseconds since the system started, suspended time included; 64 bits, so it never wraps.
QV_PLATFORM_EXPORT int64_t millisecondsSinceStart();

// Replaces every %NAME% whose variable is set by its value; other text stays as it is.
QV_PLATFORM_EXPORT QString expandEnvironmentStrings(const QString& text);

} // namespace sys
