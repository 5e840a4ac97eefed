// The fonts of the forms' design: a family, a point size and bold.
#include "ui/DesignFont.h"

namespace ui {

QFont fontOf(const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace ui
