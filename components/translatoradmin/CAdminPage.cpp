// CAdminPage: the Translator page's object, forwarding to its window.
#include "CAdminPage.h"

#include "ErrorReporting.h"
#include "fAdminPage.h"

namespace qvTranslatorAdmin {

namespace {
const QString MODULE = QStringLiteral("CAdminPage:");
} // namespace

CAdminPage::CAdminPage()
    : AdminPageObject(
          MODULE, [] { return new fAdminPage(); }, FormRelease::AtOnce)
{
}

CAdminPage::~CAdminPage() = default;

bool CAdminPage::SaveSettings()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SaveSettings"),
                              [&] { return AdminPage().SaveSettings(); });
}

} // namespace qvTranslatorAdmin
