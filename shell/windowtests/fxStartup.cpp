// Fixture start-up component fxStartup: its alerts hook and OnStartup are logged; with
// QV_FX_STARTUP "failonce" the first OnStartup of a test fails (the one retry follows).
#include "../tests/FixtureLog.h"

#include "QuorvaleAlerts.h"
#include "QuorvaleSession.h"
#include "com/ComError.h"
#include "com/Component.h"

namespace fxStartup {

inline constexpr com::Guid CLSID_CServer{"{3E4F5A6B-7C8D-4E9F-A0B1-C2D3E4F5A6B7}"};

class CServer : public com::ComObject<IQuorvaleAlertsSupplier, IQuorvaleStartupObject> {
public:
    void HookEvents(const com::ComPtr<IQuorvaleAlertEvents>& oEventsConsumer) override
    {
        fx::log(QStringLiteral("startup HookEvents %1").arg(oEventsConsumer ? "set" : "none"));
        // An alert at start-up is taken and goes no further.
        if (oEventsConsumer)
            oEventsConsumer->RaiseAlert(QStringLiteral("fxStartup"), QStringLiteral("hooked"), 1);
    }
    void OnStartup(const com::ComPtr<IQuorvaleGlobalSession>& obj) override
    {
        fx::log(QStringLiteral("startup OnStartup %1").arg(obj && obj->sysDB() ? "with database" : "without"));
        static QString failedIn;
        const QString log = qEnvironmentVariable("QV_FIXTURE_LOG");
        if (fx::mode("QV_FX_STARTUP") == QLatin1String("failonce") && failedIn != log) {
            failedIn = log;
            throw com::ComError(com::SYSTEM_ERROR, QStringLiteral("fxStartup"), QStringLiteral("START-UP FAILED"));
        }
    }
};

} // namespace fxStartup

QV_CLASS_TABLE(QV_CLASS("fxStartup.CServer", fxStartup::CLSID_CServer, fxStartup::CServer))
