// CRateTable: the public rate-table editor the rates page opens for a new or an edited table.
#include "CRateTable.h"

#include "frmRateTable.h"
#include "mSessionLookups.h"

#include "com/ComError.h"
#include "com/Events.h"

namespace qvSessionLookups {

namespace {
// Runs the window for a new or an existing rate table and keeps it for reading the outcome.
// NewItem and EditItem share one window, created by whichever comes first, so IsCancelled and
// ItemID tell of the latest run only.
const QString MODULE = QStringLiteral("CRateTable");
}

CRateTable::CRateTable() = default;

CRateTable::~CRateTable()
{
    try {
        editor_.reset();
    } catch (...) {
    }
}

frmRateTable& CRateTable::editor()
{
    if (!editor_)
        editor_ = std::make_unique<frmRateTable>();
    return *editor_;
}

// The check comes before the dereference, so reading a result too early raises an error the caller
// can handle.
frmRateTable& CRateTable::shownEditor()
{
    if (!editor_)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
    return *editor_;
}

bool CRateTable::IsCancelled()
{
    return qvcommon::reported(MODULE, QStringLiteral("IsCancelled"), [&] { return shownEditor().IsCancelled(); });
}

int32_t CRateTable::ItemID()
{
    return qvcommon::reported(MODULE, QStringLiteral("ItemID"), [&] { return shownEditor().RateTableID(); });
}

// Without an argument vCopyRTID is an invalid QVariant. It is passed on unchanged, and the window
// decides what to do with it.
void CRateTable::NewItem(const QVariant& vCopyRTID)
{
    com::SelfRef keep(static_cast<ICRateTable*>(this));
    qvcommon::reported(MODULE, QStringLiteral("NewItem"), [&] { editor().NewItem(vCopyRTID); });
}

void CRateTable::EditItem(int32_t inItemID)
{
    // Held for the whole call, because destroying this object would also destroy the window that
    // is running.
    com::SelfRef keep(static_cast<ICRateTable*>(this));
    qvcommon::reported(MODULE, QStringLiteral("EditItem"), [&] { editor().EditItem(inItemID); });
}

} // namespace qvSessionLookups
