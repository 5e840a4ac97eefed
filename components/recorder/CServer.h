// qvRecorder.CServer: the schema generator of the main tables and the supplier of the default page.
#pragma once

#include "QuorvalePages.h"
#include "QuorvaleSchema.h"
#include "QuorvaleTextSupplier.h"
#include "qvRecorder.h"

namespace qvRecorder {

class CServer
    : public com::ComObject<ICServer, IQuorvaleSchemaGenerator, IQuorvalePageRefSupplier, IQValeTextSupplier> {
public:
    com::ComPtr<SchemaPatchList> SchemaPatches(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;

    QStringList QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<IQuorvalePage> GetQuorvalePageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                     int32_t nID) override;
};

} // namespace qvRecorder
