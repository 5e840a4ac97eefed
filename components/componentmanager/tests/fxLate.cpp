// Fixture component kept outside the program folder until a test links it in.
#include "fxSuppliers.h"

namespace fxLate {
inline constexpr com::Guid CLSID_CServer{"{0A7D3E11-5B2C-4F8E-A1D6-3C9B7E2F4A08}"};

class CServer : public com::ComObject<fx::IBare> {};
} // namespace fxLate

QV_CLASS_TABLE(QV_CLASS("fxLate.CServer", fxLate::CLSID_CServer, fxLate::CServer))
