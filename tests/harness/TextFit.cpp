#include "TextFit.h"

#include "ui/FlexGrid.h"
#include "ui/LineBox.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <algorithm>

namespace qvtest {

namespace {

// Inside a line box's frame and margins: the toolkit's own pixels at each side and the caret.
constexpr int LINE_MARGIN = ui::LINE_BOX_MARGIN;
constexpr int CARET = 1;

QString pathOf(const QWidget* w, const QWidget* window)
{
    QStringList names;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        names.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return names.join(QLatin1Char('/'));
}

bool declared(const Shortened& shortened, const QWidget* w, const QWidget* window)
{
    const QString path = pathOf(w, window);
    for (const QString& name : shortened.names)
        if (name == w->objectName() || path.endsWith(name))
            return true;
    return false;
}

// What of a widget must be seen, in its own coordinates: a control whole, a label's text; none
// for a frame or panel, whose edges the forms often tuck under their parent's.
QRect contentOf(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return w->rect();
    if (auto* g = qobject_cast<const ui::FlexGrid*>(w)) {
        // A list's cells; the empty room below and beside them may run on under its parent.
        QRect cells;
        for (int r = 0; r < g->rows(); ++r)
            for (int c = 0; c < g->cols() && g->rowIsVisible(r); ++c)
                if (!g->colHidden(c) && g->cellRect(r, c).width() > 0)
                    cells |= QRect(g->viewportOf(r)->mapTo(g, g->cellRect(r, c).topLeft()), g->cellRect(r, c).size());
        return cells & g->rect();
    }
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) {
        const QRect room = l->contentsRect();
        const QSize text =
            l->fontMetrics()
                .boundingRect(room, int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), l->text())
                .size()
                .boundedTo(room.size());
        return QStyle::alignedRect(l->layoutDirection(), l->alignment(), text, room);
    }
    return QRect();
}

// The forms tuck a control's or a frame's edge under their parent's by up to 45 twips.
constexpr int TUCKED_EDGE = 3;

// The first parent up to the window that does not hold all of the widget's content.
QString sticksOut(const QWidget* w, const QWidget* window)
{
    QRect content = contentOf(w);
    if (content.isEmpty())
        return QString();
    for (const QWidget* p = w; p != window && !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        content.translate(p->pos());
        const QWidget* parent = p->parentWidget();
        // Wholly outside is out of sight, as a page puts a panel it hides below its edge.
        if (!parent->rect().intersects(content))
            return QString();
        if (!parent->rect().adjusted(-TUCKED_EDGE, -TUCKED_EDGE, TUCKED_EDGE, TUCKED_EDGE).contains(content))
            return QStringLiteral("%1: %2,%3 %4x%5 in %6x%7")
                .arg(parent == window ? QStringLiteral("the window") : pathOf(parent, window))
                .arg(content.x())
                .arg(content.y())
                .arg(content.width())
                .arg(content.height())
                .arg(parent->width())
                .arg(parent->height());
    }
    return QString();
}

// The text a control shows, its access-key marks taken out.
QString shownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The line a line box draws its text in, as it lays it out.
QRect lineRectOf(const QLineEdit* e)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    return r.adjusted(LINE_MARGIN, 0, -LINE_MARGIN, 0);
}

// Whether a single line of `text` fits `room` across, and its letters (not the line's leading)
// fit it from top to bottom when centred as the controls centre it.
QString lineFault(const QFontMetrics& fm, const QString& text, const QRect& room, int extra = 0)
{
    const int needed = fm.horizontalAdvance(text) + extra;
    if (needed > room.width())
        return QStringLiteral("needs %1 px across, has %2").arg(needed).arg(room.width());
    const int top = room.y() + (room.height() - fm.height() + 1) / 2;
    const QRect ink = fm.tightBoundingRect(text).translated(0, top + fm.ascent());
    if (!text.trimmed().isEmpty() && (ink.top() < room.top() || ink.bottom() > room.bottom()))
        return QStringLiteral("letters %1 to %2 px down, room %3 to %4")
            .arg(ink.top())
            .arg(ink.bottom())
            .arg(room.top())
            .arg(room.bottom());
    return QString();
}

QString lineEditFault(const QLineEdit* e)
{
    const QVariant widest = e->property("qvWidestText");
    const QString text = widest.isValid() ? widest.toString() : e->displayText();
    if (text.isEmpty())
        return QString();
    // A box of free text the user types scrolls across; its letters must fit from top to bottom.
    QRect room = lineRectOf(e);
    if (!widest.isValid() && !e->isReadOnly())
        room.setWidth(std::max(room.width(), e->fontMetrics().horizontalAdvance(text) + CARET));
    const QString fault = lineFault(e->fontMetrics(), text, room, CARET);
    return fault.isEmpty() ? fault : QStringLiteral("\"%1\" ").arg(text) + fault;
}

