// The supplier of the spreadsheet format.
#include "CServer.h"

#include "CExportXLS.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"

namespace wbnExportXLS {

namespace {
const QString MODULE = QStringLiteral("CServer");
} // namespace

// For this format the entry is "Microsoft Excel Spreadsheet;wbnExportXLS;XLSX;1", ending in the
// one number GetExportFormatObject answers to.
QStringList CServer::ExportFormats()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleXPortFmtSupplier_ExportFormats"), [] {
        return QStringList{CExportXLS::TITLE + QLatin1Char(';') + qvcommon::componentName() + QLatin1Char(';') +
                           CExportXLS::EXTENSION + QStringLiteral(";1")};
    });
}

com::ComPtr<IQuorvaleXPortFmt> CServer::GetExportFormatObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                              int32_t nID)
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleXPortFmtSupplier_GetExportFormatObject"), [&] {
        qvcommon::setSession(obj);
        // Any other number yields a null pointer without an error, though the session has been set
        // by then.
        if (nID != 1)
            return com::ComPtr<IQuorvaleXPortFmt>();
        // Each call makes a separate object with no options window yet. Its FileSaveAsFilter and
        // Export fail until WizPageOptions has been called and an item chosen.
        return com::ComPtr<IQuorvaleXPortFmt>(new CExportXLS);
    });
}

} // namespace wbnExportXLS
