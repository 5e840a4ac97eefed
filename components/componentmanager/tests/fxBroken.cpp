// Fixture component whose CServer fails while it is created; it also claims a page role.
#include "fxSuppliers.h"

namespace fxBroken {
inline constexpr com::Guid CLSID_CServer{"{0A7D3E11-5B2C-4F8E-A1D6-3C9B7E2F4A05}"};

class CServer : public com::ComObject<fx::PagesRole> {
public:
    CServer() { throw com::ComError(4321, QStringLiteral("fxBroken.CServer"), QStringLiteral("cannot start")); }
    QStringList pageItems() override { return {QStringLiteral("Broken;fxBroken;1")}; }
};
} // namespace fxBroken

QV_CLASS_TABLE(QV_CLASS("fxBroken.CServer", fxBroken::CLSID_CServer, fxBroken::CServer))
