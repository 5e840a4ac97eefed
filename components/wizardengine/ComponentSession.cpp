// The component's session and its fault reports.
#include "ComponentSession.h"

#include "com/ComError.h"
#include "com/Component.h"

namespace qvcommon {

namespace {
com::ComPtr<IQuorvaleGlobalSession>& held()
{
    static com::ComPtr<IQuorvaleGlobalSession> s;
    static const bool registered = [] {
        // Registered once, on first use. The cleanup drops the session reference then; the static
        // alone would hold it until the process ends.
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

void report(int32_t raiseType, const QString& module, const QString& procedure, const QVariantList& diagnostics)
{
    // The error is turned into a ComError first, so that is what leaves here, whatever was thrown.
    // Raise type 1 ends here even without a session; any other value throws.
    const com::ComError error = com::currentError(module);
    if (const auto s = session()) {
        QVariantList diag = diagnostics;
        s->RaiseException(raiseType, com::componentName(), com::versionText(), module, procedure, error.number(),
                          error.description(), 0, diag);
    } else if (raiseType == 1) {
        return;
    }
    if (raiseType != 1)
        throw error;
}

} // namespace qvcommon
