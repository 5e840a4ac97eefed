// The error stack's chain, its report and the drop of chains left over from an earlier turn.
#include "CErrorStack.h"

#include <QObject>

namespace qvShell {

namespace {

// Deleted (deleteLater) only when control is back in the event loop it was posted from,
// so a nested loop inside the chain's own handlers does not cut the chain.
class ChainWatcher : public QObject {
public:
    explicit ChainWatcher(CErrorStack* stack) : stack_(stack) {}
    ~ChainWatcher() override
    {
        if (stack_->hasOpenChain())
            stack_->ResetErrorStacks();
    }

private:
    com::ComPtr<CErrorStack> stack_;
};

} // namespace

CErrorStack::~CErrorStack() = default;

void CErrorStack::ResetErrorStacks()
{
    frames_.reset();
    diagnostics_.reset();
}

void CErrorStack::RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                                 const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                                 const QString& inErrorDesc, int32_t inLineNum, const QVariant& vDiagnostics,
                                 bool /*bVerbose: taken, changes nothing*/)
{
    if (!frames_) {
        frames_.emplace();
        chainNumber_ = inErrorNumber;
        chainDescription_ = inErrorDesc;
        chainLine_ = inLineNum;
        diagnostics_.emplace(qvcommon::diagnosticTexts(vDiagnostics));
    }
    frames_->append({inComponent, inComponentVersion, inModule, inProcedure});
    if (inRaiseType != RAISE_OUTERMOST) {
        watchChain();
        return;
    }

    const qvcommon::ReportFrame& first = frames_->first();
    component_ = first.component;
    componentVersion_ = first.version;
    lineNumber_ = chainLine_;
    errNumber_ = chainNumber_;
    errDesc_ = chainDescription_;
    const qvcommon::ReportText text = qvcommon::reportText(*frames_, *diagnostics_);
    source_ = text.source;
    errDiag_ = text.diagnostics;
    callStack_ = text.callStack;
    ResetErrorStacks();
}

void CErrorStack::watchChain()
{
    if (watcher_)
        return;
    watcher_ = new ChainWatcher(this);
    watcher_->deleteLater();
}

} // namespace qvShell
