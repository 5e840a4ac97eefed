// Class id and class interface of the reminders component.
#pragma once

#include "com/Unknown.h"

namespace qvToDoList {

inline constexpr com::Guid CLSID_CServer{"{897A2F4D-9B53-47FD-B98C-B86ACC8AE400}"};

// No members: the class plays IQuorvaleAidToDoList, IQuorvaleExports, IQuorvaleSchemaGenerator
// and IQValeTextSupplier.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{FA21A1DC-6A74-4BB4-B886-21A4F87554AB}"};
};

} // namespace qvToDoList
