// The part of a widget that can be seen: its rectangle cut by each parent up to its window and
// by the shown siblings stacked above it on the way, for checks that a control and its text lie
// inside what holds them.
#pragma once

#include <QRect>
#include <QRegion>
#include <QWidget>

namespace qvtest {

// In the widget's own coordinates; empty when all of it is hidden.
inline QRegion shownRegion(const QWidget* w)
{
    QRegion shown(w->rect());
    QPoint offset;
    for (const QWidget* p = w; p->parentWidget() && !p->isWindow(); p = p->parentWidget()) {
        offset += p->pos();
        const QWidget* parent = p->parentWidget();
        shown &= QRegion(parent->rect().translated(-offset));
        bool above = false;
        for (const QObject* o : parent->children()) {
            auto* sibling = qobject_cast<const QWidget*>(o);
            if (sibling == p)
                above = true;
            else if (above && sibling && !sibling->isHidden() && !sibling->isWindow())
                shown -= QRegion(sibling->geometry().translated(-offset));
        }
    }
    return shown;
}

inline QRect shownRect(const QWidget* w)
{
    return shownRegion(w).boundingRect();
}

// Whether all of a rectangle in the widget's coordinates can be seen.
inline bool showsWhole(const QWidget* w, const QRect& r)
{
    return (QRegion(r) - shownRegion(w)).isEmpty();
}

} // namespace qvtest
