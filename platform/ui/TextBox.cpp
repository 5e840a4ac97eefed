#include "TextBox.h"

#include "ui/KeyCodes.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace ui {

namespace {

const char* const CAUSES_VALIDATION = "causesValidation";

// A line box cuts a paste at its length limit by units and may leave half a letter of two at the
// end: takes that half away; True when it did.
bool dropCutLetter(QLineEdit* box)
{
    const QString text = box->text();
    if (text.isEmpty() || !text.back().isHighSurrogate())
        return false;
    box->setText(text.chopped(1));
    return true;
}

bool windowFocusChange(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Takes the click whose press is being delivered now, press and release, away from every
// control: the focus that click moved has gone back. A release lost meanwhile (a dialog was
// open) is not waited for: the next press goes through.
class ClickEater : public QObject {
public:
    ClickEater()
    {
        qApp->installEventFilter(this);
        // The press follows the focus change at once; none came: nothing to take.
        QTimer::singleShot(0, this, [this] {
            if (!pressTaken_)
                deleteLater();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (pressTaken_) {
                done();
                return false;
            }
            pressTaken_ = true;
            return true;
        case QEvent::MouseButtonRelease:
            if (pressTaken_)
                done();
            return pressTaken_;
        default:
            return false;
        }
    }

private:
    void done()
    {
        qApp->removeEventFilter(this);
        deleteLater();
    }
    bool pressTaken_ = false;
};

} // namespace

// What the two text boxes share: the key events in their order, the focus events with the check
// before the focus leaves, and the click that keeps the selection made on entry.
class TextBoxCore {
public:
    struct Raise {
        std::function<void(int&, int)> keyDown;
        std::function<void(int&)> keyPress;
        std::function<void(int, int)> keyUp;
        std::function<void()> gotFocus, lostFocus;
        std::function<void(bool&)> validate;
    };
    // What is left of a key: nothing, a paste, the box's own handling, or the character in
    // `ascii` that the handlers put in place of the typed one.
    enum class Key { Done, Paste, Pass, Replace };

    TextBoxCore(QWidget* box, Raise raise) : box_(box), raise_(std::move(raise))
    {
        focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, box,
                                       [this](QWidget*, QWidget* now) { focusMoved(now); });
    }
    // Before the box's own end, which may still move the focus.
    ~TextBoxCore() { QObject::disconnect(focusWatch_); }
    TextBoxCore(const TextBoxCore&) = delete;
    TextBoxCore& operator=(const TextBoxCore&) = delete;

    bool tabStop = true;
    // Until the first click or key after gotFocus: the click keeps the selection gotFocus made.
    bool entryClick = false;

    // Tab and Shift+Tab, when the box is no tab stop: to the key events, before the focus chain.
    bool takesTab(QEvent* e)
    {
        if (tabStop || (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride))
            return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        return key == Qt::Key_Tab || key == Qt::Key_Backtab;
    }

    // keyDown, then (a paste key aside) keyPress; `ascii` is the character as it stands then.
    Key keyPress(QKeyEvent* e, int& ascii)
    {
        entryClick = false;
        const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        QPointer<QWidget> alive(box_);
        int code = tab ? int(VK_TAB) : keyCode(e);
        if (code != 0) {
            raise_.keyDown(code, shiftState(e->modifiers()));
            if (!alive || code == 0)
                return Key::Done;
        }
        if (e->matches(QKeySequence::Paste))
            return Key::Paste;
        ascii = keyAscii(e);
        if (ascii != 0) {
            const int typed = ascii;
            raise_.keyPress(ascii);
            if (!alive || ascii == 0)
                return Key::Done;
            if (ascii != typed && ascii >= VK_SPACE)
                return Key::Replace;
        }
        // A box types no Tab, and the focus moves only as the handlers move it.
        return tab ? Key::Done : Key::Pass;
    }

    void keyRelease(QKeyEvent* e)
    {
        if (e->isAutoRepeat())
            return;
        const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        raise_.keyUp(tab ? int(VK_TAB) : keyCode(e), shiftState(e->modifiers()));
    }

    void focusIn(const std::function<bool()>& wholeTextSelected)
    {
        if (inFocus_ || validating_)
            return; // back from another window, or after a refused check: the focus never left
        inFocus_ = true;
        QPointer<QWidget> alive(box_);
        raise_.gotFocus();
        // Entered by mouse or key, the box keeps the whole text selected through the first click.
        if (alive && wholeTextSelected())
            entryClick = true;
    }

    void focusOut(Qt::FocusReason reason)
    {
        entryClick = false;
        if (!inFocus_ || validating_ || windowFocusChange(reason))
            return;
        QWidget* to = QApplication::focusWidget();
        QPointer<QWidget> alive(box_);
        if (to && to->window() == box_->window() && causesValidation(to)) {
            bool cancel = false;
            validating_ = true;
            raise_.validate(cancel);
            if (!alive)
                return;
            validating_ = false;
            if (cancel) {
                if (QApplication::focusWidget() != box_) {
                    validating_ = true;
                    box_->setFocus(Qt::OtherFocusReason);
                    validating_ = false;
                }
                if (reason == Qt::MouseFocusReason)
                    new ClickEater;
                return;
            }
        }
        inFocus_ = false;
        raise_.lostFocus();
    }

    // The left button's press, move or release of the entry click: kept from the box.
    bool entryMouse(QMouseEvent* e)
    {
        if (!entryClick || (e->type() != QEvent::MouseMove && e->button() != Qt::LeftButton))
            return false;
        if (e->type() == QEvent::MouseButtonRelease)
            entryClick = false;
        e->accept();
        return true;
    }

private:
    // The focus moved on while the window was at the back (a dialog of its own was open): the
    // box lost it without a focus event of its own.
    void focusMoved(QWidget* now)
    {
        if (!inFocus_ || validating_ || !now || now == box_ || now->window() != box_->window())
            return;
        inFocus_ = false;
        raise_.lostFocus();
    }

    QWidget* box_;
    Raise raise_;
    QMetaObject::Connection focusWatch_;
    // True from gotFocus to lostFocus: the window going to the back and coming to the front
    // again, or a refused check, leaves it set.
    bool inFocus_ = false;
    bool validating_ = false;
};

bool causesValidation(const QWidget* w)
{
    const QVariant v = w ? w->property(CAUSES_VALIDATION) : QVariant();
    return !v.isValid() || v.toBool();
}

void setCausesValidation(QWidget* w, bool causes)
{
    w->setProperty(CAUSES_VALIDATION, causes);
}

namespace {

// The events of either box, raised as its signals.
template <class Box> TextBoxCore::Raise raisedBy(Box* b)
{
    return {[b](int& code, int shift) { emit b->keyDown(code, shift); },
            [b](int& ascii) { emit b->keyPress(ascii); },
            [b](int code, int shift) { emit b->keyUp(code, shift); },
            [b] { emit b->gotFocus(); },
            [b] { emit b->lostFocus(); },
            [b](bool& cancel) { emit b->validate(cancel); }};
}

} // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    core_ = std::make_unique<TextBoxCore>(this, raisedBy(this));
    connect(this, &QLineEdit::textChanged, this, &TextBox::textHasChanged);
}

