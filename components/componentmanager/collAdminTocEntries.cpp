// collAdminTocEntries: each Add makes a new entry from its four texts.
#include "collAdminTocEntries.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "CAdminTocEntry.h"

namespace qvComponentManager {

namespace {
// Turns four texts into a new administration-page entry and keeps the entries in the order of the
// calls. Nothing is sorted here, so a caller that wants sections to stand together must add them
// already sorted.
const QString MODULE = QStringLiteral("collAdminTocEntries");
} // namespace

using qvcommon::reported;

// All four arguments are plain texts, so a swapped pair compiles unnoticed; the section comes last
// here although it is set second below.
void collAdminTocEntries::Add(const QString& sComponent, const QString& sPageTitle, const QString& sPageID,
                              const QString& sAdminSection)
{
    reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntryColl_Add"), [&] {
        auto entry = com::make<CAdminTocEntry, IQuorvaleAdminTocEntry>();
        entry->setComponent(sComponent);
        entry->setAdminSection(sAdminSection);
        entry->setPageTitle(sPageTitle);
        entry->setPageID(sPageID);
        m_col.Add(entry);
    });
}
com::ComPtr<IQuorvaleAdminTocEntry> collAdminTocEntries::Item(const QVariant& index)
{
    return reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntryColl_Item"), [&] { return m_col.Item(index); });
}
int32_t collAdminTocEntries::Count()
{
    return reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntryColl_Count"), [&] { return m_col.Count(); });
}
com::ComPtr<com::IUnknown> collAdminTocEntries::NewEnum()
{
    // The enumerator gets its own list of the entries, so an Add during a walk does not disturb
    // it.
    return reported(MODULE, QStringLiteral("IQuorvaleAdminTocEntryColl_NewEnum"), [&] { return m_col.NewEnum(); });
}

} // namespace qvComponentManager
