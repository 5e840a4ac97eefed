// One copy per deliverable: its session variable and the frame it reports before passing an error on.
#include "InterimReporting.h"

#include "com/Component.h"

namespace qvcommon::interim {

namespace {
// Keeps the component's session in one static variable and reports errors through it before
// throwing them on. Without a session, reraise skips the report and still throws.
com::ComPtr<IQuorvaleGlobalSession>& sessionVariable()
{
    static com::ComPtr<IQuorvaleGlobalSession> s;
    return s;
}
} // namespace

com::ComPtr<IQuorvaleGlobalSession> session()
{
    return sessionVariable();
}

void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // The static's initialiser runs once, so repeated calls register a single cleanup.
    static const bool registered = [] {
        com::atCleanup([] { sessionVariable() = nullptr; });
        return true;
    }();
    (void)registered;
    sessionVariable() = obj;
}

void reraise(const QString& module, const QString& procedure, QVariantList diagnostics)
{
    // Read first, while the caller's exception is the current one; reraise must therefore be
    // called from a catch block.
    const com::ComError error = com::currentError(com::componentName());
    if (const auto s = session()) {
        try {
            // A failing report is swallowed so that the caller still receives the original error.
            s->RaiseException(0, com::componentName(), com::versionText(), module, procedure, error.number(),
                              error.description(), 0, diagnostics);
        } catch (...) {
        }
    }
    throw error;
}

} // namespace qvcommon::interim
