// The error stack: the frames of one failing call chain and the report of the last closed one.
#pragma once

#include "ErrorReportText.h"
#include "QuorvaleSession.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

namespace qvShell {

class CErrorStack : public com::ComObject<IQuorvaleErrorHandler> {
public:
    ~CErrorStack() override;

    QString Component() override { return component_; }
    QString ComponentVersion() override { return componentVersion_; }
    QString Source() override { return source_; }
    int32_t LineNumber() override { return lineNumber_; }
    int32_t ErrNumber() override { return errNumber_; }
    QString ErrDesc() override { return errDesc_; }
    QString ErrDiag() override { return errDiag_; }
    QString CallStack() override { return callStack_; }
    void setQuorvaleLinksPage(const QString& RHS) override { linksPage_ = RHS; }
    void ResetErrorStacks() override;
    void RaiseException(int32_t inRaiseType, const QString& inComponent, const QString& inComponentVersion,
                        const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                        const QString& inErrorDesc, int32_t inLineNum, const QVariant& vDiagnostics,
                        bool bVerbose) override;

    // True while a chain is in progress (frames reported, no raise type 1 yet).
    bool hasOpenChain() const { return frames_.has_value(); }

private:
    // Drops a chain that no raise type 1 closed once its turn of the event loop is over.
    void watchChain();

    std::optional<QList<qvcommon::ReportFrame>> frames_;
    std::optional<QStringList> diagnostics_;
    int32_t chainNumber_ = 0, chainLine_ = 0;
    QString chainDescription_;
    QPointer<QObject> watcher_;

    QString component_, componentVersion_, source_, errDesc_, errDiag_, callStack_, linksPage_;
    int32_t lineNumber_ = 0, errNumber_ = 0;
};

} // namespace qvShell
