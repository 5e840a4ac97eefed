// CAdminRates: the page object the administration host holds for the rates page, fAdminRates.
#pragma once

#include "AdminPage.h"
#include "qvSessionLookups.h"

namespace qvSessionLookups {

// A new rates window.
AdminWindow* ratesWindow();

class CAdminRates : public CAdminPageClass<ICAdminRates> {
public:
    CAdminRates() : CAdminPageClass("CAdminRates", [] { return ratesWindow(); }) {}
};

} // namespace qvSessionLookups
