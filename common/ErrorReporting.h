// The one way a component reports a failure: a frame through its session, then rethrow or end.
#pragma once

#include "com/ComError.h"

#include "QuorvaleSession.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace qvcommon {

// The raise types (RAISE_INNER, RAISE_OUTERMOST) belong to the session contract; named here too.
using ::RAISE_INNER;
using ::RAISE_OUTERMOST;

// Reports one frame of a failing call chain through the component's session, with the
// component's name and version text. Raise type 1 (an outermost procedure) ends the chain
// and returns; any other raise type throws `error` again for the caller's frame. A failure
// of the report itself is swallowed: the original error is what travels on.
void report(int32_t raiseType, const QString& module, const QString& procedure, const com::ComError& error,
            QVariantList diagnostics = {});
// The same for the exception in flight; call it inside a catch handler only. An exception
// that is not a ComError travels on as the run time's matching error.
void report(int32_t raiseType, const QString& module, const QString& procedure, QVariantList diagnostics = {});

// Raise type 0 for the exception in flight, in an inner procedure's catch handler:
//     catch (...) { qvcommon::reraise("CFilesFolders", "CopyFile"); }
[[noreturn]] void reraise(const QString& module, const QString& procedure, QVariantList diagnostics = {});
// The same with the line label the frame names.
[[noreturn]] void reraiseAt(const QString& module, const QString& procedure, int32_t line,
                            QVariantList diagnostics = {});

// Runs an inner procedure's body: a failure is reported as one frame (raise type 0, the line
// label when given) and the same error travels on to the caller.
//     return qvcommon::reported(MODULE, "GetPathOnly", [&] { ... });
template <class F> auto reported(const QString& module, const QString& procedure, F&& fn) -> std::invoke_result_t<F&>
{
    try {
        return fn();
    } catch (...) {
        reraise(module, procedure);
    }
}
template <class F>
auto reported(const QString& module, const QString& procedure, int32_t line, F&& fn) -> std::invoke_result_t<F&>
{
    try {
        return fn();
    } catch (...) {
        reraiseAt(module, procedure, line);
    }
}

// reraise through a given session: the session's own members report through themselves.
[[noreturn]] void reraiseThrough(IQuorvaleGlobalSession* through, const QString& module, const QString& procedure,
                                 QVariantList diagnostics = {});

// Runs a Qt entry point (slot, event override, timer, lambda): every failure is reported
// with raise type 1 and nothing leaves into Qt. A value-returning body gives its
// default-constructed value after a failure.
template <class F>
auto guarded(const QString& module, const QString& procedure, F&& fn) noexcept -> std::invoke_result_t<F&>
{
    using R = std::invoke_result_t<F&>;
    try {
        if constexpr (std::is_void_v<R>)
            fn();
        else
            return fn();
    } catch (...) {
        try {
            report(RAISE_OUTERMOST, module, procedure);
        } catch (...) {
        }
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

// A slot for connect() that runs fn guarded:
//     connect(button, &QPushButton::clicked, this, qvcommon::guardedSlot("frmMain", "cmdOK_Click", [this] {...}));
template <class F> auto guardedSlot(QString module, QString procedure, F fn)
{
    // The slot takes exactly what fn takes, so connect() hands it no more: a private signal's
    // tag in particular, which a queued call passes as no object at all.
    return [ module = std::move(module), procedure = std::move(procedure),
             fn = std::move(fn) ](auto&&... args) mutable requires std::is_invocable_v<F&, decltype(args)...>
    {
        guarded(module, procedure, [&] { fn(std::forward<decltype(args)>(args)...); });
    };
}

} // namespace qvcommon
