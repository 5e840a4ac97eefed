// TextBox: the system's text box: its events as the forms' handlers expect them, whatever
// changes its text.
#pragma once

#include "Export.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>

#include <memory>

namespace ui {

class TextBoxCore;

// Whether the focus moving onto `w` first runs the check (validate) of the text box it leaves.
// True unless set otherwise: a Cancel button is set False, so that leaving a box for it never
// keeps the focus in the box.
QV_PLATFORM_EXPORT bool causesValidation(const QWidget* w);
QV_PLATFORM_EXPORT void setCausesValidation(QWidget* w, bool causes);

// A single-line text box raising the toolkit's events:
// - change on every change of the text, whatever made it: typing, a paste by key, the context
//   menu or the middle button, a drop, an input method's text, or the program;
// - keyDown (key code, shift state), then keyPress (character) for a key that gives one
//   (Backspace 8, Tab 9, Ctrl+Enter 10, Enter 13, Escape 27 included), then keyUp; a code or
//   character set to 0 is not handled further, a character set to another one is typed instead;
//   a paste key is a paste and gives no character;
// - gotFocus and lostFocus as the focus moves between the window's controls (not when the
//   window itself loses or regains the front); before lostFocus, validate when the control
//   taking the focus causes validation: cancel keeps the focus in the box, and the click that
//   moved the focus does nothing more;
// - pasting (the text, cancel) before a paste or a drop goes in; cancel keeps it out.
// The whole text a gotFocus handler selects stays selected through the first click into the
// box (the one that gave it the focus, or the first after a move by key). With tabStop False, Tab and Shift+Tab come to
// the key events and move nothing by themselves. With the input method off, no input method's text reaches the box. A
// box never holds half a letter of two cut by its length limit.
class QV_PLATFORM_EXPORT TextBox : public QLineEdit {
    Q_OBJECT

public:
    enum IMEMode { IMENoControl = 0, IMEDisable = 3 };

    explicit TextBox(QWidget* parent = nullptr);
    ~TextBox() override;

    bool tabStop() const;
    void setTabStop(bool on);
    IMEMode imeMode() const { return imeMode_; }
    void setIMEMode(IMEMode mode);

signals:
    void change();
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    void keyUp(int keyCode, int shift);
    void gotFocus();
    void lostFocus();
    void validate(bool& cancel);
    void pasting(QString& text, bool& cancel);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;

private:
    void textHasChanged();
    void pasteFrom(QClipboard::Mode mode);

    IMEMode imeMode_ = IMENoControl;
    std::unique_ptr<TextBoxCore> core_;
};

// The multi-line text box: the same events but pasting, and Enter, with or without Shift or
// Ctrl, left to the box begins a new line (never the editor's own paragraph separator). A text
// beyond the length limit (a paste) is cut back to it, a letter of two going whole.
class QV_PLATFORM_EXPORT TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextArea(QWidget* parent = nullptr);
    ~TextArea() override;

    bool tabStop() const;
    void setTabStop(bool on);
    // 0: no limit.
    int maxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = length; }

signals:
    void change();
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    void keyUp(int keyCode, int shift);
    void gotFocus();
    void lostFocus();
    void validate(bool& cancel);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void textHasChanged();

    int maxLength_ = 0;
    std::unique_ptr<TextBoxCore> core_;
};

} // namespace ui
