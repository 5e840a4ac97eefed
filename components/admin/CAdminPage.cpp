// CAdminPage: the Display administration page as the host holds it.
#include "CAdminPage.h"

#include "ErrorReporting.h"
#include "fSystemSettings.h"

namespace qvAdmin {

namespace {
const QString MODULE = QStringLiteral("CAdminPage");
}

CAdminPage::CAdminPage() : AdminPageObject(MODULE, FormRelease::Deferred) {}

CAdminPage::~CAdminPage() = default;

void CAdminPage::SetFocus()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetFocus"), [&] {
        if (form_)
            form_->SetFocus();
    });
}

} // namespace qvAdmin
