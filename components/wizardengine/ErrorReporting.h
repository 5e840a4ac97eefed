// The component's fault reports (local until common/ lands with the shared helper).
#pragma once

#include <QString>
#include <QVariantList>
#include <cstdint>

namespace qvcommon {

// Inside a catch block: reports the error in flight as one frame of this component. Raise
// type 1 ends the chain and returns; any other raise type throws it on as a ComError.
void report(int32_t raiseType, const QString& module, const QString& procedure, QVariantList diagnostics = {});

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