TextBox::~TextBox() = default;

bool TextBox::tabStop() const
{
    return core_->tabStop;
}

void TextBox::setTabStop(bool on)
{
    core_->tabStop = on;
}

void TextBox::setIMEMode(IMEMode mode)
{
    imeMode_ = mode;
    setAttribute(Qt::WA_InputMethodEnabled, mode != IMEDisable);
}

void TextBox::textHasChanged()
{
    if (dropCutLetter(this))
        return; // the change to the whole letters raises the event
    emit change();
}

bool TextBox::event(QEvent* e)
{
    if (core_->takesTab(e)) {
        if (e->type() == QEvent::KeyPress)
            keyPressEvent(static_cast<QKeyEvent*>(e));
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    int ascii = 0;
    switch (core_->keyPress(e, ascii)) {
    case TextBoxCore::Key::Done:
        e->accept();
        return;
    case TextBoxCore::Key::Paste:
        pasteFrom(QClipboard::Clipboard);
        e->accept();
        return;
    case TextBoxCore::Key::Replace:
        insert(QString(QChar(ascii)));
        e->accept();
        return;
    case TextBoxCore::Key::Pass:
        break;
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::keyReleaseEvent(QKeyEvent* e)
{
    core_->keyRelease(e);
    QLineEdit::keyReleaseEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    core_->focusIn([this] { return !text().isEmpty() && selectedText() == text(); });
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    core_->focusOut(e->reason());
}

void TextBox::mousePressEvent(QMouseEvent* e)
{
    if (!core_->entryMouse(e))
        QLineEdit::mousePressEvent(e);
}

void TextBox::mouseMoveEvent(QMouseEvent* e)
{
    if (!core_->entryMouse(e))
        QLineEdit::mouseMoveEvent(e);
}

void TextBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        core_->entryClick = false;
        if (!isReadOnly() && rect().contains(e->position().toPoint()))
            pasteFrom(QClipboard::Selection);
        e->accept();
        return;
    }
    if (!core_->entryMouse(e))
        QLineEdit::mouseReleaseEvent(e);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    core_->entryClick = false;
    QLineEdit::mouseDoubleClickEvent(e);
}

void TextBox::contextMenuEvent(QContextMenuEvent* e)
{
    core_->entryClick = false;
    QMenu* menu = createStandardContextMenu();
    const QString pasteKey = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("edit-paste") || a->text().endsWith(pasteKey)) {
            disconnect(a, &QAction::triggered, nullptr, nullptr);
            connect(a, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
        }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}

void TextBox::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    QString text = QApplication::clipboard()->text(mode);
    bool cancel = false;
    QPointer<TextBox> alive(this);
    emit pasting(text, cancel);
    if (!alive || cancel)
        return;
    if (!text.isEmpty() || hasSelectedText())
        insert(text);
}

