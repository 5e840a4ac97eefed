// clsWindows: centring, borders, margins, embedding, minimum size and the system menu.
#pragma once

#include "qvAPI.h"

namespace qvAPI {

// Offers window operations that keep no state in the object, so one instance can serve many
// windows. The minimum size is the exception to this independence: it is stored library-wide, and
// the latest call decides what the next hook applies.
class clsWindows : public com::ComObject<IclsWindows> {
public:
    void CenterFormOnForm(QWidget* hwnd, QWidget* hWndParent) override;
    void SetBorder(QWidget* hwnd, e_BorderStyles inBorderStyle) override;
    QVariant AddOfficeBorder(QWidget* hwnd, int32_t lLHMargin, int32_t lRHMargin) override;
    void winSetParent(QWidget* po_ParentWindow, QWidget* po_ChildWindow, bool bMDIChild, bool bWin2kEdge) override;
    void frm_SetMinHeightWidth(QWidget* frm, int32_t& inHeight, int32_t& inWidth) override;
    void frm_ResetMinHeightWidth(QWidget* frm) override;
    void frm_ExtendSysMenu(QWidget* inHWnd, wbn_HookState& inHookState) override;
};

} // namespace qvAPI
