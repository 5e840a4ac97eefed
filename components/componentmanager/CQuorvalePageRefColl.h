// CQuorvalePageRefColl: the page references of one listing, in the order they were added.
#pragma once

#include "cItemList.h"
#include "qvComponentManager.h"

namespace qvComponentManager {

class CQuorvalePageRefColl : public com::ComObject<IQuorvalePageRefColl, ICQuorvalePageRefColl> {
public:
    void Add(const com::ComPtr<IQuorvalePageRef>& obj) override;
    com::ComPtr<IQuorvalePageRef> Item(const QVariant& index) override;
    int32_t Count() override;
    com::ComPtr<com::IUnknown> NewEnum() override;

private:
    cItemList<IQuorvalePageRef> m_col;
};

} // namespace qvComponentManager
