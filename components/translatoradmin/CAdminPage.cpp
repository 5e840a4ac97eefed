// CAdminPage: the Translator page's object, forwarding to its window.
#include "CAdminPage.h"

#include "ErrorReporting.h"
#include "fAdminPage.h"

namespace qvTranslatorAdmin {

namespace {
const QString MODULE = QStringLiteral("CAdminPage:");
} // namespace

CAdminPage::~CAdminPage()
{
    // Errors ignored: the host is letting the page go.
    try {
        if (form_) {
            form_->hide();
            delete form_.data();
        }
    } catch (...) {
    }
}

fAdminPage& CAdminPage::AdminPage()
{
    return *qvcommon::reported(MODULE, QStringLiteral("AdminPage"), [&] {
        if (!form_)
            form_ = new fAdminPage();
        return form_.data();
    });
}

bool CAdminPage::IsDirty()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_IsDirty"),
                              [&] { return AdminPage().IsDirty(); });
}

QWidget* CAdminPage::hWnd()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_hWnd"), [&] { return AdminPage().hWnd(); });
}

void CAdminPage::HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_HookEvents"), [&] {
        recipient_ = oEventsRecipient;
        AdminPage().HookEvents(oEventsRecipient);
    });
}

void CAdminPage::SetupPage()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetupPage"), [&] { AdminPage().SetupPage(); });
}

void CAdminPage::SetFocus()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetFocus"), [&] { AdminPage().SetFocus(); });
}

bool CAdminPage::SaveSettings()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SaveSettings"),
                              [&] { return AdminPage().SaveSettings(); });
}

} // namespace qvTranslatorAdmin
