// Class ids and page numbers of the recorder component.
#pragma once

#include "com/Unknown.h"

#include <cstdint>

namespace qvRecorder {

// Plays IQuorvaleSchemaGenerator, IQuorvalePageRefSupplier and IQValeTextSupplier.
inline constexpr com::Guid CLSID_CServer{"{5106A505-AB4B-4AB5-A8B6-3EC1F05FF620}"};
// The day-view page: plays IQuorvalePage and IQuorvaleExports.
inline constexpr com::Guid CLSID_qvPageRecorder{"{BBA34118-3208-4753-B8FF-E6CA8A95A76D}"};

// The classes' own interfaces have no members.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{71B93BBA-FD42-4A7A-BF1A-0EE18462F540}"};
};
struct IqvPageRecorder : com::IUnknown {
    static constexpr com::Guid IID{"{3F960E04-8B25-4348-9896-177DF78F18C7}"};
};

enum eQuorvalePages : int32_t {
    PAGE_Recorder = 1,
};

} // namespace qvRecorder
