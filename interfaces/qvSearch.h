// Class ids and page numbers of the search page component.
#pragma once

#include "com/Unknown.h"

#include <cstdint>

namespace qvSearch {

// The system fixes no class ids for this component; these are the component's own.
// Plays IQuorvalePageRefSupplier and IQValeTextSupplier.
inline constexpr com::Guid CLSID_CServer{"{B943EDA8-17A6-4444-A4CA-D1E8C9C1B984}"};
// The search page: plays IQuorvalePage and IQuorvaleExports.
inline constexpr com::Guid CLSID_qvPageSearch{"{ABBDE486-7058-485F-9661-D7CAB71FE847}"};

enum eQuorvalePages : int32_t {
    PAGE_Search = 1,
};

} // namespace qvSearch
