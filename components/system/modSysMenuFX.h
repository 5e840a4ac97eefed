// modSysMenuFX: the "Always On Top" item and the close question of a window's system menu.
#pragma once

class QWidget;

namespace qvAPI::modSysMenuFX {

// Hooking a window that is already hooked does nothing.
void HookSysMenu(QWidget* hwnd);
void UnhookSysMenu(QWidget* hwnd);

} // namespace qvAPI::modSysMenuFX
