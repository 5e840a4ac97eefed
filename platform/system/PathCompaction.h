// Shortening a path with an ellipsis so that it fits a width in pixels.
#pragma once

#include "Export.h"

#include <QFontMetrics>
#include <QString>

namespace sys {

// `path` unchanged when it fits `width` pixels in `metrics`; else the folder part is cut
// and "..." put in its place, keeping the file name ("/home/us.../file.txt"); when even
// "..." and the file name do not fit, the file name is cut too.
QV_PLATFORM_EXPORT QString compactPath(const QString& path, const QFontMetrics& metrics, int width);

} // namespace sys
