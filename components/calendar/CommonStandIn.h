// Stand-in for common/'s session, error-reporting helper and text lookup until they land; same names and calls.
#pragma once

#include "QuorvaleSession.h"
#include "com/ComError.h"
#include "com/Component.h"
#include "com/StringTable.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <cstdint>
#include <exception>
#include <type_traits>

namespace qvcommon {

namespace detail {
// Holds the component's single session and routes errors to it. Code that catches an exception
// calls reraise to record a frame and pass the error on, or runs under guarded, which ends the
// chain. Both go through report, so setSession has to come first if the frames are to reach a
// session.
inline com::ComPtr<IQuorvaleGlobalSession>& sessionVariable()
{
    static com::ComPtr<IQuorvaleGlobalSession> s;
    return s;
}
} // namespace detail

inline com::ComPtr<IQuorvaleGlobalSession> session()
{
    return detail::sessionVariable();
}

inline void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // The static's initialiser runs once, so the cleanup is registered once however often the
    // session changes.
    static const bool registered = [] {
        com::atCleanup([] { detail::sessionVariable() = nullptr; });
        return true;
    }();
    (void)registered;
    detail::sessionVariable() = obj;
}

inline QString componentName()
{
    return com::componentName();
}

inline QString versionText()
{
    return com::versionText();
}

// Raise type 1 ends the chain; any other throws the error on after the frame.
inline void report(int32_t raiseType, const QString& module, const QString& procedure, const com::ComError& error,
                   QVariantList diagnostics = {})
{
    // The local copy keeps the session alive during the call; a failure inside its reporter is
    // dropped, so the original error still goes on.
    if (auto s = session()) {
        try {
            s->RaiseException(raiseType, componentName(), versionText(), module, procedure, error.number(),
                              error.description(), 0, diagnostics);
        } catch (...) {
        }
    } else if (raiseType == 1) {
        // Without a session only the end of the chain is logged, since inner frames throw the
        // error on to it.
        qWarning("%s %s:%s(): error %d: %s", qPrintable(componentName()), qPrintable(module), qPrintable(procedure),
                 error.number(), qPrintable(error.description()));
    }
    if (raiseType != 1)
        throw error;
}

// Call it only from a catch block: it reads the exception being handled.
inline void report(int32_t raiseType, const QString& module, const QString& procedure, QVariantList diagnostics = {})
{
    report(raiseType, module, procedure, com::currentError(componentName()), std::move(diagnostics));
}

[[noreturn]] inline void reraise(const QString& module, const QString& procedure, QVariantList diagnostics = {})
{
    report(0, module, procedure, std::move(diagnostics));
    // Type 0 makes report throw, so this line is not reached; it keeps the noreturn promise.
    std::terminate();
}

// For callers that cannot take an exception. On failure it returns R{}, so a non-void result type
// needs a default value.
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
            report(1, module, procedure);
        } catch (...) {
        }
    }
    if constexpr (!std::is_void_v<R>)
        return R{};
}

inline QString TRANSLBL(int32_t id)
{
    try {
        const QString text = com::LoadResString(id);
        auto s = session();
        // A missing session is raised as an error of its own, and so gets a TRANSLBL frame.
        if (!s)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, componentName());
        return s->TranslateLabel(text);
    } catch (...) {
        reraise(QStringLiteral("mTranslateDLL:"), QStringLiteral("TRANSLBL"));
    }
}

inline QString TRANSMSG(int32_t id)
{
    try {
        const QString text = com::LoadResString(id);
        auto s = session();
        if (!s)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, componentName());
        // Unlike a label, a message is passed with its number and the component's name.
        return s->TranslateMessage(QString::number(id), text, componentName());
    } catch (...) {
        reraise(QStringLiteral("mTranslateDLL:"), QStringLiteral("TRANSMSG"));
    }
}

} // namespace qvcommon
