// The component manager's class table, its component-wide session and its error frames.
#include "mComponentMgr.h"

#include "CServer.h"

#include "com/Component.h"
#include "vb/Strings.h"

#include <QVariantList>

QV_CLASS_TABLE(QV_CLASS("qvComponentManager.CServer", qvComponentManager::CLSID_CServer, qvComponentManager::CServer))

namespace qvComponentManager {
namespace mComponentMgr {

namespace {
com::ComPtr<IQuorvaleGlobalSession>& sessionSlot()
{
    static com::ComPtr<IQuorvaleGlobalSession> slot;
    static const bool registered = [] {
        com::atCleanup([] { sessionSlot() = nullptr; });
        return true;
    }();
    (void)registered;
    return slot;
}
} // namespace

com::ComPtr<IQuorvaleGlobalSession> session()
{
    return sessionSlot();
}

void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    sessionSlot() = obj;
}

void reraise(const QString& module, const QString& procedure, int32_t line)
{
    const com::ComError error = com::currentError();
    if (const auto s = session()) {
        // A failing report must not hide the error that is travelling.
        try {
            QVariantList diagnostics;
            s->RaiseException(0, com::componentName(), com::versionText(), module, procedure, error.number(),
                              error.description(), line, diagnostics);
        } catch (...) {
        }
    }
    throw error;
}

QString TrimAtNull(const QString& sText)
{
    return vb::beforeNull(sText);
}

} // namespace mComponentMgr
} // namespace qvComponentManager
