// Fixture component without a CServer class: only "fxNoServer.Other" is creatable.
#include "fxSuppliers.h"

namespace fxNoServer {
inline constexpr com::Guid CLSID_Other{"{0A7D3E11-5B2C-4F8E-A1D6-3C9B7E2F4A06}"};

class Other : public com::ComObject<fx::PagesRole> {
public:
    QStringList pageItems() override { return {QStringLiteral("Other;fxNoServer;1")}; }
};
} // namespace fxNoServer

QV_CLASS_TABLE(QV_CLASS("fxNoServer.Other", fxNoServer::CLSID_Other, fxNoServer::Other))
