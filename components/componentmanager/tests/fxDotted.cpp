// Fixture component whose file name has two dots: its class is "fxDotted.x.CServer".
#include "fxSuppliers.h"

namespace fxDotted {
inline constexpr com::Guid CLSID_CServer{"{0A7D3E11-5B2C-4F8E-A1D6-3C9B7E2F4A04}"};

class CServer : public com::ComObject<fx::IBare> {};
} // namespace fxDotted

QV_CLASS_TABLE(QV_CLASS("fxDotted.x.CServer", fxDotted::CLSID_CServer, fxDotted::CServer))
