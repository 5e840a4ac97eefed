// CQuorvalePageRef: values kept exactly as put.
#include "CQuorvalePageRef.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

namespace qvComponentManager {

namespace {
// Carries three texts and a flag that together describe one page. CServer::CreatePageRef makes a
// fresh object and fills it through the setters, and readers later fetch the values through the
// getters. Each access passes through reported with MODULE and a property label. Nothing ties the
// values together, so they can be set in a different order or changed later.
const QString MODULE = QStringLiteral("CQuorvalePageRef");
} // namespace

using qvcommon::reported;

void CQuorvalePageRef::setComponent(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvalePageRef_Component"), [&] { m_sComponent = RHS; });
}
QString CQuorvalePageRef::Component()
{
    return reported(MODULE, QStringLiteral("IQuorvalePageRef_Component"), [&] { return m_sComponent; });
}
void CQuorvalePageRef::setPageID(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvalePageRef_PageID"), [&] { m_sPageID = RHS; });
}
QString CQuorvalePageRef::PageID()
{
    return reported(MODULE, QStringLiteral("IQuorvalePageRef_PageID"), [&] { return m_sPageID; });
}
void CQuorvalePageRef::setPageTitle(const QString& RHS)
{
    reported(MODULE, QStringLiteral("IQuorvalePageRef_PageTitle"), [&] { m_sPageTitle = RHS; });
}
QString CQuorvalePageRef::PageTitle()
{
    return reported(MODULE, QStringLiteral("IQuorvalePageRef_PageTitle"), [&] { return m_sPageTitle; });
}
void CQuorvalePageRef::setDefaultPage(bool RHS)
{
    // Setter and getter share one label, so the label alone doesn't tell a failed write from a
    // failed read.
    reported(MODULE, QStringLiteral("IQuorvalePageRef_DefaultPage"), [&] { m_bDefaultPage = RHS; });
}
bool CQuorvalePageRef::DefaultPage()
{
    return reported(MODULE, QStringLiteral("IQuorvalePageRef_DefaultPage"), [&] { return m_bDefaultPage; });
}

} // namespace qvComponentManager
