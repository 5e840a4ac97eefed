// CProjectActivity: the public dialog with which one project or one activity is created or edited.
#include "CProjectActivity.h"

#include "frmEditor.h"
#include "mSessionLookups.h"

#include "com/ComError.h"
#include "com/Events.h"

namespace qvSessionLookups {

namespace {
// Runs one editor window for a project or an activity and lets the caller read the outcome
// afterwards. NewItem and EditItem create the window if needed and pass it the current data type;
// IsCancelled, ItemID and ItemText then read from that same window, so one of the first two has to
// be called before them.
const QString MODULE = QStringLiteral("CProjectActivity");
}

// Defined here because the header only declares frmEditor, and unique_ptr needs the complete class
// to destroy it.
CProjectActivity::CProjectActivity() = default;

CProjectActivity::~CProjectActivity()
{
    // An exception leaving a destructor would end the program, so the window is released inside
    // the try.
    try {
        editor_.reset();
    } catch (...) {
    }
}

void CProjectActivity::setDataType(eDataType RHS)
{
    dataType_ = RHS;
}

frmEditor& CProjectActivity::editor()
{
    if (!editor_)
        editor_ = std::make_unique<frmEditor>();
    return *editor_;
}

frmEditor& CProjectActivity::shownEditor()
{
    // Creates nothing: a fresh window would give results for a run that did not take place.
    if (!editor_)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
    return *editor_;
}

bool CProjectActivity::IsCancelled()
{
    return qvcommon::reported(MODULE, QStringLiteral("IsCancelled"), [&] { return shownEditor().IsCancelled(); });
}

int32_t CProjectActivity::ItemID()
{
    return qvcommon::reported(MODULE, QStringLiteral("ItemID"), [&] { return shownEditor().ID(); });
}

QString CProjectActivity::ItemText()
{
    return qvcommon::reported(MODULE, QStringLiteral("ItemText"), [&] { return shownEditor().Title(); });
}

void CProjectActivity::NewItem(const QString& sItemName)
{
    // Keeps this object referenced during the call, so that a caller letting go of it meanwhile
    // does not destroy editor_ under the running window.
    com::SelfRef keep(static_cast<ICProjectActivity*>(this));
    qvcommon::reported(MODULE, QStringLiteral("NewItem"), [&] { editor().NewData(sItemName, dataType_); });
}

void CProjectActivity::EditItem(int32_t inItemID)
{
    com::SelfRef keep(static_cast<ICProjectActivity*>(this));
    qvcommon::reported(MODULE, QStringLiteral("EditItem"), [&] { editor().EditData(inItemID, dataType_); });
}

} // namespace qvSessionLookups
