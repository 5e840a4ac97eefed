// CServer: the administration component's entry class: the Administration page for the main
// window and the Display page for the administration host.
#pragma once

#include "QuorvaleAdmin.h"
#include "QuorvalePages.h"
#include "QuorvaleTextSupplier.h"
#include "qvAdmin.h"

namespace qvAdmin {

class CServer
    : public com::ComObject<ICServer, IQuorvaleAdminPageSupplier, IQValeTextSupplier, IQuorvalePageRefSupplier> {
public:
    QStringList QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<IQuorvaleAdminPage> GetQuorvaleAdminPageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                               int32_t nID) override;

    QStringList QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<IQuorvalePage> GetQuorvalePageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                     int32_t nID) override;
};

} // namespace qvAdmin
