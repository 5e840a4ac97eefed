// MsgBox and InputBox on Qt's dialogs, DoEvents, Beep and SendKeys.
#include "vb/Interaction.h"

#include "com/ComError.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace vb {

namespace {

// Shows modal message and input boxes and sends synthetic keystrokes to the focused widget. A
// style number is split by bit fields into a button set, an icon and a default button, and the
// clicked button is mapped back to its numeric answer. A key text is parsed in full into strokes,
// and each stroke is then queued on the application object, so the keys arrive only when queued
// events are next processed.
QString defaultTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quorvale") : name;
}

struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, int32_t>> buttons;
    int32_t closeAnswer; // what closing the box answers
};

ButtonSet buttonsOf(int32_t style)
{
    using B = QMessageBox;
    // The low three bits pick the set whatever the icon bits hold: 36 (32 + 4) & 7 is 4, Yes and
    // No. The values 6 and 7 fall to a lone OK.
    switch (style & 7) {
    case vbOKCancel:
        return {{{B::Ok, vbOK}, {B::Cancel, vbCancel}}, vbCancel};
    case vbAbortRetryIgnore:
        return {{{B::Abort, vbAbort}, {B::Retry, vbRetry}, {B::Ignore, vbIgnore}}, vbCancel};
    case vbYesNoCancel:
        return {{{B::Yes, vbYes}, {B::No, vbNo}, {B::Cancel, vbCancel}}, vbCancel};
    case vbYesNo:
        return {{{B::Yes, vbYes}, {B::No, vbNo}}, vbNo};
    case vbRetryCancel:
        return {{{B::Retry, vbRetry}, {B::Cancel, vbCancel}}, vbCancel};
    default:
        return {{{B::Ok, vbOK}}, vbOK};
    }
}

QMessageBox::Icon iconOf(int32_t style)
{
    // The icon is one value, not a set of flags: 48 is the exclamation, though its bits are those
    // of 16 and 32 together.
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QWidget* dialogParent()
{
    // An open modal dialog comes first, so that a box raised from it lies over it and not over a
    // window it blocks.
    QWidget* w = QApplication::activeModalWidget();
    if (!w)
        w = QApplication::activeWindow();
    return w;
}

struct KeyStroke {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

int namedKey(const QString& name)
{
    static const std::pair<const char*, int> keys[] = {
        {"TAB", Qt::Key_Tab},
        {"ENTER", Qt::Key_Return},
        {"ESC", Qt::Key_Escape},
        {"ESCAPE", Qt::Key_Escape},
        {"RIGHT", Qt::Key_Right},
        {"LEFT", Qt::Key_Left},
        {"UP", Qt::Key_Up},
        {"DOWN", Qt::Key_Down},
        {"HOME", Qt::Key_Home},
        {"END", Qt::Key_End},
        {"PGUP", Qt::Key_PageUp},
        {"PGDN", Qt::Key_PageDown},
        {"BACKSPACE", Qt::Key_Backspace},
        {"BS", Qt::Key_Backspace},
        {"BKSP", Qt::Key_Backspace},
        {"DELETE", Qt::Key_Delete},
        {"DEL", Qt::Key_Delete},
        {"INSERT", Qt::Key_Insert},
        {"INS", Qt::Key_Insert},
        {"HELP", Qt::Key_Help},
        {"BREAK", Qt::Key_Pause},
        {"CAPSLOCK", Qt::Key_CapsLock},
        {"NUMLOCK", Qt::Key_NumLock},
        {"SCROLLLOCK", Qt::Key_ScrollLock},
        {"PRTSC", Qt::Key_Print},
    };
    const QString upper = name.toUpper();
    for (const auto& [n, k] : keys)
        if (upper == QLatin1String(n))
            return k;
    // The function keys follow one another in Qt's codes, so "F12" gives Key_F1 + 11. "F17" is out
    // of range and returns 0, the mark of an unknown name.
    if (upper.size() >= 2 && upper.at(0) == u'F') {
        bool ok = false;
        const int f = upper.mid(1).toInt(&ok);
        if (ok && f >= 1 && f <= 16)
            return Qt::Key_F1 + f - 1;
    }
    return 0;
}

KeyStroke charStroke(QChar c, Qt::KeyboardModifiers mods)
{
    int key = c.toUpper().unicode();
    if (c == u'\t')
        key = Qt::Key_Tab;
    // With Control or Alt the stroke carries no text, so "^c" arrives as a shortcut and not as a
    // letter to insert.
    return {key, mods, mods & (Qt::ControlModifier | Qt::AltModifier) ? QString() : QString(c)};
}

std::vector<KeyStroke> parseKeys(const QString& keys)
{
    std::vector<KeyStroke> out;
    // Modifiers wait here for the next key or group; "+^a" joins Shift and Control because a
    // modifier's continue skips the reset below.
    Qt::KeyboardModifiers pending;
    auto fail = [] { throw com::ComError(com::ERR_INVALID_CALL); };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == u'+' || c == u'^' || c == u'%') {
            pending |= c == u'+' ? Qt::ShiftModifier : c == u'^' ? Qt::ControlModifier : Qt::AltModifier;
            continue;
        }
        if (c == u'(') {
            const qsizetype end = keys.indexOf(u')', i);
            if (end < 0)
                fail();
            // Characters in a group are taken literally and share the modifiers: "+(ab)" gives two
            // Shift strokes, and "~" in here is a tilde, not Enter.
            for (QChar g : keys.mid(i + 1, end - i - 1))
                out.push_back(charStroke(g, pending));
            i = end;
        } else if (c == u'{') {
            // "{}}" and "{{}" name the braces themselves.
            qsizetype end = keys.indexOf(u'}', i + 2);
            if (end < 0)
                fail();
            const QString inner = keys.mid(i + 1, end - i - 1);
            QString name = inner;
            int repeat = 1;
            const qsizetype space = inner.lastIndexOf(u' ');
            // A space at index 0 is no separator, so "{ }" sends a space. "{LEFT 3}" splits into
            // LEFT and 3, and a count of 0 sends nothing.
            if (space > 0) {
                bool ok = false;
                repeat = inner.mid(space + 1).toInt(&ok);
                if (!ok || repeat < 0)
                    fail();
                name = inner.left(space);
            }
            KeyStroke stroke;
            if (const int k = namedKey(name))
                stroke = {k, pending,
                          k == Qt::Key_Tab      ? QStringLiteral("\t")
                          : k == Qt::Key_Return ? QStringLiteral("\r")
                                                : QString()};
            else if (name.size() == 1)
                stroke = charStroke(name.at(0), pending);
            else
                fail();
            for (int r = 0; r < repeat; ++r)
                out.push_back(stroke);
            i = end;
        } else if (c == u'~') {
            out.push_back({Qt::Key_Return, pending, QStringLiteral("\r")});
        } else if (c == u')' || c == u'}') {
            fail();
        } else {
            out.push_back(charStroke(c, pending));
        }
        // Modifiers hold for one key or group: in "+ab" the b goes without Shift.
        pending = {};
    }
    return out;
}

} // namespace

