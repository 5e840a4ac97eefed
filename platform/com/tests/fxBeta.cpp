// Fixture component: found by class id; its object creates fxAlpha's across the boundary.
#include "FixtureInterfaces.h"

#include "com/Component.h"
#include "com/StringTable.h"

namespace fxBeta {

// Component-wide reference, released by the library's cleanup.
com::ComPtr<fx::ICounter> held;

class CServer : public com::ComObject<fx::INamed> {
public:
    CServer()
    {
        if (!held) {
            held = com::CreateObject<fx::ICounter>(QStringLiteral("fxAlpha.CServer"));
            com::atCleanup([] { held = nullptr; });
        }
    }
    QString Name() override { return com::LoadResString(1001) + QLatin1Char('/') + QString::number(held->Bump(1)); }
};

} // namespace fxBeta

QV_CLASS_TABLE(QV_CLASS("fxBeta.CServer", fx::CLSID_Beta, fxBeta::CServer))
