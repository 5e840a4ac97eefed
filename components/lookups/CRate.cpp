// CRate: the public rate editor the rates page opens for the selected rate.
#include "CRate.h"

#include "frmRate.h"
#include "mSessionLookups.h"

#include "com/ComError.h"
#include "com/Events.h"

namespace qvSessionLookups {

namespace {
// Runs the window that edits one rate and keeps it, so that the caller can read the outcome.
// EditItem has to come first: it creates the window or uses the earlier one again, and IsCancelled
// and ItemID read from it.
const QString MODULE = QStringLiteral("CRate");
}

CRate::CRate() = default;

// Needs the complete frmRate to delete the window, so it cannot be defaulted in the header.
CRate::~CRate()
{
    try {
        editor_.reset();
    } catch (...) {
    }
}

frmRate& CRate::editor()
{
    if (!editor_)
        editor_ = std::make_unique<frmRate>();
    return *editor_;
}

frmRate& CRate::shownEditor()
{
    if (!editor_)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
    return *editor_;
}

bool CRate::IsCancelled()
{
    return qvcommon::reported(MODULE, QStringLiteral("IsCancelled"), [&] { return shownEditor().IsCancelled(); });
}

int32_t CRate::ItemID()
{
    return qvcommon::reported(MODULE, QStringLiteral("ItemID"), [&] { return shownEditor().RateID(); });
}

void CRate::EditItem(int32_t inItemID)
{
    // The reference lasts until EditItem returns, even if the caller drops its own while the
    // window is in use.
    com::SelfRef keep(static_cast<ICRate*>(this));
    qvcommon::reported(MODULE, QStringLiteral("EditItem"), [&] { editor().EditItem(inItemID); });
}

} // namespace qvSessionLookups
