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
const QString MODULE = QStringLiteral("CServer");
} // namespace

CServer::~CServer()
{
    try {
        if (m_List)
            m_List->Terminate();
    } catch (...) {
    }
}

QWidget* CServer::hWnd()
{
    try {
        if (!m_List)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, qvcommon::componentName());
        return m_List;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleAidToDoList_hWnd"));
    }
}

void CServer::RefreshList(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    // Kept first, so that every report below has a session to go to.
    qvcommon::setSession(obj);
    try {
        if (!m_List)
            m_List = new frmReminderList();
        m_List->RefreshList(false);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleAidToDoList_RefreshList"));
    }
}

QStringList CServer::ExportMenu()
{
    try {
        return m_List ? m_List->ExportMenu() : QStringList();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"));
    }
}

QString CServer::ExportSQL(int32_t inExportMenuIDX)
{
    try {
        return m_List ? m_List->ExportSQL(inExportMenuIDX) : QString();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"));
    }
}

com::ComPtr<SchemaPatchList> CServer::SchemaPatches(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    qvcommon::setSession(obj);
    try {
        auto list = com::CreateObject<SchemaPatchList>(wbnInterfaces::CLSID_SchemaPatchList);
        CSchemaPatches patches;
        list->Add(patches.SchemaPatch20020422());
        return list;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleSchemaGenerator_SchemaPatches"));
    }
}

} // namespace qvToDoList

QV_CLASS_TABLE(QV_CLASS("qvToDoList.CServer", qvToDoList::CLSID_CServer, qvToDoList::CServer))
