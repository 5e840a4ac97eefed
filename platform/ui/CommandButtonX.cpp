// CommandButtonX: the command button of the system's forms.
#include "ui/CommandButtonX.h"

#include "ui/KeyCodes.h"
#include "vb/Screen.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace ui {

CommandButtonX::CommandButtonX(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
}

CommandButtonX::CommandButtonX(const QString& caption, QWidget* parent) : CommandButtonX(parent)
{
    setText(caption);
}

CommandButtonX::~CommandButtonX() = default;

void CommandButtonX::setBackColor(const QColor& color)
{
    backColor_ = color;
    applyColours();
}

void CommandButtonX::setForeColor(const QColor& color)
{
    foreColor_ = color;
    applyColours();
}

void CommandButtonX::applyColours()
{
    QPalette p = palette();
    const QPalette base = parentWidget() ? parentWidget()->palette() : QPalette();
    // The face keeps its colour when disabled; the caption then takes the platform's grey, so
    // a disabled button looks disabled whatever text colour it has.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Button, backColor_.isValid() ? backColor_ : base.color(group, QPalette::Button));
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        p.setColor(group, QPalette::ButtonText,
                   foreColor_.isValid() ? foreColor_ : base.color(group, QPalette::ButtonText));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, base.color(QPalette::Disabled, QPalette::ButtonText));
    setPalette(p);
    update();
}

void CommandButtonX::setBorderStyle(int style)
{
    borderStyle_ = style;
    setFlat(style == 4);
    setAutoFillBackground(style == 4); // a flat face still shows its colour
    update();
}

void CommandButtonX::setBorderColor(const QColor& color)
{
    borderColor_ = color;
    update();
}

void CommandButtonX::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style gives a focused button the default button's outline; only the button that
    // Enter presses may look like it. The focus shows as a dotted line inside the face.
    const bool focusMark =
        (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
    option.state &= ~QStyle::State_HasFocus;
    p.drawControl(QStyle::CE_PushButton, option);
    if (focusMark) {
        QPen dots(palette().color(QPalette::ButtonText));
        dots.setStyle(Qt::DotLine);
        p.setPen(dots);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
    if (borderStyle_ != 4)
        return;
    p.setPen(borderColor_.isValid() ? borderColor_ : palette().color(QPalette::WindowText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CommandButtonX::setMouseIcon(const QCursor& icon)
{
    mouseIcon_ = icon;
    hasMouseIcon_ = true;
    applyPointer();
}

void CommandButtonX::setMouseIcon(const QPixmap& picture)
{
    if (picture.isNull()) {
        mouseIcon_ = QCursor();
        hasMouseIcon_ = false;
    } else {
        // The hot spot of a pointing-hand icon is its finger tip near the top left.
        mouseIcon_ = QCursor(picture, picture.width() / 4, 0);
        hasMouseIcon_ = true;
    }
    applyPointer();
}

void CommandButtonX::setMousePointer(int pointer)
{
    mousePointer_ = pointer;
    applyPointer();
}

void CommandButtonX::applyPointer()
{
    if (mousePointer_ == vb::vbCustom && hasMouseIcon_)
        setCursor(mouseIcon_);
    else if (mousePointer_ == vb::vbDefault || mousePointer_ == vb::vbCustom)
        unsetCursor();
    else
        setCursor(vb::cursorShape(mousePointer_));
}

QShortcut* CommandButtonX::windowKey(Qt::Key key)
{
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible())
            click();
    });
    return shortcut;
}

void CommandButtonX::setCancel(bool cancel)
{
    if (cancel == isCancel())
        return;
    delete cancel_;
    cancel_ = cancel ? windowKey(Qt::Key_Escape) : nullptr;
}

void CommandButtonX::setDefault(bool isDefault)
{
    QPushButton::setDefault(isDefault);
    default_ = isDefault;
    watchWindow();
}

void CommandButtonX::watchWindow()
{
    QWidget* target = default_ ? window() : nullptr;
    if (target == keyWindow_)
        return;
    if (keyWindow_)
        keyWindow_->removeEventFilter(this);
    keyWindow_ = target;
    if (keyWindow_)
        keyWindow_->installEventFilter(this);
}

// As in a dialog: Enter presses the default button when it reaches the window itself, that
// is when the widget with the focus does not take Enter (an editor, a grid) and no widget
// between hands it on elsewhere.
bool CommandButtonX::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == keyWindow_ && e->type() == QEvent::KeyPress && default_) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && isEnabled() && isVisible()) {
            click();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, e);
}

void CommandButtonX::fitCaption()
{
    const QString key = text() + QLatin1Char('\n') + QString::number(width());
    if (fitting_ || key == fittedFor_)
        return;
    fitting_ = true;
    fittedFor_ = key;
    QString shown = text();
    shown.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    shown.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    QStyleOptionButton option;
    initStyleOption(&option);
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width() -
                     (icon().isNull() ? 0 : iconSize().width() + 4);
    if (!designFont_)
        designFont_ = font();
    QFont f = *designFont_;
    while (QFontMetrics(f).horizontalAdvance(shown) > room && f.pointSizeF() > MIN_CAPTION_POINTS)
        f.setPointSizeF(f.pointSizeF() - 0.25);
    if (f != font())
        setFont(f);
    fitting_ = false;
}

bool CommandButtonX::event(QEvent* e)
{
    // A button moved into another window (a page hosted in a frame) answers Enter there.
    if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)
        watchWindow();
    // The caption keeps its font when it fits; a longer one (a translation) takes a smaller size
    // of it, as far as it can be read, so that it is seen whole.
    if (e->type() == QEvent::FontChange && !fitting_) {
        designFont_ = font();
        fittedFor_.clear();
    }
    if (e->type() == QEvent::FontChange || e->type() == QEvent::Resize || e->type() == QEvent::Polish ||
        e->type() == QEvent::Paint || e->type() == QEvent::Show)
        fitCaption();
    // Tab moves the focus before keyPressEvent sees it; the form's handlers still hear it.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            int code = 9;
            QPointer<CommandButtonX> alive(this);
            emit keyDown(code, shiftState(k->modifiers()));
            if (!alive)
                return true;
            if (code == 0)
                return true;
            int ascii = 9;
            emit keyPress(ascii);
            if (!alive || ascii == 0)
                return true;
        }
    }
    return QPushButton::event(e);
}

void CommandButtonX::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    emit mouseEnter();
}

void CommandButtonX::leaveEvent(QEvent* e)
{
    QPushButton::leaveEvent(e);
    emit mouseLeave();
}

void CommandButtonX::keyPressEvent(QKeyEvent* e)
{
    int code = keyCode(e);
    QPointer<CommandButtonX> alive(this);
    if (code != 0) {
        emit keyDown(code, shiftState(e->modifiers()));
        if (!alive)
            return;
        if (code == 0) {
            e->accept();
            return;
        }
    }
    if (!e->text().isEmpty()) {
        int ascii = e->text().at(0).unicode();
        emit keyPress(ascii);
        if (!alive)
            return;
    }
    QPushButton::keyPressEvent(e);
}

} // namespace ui
