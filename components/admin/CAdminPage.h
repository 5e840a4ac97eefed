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
};

} // namespace qvAdmin
