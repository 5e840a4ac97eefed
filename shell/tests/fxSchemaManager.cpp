// Fixture schema manager: records the run and whether an alert receiver was hooked.
#include "FixtureLog.h"

#include "com/Component.h"
#include "qvSchemaManager.h"

namespace fxSchemaManager {

// Logs being hooked and being run, and keeps the receiver it was given in between. A run first
// sends one alert to that receiver, then logs itself, and then throws 3022 if QV_FX_SCHEMA is
// "fail". A receiver therefore hears only runs that follow its HookEvents call.
class CServer : public com::ComObject<qvSchemaManager::ICServer, IQuorvaleAlertsSupplier> {
public:
    void CreateNewSchema(const com::ComPtr<IQuorvaleGlobalSession>&) override {}
    void ApplyNewSchemaUpdates(const com::ComPtr<IQuorvaleGlobalSession>& obj) override
    {
        if (events_)
            events_->RaiseAlert(QStringLiteral("Schema"), QStringLiteral("updated"), 1);
        // Logged ahead of the failure check, so a failing run leaves its line too.
        fx::log(obj ? QStringLiteral("schema run") : QStringLiteral("schema run without session"));
        if (fx::mode("QV_FX_SCHEMA") == QLatin1String("fail"))
            throw com::ComError(3022, QStringLiteral("wbnDAO"), QStringLiteral("duplicate key"));
    }
    void HookEvents(const com::ComPtr<IQuorvaleAlertEvents>& oEventsConsumer) override
    {
        fx::log(QStringLiteral("schema hooked"));
        events_ = oEventsConsumer;
    }

private:
    com::ComPtr<IQuorvaleAlertEvents> events_;
};

} // namespace fxSchemaManager

QV_CLASS_TABLE(QV_CLASS("qvSchemaManager.CServer", qvSchemaManager::CLSID_CServer, fxSchemaManager::CServer))
