// CServer: the grid browser's public class, the interface adapter over its list window.
#include "CServer.h"

#include "ComponentSession.h"
#include "com/Component.h"
#include "com/Events.h"
#include "mBrowser.h"
#include "vb/Conversion.h"

#include <QDir>

namespace qvBrowser {

namespace {
const QString MODULE = QStringLiteral("CServer");
// Put before the method name handed to reported(), giving for instance "IQuorvaleBrowser_RowData".
// The event handlers further down use "oBrowserList_" names instead.
const QString prefix = QStringLiteral("IQuorvaleBrowser_");
} // namespace

CServer::CServer()
{
    setHelpFile(QDir(com::programFolder()).filePath(QStringLiteral("qvRecorder.hlp")));
}

CServer::~CServer()
{
    // The window may sit in the host's panel; it goes once the event loop is back.
    if (list_) {
        // The list outlives this object until its deferred deletion runs, so its pointer back to
        // the owner is cleared first. Hiding it takes it off the screen at once rather than at
        // that later moment.
        list_->setOwner(nullptr);
        list_->hide();
        list_->deleteLater();
    }
}

// Creates the list window on first use and makes this object its owner, which is how the list's
// events reach SelChanged(), DblClicked() and KeyDown(). The methods below go through here rather
// than using list_ directly, so whichever is called first creates the window.
flxBrowserList* CServer::BrowserList()
{
    if (!list_) {
        reported(MODULE, QStringLiteral("BrowserList"), [&] {
            list_ = new flxBrowserList();
            list_->setOwner(this);
        });
    }
    return list_;
}

vb::Collection<QVariant> CServer::RowData(int32_t nRow)
{
    return reported(MODULE, prefix + "RowData", [&] { return BrowserList()->RowData(nRow); });
}

void CServer::HighlightAddNewRow()
{
    // Work in the list can raise events, and the host's handler may drop its last reference to
    // this object. The extra reference keeps it alive until the method returns.
    com::SelfRef keep(static_cast<ICServer*>(this));
    reported(MODULE, prefix + "HighlightAddNewRow", [&] { BrowserList()->HighlightAddNewRow(); });
}

void CServer::PrintGrid()
{
    reported(MODULE, prefix + "PrintGrid", [&] { BrowserList()->PrintGrid(); });
}

void CServer::RefreshSelectedRow(const QString& inSQL)
{
    reported(MODULE, prefix + "RefreshSelectedRow", [&] { BrowserList()->RefreshSelectedRow(inSQL); });
}

void CServer::DeleteSelectedRow()
{
    reported(MODULE, prefix + "DeleteSelectedRow", [&] { BrowserList()->DeleteSelectedRow(); });
}

vb::Collection<QVariant> CServer::SelectedRow()
{
    return reported(MODULE, prefix + "SelectedRow", [&] { return BrowserList()->SelectedRow(); });
}

void CServer::HookEvents(const com::ComPtr<IQuorvaleBrowserEvents>& oEventsRecipient, const QString& ConsumerName)
{
    reported(MODULE, prefix + "HookEvents", [&] {
        // Creates the window before anything is stored. If that throws, the previous recipient and
        // consumer name stay in place as a pair.
        BrowserList();
        recipient_ = oEventsRecipient;
        consumerName_ = ConsumerName;
    });
}

QWidget* CServer::FormHandle()
{
    return reported(MODULE, prefix + "FormHandle", [&] { return static_cast<QWidget*>(BrowserList()); });
}

float CServer::ColTotal(int16_t inColIdx)
{
    return reported(MODULE, prefix + "ColTotal", [&] { return BrowserList()->ColTotal(int(inColIdx)); });
}

int32_t CServer::RowCount()
{
    return reported(MODULE, prefix + "RowCount", [&] { return BrowserList()->RowCount(); });
}

void CServer::Requery(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sSQL)
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    // The session is set before the list is touched, so that the list's work runs with the session
    // passed in this call and not one left by an earlier call.
    qvcommon::setSession(obj);
    reported(MODULE, prefix + "Requery", [&] { BrowserList()->Requery(sSQL); });
}

void CServer::CreateCol(const QString& sName, float nWidth, const QString& sCaption, int32_t nAlignment,
                        int32_t nStyleSet, const QString& sNumberFormat, int32_t nDataType, int32_t inLevel,
                        bool bVisible, bool bTotal, int32_t nCaptionAlign)
{
    reported(MODULE, prefix + "CreateCol", [&] {
        auto* list = BrowserList();
        // Both are 16-bit in the list: a larger value is an overflow, not a silent cut.
        const int16_t style = vb::CInt(double(nStyleSet));
        // For example, 40000 is above the 16-bit limit of 32767 and raises an error, where a plain
        // cast would wrap it to -25536. Both conversions come before the list's CreateCol, so a
        // bad value adds no column.
        const int16_t level = vb::CInt(double(inLevel));
        list->CreateCol(sName, nWidth, sCaption, nAlignment, style, sNumberFormat, nDataType, level, bVisible, bTotal,
                        nCaptionAlign);
    });
}

void CServer::SetGridFormat(const com::ComPtr<IQuorvaleGlobalSession>& obj, bool inShowAddNewRow, bool bEllipsis,
                            bool bWatermark, bool bHighlightWithFocus)
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    // As in Requery(), the caller's session must be in place before BrowserList() can create or
    // format the window.
    qvcommon::setSession(obj);
    reported(MODULE, prefix + "SetGridFormat",
             [&] { BrowserList()->SetGridFormat(inShowAddNewRow, bEllipsis, bWatermark, bHighlightWithFocus); });
}

void CServer::DestroyGridFormat()
{
    reported(MODULE, prefix + "DestroyGridFormat", [&] { BrowserList()->DestroyFormat(); });
}

void CServer::SelChanged()
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    reported(MODULE, QStringLiteral("oBrowserList_SelChanged"), [&] {
        // The local copy holds its own reference, so the recipient survives the call even if its
        // handler hooks another one through HookEvents(). With no recipient hooked, the event is
        // dropped.
        if (auto r = recipient_) {
            // The handler receives a copy, so nothing it does to the string can alter
            // consumerName_ for later events.
            QString name = consumerName_;
            r->SelChanged(name);
        }
    });
}

void CServer::DblClicked()
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    reported(MODULE, QStringLiteral("oBrowserList_DblClicked"), [&] {
        if (auto r = recipient_) {
            QString name = consumerName_;
            r->DblClick(name);
        }
    });
}

void CServer::KeyDown(int16_t& KeyCode, int16_t& Shift)
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    reported(MODULE, QStringLiteral("oBrowserList_KeyDown"), [&] {
        if (auto r = recipient_) {
            QString name = consumerName_;
            // KeyCode and Shift are the list's own variables, taken by reference and passed on
            // without local copies, unlike the name.
            r->KeyDown(KeyCode, Shift, name);
        }
    });
}

} // namespace qvBrowser

QV_CLASS_TABLE(QV_CLASS("qvBrowser.CServer", qvBrowser::CLSID_CServer, qvBrowser::CServer))
