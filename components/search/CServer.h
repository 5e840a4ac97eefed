// qvSearch.CServer: the supplier of the search page.
#pragma once

#include "QuorvalePages.h"
#include "QuorvaleTextSupplier.h"

namespace qvSearch {

// Joins two roles in one object: it lists and creates the search page, and it is the component's
// text supplier through the second interface.
class CServer : public com::ComObject<IQuorvalePageRefSupplier, IQValeTextSupplier> {
public:
    QStringList QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<IQuorvalePage> GetQuorvalePageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                     int32_t nID) override;
};

} // namespace qvSearch
