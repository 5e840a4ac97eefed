// Reports a frame through the component's session and passes the error on or ends the chain.
#include "ErrorReporting.h"

#include "ComponentSession.h"

#include <QtGlobal>
#include <exception>

namespace qvcommon {

namespace {

void reportThrough(IQuorvaleGlobalSession* through, int32_t raiseType, const QString& module, const QString& procedure,
                   const com::ComError& error, QVariantList& diagnostics, int32_t line = 0)
{
    if (through) {
        try {
            through->RaiseException(raiseType, componentName(), versionText(), module, procedure, error.number(),
                                    error.description(), line, diagnostics);
        } catch (...) {
        }
    } else if (raiseType == RAISE_OUTERMOST) {
        // No session to report to: at least say what was lost.
        qWarning("%s %s:%s(): error %d: %s", qPrintable(componentName()), qPrintable(module), qPrintable(procedure),
                 error.number(), qPrintable(error.description()));
    }
    if (raiseType != RAISE_OUTERMOST)
        throw error;
}

com::ComError errorInFlight()
{
    if (!std::current_exception())
        return com::ComError(com::SYSTEM_ERROR, componentName(), QStringLiteral("No error in flight"));
    return com::currentError(componentName());
}

} // namespace

void report(int32_t raiseType, const QString& module, const QString& procedure, const com::ComError& error,
            QVariantList diagnostics)
{
    reportThrough(session().get(), raiseType, module, procedure, error, diagnostics);
}

void report(int32_t raiseType, const QString& module, const QString& procedure, QVariantList diagnostics)
{
    reportThrough(session().get(), raiseType, module, procedure, errorInFlight(), diagnostics);
}

void reraise(const QString& module, const QString& procedure, QVariantList diagnostics)
{
    reportThrough(session().get(), RAISE_INNER, module, procedure, errorInFlight(), diagnostics);
    std::terminate(); // not reached: raise type 0 always throws
}

void reraiseAt(const QString& module, const QString& procedure, int32_t line, QVariantList diagnostics)
{
    reportThrough(session().get(), RAISE_INNER, module, procedure, errorInFlight(), diagnostics, line);
    std::terminate(); // not reached: raise type 0 always throws
}

void reraiseThrough(IQuorvaleGlobalSession* through, const QString& module, const QString& procedure,
                    QVariantList diagnostics)
{
    reportThrough(through, RAISE_INNER, module, procedure, errorInFlight(), diagnostics);
    std::terminate(); // not reached: raise type 0 always throws
}

} // namespace qvcommon
