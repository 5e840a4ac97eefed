// CXportFmt: values kept exactly as put.
#include "CXportFmt.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

namespace qvComponentManager {

namespace {
// Stores and returns the four texts of one export format, with no trimming, checking or
// conversion. Each accessor hands its work as a lambda to reported, together with the module name
// and a procedure name that identify it in an error frame. A put and its get pass the same
// procedure name, so a frame alone does not tell which of the two failed. The fields are
// independent and can be set in any order.
const QString MODULE = QStringLiteral("CXportFmt");
} // namespace

using qvcommon::reported;

void CXportFmt::setComponent(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_Component"), [&] { m_sComponent = RHS; });
}
QString CXportFmt::Component()
{
    return reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_Component"), [&] { return m_sComponent; });
}
void CXportFmt::setExportFormatID(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_ExportFormatID"), [&] { m_sExportFormatID = RHS; });
}
QString CXportFmt::ExportFormatID()
{
    return reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_ExportFormatID"), [&] { return m_sExportFormatID; });
}
void CXportFmt::setExportTitle(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_ExportTitle"), [&] { m_sExportTitle = RHS; });
}
QString CXportFmt::ExportTitle()
{
    return reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_ExportTitle"), [&] { return m_sExportTitle; });
}
void CXportFmt::setFileExtension(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_FileExtension"), [&] { m_sFileExtension = RHS; });
}
QString CXportFmt::FileExtension()
{
    return reported(MODULE, QStringLiteral("IQuorvaleXPortFmt_FileExtension"), [&] { return m_sFileExtension; });
}

} // namespace qvComponentManager
