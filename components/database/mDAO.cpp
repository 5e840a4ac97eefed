// The component's error report and SQL clean-up, and the error handler every object reports to.
#include "mDAO.h"

#include "com/Component.h"
#include "dao/Database.h"
#include "registry/RegistryStore.h"

#include <QMessageBox>

#include <utility>
#include <vector>

namespace wbnDAO {

namespace {
const QString MODULE = QStringLiteral("mDAO:");
} // namespace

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
        // read through the caller's text: a write access would copy it
        int start = 0;
        while (start < inSQL.size() && inSQL.at(start) == ' ')
            ++start;
        int end = inSQL.size();
        while (end > start && inSQL.at(end - 1) == ' ')
            --end;
        s = inSQL.mid(start, end - start);
        if (!s.contains('['))
            return s; // no bracketed alias: spares the folding search on every query

        // the aliases, found outside literals: a text the user typed keeps its "." and "!"
        const QString plain = OutsideLiterals(s, false);
        std::vector<std::pair<int, int>> aliases; // first character, closing "]"
        int found = plain.indexOf(QLatin1String(" AS ["), 0, Qt::CaseInsensitive);
        while (found >= 0) {
            const int aliasStart = found + 5;
            const int close = s.indexOf(']', aliasStart);
            if (close < 0)
                break; // an alias without its "]": the rest stays as it is
            if (close - aliasStart >= 2)
                aliases.emplace_back(aliasStart, close);
            found = plain.indexOf(QLatin1String(" AS ["), close + 1, Qt::CaseInsensitive);
        }
        for (auto it = aliases.rbegin(); it != aliases.rend(); ++it) {
            QString alias = s.mid(it->first, it->second - it->first);
            alias.remove('.').remove('!');
            s.replace(it->first, it->second - it->first, alias);
        }
        return s;
    } catch (...) {
        Fault(MODULE, QStringLiteral("CleanSQL"), 0, QVariantList{s});
    }
}

QString OutsideLiterals(const QString& inSQL, bool brackets)
{
    QString out = inSQL;
    QChar open; // the quote or "[" of the literal or name we are in
    for (int i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (open.isNull()) {
            if (c == '\'' || c == '"' || c == '[')
                open = c;
            continue;
        }
        const bool closes = open == '[' ? c == ']' : c == open;
        if (closes) {
            open = QChar();
            continue; // a doubled quote closes and opens again: the same blanks
        }
        if (open != '[' || brackets)
            out[i] = ' ';
    }
    return out;
}

void PublishISAMFormats()
{
    const QString formats =
        QStringLiteral("Software\\Microsoft\\Jet\\") + dao::engineVersion() + QStringLiteral("\\ISAM Formats");
    registry::RegistryKey key;
    if (registry::RegistryKey::open(registry::LocalMachine, formats, key) == registry::Ok)
        return;
    if (registry::RegistryKey::create(registry::LocalMachine, formats + QStringLiteral("\\Excel 12.0 Xml"), key) !=
        registry::Ok)
        return;
    key.setValue(QStringLiteral("Engine"), registry::StringType, registry::stringData(QStringLiteral("Excel")));
    key.setValue(QStringLiteral("ExportFilter"), registry::StringType,
                 registry::stringData(QStringLiteral("Excel Workbook (*.xlsx)")));
}

} // namespace wbnDAO