void TextBox::dropEvent(QDropEvent* e)
{
    if (e->mimeData()->hasText()) {
        QString text = e->mimeData()->text();
        bool cancel = false;
        QPointer<TextBox> alive(this);
        emit pasting(text, cancel);
        if (!alive)
            return;
        if (cancel) {
            e->ignore();
            return;
        }
        if (text != e->mimeData()->text()) {
            setCursorPosition(cursorPositionAt(e->position().toPoint()));
            insert(text);
            e->acceptProposedAction();
            return;
        }
    }
    QLineEdit::dropEvent(e);
}

void TextBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (imeMode_ == IMEDisable) {
        e->ignore();
        return;
    }
    QLineEdit::inputMethodEvent(e);
}

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent)
{
    core_ = std::make_unique<TextBoxCore>(this, raisedBy(this));
    connect(this, &QPlainTextEdit::textChanged, this, &TextArea::textHasChanged);
}

TextArea::~TextArea() = default;

void TextArea::textHasChanged()
{
    const QString text = toPlainText();
    if (maxLength_ <= 0 || text.size() <= maxLength_) {
        emit change();
        return;
    }
    // The cut text raises the event.
    const int keep = maxLength_ - (text.at(maxLength_ - 1).isHighSurrogate() ? 1 : 0);
    const int at = std::min(textCursor().position(), keep);
    setPlainText(text.left(keep));
    QTextCursor c = textCursor();
    c.setPosition(at);
    setTextCursor(c);
}

bool TextArea::tabStop() const
{
    return core_->tabStop;
}

void TextArea::setTabStop(bool on)
{
    core_->tabStop = on;
}

bool TextArea::event(QEvent* e)
{
    if (core_->takesTab(e)) {
        if (e->type() == QEvent::KeyPress)
            keyPressEvent(static_cast<QKeyEvent*>(e));
        e->accept();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void TextArea::keyPressEvent(QKeyEvent* e)
{
    int ascii = 0;
    const auto left = core_->keyPress(e, ascii);
    if (left == TextBoxCore::Key::Done) {
        e->accept();
        return;
    }
    if (left == TextBoxCore::Key::Replace || ascii == VK_RETURN || ascii == KEYASCII_LINE_FEED) {
        insertPlainText(left == TextBoxCore::Key::Replace ? QString(QChar(ascii)) : QStringLiteral("\n"));
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void TextArea::keyReleaseEvent(QKeyEvent* e)
{
    core_->keyRelease(e);
    QPlainTextEdit::keyReleaseEvent(e);
}

void TextArea::focusInEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusInEvent(e);
    core_->focusIn([this] {
        const QString text = toPlainText();
        return !text.isEmpty() && textCursor().selectedText().size() == text.size();
    });
}

void TextArea::focusOutEvent(QFocusEvent* e)
{
    QPlainTextEdit::focusOutEvent(e);
    core_->focusOut(e->reason());
}

void TextArea::mousePressEvent(QMouseEvent* e)
{
    if (!core_->entryMouse(e))
        QPlainTextEdit::mousePressEvent(e);
}

void TextArea::mouseMoveEvent(QMouseEvent* e)
{
    if (!core_->entryMouse(e))
        QPlainTextEdit::mouseMoveEvent(e);
}

void TextArea::mouseReleaseEvent(QMouseEvent* e)
{
    if (!core_->entryMouse(e))
        QPlainTextEdit::mouseReleaseEvent(e);
}

void TextArea::mouseDoubleClickEvent(QMouseEvent* e)
{
    core_->entryClick = false;
    QPlainTextEdit::mouseDoubleClickEvent(e);
}

} // namespace ui
