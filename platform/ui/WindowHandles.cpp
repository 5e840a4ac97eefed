// Window placing, embedding and style bits on widgets.
#include "ui/WindowHandles.h"

#include "ui/LineBox.h"

#include "vb/Conversion.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {
// Gives widgets the window operations that Qt has no direct call for, and keeps the extra state as
// dynamic properties on the widget itself, so it lives and goes with the widget. Plain style bits
// are just stored, while setting the extended style also changes the look through showEdges.
// Centring works in screen coordinates and maps the result back for a child widget. The
// minimum-size functions use the presence of their property as the flag that a minimum is set.
const char* const styleProperty = "qvStyle";
const char* const exStyleProperty = "qvExStyle";
const char* const minimumProperty = "qvMinTrackSizeBefore";

// The viewport margins of a scroll area, which it lets only its own kind set.
struct ViewportMargins : QAbstractScrollArea {
    static void set(QAbstractScrollArea* area, int left, int right)
    {
        // Both members are protected. Naming them through the derived struct passes the access
        // check, and the pointers have the base class's type, so they work on any scroll area; no
        // ViewportMargins object is ever made.
        QMargins (QAbstractScrollArea::*get)() const = &ViewportMargins::viewportMargins;
        void (QAbstractScrollArea::*put)(const QMargins&) = &ViewportMargins::setViewportMargins;
        const QMargins m = (area->*get)();
        (area->*put)(QMargins(left, m.top(), right, m.bottom()));
    }
};

// Shows the edges the extended style asks for, on widgets that draw a frame.
void showEdges(QWidget* w, uint32_t exStyle)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setFrame(exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
        // A frame takes room from the text just as margins do, so this follows either change, here
        // and in setEditMargins.
        keepWidestRoom(edit);
    } else if (auto* frame = qobject_cast<QFrame*>(w)) {
        // The client edge wins when both bits are set: 0x20200 gets the two-pixel sunken panel.
        if (exStyle & WS_EX_CLIENTEDGE) {
            frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            frame->setLineWidth(2);
        } else if (exStyle & WS_EX_STATICEDGE) {
            frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            frame->setLineWidth(1);
        }
    }
    if (exStyle & WS_EX_TRANSPARENT) {
        w->setAutoFillBackground(false);
        w->setAttribute(Qt::WA_NoSystemBackground);
    }
    w->update();
}
} // namespace

uint32_t windowStyle(const QWidget* w)
{
    if (!w)
        return 0;
    // Validity tells a stored 0 from a style never set; only the latter falls back to the default
    // below.
    const QVariant v = w->property(styleProperty);
    if (v.isValid())
        return v.toUInt();
    return w->isWindow() ? 0 : uint32_t(WS_CHILD);
}

void setWindowStyle(QWidget* w, uint32_t style)
{
    if (w)
        w->setProperty(styleProperty, style);
}

uint32_t windowExStyle(const QWidget* w)
{
    return w ? w->property(exStyleProperty).toUInt() : 0;
}

void setWindowExStyle(QWidget* w, uint32_t exStyle)
{
    if (!w)
        return;
    w->setProperty(exStyleProperty, exStyle);
    showEdges(w, exStyle);
}

QRect screenRect(const QWidget* w)
{
    if (!w)
        return QRect();
    // A window's frame lies outside its own coordinates, so mapping its corner would leave the
    // frame out.
    if (w->isWindow())
        return w->frameGeometry();
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QPoint centeredPosition(const QRect& window, const QRect& over)
{
    // Halves are kept until the rounding: a 50 wide window over one 101 wide at 0 gives 50.5 - 25
    // = 25.5, which rounds to 26.
    const double x = (over.width()) / 2.0 + over.left() - window.width() / 2.0;
    const double y = (over.height()) / 2.0 + over.top() - window.height() / 2.0;
    return QPoint(int(vb::roundHalfEven(x)), int(vb::roundHalfEven(y)));
}

void centerWindowOver(QWidget* w, const QWidget* over)
{
    if (!w || !over)
        return;
    const QPoint p = centeredPosition(screenRect(w), screenRect(over));
    // move takes screen coordinates for a window but the parent's coordinates for a child.
    if (w->isWindow())
        w->move(p);
    else if (w->parentWidget())
        w->move(w->parentWidget()->mapFromGlobal(p));
}

void moveIfRoom(QWidget* w, int x, int y, int width, int height)
{
    if (width >= 0 && height >= 0)
        w->setGeometry(x, y, width, height);
}

void embedWindow(QWidget* host, QWidget* child)
{
    if (!child || child == host)
        return;
    // isVisible would also be false while just an ancestor is not shown, and the child would then
    // stay hidden after the move.
    const bool visible = !child->isHidden();
    if (!host) {
        const QPoint global = child->isWindow() ? child->pos() : child->mapToGlobal(QPoint(0, 0));
        child->setParent(nullptr, Qt::Window); // setParent hides the window
        child->move(global);
        if (visible)
            child->show();
        return;
    }
    // A top-level position is a place on the screen and means nothing inside the host, so such a
    // window starts at the corner.
    const QPoint pos = child->isWindow() ? QPoint(0, 0) : child->pos();
    child->setParent(host, Qt::Widget);
    child->move(pos);
    if (visible)
        child->show();
}

int fontMargin(const QWidget* edit)
{
    // Half an average character, rounded up: a width of 7 gives 4.
    return edit ? (edit->fontMetrics().averageCharWidth() + 1) / 2 : 0;
}

void setEditMargins(QWidget* edit, int left, int right)
{
    if (!edit)
        return;
    if (left < 0)
        left = fontMargin(edit);
    if (right < 0)
        right = fontMargin(edit);
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        // A margin counts from the inner edge, where the toolkit keeps a few pixels of its own.
        const QMargins m = line->textMargins();
        // A margin smaller than the toolkit's own share becomes 0, as it cannot go below that
        // share. Top and bottom stay.
        line->setTextMargins(std::max(0, left - LINE_BOX_MARGIN), m.top(), std::max(0, right - LINE_BOX_MARGIN),
                             m.bottom());
        keepWidestRoom(line);
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(edit)) {
        // Multi-line edits: the margins narrow the text area inside the frame (a frame's own
        // contents margins are its border, which the frame sets again whenever it changes).
        ViewportMargins::set(area, left, right);
    } else {
        const QMargins m = edit->contentsMargins();
        edit->setContentsMargins(left, m.top(), right, m.bottom());
    }
}

void setMinimumTrackSize(QWidget* w, QSize minimum)
{
    if (!w)
        return;
    // Saved on the first call only; a second call would otherwise store the imposed minimum as the
    // original one.
    if (!hasMinimumTrackSize(w))
        w->setProperty(minimumProperty, w->minimumSize());
    // Negative sides become 0, so QSize(-1, 50) sets 0 by 50.
    w->setMinimumSize(minimum.expandedTo(QSize(0, 0)));
}

void resetMinimumTrackSize(QWidget* w)
{
    if (!hasMinimumTrackSize(w))
        return;
    w->setMinimumSize(w->property(minimumProperty).toSize());
    // An invalid QVariant removes the property, so the next minimum saves the size afresh.
    w->setProperty(minimumProperty, QVariant());
}

bool hasMinimumTrackSize(const QWidget* w)
{
    return w && w->property(minimumProperty).isValid();
}

} // namespace ui
