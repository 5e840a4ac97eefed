// The error stack's chain, its report and the drop of chains left over from an earlier turn.
#include "CErrorStack.h"

#include <QObject>

namespace qvShell {

namespace {

const QString CRLF = QStringLiteral("\r\n");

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
        diagnostics_.emplace();
        if (vDiagnostics.isValid() && !vDiagnostics.isNull()) {
            const QVariantList list =
                vDiagnostics.canConvert<QVariantList>() ? vDiagnostics.toList() : QVariantList{vDiagnostics};
            for (const QVariant& d : list)
                diagnostics_->append(d.toString());
        }
    }
    frames_->append({inComponent, inModule, inProcedure, inComponentVersion});
    if (inRaiseType != 1) {
        watchChain();
        return;
    }

    const Frame& first = frames_->first();
    component_ = first.component;
    componentVersion_ = first.version;
    source_ = first.module + QLatin1Char(':') + first.procedure + QStringLiteral("()");
    lineNumber_ = chainLine_;
    errNumber_ = chainNumber_;
    errDesc_ = chainDescription_;
    errDiag_.clear();
    for (const QString& d : *diagnostics_)
        errDiag_ += d + CRLF;
    callStack_.clear();
    for (qsizetype i = 0; i < frames_->size(); ++i) {
        const Frame& f = frames_->at(i);
        callStack_ +=
            QStringLiteral("(%1) %2[%3] :%4:%5()").arg(i + 1).arg(f.component, f.version, f.module, f.procedure) + CRLF;
    }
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
