// CXportFmtColl: the export-format descriptors of one listing, in the order they were added.
#pragma once

#include "cItemList.h"
#include "qvComponentManager.h"

namespace qvComponentManager {

class CXportFmtColl : public com::ComObject<IQuorvaleXPortFmtColl, ICXportFmtColl> {
public:
    void Add(const QString& sComponent, const QString& sExportTitle, const QString& sFileExtension,
             const QString& sExportFormatID) override;
    com::ComPtr<IQuorvaleXPortFmt> Item(const QVariant& index) override;
    int32_t Count() override;
    com::ComPtr<com::IUnknown> NewEnum() override;

private:
    cItemList<IQuorvaleXPortFmt> m_col;
};

} // namespace qvComponentManager