int32_t MsgBox(const QString& prompt, int32_t buttons, const QString& title)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
    QString text = prompt;
    // The pairs go first; replacing a lone CR first would turn each CR LF into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    box.setText(text);
    box.setIcon(iconOf(buttons));
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons & vbSystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    const ButtonSet set = buttonsOf(buttons);
    std::vector<std::pair<QAbstractButton*, int32_t>> made;
    for (const auto& [standard, answer] : set.buttons)
        made.emplace_back(box.addButton(standard), answer);
    // Bits 8 and 9 hold an index into the set, capped at its last button: vbYesNo +
    // vbDefaultButton3 gives 2, cut to 1, which is No.
    const size_t def = std::min<size_t>(static_cast<size_t>((buttons >> 8) & 3), made.size() - 1);
    box.setDefaultButton(qobject_cast<QPushButton*>(made[def].first));
    // Escape is tied to Cancel in the sets that have it, to No in Yes/No and to OK when it stands
    // alone.
    for (const auto& [b, answer] : made)
        if (answer == vbCancel || (set.closeAnswer != vbCancel && answer == set.closeAnswer))
            box.setEscapeButton(b);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& [b, answer] : made)
        if (b == clicked)
            return answer;
    return set.closeAnswer;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(title.isEmpty() ? defaultTitle() : title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(defaultText);
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowModality(Qt::ApplicationModal);
    // A cancelled box and an accepted empty field both read as empty, so a caller can't tell them
    // apart by testing for "".
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    return dlg.textValue();
}

void DoEvents()
{
    // Other handlers run inside this call, so state the caller relies on may have changed when it
    // returns.
    QCoreApplication::processEvents();
}

void Beep()
{
    QApplication::beep();
}

void SendKeys(const QString& keys)
{
    // Parsing ends before anything is queued, so a malformed text throws without sending its first
    // keys.
    const std::vector<KeyStroke> strokes = parseKeys(keys);
    for (const KeyStroke& s : strokes) {
        // The focus is looked up when each key arrives, as a typed key would be.
        QMetaObject::invokeMethod(
            qApp,
            [s] {
                QWidget* target = QApplication::focusWidget();
                if (!target)
                    return;
                // Handling the press may delete the widget, as when Enter closes a dialog; the
                // guard then turns null and the release is dropped. Otherwise the same widget gets
                // both, even if the press moved the focus.
                QPointer<QWidget> guard(target);
                QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers, s.text);
                QApplication::sendEvent(target, &press);
                if (guard) {
                    QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers, s.text);
                    QApplication::sendEvent(guard, &release);
                }
            },
            Qt::QueuedConnection);
    }
}

} // namespace vb
