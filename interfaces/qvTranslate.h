// Class id and class interface of the translator (library qvTranslate, class qvTranslator.CServer).
#pragma once

#include "QuorvaleTranslator.h"

namespace qvTranslate {

inline constexpr com::Guid CLSID_CServer{"{265C7683-357E-4E2E-9FD5-7FAE0CEF7509}"};

// The class's own interface has no members; it plays IQuorvaleTranslator.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{7122FA92-0CF5-42BB-B4D2-A536DA4C7B48}"};
};

} // namespace qvTranslate
