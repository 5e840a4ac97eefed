// Key codes, shift states and mouse buttons as the system's controls report them.
#include "ui/KeyCodes.h"

#include <QKeyEvent>

namespace ui {

namespace {

// Pairs a Qt key with its system code; the table is searched in both directions.
struct KeyPair {
    int key;
    int code;
};

// Several keys may share a code, and qtKey() takes the first match, so order matters: 13 gives
// Key_Return rather than Key_Enter, and 186 gives Key_Semicolon rather than Key_Colon.
constexpr KeyPair keyTable[] = {
    {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},      {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},       {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},         {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},       {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},        {Qt::Key_Left, 37},        {Qt::Key_Up, 38},          {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},        {Qt::Key_Print, 44},       {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
    {Qt::Key_Help, 47},        {Qt::Key_Semicolon, 186},  {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},       {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},     {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},   {Qt::Key_QuoteLeft, 192},  {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},        {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222}, {Qt::Key_QuoteDbl, 222},   {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145},
};

} // namespace

// Named keys are answered first, so their result doesn't depend on the text the event carries. For
// other keys the first UTF-16 unit counts, so "a" gives 97 and "A" gives 65.
int keyAscii(const QKeyEvent* k)
{
    switch (k->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return (k->modifiers() & Qt::ControlModifier) ? KEYASCII_LINE_FEED : VK_RETURN;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        return k->text().isEmpty() ? 0 : k->text().at(0).unicode();
    }
}

int keyCode(const QKeyEvent* event)
{
    const int key = event->key();
    // Keypad keys share Qt key values with the main keyboard, and only this modifier tells them
    // apart, so they must be tested first: 5 gives 101 on the keypad but 53 on the main row.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        // Other keypad keys, such as Enter or the arrows, fall through to the general lookup
        // below.
        default:
            break;
        }
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    // Letters ignore case: Qt uses one key value for both, so "a" and "A" give 65.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    for (const auto& p : keyTable)
        if (p.key == key)
            return p.code;
    return 0;
}

// Keypad digits return the plain digit key, because a Qt::Key cannot carry the keypad modifier:
// 101 and 53 both give Key_5. Codes matching no range or table entry give Key_unknown.
Qt::Key qtKey(int code)
{
    if (code >= 48 && code <= 57)
        return Qt::Key(Qt::Key_0 + (code - 48));
    if (code >= 65 && code <= 90)
        return Qt::Key(Qt::Key_A + (code - 65));
    if (code >= 96 && code <= 105)
        return Qt::Key(Qt::Key_0 + (code - 96));
    if (code >= 112 && code <= 135)
        return Qt::Key(Qt::Key_F1 + (code - 112));
    for (const auto& p : keyTable)
        if (p.code == code)
            return Qt::Key(p.key);
    return Qt::Key_unknown;
}

// The values are bits that add up: Shift with Ctrl gives 3, all three give 7.
int shiftState(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// Left and right held together give 3; other buttons add nothing.
int mouseButton(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
           (buttons & Qt::MiddleButton ? 4 : 0);
}

} // namespace ui
