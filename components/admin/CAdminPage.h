// CAdminPage: the Display administration page as the host holds it; the window is
// fSystemSettings, made when first needed.
#pragma once

#include "AdminPageObject.h"
#include "qvAdmin.h"

namespace qvAdmin {

class fSystemSettings;

class CAdminPage : public qvcommon::AdminPageObject<fSystemSettings, ICAdminPage, IQuorvaleAdminPage> {
public:
    CAdminPage();
    ~CAdminPage() override;

    // Empty: the host shows the title "Display" from its list.
    QString PageCaption() override { return QString(); }
    void SetFocus() override;
    // Every change is already written into the host's registry transaction.
    bool SaveSettings() override { return true; }
};

} // namespace qvAdmin
