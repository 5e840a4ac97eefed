// qvPageRecorder: the default page, a thin wrapper over its day-view window.
#include "qvPageRecorder.h"

#include "ErrorReporting.h"
#include "fPageRecorder2.h"
#include "mTranslateDLL.h"

#include "com/Events.h"
#include "vb/Strings.h"

namespace qvRecorder {

namespace {
// Every reported call below passes this with its own procedure name, so a failure can be placed by
// module and procedure.
const QString MODULE = QStringLiteral("qvPageRecorder");
} // namespace

qvPageRecorder::~qvPageRecorder()
{
    // Teardown: failures are ignored.
    try {
        // The pointer is guarded: a window already deleted, for instance along with its Qt parent,
        // reads as null here and isn't unloaded twice.
        if (page_)
            page_->Unload();
    } catch (...) {
    }
}

fPageRecorder2* qvPageRecorder::qvPage()
{
    return qvcommon::reported(MODULE, QStringLiteral("qvPage"), [&] {
        // Null before the first use, after ClosePage and after the window was deleted elsewhere. A
        // window made here still needs SetupPage for its children.
        if (!page_)
            page_ = new fPageRecorder2();
        return page_.data();
    });
}

void qvPageRecorder::Refresh()
{
    // Holds a reference for the whole call, so a callback that releases the caller's last one
    // can't destroy the page while its window is still working.
    com::SelfRef keep(static_cast<IQuorvalePage*>(this));
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_Refresh"), [&] { qvPage()->RefreshDisplay(); });
}

bool qvPageRecorder::IsModal()
{
    return false;
}

QString qvPageRecorder::Caption()
{
    // Asks for the translation on every call and needs no window: "SESSION RECORDER" comes out as
    // "Session Recorder".
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_Caption"),
                              [&] { return vb::StrConv(qvcommon::TRANSLBL(1009), vb::vbProperCase); });
}

QWidget* qvPageRecorder::PageHandle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_PageHandle"),
                              [&]() -> QWidget* { return qvPage(); });
}

void qvPageRecorder::ClosePage()
{
    com::SelfRef keep(static_cast<IQuorvalePage*>(this));
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_ClosePage"), [&] {
        if (page_) {
            // The member is cleared before Unload, so a call arriving meanwhile never gets the
            // closing window and the destructor finds nothing left to unload.
            QPointer<fPageRecorder2> page = page_;
            page_ = nullptr;
            page->Unload();
        }
    });
}

void qvPageRecorder::SetupPage()
{
    com::SelfRef keep(static_cast<IQuorvalePage*>(this));
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_SetupPage"), [&] { qvPage()->SetupPage(); });
}

// The client is ignored, so null is accepted.
void qvPageRecorder::SetupPageWithEvents(const com::ComPtr<com::IUnknown>&) {}

void qvPageRecorder::HookEvents(const com::ComPtr<IQuorvalePageEvents>& oEventsRecipient, const QString&)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_HookEvents"), [&] { events_ = oEventsRecipient; });
}

QStringList qvPageRecorder::ExportMenu()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"),
                              [&] { return qvPage()->ExportMenu(); });
}

QString qvPageRecorder::ExportSQL(int32_t inExportMenuIDX)
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"),
                              [&] { return qvPage()->ExportSQL(inExportMenuIDX); });
}

} // namespace qvRecorder
