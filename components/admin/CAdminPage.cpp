// CAdminPage: the Display administration page as the host holds it.
#include "CAdminPage.h"

#include "ErrorReporting.h"
#include "fSystemSettings.h"

namespace qvAdmin {

namespace {
const QString MODULE = QStringLiteral("CAdminPage");
}

CAdminPage::~CAdminPage()
{
    // Errors ignored: the host is letting the page go.
    try {
        if (form_) {
            form_->hide();
            form_->deleteLater();
        }
    } catch (...) {
    }
}

fSystemSettings& CAdminPage::AdminPage()
{
    return *qvcommon::reported(MODULE, QStringLiteral("AdminPage"), [&] {
        if (!form_)
            form_ = new fSystemSettings();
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
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetFocus"), [&] {
        if (form_)
            form_->SetFocus();
    });
}

} // namespace qvAdmin
