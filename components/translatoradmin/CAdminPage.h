// CAdminPage: the page object the administration host holds for the Translator page.
#pragma once

#include "AdminPageObject.h"

namespace qvTranslatorAdmin {

class fAdminPage;

// Creates the page window on first need and passes the host's calls on to it.
class CAdminPage : public qvcommon::AdminPageObject<fAdminPage, IQuorvaleAdminPage> {
public:
    CAdminPage();
    ~CAdminPage() override;

    // Empty: the host shows the title of the page's list item.
    QString PageCaption() override { return QString(); }
    void SetFocus() override;
    bool SaveSettings() override;
};

} // namespace qvTranslatorAdmin
