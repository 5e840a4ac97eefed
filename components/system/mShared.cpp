// qvAPI's start-up values, session slot, error styles and text helpers.
#include "mShared.h"

#include "com/Component.h"
#include "vb/Strings.h"

namespace qvAPI::mShared {

namespace {
// Holds the session that errors are reported to and rethrows errors in two styles. setSession
// fills the slot, ReportAndRaise reads it, and a cleanup handler empties it. Both raising
// functions read the error in flight, so they have to be called from a catch block.
com::ComPtr<IQuorvaleGlobalSession>& slot()
{
    static com::ComPtr<IQuorvaleGlobalSession> session;
    return session;
}
} // namespace

QString ComponentVersion()
{
    static const QString version = com::versionText();
    return version;
}

com::ComPtr<IQuorvaleGlobalSession> Session()
{
    return slot();
}

void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // The static initialiser runs once, so the cleanup is registered a single time however often
    // the session changes.
    static const bool registered = [] {
        com::atCleanup([] { slot() = nullptr; });
        return true;
    }();
    (void)registered;
    slot() = obj;
}

void ReportAndRaise(const QString& inModule, const QString& inProcedure)
{
    // Taken before the report, because a failure inside RaiseException would otherwise become the
    // current error.
    const com::ComError e = com::currentError();
    if (auto session = slot()) {
        try {
            QVariantList diagnostics;
            session->RaiseException(RAISE_INNER, com::componentName(), ComponentVersion(), inModule, inProcedure,
                                    e.number(), e.description(), 0, diagnostics);
        } catch (...) {
            // The report is a side path: the caller still gets the error that occurred.
        }
    }
    throw e;
}

void RaisePrefixed(const QString& inClass, const QString& inProcedure)
{
    const com::ComError e = com::currentError();
    // Number and description stay as they were; an error with an empty source ends up with just
    // the prefix, such as "WINAPI:clsRegistry:reg_GetUserKey().".
    throw com::ComError(e.number(), QStringLiteral("WINAPI:%1:%2().").arg(inClass, inProcedure) + e.source(),
                        e.description());
}

QString TrimNulls(const QString& sText)
{
    return vb::beforeNull(sText);
}

} // namespace qvAPI::mShared
