// Class id and interface of the shell's text provider (an outside class; our stand-in is ShellTextProvider.so).
#pragma once

#include "QuorvaleSession.h"

#include <QString>
#include <cstdint>

namespace ShellTextProvider {

inline constexpr com::Guid CLSID_CServer{"{2BC1650F-B97B-4451-843A-C439DA53937C}"};

// The provider's first three members are not used by the shell and are left out.
struct IShellTextProvider : com::IUnknown {
    static constexpr com::Guid IID{"{B30D9BAE-76A2-4682-AA23-B472FB8622BD}"};
    // Once, right after creation.
    virtual void Initialise(com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    // The component under which the session translates the shell's messages.
    virtual QString ComponentName() = 0;
    // The text of a number (labels above 1000, messages up to 1000).
    virtual void GetText(int32_t inID, QString& outText) = 0;
};

} // namespace ShellTextProvider
