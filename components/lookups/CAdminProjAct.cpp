// CAdminProjects and CAdminActivities: the page objects of the projects and activities lists.
#include "CAdminProjAct.h"

#include "fAdmin.h"
#include "mSessionLookups.h"

namespace qvSessionLookups {

// Stands between the administration host and one fAdmin window, whose data type is fixed when the
// page object is made. AdminPage() creates the window on the first call that needs it and gives it
// the type before anyone else sees it; later calls get the same window. ExportMenu and ExportSQL
// do not create one and answer with an empty result instead. The destructor unloads, hides and
// deletes the window, in that order.
AdminPageWindow::AdminPageWindow(eDataType type, QString className) : type_(type), module_(std::move(className)) {}

AdminPageWindow::~AdminPageWindow()
{
    // Errors ignored: the host is letting the page go.
    try {
        if (window_) {
            window_->Form_QueryUnload();
            window_->hide();
            delete window_.data();
        }
    } catch (...) {
    }
}

fAdmin& AdminPageWindow::AdminPage()
{
    return *qvcommon::reported(module_, QStringLiteral("AdminPage"), [&] {
        // Tested on each call, so a second window is made only when window_ no longer points to
        // one.
        if (!window_) {
            window_ = new fAdmin();
            // The type chooses the table behind the captions and the SQL, so it has to be set
            // before SetupPage runs on the window.
            window_->setDataType(type_);
        }
        return window_.data();
    });
}

bool AdminPageWindow::IsDirty()
{
    return qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_IsDirty"),
                              [&] { return AdminPage().IsDirty(); });
}

QWidget* AdminPageWindow::hWnd()
{
    return qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_hWnd"), [&] { return AdminPage().hWnd(); });
}

void AdminPageWindow::HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient)
{
    qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_HookEvents"), [&] {
        recipient_ = oEventsRecipient;
        AdminPage().HookEvents(oEventsRecipient);
    });
}

void AdminPageWindow::SetupPage()
{
    qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_SetupPage"), [&] { AdminPage().SetupPage(); });
}

void AdminPageWindow::SetFocus()
{
    // Goes through AdminPage(), so giving the focus to a page without a window creates the window
    // first.
    qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_SetFocus"), [&] { AdminPage().SetFocus(); });
}

QStringList AdminPageWindow::ExportMenu()
{
    return qvcommon::reported(module_, QStringLiteral("IQuorvaleExports_ExportMenu"),
                              [&] { return window_ ? window_->ExportMenu() : QStringList(); });
}

QString AdminPageWindow::ExportSQL(int32_t inExportMenuIDX)
{
    return qvcommon::reported(module_, QStringLiteral("IQuorvaleExports_ExportSQL"),
                              [&] { return window_ ? window_->ExportSQL(inExportMenuIDX) : QString(); });
}

} // namespace qvSessionLookups
