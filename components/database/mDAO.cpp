// The component's error report and SQL clean-up, and the error handler every object reports to.
#include "mDAO.h"

#include "com/Component.h"

#include <QMessageBox>

namespace wbnDAO {

com::ComPtr<IQuorvaleErrorHandler>& ErrorHandler()
{
    static com::ComPtr<IQuorvaleErrorHandler>* handler = [] {
        auto* h = new com::ComPtr<IQuorvaleErrorHandler>();
        com::atCleanup([h] { h->reset(); });
        return h;
    }();
    return *handler;
}

void RaiseDAOError(int32_t inRaiseType, const QString& inModule, const QString& inProcedure, int32_t inErrorNumber,
                   const QString& inErrorDesc, int32_t inLineNum, const QVariantList& vDiagnostics)
{
    const com::ComPtr<IQuorvaleErrorHandler> handler = ErrorHandler();
    if (!handler)
        return; // no connection was ever made: nobody to report to
    try {
        handler->RaiseException(inRaiseType, com::componentName(), com::versionText(), inModule, inProcedure,
                                inErrorNumber, inErrorDesc, inLineNum, QVariant(vDiagnostics), false);
    } catch (...) {
        QMessageBox::warning(nullptr, QStringLiteral("QUORVALE EXCEPTION MANAGER"),
                             QStringLiteral("An error has occurred but there is a problem with the "
                                            "Quorvale Exception Manager.\n\n"
                                            "Please close down and restart Quorvale first, but "
                                            "if you continue to get this message you should re-install Quorvale."),
                             QMessageBox::Ok);
        try {
            handler->ResetErrorStacks();
        } catch (...) {
        }
    }
}

void Fault(const QString& inModule, const QString& inProcedure, int32_t inLineNum, const QVariantList& vDiagnostics)
{
    const com::ComError e = com::currentError(QStringLiteral("wbnDAO"));
    RaiseDAOError(RAISE_INNER, inModule, inProcedure, e.number(), e.description(), inLineNum, vDiagnostics);
    throw e;
}

QString CleanSQL(const QString& inSQL)
{
    QString s = inSQL;
    try {
        int start = 0;
        while (start < s.size() && s[start] == ' ')
            ++start;
        int end = s.size();
        while (end > start && s[end - 1] == ' ')
            --end;
        s = s.mid(start, end - start);
        if (!s.contains('['))
            return s; // no bracketed alias: spares the folding search on every query

        int found = s.indexOf(QLatin1String(" AS ["), 0, Qt::CaseInsensitive);
        while (found >= 0) {
            const int aliasStart = found + 5;
            const int close = s.indexOf(']', aliasStart);
            if (close < 0)
                break; // an alias without its "]": the rest stays as it is
            int next = close + 1;
            if (close - aliasStart >= 2) {
                QString alias = s.mid(aliasStart, close - aliasStart);
                alias.remove('.').remove('!');
                s.replace(aliasStart, close - aliasStart, alias);
                next = aliasStart + alias.size() + 1;
            }
            found = s.indexOf(QLatin1String(" AS ["), next, Qt::CaseInsensitive);
        }
        return s;
    } catch (...) {
        Fault(QStringLiteral("mDAO:"), QStringLiteral("CleanSQL"), 0, QVariantList{s});
    }
}

} // namespace wbnDAO
