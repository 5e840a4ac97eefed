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
#include <QTimer>

namespace ui {

namespace {

const char* const CAUSES_VALIDATION = "causesValidation";

// The character of a key as the toolkit's key events give it; 0 for a key that gives none.
int asciiOf(const QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return (k->modifiers() & Qt::ControlModifier) ? 10 : VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Backspace:
        return VK_BACK;
    default:
        return k->text().isEmpty() ? 0 : k->text().at(0).unicode();
    }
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

bool dropCutLetter(QLineEdit* box)
{
    const QString text = box->text();
    if (text.isEmpty() || !text.back().isHighSurrogate())
        return false;
    box->setText(text.chopped(1));
    return true;
}

bool causesValidation(const QWidget* w)
{
    const QVariant v = w ? w->property(CAUSES_VALIDATION) : QVariant();
    return !v.isValid() || v.toBool();
}

void setCausesValidation(QWidget* w, bool causes)
{
    w->setProperty(CAUSES_VALIDATION, causes);
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TextBox::textHasChanged);
    connect(qApp, &QApplication::focusChanged, this, &TextBox::focusMoved);
}

TextBox::~TextBox() = default;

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
    if (!tabStop_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            if (e->type() == QEvent::KeyPress)
                keyPressEvent(k);
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    entryClick_ = false;
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    QPointer<TextBox> alive(this);
    int code = tab ? int(VK_TAB) : keyCode(e);
    if (code != 0) {
        emit keyDown(code, shiftState(e->modifiers()));
        if (!alive)
            return;
        if (code == 0) {
            e->accept();
            return;
        }
    }
    if (e->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        e->accept();
        return;
    }
    const int typed = asciiOf(e);
    int ascii = typed;
    if (ascii != 0) {
        emit keyPress(ascii);
        if (!alive)
            return;
        if (ascii == 0) {
            e->accept();
            return;
        }
        if (ascii != typed && ascii >= VK_SPACE) {
            insert(QString(QChar(ascii)));
            e->accept();
            return;
        }
    }
    if (tab) {
        e->accept(); // a line box types no Tab, and the focus moves only as the handlers move it
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TextBox::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat()) {
        const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
        emit keyUp(tab ? int(VK_TAB) : keyCode(e), shiftState(e->modifiers()));
    }
    QLineEdit::keyReleaseEvent(e);
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    if (inFocus_ || validating_)
        return; // back from another window, or after a refused check: the focus never left
    inFocus_ = true;
    QPointer<TextBox> alive(this);
    emit gotFocus();
    // Entered by mouse or key, the box keeps the whole text selected through the first click.
    if (alive && !text().isEmpty() && selectedText() == text())
        entryClick_ = true;
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    entryClick_ = false;
    if (!inFocus_ || validating_ || windowFocusChange(e->reason()))
        return;
    leave(QApplication::focusWidget(), e->reason());
}

void TextBox::leave(QWidget* to, Qt::FocusReason reason)
{
    QPointer<TextBox> alive(this);
    if (to && to->window() == window() && causesValidation(to)) {
        bool cancel = false;
        validating_ = true;
        emit validate(cancel);
        if (!alive)
            return;
        validating_ = false;
        if (cancel) {
            if (QApplication::focusWidget() != this) {
                validating_ = true;
                setFocus(Qt::OtherFocusReason);
                validating_ = false;
            }
            if (reason == Qt::MouseFocusReason)
                new ClickEater;
            return;
        }
    }
    inFocus_ = false;
    emit lostFocus();
}

// The focus moved on while the window was at the back (a dialog of its own was open): the box
// lost it without a focus event of its own.
void TextBox::focusMoved(QWidget*, QWidget* now)
{
    if (!inFocus_ || validating_ || !now || now == this || now->window() != window())
        return;
    inFocus_ = false;
    emit lostFocus();
}

void TextBox::mousePressEvent(QMouseEvent* e)
{
    if (entryClick_ && e->button() == Qt::LeftButton) {
        e->accept();
        return;
    }
    QLineEdit::mousePressEvent(e);
}

void TextBox::mouseMoveEvent(QMouseEvent* e)
{
    if (entryClick_) {
        e->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(e);
}

void TextBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        entryClick_ = false;
        if (!isReadOnly() && rect().contains(e->position().toPoint()))
            pasteFrom(QClipboard::Selection);
        e->accept();
        return;
    }
    if (entryClick_ && e->button() == Qt::LeftButton) {
        entryClick_ = false;
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e)
{
    entryClick_ = false;
    QLineEdit::mouseDoubleClickEvent(e);
}

void TextBox::contextMenuEvent(QContextMenuEvent* e)
{
    entryClick_ = false;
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

} // namespace ui
