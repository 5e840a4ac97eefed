// Fixture system facts (qvAPI's CSystem): a display of 256 colours when QV_FX_256COLOURS is 1.
#include "FixtureLog.h"

#include "com/Component.h"
#include "qvAPI.h"

namespace fxSystem {

class CSystem : public com::ComObject<qvAPI::ICSystem> {
public:
    CSystem() { fx::log(QStringLiteral("system created")); }
    int32_t SystemFontDPI() override { return 96; }
    int32_t ScreenSizePixels(qvAPI::eScreenAxis) override { return 0; }
    QString UserName() override { return QString(); }
    bool IsSolidColor(int32_t) override { return true; }
    bool Is256Colors() override { return fx::mode("QV_FX_256COLOURS") == QLatin1String("1"); }
};

} // namespace fxSystem

QV_CLASS_TABLE(QV_CLASS("qvAPI.CSystem", qvAPI::CLSID_CSystem, fxSystem::CSystem))
