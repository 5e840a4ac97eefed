// CAdminTocEntry: values kept exactly as put.
#include "CAdminTocEntry.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

namespace qvComponentManager {

namespace {
// Stores the four texts of one contents entry and hands each back unchanged. Every setter and
// getter runs its body as a lambda through reported, which also receives MODULE and a label naming
// the interface and property. The texts are independent: none is checked or derived from another,
// so the setters may run in whatever order suits the caller, and a text not yet set reads as
// empty.
const QString MODULE = QStringLiteral("CAdminTocEntry");
} // namespace

using qvcommon::reported;

void CAdminTocEntry::setComponent(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntry_Component"), [&] { m_sComponent = RHS; });
}
QString CAdminTocEntry::Component()
{
    // The lambda returns by value, so the caller gets its own QString, which later setter calls
    // leave alone.
    return reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntry_Component"), [&] { return m_sComponent; });
}
void CAdminTocEntry::setPageID(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntry_PageID"), [&] { m_sPageID = RHS; });
}
QString CAdminTocEntry::PageID()
{
    return reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntry_PageID"), [&] { return m_sPageID; });
}
void CAdminTocEntry::setPageTitle(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntry_PageTitle"), [&] { m_sPageTitle = RHS; });
}
QString CAdminTocEntry::PageTitle()
{
    return reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntry_PageTitle"), [&] { return m_sPageTitle; });
}
void CAdminTocEntry::setAdminSection(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntry_AdminSection"), [&] { m_sAdminSection = RHS; });
}
QString CAdminTocEntry::AdminSection()
{
    return reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntry_AdminSection"), [&] { return m_sAdminSection; });
}

} // namespace qvComponentManager
