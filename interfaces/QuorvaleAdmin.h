// Administration pages: the page, the host's callback and the supplier role of a component.
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;
struct IQuorvaleGlobalSession;

// Implemented by the administration host; pages report every change they have written.
struct IQuorvaleAdminPageEvents : com::IUnknown {
    static constexpr com::Guid IID{"{F20D6339-AC52-4AAD-AB1F-87CF7266DB0A}"};
    virtual void PageHasBeenChanged(bool bRestartRequired) = 0;
};

struct IQuorvaleAdminPage : com::IUnknown {
    static constexpr com::Guid IID{"{8DC5F6F7-6B14-4492-BD93-0C5883EC839C}"};
    virtual bool CanClose() = 0;
    virtual bool IsDirty() = 0;
    virtual QWidget* hWnd() = 0;
    // Empty: the host shows the page's title from its list.
    virtual QString PageCaption() = 0;
    virtual void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) = 0;
    virtual void SetupPage() = 0;
    virtual void SetFocus() = 0;
    // Asked only while IsDirty; False keeps the host on the page.
    virtual bool SaveSettings() = 0;
};

// Offered by a component's CServer.
struct IQuorvaleAdminPageSupplier : com::IUnknown {
    static constexpr com::Guid IID{"{2B05E960-0433-4E70-BC03-4C2AAD3752BB}"};
    // Items "section;title;component;page number", in order.
    virtual QStringList QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    // A new page for nID, or empty for a number the component does not know.
    virtual com::ComPtr<IQuorvaleAdminPage> GetQuorvaleAdminPageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                                       int32_t nID) = 0;
};
