// Fixture library with a string table: a CServer under the name FX_CLASS_NAME that offers its
// texts (FX_TEXT_SUPPLIER) or not; without FX_CLASS_NAME no class table and no DllRegisterServer.
#include "QuorvaleTextSupplier.h"

#include "com/Component.h"

namespace fx {

struct IPlain : com::IUnknown {
    static constexpr com::Guid IID{"{5E0C7A21-9B3D-4C6E-8F12-7A4B9D0E3C58}"};
};

#ifdef FX_TEXT_SUPPLIER
class CServer : public com::ComObject<IPlain, IQValeTextSupplier> {};
#else
class CServer : public com::ComObject<IPlain> {};
#endif

} // namespace fx

#ifdef FX_CLASS_NAME
QV_CLASS_TABLE(QV_CLASS(FX_CLASS_NAME, com::Guid{FX_CLSID}, fx::CServer))
#endif
