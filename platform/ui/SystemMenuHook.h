// The "Always On Top" toggle and the close question of a window's system menu.
#pragma once

#include "Export.h"

#include <QString>

class QAction;
class QWidget;

namespace ui {

// The window manager's menu takes no items from a program here, so the toggle is a
// checkable action of the window ("Always On Top") and the close question guards the
// closes that come from the window system (the title bar's close, the manager's menu).
class QV_PLATFORM_EXPORT SystemMenuHook {
public:
    // Hooks a window; a window already hooked is left as it is. False for a null window.
    static bool hook(QWidget* w);
    static void unhook(QWidget* w);
    static bool isHooked(const QWidget* w);

    // The toggle's action of a hooked window (null when not hooked).
    static QAction* alwaysOnTopAction(const QWidget* w);
    // Flips the window between topmost and normal; returns whether it is now topmost.
    static bool toggleAlwaysOnTop(QWidget* w);
    static bool isAlwaysOnTop(const QWidget* w);

    // The close command of the system menu: asks "Are you sure you wish To exit?" and
    // closes the window on Yes. Returns whether it closed. Unhooked windows just close.
    static bool systemClose(QWidget* w);
};

} // namespace ui
