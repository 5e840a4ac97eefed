// Top-level pages of the main window: the page, the host's callback and the page supplier role.
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;
struct IQuorvaleGlobalSession;

// Implemented by the main window and handed to every page.
struct IQuorvalePageEvents : com::IUnknown {
    static constexpr com::Guid IID{"{F967EA7F-3636-4BFD-9AC5-D2E699209406}"};
    virtual void TopPageResized() = 0;
    virtual void RefreshExportsMenu() = 0;
    virtual void ClosePage() = 0;
    virtual void RefreshPages() = 0;
};

struct IQuorvalePage : com::IUnknown {
    static constexpr com::Guid IID{"{E2CA2642-9785-41E7-8A21-8FE9EE22CE07}"};
    virtual void Refresh() = 0;
    // A modal page hides the main window's page menu while it is on top.
    virtual bool IsModal() = 0;
    virtual QString Caption() = 0;
    virtual QWidget* PageHandle() = 0;
    virtual void ClosePage() = 0;
    virtual void SetupPage() = 0;
    virtual void SetupPageWithEvents(const com::ComPtr<com::IUnknown>& oClient) = 0;
    virtual void HookEvents(const com::ComPtr<IQuorvalePageEvents>& oEventsRecipient, const QString& ConsumerName) = 0;
};

// Offered by a page component's CServer.
struct IQuorvalePageRefSupplier : com::IUnknown {
    static constexpr com::Guid IID{"{C5112404-7E33-420E-8151-E8D7C8D7036F}"};
    // Items "title;component;page number", in order.
    virtual QStringList QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    // A new page for nID, or empty for a number the component does not know.
    virtual com::ComPtr<IQuorvalePage> GetQuorvalePageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                             int32_t nID) = 0;
};
