// CRateTable: the public rate-table editor the rates page opens for a new or an edited table.
#pragma once

#include "qvSessionLookups.h"

#include <memory>

namespace qvSessionLookups {

class frmRateTable;

class CRateTable : public com::ComObject<ICRateTable> {
public:
    CRateTable();
    ~CRateTable() override;

    bool IsCancelled() override;
    int32_t ItemID() override;
    void NewItem(const QVariant& vCopyRTID = QVariant()) override;
    void EditItem(int32_t inItemID) override;

private:
    // The window of the last NewItem or EditItem; error 91 before the first.
    frmRateTable& shownEditor();
    frmRateTable& editor();

    std::unique_ptr<frmRateTable> editor_;
};

} // namespace qvSessionLookups
