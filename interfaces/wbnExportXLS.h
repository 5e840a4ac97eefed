// Class ids of the spreadsheet export format.
#pragma once

#include "com/Unknown.h"

namespace wbnExportXLS {

// Plays IQuorvaleXPortFmtSupplier and IQValeTextSupplier.
inline constexpr com::Guid CLSID_CServer{"{5C743A16-5203-4416-A6D7-F06C8B5571C9}"};
// The format object: plays IQuorvaleXPortFmt and IQuorvaleXportFmtOptions.
inline constexpr com::Guid CLSID_CExportXLS{"{59A5833B-8279-47F4-B0AC-64829C00CA75}"};

} // namespace wbnExportXLS
