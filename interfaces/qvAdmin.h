// Class ids and page numbers of the administration component.
#pragma once

#include "com/Unknown.h"

#include <cstdint>

namespace qvAdmin {

// Plays IQuorvaleAdminPageSupplier, IQValeTextSupplier and IQuorvalePageRefSupplier.
inline constexpr com::Guid CLSID_CServer{"{72A7B8BF-F361-4E06-A06E-0477CC2FD499}"};
// The Display administration page: plays IQuorvaleAdminPage.
inline constexpr com::Guid CLSID_CAdminPage{"{0EB32D28-C90C-47D7-BE2D-9806266D71A7}"};
// The Administration page: plays IQuorvalePage and IQuorvaleExports.
inline constexpr com::Guid CLSID_qvPageAdmin{"{4DA1B152-D704-4E1A-B9AC-076218C0EB55}"};

// The classes' own interfaces have no members.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{0F6F2349-DCCC-41E6-A97E-1F846F018854}"};
};
struct ICAdminPage : com::IUnknown {
    static constexpr com::Guid IID{"{4E02B233-8A72-4023-BDDD-3A537C15B9DA}"};
};
struct IqvPageAdmin : com::IUnknown {
    static constexpr com::Guid IID{"{A601964A-910C-47E5-B798-C542421E58BE}"};
};

enum eQuorvalePages : int32_t {
    PAGE_Admin = 1,
    PAGE_Colours = 2,
};

} // namespace qvAdmin
