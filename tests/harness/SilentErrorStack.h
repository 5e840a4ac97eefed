// An error stack that takes every frame and keeps nothing, for callers that only need the
// component to have somewhere to report (the engine's corpus run, the benchmarks).
#pragma once

#include "QuorvaleSession.h"

namespace qvtest {

class SilentErrorStack : public com::ComObject<IQuorvaleErrorHandler> {
public:
    QString Component() override { return {}; }
    QString ComponentVersion() override { return {}; }
    QString Source() override { return {}; }
    int32_t LineNumber() override { return 0; }
    int32_t ErrNumber() override { return 0; }
    QString ErrDesc() override { return {}; }
    QString ErrDiag() override { return {}; }
    QString CallStack() override { return {}; }
    void setQuorvaleLinksPage(const QString&) override {}
    void ResetErrorStacks() override {}
    void RaiseException(int32_t, const QString&, const QString&, const QString&, const QString&, int32_t,
                        const QString&, int32_t, const QVariant&, bool) override
    {
    }
};

} // namespace qvtest
