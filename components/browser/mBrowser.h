// Start-up module of the grid browser: version text, help file, the component-wide session
// and the error reports made through it.
#pragma once

#include "QuorvaleSession.h"
#include "com/ComError.h"

#include <QString>
#include <utility>

namespace qvBrowser {

QString versionText();
QString helpFile();
void setHelpFile(const QString& file);

// The session last passed to Requery or SetGridFormat of any list; empty before.
com::ComPtr<IQuorvaleGlobalSession> session();
void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj);

// Inside a catch: reports one frame (raise type 0) when a session is known and raises the
// same error again. Without a session the caller gets the first error unchanged.
[[noreturn]] void raiseAgain(const QString& module, const QString& procedure);
// Inside a catch of an event handler: reports with raise type 1, which ends the chain.
void reportEnd(const QString& module, const QString& procedure) noexcept;

// Runs a procedure under the error convention: a failure is reported and raised again.
template <class F> auto reported(const QString& module, const QString& procedure, F&& f) -> decltype(f())
{
    try {
        return std::forward<F>(f)();
    } catch (...) {
        raiseAgain(module, procedure);
    }
}

// Runs an event handler: nothing leaves it; a failure ends the chain.
template <class F> void handled(const QString& module, const QString& procedure, F&& f) noexcept
{
    try {
        std::forward<F>(f)();
    } catch (...) {
        reportEnd(module, procedure);
    }
}

} // namespace qvBrowser
