// collAdminTocEntries: the administration-page entries of one listing, in the order they were added.
#pragma once

#include "cItemList.h"
#include "qvComponentManager.h"

namespace qvComponentManager {

class collAdminTocEntries : public com::ComObject<IQuorvaleAdminTocEntryColl, IcollAdminTocEntries> {
public:
    void Add(const QString& sComponent, const QString& sPageTitle, const QString& sPageID,
             const QString& sAdminSection) override;
    com::ComPtr<IQuorvaleAdminTocEntry> Item(const QVariant& index) override;
    int32_t Count() override;
    com::ComPtr<com::IUnknown> NewEnum() override;

private:
    cItemList<IQuorvaleAdminTocEntry> m_col;
};

} // namespace qvComponentManager
