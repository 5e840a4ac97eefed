// Class ids of the tab-separated text export format.
#pragma once

#include "com/Unknown.h"

namespace wbnExportTXT {

// The system fixes no class ids for this component; these are the component's own.
// Plays IQuorvaleXPortFmtSupplier only: the component has no texts to translate.
inline constexpr com::Guid CLSID_CServer{"{4059407B-D989-4F6B-8661-E06B0DAFD27D}"};
// The format object: plays IQuorvaleXPortFmt, without options.
inline constexpr com::Guid CLSID_CExportTXT{"{BAF4F20F-F8CF-4ABC-81D7-289EC9B1F2E8}"};

} // namespace wbnExportTXT