QString labelFault(const QLabel* l)
{
    if (l->text().isEmpty() || l->textFormat() == Qt::RichText ||
        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
        return QString();
    const QString text = l->buddy() ? shownText(l->text()) : l->text();
    const int margin = l->margin() + std::max(0, l->indent());
    const QRect room = l->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QFontMetrics fm = l->fontMetrics();
    if (l->wordWrap()) {
        const QRect needed = fm.boundingRect(room, int(l->alignment()) | Qt::TextWordWrap, text);
        if (needed.width() > room.width() || needed.height() > room.height())
            return QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                .arg(text)
                .arg(needed.width())
                .arg(needed.height())
                .arg(room.width())
                .arg(room.height());
        return QString();
    }
    QString fault;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (fault.isEmpty() && !text.contains(QLatin1Char('\n')))
            fault = lineFault(fm, line, room);
        else if (fault.isEmpty() && fm.horizontalAdvance(line) > room.width())
            fault = QStringLiteral("needs %1 px across, has %2").arg(fm.horizontalAdvance(line)).arg(room.width());
    return fault.isEmpty() ? fault : QStringLiteral("\"%1\" ").arg(text) + fault;
}

QString buttonFault(const QAbstractButton* b)
{
    const QString text = shownText(b->text());
    if (text.isEmpty())
        return QString();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = text;
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        element = QStyle::SE_RadioButtonContents;
    const QRect room = b->style()->subElementRect(element, &opt, b);
    const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    const QString fault = lineFault(b->fontMetrics(), text, room, icon);
    return fault.isEmpty() ? fault : QStringLiteral("\"%1\" ").arg(text) + fault;
}

QString comboFault(const QComboBox* c)
{
    const QString text = c->currentText();
    if (text.isEmpty() || c->isEditable())
        return QString();
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.currentText = text;
    opt.subControls = QStyle::SC_All;
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    // The label is drawn a pixel in from each side of the field.
    const QString fault = lineFault(c->fontMetrics(), text, field.adjusted(1, 0, -1, 0));
    return fault.isEmpty() ? fault : QStringLiteral("\"%1\" ").arg(text) + fault;
}

QString dateFault(const QDateEdit* d)
{
    const QLineEdit* field = d->findChild<QLineEdit*>();
    if (!field)
        return QString();
    const QString text = widestDate(d);
    const QString fault = lineFault(field->fontMetrics(), text, lineRectOf(field), CARET);
    return fault.isEmpty() ? fault : QStringLiteral("widest date \"%1\" ").arg(text) + fault;
}

// The cells of a list shown on the screen, each cut text with no ellipsis of the list's own.
QStringList gridFaults(const ui::FlexGrid* g)
{
    QStringList faults;
    if (g->ellipsis() == ui::FlexGrid::EllipsisEnd)
        return faults;
    for (int r = 0; r < g->rows(); ++r) {
        if (!g->rowIsVisible(r) || (g->mergeCells() == ui::FlexGrid::MergeSpill && r >= g->fixedRows()))
            continue;
        for (int c = 0; c < g->cols(); ++c) {
            const QString text = g->textMatrix(r, c);
            if (g->colHidden(c) || text.isEmpty())
                continue;
            QFont font = g->font();
            if (const QString family = g->cell(ui::FlexGrid::CellFontName, r, c).toString(); !family.isEmpty())
                font.setFamily(family);
            if (const double size = g->cell(ui::FlexGrid::CellFontSize, r, c).toDouble(); size > 0)
                font.setPointSizeF(size);
            if (g->cell(ui::FlexGrid::CellFontBold, r, c).toBool())
                font.setBold(true);
            const int width = g->cellRect(r, c).width();
            if (width <= 0) // a column kept out of sight
                continue;
            const int room = width - 4;
            const int needed = QFontMetrics(font).horizontalAdvance(text);
            if (needed > room)
                faults << QStringLiteral("cell %1,%2 \"%3\" cut without an ellipsis: needs %4 px, has %5")
                              .arg(r)
                              .arg(c)
                              .arg(text)
                              .arg(needed)
                              .arg(room);
        }
    }
    return faults;
}

// Inner parts of the toolkit's compound controls, checked through the control itself.
bool insideCompound(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window->parentWidget(); p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const ui::FlexGrid*>(p))
            return true;
    return false;
}

} // namespace

QString widestDate(const QWidget* dateBox)
{
    const auto* d = qobject_cast<const QDateEdit*>(dateBox);
    if (!d)
        return QString();
    const QFontMetrics fm(d->font());
    QString widest;
    int width = -1;
    const auto consider = [&](const QDate& day) {
        const QString text = QLocale().toString(day, d->displayFormat());
        if (const int w = fm.horizontalAdvance(text); w > width) {
            width = w;
            widest = text;
        }
    };
    consider(d->minimumDate());
    consider(d->maximumDate());
    // Every month and weekday name and the digits of days 1 to 28; 29 to 31 in a late year.
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 28; ++day)
            consider(QDate(2026, month, day));
    for (int day = 29; day <= 31; ++day)
        consider(QDate(2088, 8, day));
    return widest;
}

QStringList textFitFaults(const QWidget* window, const Shortened& shortened)
{
    QStringList faults;
    if (!window)
        return faults;
    QList<const QWidget*> widgets{window};
    for (const QWidget* w : window->findChildren<QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        if (w != window && (w->window() != window->window() || !w->isVisibleTo(window) || insideCompound(w, window)))
            continue;
        const QString path = pathOf(w, window);
        if (declared(shortened, w, window))
            continue;
        if (w != window) {
            const QString out = sticksOut(w, window);
            if (!out.isEmpty())
                faults << path + QStringLiteral(" sticks out of ") + out;
        }
        QString fault;
        if (auto* e = qobject_cast<const QLineEdit*>(w))
            fault = lineEditFault(e);
        else if (auto* l = qobject_cast<const QLabel*>(w))
            fault = labelFault(l);
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            fault = buttonFault(b);
        else if (auto* c = qobject_cast<const QComboBox*>(w))
            fault = comboFault(c);
        else if (auto* d = qobject_cast<const QDateEdit*>(w))
            fault = dateFault(d);
        else if (auto* g = qobject_cast<const ui::FlexGrid*>(w))
            for (const QString& cell : gridFaults(g))
                faults << path + QStringLiteral(": ") + cell;
        if (!fault.isEmpty())
            faults << path + QStringLiteral(": ") + fault;
    }
    return faults;
}

std::string textFitReport(const QWidget* window, const Shortened& shortened)
{
    return textFitFaults(window, shortened).join(QLatin1Char('\n')).toStdString();
}

} // namespace qvtest
