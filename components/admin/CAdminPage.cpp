// CAdminPage: the Display administration page as the host holds it.
#include "CAdminPage.h"

#include "fSystemSettings.h"

namespace qvAdmin {

namespace {
const QString MODULE = QStringLiteral("CAdminPage");
}

CAdminPage::CAdminPage()
    : AdminPageObject(
          MODULE, [] { return new fSystemSettings(); }, FormRelease::Deferred)
{
}

CAdminPage::~CAdminPage() = default;

} // namespace qvAdmin
