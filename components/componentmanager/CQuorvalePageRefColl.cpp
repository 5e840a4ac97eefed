// CQuorvalePageRefColl: holds the very references added, not copies.
#include "CQuorvalePageRefColl.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

namespace qvComponentManager {

namespace {
// Forwards each collection call to the typed list m_col, wrapped in reported with MODULE and a
// label for the call. CServer::QuorvalePages adds references in sorted order. Because the stored
// pointers are shared, changing a page through its setters also shows in what Item later returns.
const QString MODULE = QStringLiteral("CQuorvalePageRefColl");
} // namespace

using qvcommon::reported;

void CQuorvalePageRefColl::Add(const com::ComPtr<IQuorvalePageRef>& obj)
{
    reported(MODULE, QStringLiteral("IQuorvalePageRefColl_Add"), [&] { m_col.Add(obj); });
}
com::ComPtr<IQuorvalePageRef> CQuorvalePageRefColl::Item(const QVariant& index)
{
    return reported(MODULE, QStringLiteral("IQuorvalePageRefColl_Item"), [&] { return m_col.Item(index); });
}
int32_t CQuorvalePageRefColl::Count()
{
    return reported(MODULE, QStringLiteral("IQuorvalePageRefColl_Count"), [&] { return m_col.Count(); });
}
com::ComPtr<com::IUnknown> CQuorvalePageRefColl::NewEnum()
{
    return reported(MODULE, QStringLiteral("IQuorvalePageRefColl_NewEnum"), [&] { return m_col.NewEnum(); });
}

} // namespace qvComponentManager
