// CAdminPage: the page object the administration host holds for the Translator page.
#pragma once

#include "QuorvaleAdmin.h"

#include <QPointer>

namespace qvTranslatorAdmin {

class fAdminPage;

// Creates the page window on first need and passes the host's calls on to it.
class CAdminPage : public com::ComObject<IQuorvaleAdminPage> {
public:
    ~CAdminPage() override;

    bool CanClose() override { return false; }
    bool IsDirty() override;
    QWidget* hWnd() override;
    // Empty: the host shows the title of the page's list item.
    QString PageCaption() override { return QString(); }
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) override;
    void SetupPage() override;
    void SetFocus() override;
    bool SaveSettings() override;

private:
    fAdminPage& AdminPage();

    QPointer<fAdminPage> form_;
    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
};

} // namespace qvTranslatorAdmin
