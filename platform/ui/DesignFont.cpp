// The fonts of the forms' design: a family, a point size and bold.
#include "ui/DesignFont.h"

#include <QStringList>

namespace ui {

namespace {

// The design's system sans serif, as wide as Arial: Liberation Sans has Arial's widths, where the
// desktop's own choice for an unknown name (DejaVu Sans) is a fifth wider than the forms' boxes.
void substituteDesignFamilies()
{
    static const bool done = [] {
        const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                               QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), sans);
        return true;
    }();
    (void)done;
}

} // namespace

QFont fontOf(const QString& family, double points, bool bold)
{
    substituteDesignFamilies();
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace ui
