// qvPageSearch: the search page the main window hosts.
#include "qvPageSearch.h"

#include "ErrorReporting.h"
#include "fPageSearch.h"

#include "com/Events.h"

namespace qvSearch {

namespace {
// Puts the search window behind the page and export interfaces. Calls that need the window go
// through oPage(), which creates it on demand, and the window's two callbacks travel the other
// way, to the recipient given to HookEvents. page_ is a QPointer, so it becomes null by itself if
// the window is destroyed elsewhere. After ClosePage the object stays usable: the next PageHandle,
// SetupPage or export call makes a fresh window.
const QString MODULE = QStringLiteral("qvPageSearch");
} // namespace

qvPageSearch::~qvPageSearch()
{
    // Teardown: failures are ignored.
    try {
        if (page_)
            page_->UnloadPage();
    } catch (...) {
    }
}

fPageSearch* qvPageSearch::oPage()
{
    if (!page_) {
        page_ = new fPageSearch();
        page_->ClosePage = [this] { oPage_ClosePage(); };
        page_->ChangesMade = [this] { oPage_ChangesMade(); };
    }
    return page_.data();
}

void qvPageSearch::oPage_ClosePage()
{
    // The recipient may let go of its last reference to this page while it handles the event, as a
    // host does when it closes the page; the self reference keeps the object alive until this
    // method returns.
    com::SelfRef keep(static_cast<IQuorvalePage*>(this));
    qvcommon::guarded(MODULE, QStringLiteral("oPage_ClosePage"), [&] {
        // The local copy keeps the recipient alive through the call even if events_ is replaced
        // meanwhile. With no recipient hooked, the event is dropped.
        if (auto recipient = events_)
            recipient->ClosePage();
    });
}

void qvPageSearch::oPage_ChangesMade()
{
    com::SelfRef keep(static_cast<IQuorvalePage*>(this));
    qvcommon::guarded(MODULE, QStringLiteral("oPage_ChangesMade"), [&] {
        if (auto recipient = events_)
            recipient->RefreshPages();
    });
}

void qvPageSearch::Refresh() {}

bool qvPageSearch::IsModal()
{
    return true;
}

QString qvPageSearch::Caption()
{
    return QString();
}

QWidget* qvPageSearch::PageHandle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_PageHandle"),
                              [&]() -> QWidget* { return oPage(); });
}

void qvPageSearch::ClosePage()
{
    com::SelfRef keep(static_cast<IQuorvalePage*>(this));
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_ClosePage"), [&] {
        if (page_) {
            QPointer<fPageSearch> page = page_;
            // Cleared before the unload, so a nested ClosePage finds no window and does not unload
            // it twice; the local pointer still reaches it.
            page_ = nullptr;
            page->UnloadPage();
        }
    });
}

void qvPageSearch::SetupPage()
{
    com::SelfRef keep(static_cast<IQuorvalePage*>(this));
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_SetupPage"), [&] { oPage()->SetupPage(); });
}

void qvPageSearch::SetupPageWithEvents(const com::ComPtr<com::IUnknown>&) {}

void qvPageSearch::HookEvents(const com::ComPtr<IQuorvalePageEvents>& oEventsRecipient, const QString& ConsumerName)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_HookEvents"), [&] {
        events_ = oEventsRecipient;
        consumerName_ = ConsumerName;
    });
}

QStringList qvPageSearch::ExportMenu()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"),
                              [&] { return oPage()->ExportMenu(); });
}

QString qvPageSearch::ExportSQL(int32_t inExportMenuIDX)
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"),
                              [&] { return oPage()->ExportSQL(inExportMenuIDX); });
}

} // namespace qvSearch
