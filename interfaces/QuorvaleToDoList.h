// The reminders list as a host page embeds it.
#pragma once

#include "com/Unknown.h"

class QWidget;
struct IQuorvaleGlobalSession;

struct IQuorvaleAidToDoList : com::IUnknown {
    static constexpr com::Guid IID{"{41FB926D-C5BE-4F87-95FA-4D41FD136AAA}"};
    // The list window exists only after the first RefreshList; asked earlier, this fails.
    virtual QWidget* hWnd() = 0;
    // Keeps obj, creates the list window on first use and fills it again.
    virtual void RefreshList(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
};
