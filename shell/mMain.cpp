// Shell texts and the schema run, reported under module "mMain".
#include "mMain.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "QuorvaleAlerts.h"
#include "com/Factory.h"
#include "qvSchemaManager.h"

namespace qvShell {

namespace {
// Shell texts come by id from one shared provider and are then translated by the session, so
// TRANSLATE needs both set and throws without them. The schema run works on that same session.
const QString MODULE = QStringLiteral("mMain");
} // namespace

com::ComPtr<ShellTextProvider::IShellTextProvider>& textProvider()
{
    // Starts null. Callers assign through the returned reference, so setting or clearing it takes
    // effect for every later TRANSLATE.
    static com::ComPtr<ShellTextProvider::IShellTextProvider> provider;
    return provider;
}

QString TRANSLATE(int32_t id, int32_t kind)
{
    try {
        const auto provider = textProvider();
        const auto s = qvcommon::session();
        if (!provider || !s)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, qvcommon::componentName());
        QString text;
        provider->GetText(id, text);
        if (kind == 1)
            return s->TranslateLabel(text);
        return s->TranslateMessage(QString::number(id), text, provider->ComponentName());
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("TRANSLATE"));
    }
}

void ApplyNewSchemaUpdates(const com::ComPtr<com::IUnknown>& receiver)
{
    try {
        const auto manager = com::CreateObject<qvSchemaManager::ICServer>(qvSchemaManager::CLSID_CServer);
        const auto alerts = manager.as<IQuorvaleAlertsSupplier>();
        const auto events = receiver.as<IQuorvaleAlertEvents>();
        // Hooked before the run so that alerts raised during it arrive. When either side lacks its
        // interface, the run goes ahead without alerts.
        if (alerts && events)
            alerts->HookEvents(events);
        manager->ApplyNewSchemaUpdates(qvcommon::session());
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ApplyNewSchemaUpdates"));
    }
}

} // namespace qvShell
