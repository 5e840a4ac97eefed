// Class id and class interface of the schema manager.
#pragma once

#include "QuorvaleAlerts.h"
#include "QuorvaleSession.h"

namespace qvSchemaManager {

inline constexpr com::Guid CLSID_CServer{"{7A7C7BA5-B569-4C2E-8A01-0982DE9A6729}"};

// Both members run the same schema run; they differ only in the procedure name of their reports.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{5AFF8C0A-3793-4E03-A058-9285D02C2901}"};
    virtual void CreateNewSchema(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    virtual void ApplyNewSchemaUpdates(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
};

} // namespace qvSchemaManager
