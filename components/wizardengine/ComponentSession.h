// The component's session and its fault reports (local until common/ offers the shared helper).
#pragma once

#include "QuorvaleSession.h"
#include "com/Unknown.h"

#include <QString>
#include <QVariantList>
#include <cstdint>

namespace qvcommon {

// The session last handed to the component; released by the component's cleanup.
com::ComPtr<IQuorvaleGlobalSession> session();
void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj);

// Inside a catch block: reports the error in flight as one frame of this component. Raise
// type 0 raises it on as a ComError; raise type 1 ends the chain and returns. Without a
// session the error goes to the caller unreported.
void report(int32_t raiseType, const QString& module, const QString& procedure, const QVariantList& diagnostics = {});

// For every Qt entry point: nothing leaves into Qt; a failure ends its chain here.
template <class F> void guarded(const QString& module, const QString& procedure, F&& fn) noexcept
{
    try {
        fn();
    } catch (...) {
        try {
            report(1, module, procedure);
        } catch (...) {
        }
    }
}

} // namespace qvcommon
