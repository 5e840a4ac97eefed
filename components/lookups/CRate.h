// CRate: the public rate editor the rates page opens for the selected rate.
#pragma once

#include "qvSessionLookups.h"

#include <memory>

namespace qvSessionLookups {

class frmRate;

class CRate : public com::ComObject<ICRate> {
public:
    CRate();
    ~CRate() override;

    bool IsCancelled() override;
    int32_t ItemID() override;
    // Rates come with their table: nothing to create.
    void NewItem(const QString&) override {}
    void EditItem(int32_t inItemID) override;

private:
    // The window of the last EditItem; error 91 before the first.
    frmRate& shownEditor();
    frmRate& editor();

    std::unique_ptr<frmRate> editor_;
};

} // namespace qvSessionLookups
