// Class ids and class interfaces of the database component.
#pragma once

#include "wbnDatabase.h"

namespace wbnDAO {

// Gives the database component's five classes their class ids, used to ask for an object, and one
// interface id apiece. The interfaces add no calls to com::IUnknown, so database work goes through
// the Iwbn interfaces of wbnDatabase.h instead.
inline constexpr com::Guid CLSID_CServer{"{4F3CC0EA-1D55-4813-BBC9-68B13BA7432D}"};
inline constexpr com::Guid CLSID_CDatabase{"{C4B9BBC8-E5BD-41AF-8C4D-76FCB42D362A}"};
inline constexpr com::Guid CLSID_CRecordset{"{28A2EE45-1719-41A3-90FE-7AE9BD75BF0D}"};
inline constexpr com::Guid CLSID_CRecordsetFields{"{7815A576-0708-4D37-8BD3-9AF88FFBA581}"};
inline constexpr com::Guid CLSID_CField{"{51FEF70C-D819-4C09-8B63-6AFC91B30D8B}"};

// The classes' own interfaces have no members.
struct ICServer : com::IUnknown {
    // Identifies the interface, not the class: it differs from CLSID_CServer, and neither can be
    // used in place of the other.
    static constexpr com::Guid IID{"{96640220-223C-4053-9E4D-DF0C04B7508B}"};
};
struct ICDatabase : com::IUnknown {
    static constexpr com::Guid IID{"{090B2029-88C8-4E35-BE8E-0287D43C1792}"};
};
struct ICRecordset : com::IUnknown {
    static constexpr com::Guid IID{"{6B95DFF7-F2C7-4020-B34C-7D1DAC107BBE}"};
};
struct ICRecordsetFields : com::IUnknown {
    static constexpr com::Guid IID{"{79B5223C-9B2D-4E59-A866-66936C61F0FD}"};
};
struct ICField : com::IUnknown {
    static constexpr com::Guid IID{"{2B49505F-816B-4414-9434-EE484C511B11}"};
};

} // namespace wbnDAO
