// The fonts of the forms' design: a family, a point size and bold.
#pragma once

#include "Export.h"

#include <QFont>
#include <QString>

namespace ui {

QV_PLATFORM_EXPORT QFont fontOf(const QString& family, double points, bool bold = false);

} // namespace ui
