// clsWindows: window helpers on the platform's window-handle layer.
#include "clsWindows.h"

#include "mShared.h"
#include "modFormFX.h"
#include "modSysMenuFX.h"

#include "com/ComError.h"
#include "ui/WindowHandles.h"

#include <QWidget>

namespace qvAPI {

namespace {
// Changes window styles, margins, parents and minimum sizes by reading a style word, adding bits
// and writing it back through the ui layer. Border and parent methods put their class and
// procedure in front of an error's source; the others let errors pass as they are. The minimum
// size travels through library-wide variables in modFormFX, which have to be filled before the
// hook reads them.
const QString MODULE = QStringLiteral("clsWindows");
constexpr int32_t useFontInfo = 0xFFFF;

int16_t toInteger(int32_t value)
{
    // The range is checked before the cast, so 40000 raises an overflow instead of turning into
    // -25536.
    if (value < INT16_MIN || value > INT16_MAX)
        throw com::ComError(com::ERR_OVERFLOW);
    return int16_t(value);
}

// A margin as the edit control reads it: 16 bits, the font's own margin for 0xFFFF.
int marginOf(int32_t value)
{
    // Only the low 16 bits count: 65541 gives a margin of 5, while 65535 and -1 both become 0xFFFF
    // and so -1, the font's own margin.
    const int32_t m = value & 0xFFFF;
    return m == useFontInfo ? -1 : m;
}
} // namespace

void clsWindows::CenterFormOnForm(QWidget* hwnd, QWidget* hWndParent)
{
    ui::centerWindowOver(hwnd, hWndParent);
}

void clsWindows::SetBorder(QWidget* hwnd, e_BorderStyles inBorderStyle)
{
    try {
        uint32_t ex = ui::windowExStyle(hwnd);
        if (inBorderStyle == STYLE_Transparent)
            ex |= ui::WS_EX_TRANSPARENT;
        ui::setWindowExStyle(hwnd, ex); // redraws the frame either way
    } catch (...) {
        mShared::RaisePrefixed(MODULE, QStringLiteral("SetBorder"));
    }
}

QVariant clsWindows::AddOfficeBorder(QWidget* hwnd, int32_t lLHMargin, int32_t lRHMargin)
{
    try {
        ui::setWindowExStyle(hwnd, ui::windowExStyle(hwnd) | ui::WS_EX_STATICEDGE);
        ui::setEditMargins(hwnd, marginOf(lLHMargin), marginOf(lRHMargin));
    } catch (...) {
        mShared::RaisePrefixed(MODULE, QStringLiteral("AddOfficeBorder"));
    }
    return QVariant();
}

void clsWindows::winSetParent(QWidget* po_ParentWindow, QWidget* po_ChildWindow, bool bMDIChild, bool bWin2kEdge)
{
    try {
        // The style is written only when the child bit is still missing, which spares a window
        // that already is a child a needless change.
        if (bMDIChild && !(ui::windowStyle(po_ChildWindow) & ui::WS_CHILD))
            ui::setWindowStyle(po_ChildWindow, ui::windowStyle(po_ChildWindow) | ui::WS_CHILD);
        ui::embedWindow(po_ParentWindow, po_ChildWindow);
        if (bWin2kEdge)
            ui::setWindowExStyle(po_ChildWindow, ui::windowExStyle(po_ChildWindow) | ui::WS_EX_CLIENTEDGE);
    } catch (...) {
        mShared::RaisePrefixed(MODULE, QStringLiteral("winSetParent"));
    }
}

void clsWindows::frm_SetMinHeightWidth(QWidget* frm, int32_t& inHeight, int32_t& inWidth)
{
    // HookMinSize takes no sizes but reads these two variables, so both are stored first. A size
    // outside 16 bits throws here, before the form is touched.
    modFormFX::MinTrackWidth = toInteger(inWidth);
    modFormFX::MinTrackHeight = toInteger(inHeight);
    modFormFX::HookMinSize(frm);
}

void clsWindows::frm_ResetMinHeightWidth(QWidget* frm)
{
    modFormFX::UnhookMinSize(frm);
}

void clsWindows::frm_ExtendSysMenu(QWidget* inHWnd, wbn_HookState& inHookState)
{
    // A state other than iHook or iUnHook leaves the menu as it is.
    if (inHookState == iHook)
        modSysMenuFX::HookSysMenu(inHWnd);
    else if (inHookState == iUnHook)
        modSysMenuFX::UnhookSysMenu(inHWnd);
}

} // namespace qvAPI
