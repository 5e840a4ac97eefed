// Fixture library with a class table but without DllRegisterServer: never a component.
#include "fxSuppliers.h"

namespace fxNoExport {
inline constexpr com::Guid CLSID_CServer{"{0A7D3E11-5B2C-4F8E-A1D6-3C9B7E2F4A07}"};

class CServer : public com::ComObject<fx::PagesRole> {
public:
    QStringList pageItems() override { return {QStringLiteral("Hidden;fxNoExport;1")}; }
};
const com::ClassEntry entries[] = {QV_CLASS("fxNoExport.CServer", CLSID_CServer, CServer)};
} // namespace fxNoExport

QV_ENTRY const com::ClassEntry* QvClassTable(int32_t* count)
{
    *count = 1;
    return fxNoExport::entries;
}
