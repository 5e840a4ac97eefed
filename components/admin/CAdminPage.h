// CAdminPage: the Display administration page as the host holds it; the window is
// fSystemSettings, made when first needed.
#pragma once

#include "QuorvaleAdmin.h"
#include "qvAdmin.h"

#include <QPointer>

namespace qvAdmin {

class fSystemSettings;

class CAdminPage : public com::ComObject<ICAdminPage, IQuorvaleAdminPage> {
public:
    ~CAdminPage() override;

    bool CanClose() override { return false; }
    bool IsDirty() override;
    QWidget* hWnd() override;
    // Empty: the host shows the title "Display" from its list.
    QString PageCaption() override { return QString(); }
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) override;
    void SetupPage() override;
    void SetFocus() override;
    // Every change is already written into the host's registry transaction.
    bool SaveSettings() override { return true; }

private:
    fSystemSettings& AdminPage();

    QPointer<fSystemSettings> form_;
    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
};

} // namespace qvAdmin
