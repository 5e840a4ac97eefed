// The component-wide session and the component's fault reports.
#include "ComponentSession.h"

#include "ErrorReporting.h"
#include "com/ComError.h"
#include "com/Component.h"

namespace qvcommon {

namespace {
com::ComPtr<IQuorvaleGlobalSession>& held()
{
    static com::ComPtr<IQuorvaleGlobalSession> s;
    static const bool registered = [] {
        com::atCleanup([] { held() = nullptr; });
        return true;
    }();
    (void)registered;
    return s;
}
} // namespace

com::ComPtr<IQuorvaleGlobalSession> session()
{
    return held();
}

void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    held() = obj;
}

void report(int32_t raiseType, const QString& module, const QString& procedure, QVariantList diagnostics)
{
    const com::ComError error = com::currentError(module);
    if (const auto s = session()) {
        try {
            s->RaiseException(raiseType, com::componentName(), com::versionText(), module, procedure, error.number(),
                              error.description(), 0, diagnostics);
        } catch (...) {
        }
    }
    if (raiseType != 1)
        throw error;
}

} // namespace qvcommon
