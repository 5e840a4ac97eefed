// The library's start-up module: the component-wide session, the error frames and TrimAtNull.
#pragma once

#include "QuorvaleSession.h"

#include <QString>
#include <cstdint>
#include <type_traits>

namespace qvComponentManager {
namespace mComponentMgr {

// The session last handed to any member; every report of the library goes through it.
com::ComPtr<IQuorvaleGlobalSession> session();
void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj);

// Reports the failure in flight as one frame (raise type 0) and raises it again unchanged;
// call it inside a catch handler only.
[[noreturn]] void reraise(const QString& module, const QString& procedure, int32_t line = 0);

// Runs fn; a failure is reported under module and procedure and raised again.
template <class F> auto reported(const QString& module, const QString& procedure, F&& fn) -> std::invoke_result_t<F&>
{
    try {
        return fn();
    } catch (...) {
        reraise(module, procedure);
    }
}

// The text up to its first NUL character.
QString TrimAtNull(const QString& sText);

} // namespace mComponentMgr
} // namespace qvComponentManager
