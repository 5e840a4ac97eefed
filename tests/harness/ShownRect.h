// The part of a widget that can be seen: its rectangle cut by each parent up to its window, for
// checks that a control and its text lie inside what holds them.
#pragma once

#include <QRect>
#include <QWidget>

namespace qvtest {

// In the widget's own coordinates; empty when a parent hides all of it.
inline QRect shownRect(const QWidget* w)
{
    QRect shown = w->rect();
    QPoint offset;
    for (const QWidget* p = w; p->parentWidget() && !p->isWindow(); p = p->parentWidget()) {
        offset += p->pos();
        shown &= p->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

} // namespace qvtest
