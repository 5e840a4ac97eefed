// Key codes, shift states and mouse buttons as the system's controls report them.
#pragma once

#include "Export.h"

#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace ui {

// The system's key codes the programs test for by name (keyCode gives these numbers).
enum KeyCode : int {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33, // Page Up
    VK_NEXT = 34,  // Page Down
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_DELETE = 46,
    VK_F1 = 112,
};

// The character Ctrl+Enter gives key-press events (a line feed), beside Enter's VK_RETURN.
constexpr int KEYASCII_LINE_FEED = 10;

// The system's key code of a key event (40 Down, 13 Enter, 65 "A", 112 F1, ...); 0 for a
// key it has no code for.
QV_PLATFORM_EXPORT int keyCode(const QKeyEvent* event);
// The character a key gives the system's key-press events: Backspace 8, Tab (and Shift+Tab) 9,
// Ctrl+Enter 10, Enter 13, Escape 27, else the key's first character; 0 for a key with none.
QV_PLATFORM_EXPORT int keyAscii(const QKeyEvent* event);
// The Qt key of a system key code (the reverse of keyCode for the keys it knows).
QV_PLATFORM_EXPORT Qt::Key qtKey(int keyCode);
// Shift state: 1 Shift, 2 Ctrl, 4 Alt.
QV_PLATFORM_EXPORT int shiftState(Qt::KeyboardModifiers modifiers);
// Mouse button: 1 left, 2 right, 4 middle (a combination for buttons held).
QV_PLATFORM_EXPORT int mouseButton(Qt::MouseButtons buttons);

} // namespace ui
