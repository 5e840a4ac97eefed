// The supplier of the text format.
#include "CServer.h"

#include "CExportTXT.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"

namespace wbnExportTXT {

namespace {
const QString MODULE = QStringLiteral("CServer");
} // namespace

// The entry reads title;component;extension;number, here "Text Delimited;wbnExportTXT;TXT;1". Its
// closing 1 is the nID that GetExportFormatObject accepts, so the two must change together.
QStringList CServer::ExportFormats()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleXPortFmtSupplier_ExportFormats"), [] {
        return QStringList{CExportTXT::TITLE + QLatin1Char(';') + qvcommon::componentName() + QLatin1Char(';') +
                           CExportTXT::EXTENSION + QStringLiteral(";1")};
    });
}

com::ComPtr<IQuorvaleXPortFmt> CServer::GetExportFormatObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                              int32_t nID)
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleXPortFmtSupplier_GetExportFormatObject"), [&] {
        // Runs before the number is looked at, so a call with an unknown nID hands over its
        // session too.
        qvcommon::setSession(obj);
        // An unknown number is no error: the caller gets a null pointer and must test for it.
        if (nID != 1)
            return com::ComPtr<IQuorvaleXPortFmt>();
        return com::ComPtr<IQuorvaleXPortFmt>(new CExportTXT);
    });
}

} // namespace wbnExportTXT
