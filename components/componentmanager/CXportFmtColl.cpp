// CXportFmtColl: each Add makes a new format descriptor from its four texts.
#include "CXportFmtColl.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "CXportFmt.h"

namespace qvComponentManager {

namespace {
// Turns four texts into a new format descriptor, appends it to an inner list and answers reads
// from that list. Each method runs inside reported, so a bad index in Item leaves a frame under
// this module name and still reaches the caller as an error.
const QString MODULE = QStringLiteral("CXportFmtColl");
} // namespace

using qvcommon::reported;

void CXportFmtColl::Add(const QString& sComponent, const QString& sExportTitle, const QString& sFileExtension,
                        const QString& sExportFormatID)
{
    reported(MODULE, QStringLiteral("IQuorvaleXPortFmtColl_Add"), [&] {
        auto format = com::make<CXportFmt, IQuorvaleXPortFmt>();
        format->setComponent(sComponent);
        format->setExportTitle(sExportTitle);
        format->setFileExtension(sFileExtension);
        format->setExportFormatID(sExportFormatID);
        // Appended only after all four fields are set, so a setter that throws leaves the list
        // unchanged. Equal entries are not merged.
        m_col.Add(format);
    });
}
com::ComPtr<IQuorvaleXPortFmt> CXportFmtColl::Item(const QVariant& index)
{
    return reported(MODULE, QStringLiteral("IQuorvaleXPortFmtColl_Item"), [&] { return m_col.Item(index); });
}
int32_t CXportFmtColl::Count()
{
    return reported(MODULE, QStringLiteral("IQuorvaleXPortFmtColl_Count"), [&] { return m_col.Count(); });
}
com::ComPtr<com::IUnknown> CXportFmtColl::NewEnum()
{
    return reported(MODULE, QStringLiteral("IQuorvaleXPortFmtColl_NewEnum"), [&] { return m_col.NewEnum(); });
}

} // namespace qvComponentManager
