// Fixture component whose CServer offers no page supplier.
#include "com/Component.h"

namespace fxNoPages {
inline constexpr com::Guid CLSID_CServer{"{6C1D2E3F-4A5B-4C6D-8E7F-9A0B1C2D3E43}"};
struct INothing : com::IUnknown {
    static constexpr com::Guid IID{"{6C1D2E3F-4A5B-4C6D-8E7F-9A0B1C2D3E44}"};
};
class CServer : public com::ComObject<INothing> {};
} // namespace fxNoPages

QV_CLASS_TABLE(QV_CLASS("fxNoPages.CServer", fxNoPages::CLSID_CServer, fxNoPages::CServer))
