// Fixture library that is not a component: a class table but no DllRegisterServer, so its
// class must never be created.
#include "FixtureInterfaces.h"

#include "com/Component.h"

namespace fxPlain {
class CServer : public com::ComObject<fx::INamed> {
public:
    QString Name() override { return QStringLiteral("should never be created"); }
};
const com::ClassEntry entries[] = {QV_CLASS("fxPlain.CServer", fx::CLSID_Hidden, CServer)};
} // namespace fxPlain

QV_ENTRY const com::ClassEntry* QvClassTable(int32_t* count)
{
    *count = 1;
    return fxPlain::entries;
}
