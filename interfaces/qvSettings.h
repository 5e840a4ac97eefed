// Class id and class interface of the settings manager.
#pragma once

#include "QuorvaleSchema.h"
#include "QuorvaleSettings.h"

namespace qvSettings {

inline constexpr com::Guid CLSID_CServer{"{CD410664-7691-48BF-8A22-E46B248A270C}"};

// The class's own interface has no members; it plays IQValeSettingsMgr and IQuorvaleSchemaGenerator.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{4C0DC178-CA4F-4808-A222-4413F1813C71}"};
};

} // namespace qvSettings
