// qvToDoList.CServer: the reminders list for a host page, its export and its schema patch.
#include "CServer.h"

#include "CSchemaPatches.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "frmReminderList.h"

#include "com/Component.h"
#include "com/Events.h"
#include "com/Factory.h"

namespace qvToDoList {

namespace {
// Puts the reminders window and its export behind the component's interfaces, passing calls on to
// list_. RefreshList comes first: it stores the session and creates the window which hWnd hands
// out and both export methods ask. SchemaPatches needs a session but no window, so it works before
// any list was shown.
const QString MODULE = QStringLiteral("CServer");
} // namespace

CServer::~CServer()
{
    // An exception leaving a destructor would end the program, so whatever Terminate throws stops
    // here.
    try {
        if (list_)
            list_->Terminate();
    } catch (...) {
    }
}

QWidget* CServer::hWnd()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAidToDoList_hWnd"), [&] {
        // Asking for the window before the first RefreshList is an error, not a null result.
        if (!list_)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, qvcommon::componentName());
        return list_;
    });
}

void CServer::RefreshList(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    // Kept first, so that every report below has a session to go to.
    qvcommon::setSession(obj);
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAidToDoList_RefreshList"), [&] {
        // The QPointer turns null when the window is deleted from elsewhere, so the next refresh
        // then makes a new one.
        if (!list_)
            list_ = new frmReminderList();
        list_->RefreshList(false);
    });
}

QStringList CServer::ExportMenu()
{
    // Without a window the menu is empty, and ExportSQL likewise gives an empty string instead of
    // an error.
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"),
                              [&] { return list_ ? list_->ExportMenu() : QStringList(); });
}

QString CServer::ExportSQL(int32_t inExportMenuIDX)
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"),
                              [&] { return list_ ? list_->ExportSQL(inExportMenuIDX) : QString(); });
}

com::ComPtr<SchemaPatchList> CServer::SchemaPatches(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleSchemaGenerator_SchemaPatches"), [&] {
        auto list = com::CreateObject<SchemaPatchList>(wbnInterfaces::CLSID_SchemaPatchList);
        CSchemaPatches patches;
        list->Add(patches.SchemaPatch20020422());
        return list;
    });
}

} // namespace qvToDoList

QV_CLASS_TABLE(QV_CLASS("qvToDoList.CServer", qvToDoList::CLSID_CServer, qvToDoList::CServer))
