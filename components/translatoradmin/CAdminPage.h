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

    // The page asks its window whether the choice was stored.
    bool SaveSettings() override;
};

} // namespace qvTranslatorAdmin
