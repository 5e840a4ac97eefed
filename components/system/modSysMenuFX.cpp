// modSysMenuFX: the system-menu hook on the platform's window layer.
#include "modSysMenuFX.h"

#include "ui/SystemMenuHook.h"

namespace qvAPI::modSysMenuFX {

void HookSysMenu(QWidget* hwnd)
{
    ui::SystemMenuHook::hook(hwnd);
}

void UnhookSysMenu(QWidget* hwnd)
{
    ui::SystemMenuHook::unhook(hwnd);
}

} // namespace qvAPI::modSysMenuFX
