// Class id and class interface of the grid browser component.
#pragma once

#include "com/Unknown.h"

namespace qvBrowser {

inline constexpr com::Guid CLSID_CServer{"{6EB6A9E2-6A69-48A6-B430-1D03691F15B0}"};

// No members: the class plays IQuorvaleBrowser.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{7C2CDADF-7EC3-4E5D-B309-1A44DEC42F87}"};
};

} // namespace qvBrowser
