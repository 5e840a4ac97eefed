// CQuorvalePageRef: values kept exactly as put.
#include "CQuorvalePageRef.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"


namespace qvComponentManager {

using qvcommon::reported;

void CQuorvalePageRef::setComponent(const QString& RHS)
{
    reported(m_sClassName, QStringLiteral("IQuorvalePageRef_Component"), [&] { m_sComponent = RHS; });
}
QString CQuorvalePageRef::Component()
{
    return reported(m_sClassName, QStringLiteral("IQuorvalePageRef_Component"), [&] { return m_sComponent; });
}
void CQuorvalePageRef::setPageID(const QString& RHS)
{
    reported(m_sClassName, QStringLiteral("IQuorvalePageRef_PageID"), [&] { m_sPageID = RHS; });
}
QString CQuorvalePageRef::PageID()
{
    return reported(m_sClassName, QStringLiteral("IQuorvalePageRef_PageID"), [&] { return m_sPageID; });
}
void CQuorvalePageRef::setPageTitle(const QString& RHS)
{
    reported(m_sClassName, QStringLiteral("IQuorvalePageRef_PageTitle"), [&] { m_sPageTitle = RHS; });
}
QString CQuorvalePageRef::PageTitle()
{
    return reported(m_sClassName, QStringLiteral("IQuorvalePageRef_PageTitle"), [&] { return m_sPageTitle; });
}
void CQuorvalePageRef::setDefaultPage(bool RHS)
{
    reported(m_sClassName, QStringLiteral("IQuorvalePageRef_DefaultPage"), [&] { m_bDefaultPage = RHS; });
}
bool CQuorvalePageRef::DefaultPage()
{
    return reported(m_sClassName, QStringLiteral("IQuorvalePageRef_DefaultPage"), [&] { return m_bDefaultPage; });
}

} // namespace qvComponentManager
