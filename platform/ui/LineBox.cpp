/*
 * Widens a line box to fit its widest expected text: the text is stored as a property on the box,
 * and an event filter repeats the measurement when font or style changes.
 */
#include "LineBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace ui {

namespace {

const char* const widestProperty = "qvWidestText";

// Fits the box again when its font or style changes.
class WidestRoom : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
            keepWidestRoom(static_cast<QLineEdit*>(o));
        // Returning false lets the box still handle the event itself.
        return false;
    }
};

} // namespace

int textRoom(const QLineEdit* box)
{
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = QRect(QPoint(), box->size());
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    const QRect r =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).marginsRemoved(box->textMargins());
    return r.width() - 2 * LINE_BOX_MARGIN - 1;
}

void keepRoomFor(QLineEdit* box, const QString& widest)
{
    // The property doubles as the mark that a filter is installed, so repeated calls add no second
    // one; the box owns the filter.
    if (!box->property(widestProperty).isValid())
        box->installEventFilter(new WidestRoom(box));
    box->setProperty(widestProperty, widest);
    keepWidestRoom(box);
}

void keepWidestRoom(QLineEdit* box)
{
    const QVariant widest = box->property(widestProperty);
    if (!widest.isValid())
        return;
    box->setMinimumWidth(0);
    // Negative when there is room to spare. At width 50 with room 41, a text of 47 gives 6 and a
    // minimum of 56.
    const int missing = box->fontMetrics().horizontalAdvance(widest.toString()) - textRoom(box);
    // A minimum, so that a later placement by the design's size keeps the room too.
    box->setMinimumWidth(std::max(0, box->width() + missing));
}

} // namespace ui
