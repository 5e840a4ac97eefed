// qvSchemaManager.CServer: applies each component's missing schema patches and records its level.
#pragma once

#include "qvSchemaManager.h"

#include "QuorvaleSchema.h"

namespace qvSchemaManager {

class CServer : public com::ComObject<ICServer, IQuorvaleAlertsSupplier> {
public:
    void CreateNewSchema(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    void ApplyNewSchemaUpdates(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    // No alert ever comes from the schema run.
    void HookEvents(const com::ComPtr<IQuorvaleAlertEvents>& oEventsConsumer) override;

private:
    void run(const com::ComPtr<IQuorvaleGlobalSession>& obj);
    void LoadAndVerifySchemaPatches(const QString& sClassName);
    com::ComPtr<com::IUnknown> CreateQuorvaleObject(const QString& sClassName);
    int16_t GetSchemaPatchFromDB(const QString& sClassName);
    void ApplySchemaPatch(const com::ComPtr<IQuorvaleSchemaGenerator>& oGenerator, int16_t nFirstPatch,
                          int16_t nLastPatch);
    void RegisterPatchUpdate(const QString& sClassName, int16_t nPatches);
};

} // namespace qvSchemaManager
