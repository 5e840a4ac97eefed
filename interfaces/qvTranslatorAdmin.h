// Class ids of the translation administration component.
#pragma once

#include "com/Unknown.h"

namespace qvTranslatorAdmin {

// Plays IQuorvaleAdminPageSupplier and IQValeTextSupplier.
inline constexpr com::Guid CLSID_CServer{"{E6EBFE58-0955-4DF6-91C3-48C438B1A779}"};
// The Translator administration page: plays IQuorvaleAdminPage.
inline constexpr com::Guid CLSID_CAdminPage{"{419570F0-492C-4B69-80ED-DC3E453C9A40}"};

} // namespace qvTranslatorAdmin
