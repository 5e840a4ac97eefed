// qvRecorder.CServer: the schema generator of the main tables and the supplier of the default page.
#include "CServer.h"

#include "CSchemaPatches.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "qvPageRecorder.h"

#include "com/Component.h"
#include "com/Factory.h"

namespace qvRecorder {

namespace {
const QString MODULE = QStringLiteral("CServer");
} // namespace

com::ComPtr<SchemaPatchList> CServer::SchemaPatches(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // The session is set before the reported block, so it is already in place when the work below
    // starts.
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleSchemaGenerator_SchemaPatches"), [&] {
        auto list = com::CreateObject<SchemaPatchList>(wbnInterfaces::CLSID_SchemaPatchList);
        CSchemaPatches patches;
        // Patch 2 alters tables that patch 1 creates, so the list holds them in number order. A
        // further patch is added after the last one.
        list->Add(patches.SchemaPatch001());
        list->Add(patches.SchemaPatch002());
        return list;
    });
}

QStringList CServer::QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    qvcommon::setSession(obj);
    // The entry has three parts joined by semicolons: title, component name and page number. The
    // number is the one GetQuorvalePageObject compares with.
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePageRefSupplier_QuorvalePages"), [&] {
        // The title is the page menu's fixed entry, not translated.
        return QStringList{QStringLiteral("Session Recorder;") + qvcommon::componentName() + QStringLiteral(";") +
                           QString::number(PAGE_Recorder)};
    });
}

com::ComPtr<IQuorvalePage> CServer::GetQuorvalePageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nID)
{
    // The day view takes its session from qvcommon::session() and not from a parameter, so it is
    // set before a page is made.
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePageRefSupplier_GetQuorvalePageObject"),
                              [&]() -> com::ComPtr<IQuorvalePage> {
                                  // Another page number is no error: the caller gets null and has
                                  // to test for it. The lambda names its return type because
                                  // nullptr and the made page would otherwise give two different
                                  // ones.
                                  if (nID != PAGE_Recorder)
                                      return nullptr;
                                  return com::make<qvPageRecorder, IQuorvalePage>();
                              });
}

} // namespace qvRecorder

QV_CLASS_TABLE(QV_CLASS("qvRecorder.CServer", qvRecorder::CLSID_CServer, qvRecorder::CServer),
               QV_CLASS("qvRecorder.qvPageRecorder", qvRecorder::CLSID_qvPageRecorder, qvRecorder::qvPageRecorder))
