// CServer: the lookups component's entry class: the project and activity dialogs for the
// session editor, and the administration pages for the administration host.
#pragma once

#include "QuorvaleAdmin.h"
#include "QuorvaleTextSupplier.h"
#include "qvSessionLookups.h"

namespace qvSessionLookups {

class CProjectActivity;

class CServer : public com::ComObject<ICServer, IQuorvaleAdminPageSupplier, IQValeTextSupplier> {
public:
    CServer();
    ~CServer() override;

    com::ComPtr<ICProjectActivity> GetProjectDialog(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<ICProjectActivity> GetActivityDialog(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;

    QStringList QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<IQuorvaleAdminPage> GetQuorvaleAdminPageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                               int32_t nID) override;

private:
    com::ComPtr<ICProjectActivity> dialog(com::ComPtr<ICProjectActivity>& cached, eDataType type);

    com::ComPtr<ICProjectActivity> projectDialog_;
    com::ComPtr<ICProjectActivity> activityDialog_;
};

} // namespace qvSessionLookups
