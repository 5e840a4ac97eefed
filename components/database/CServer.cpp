// The database component's entry class, and the component's class table.
#include "CServer.h"

#include "CDatabase.h"
#include "CField.h"
#include "CRecordset.h"
#include "CRecordsetFields.h"
#include "mDAO.h"

#include "com/Component.h"

namespace wbnDAO {

namespace {
// Installs the caller's error handler, opens a database through CDatabase and returns its
// interface. The table at the end lets the component's classes be created by name, as the tests do
// with "wbnDAO.CServer".
const QString MODULE = QStringLiteral("CServer");
} // namespace

CServer::CServer() = default;

com::ComPtr<IwbnDatabase> CServer::ConnectToDatabase(const com::ComPtr<IQuorvaleErrorHandler>& obj,
                                                     const QString& inConnectionString, const QString& sUID,
                                                     const QString& sPWD)
{
    try {
        // First, so that a failure of this very call reaches the new handler.
        ErrorHandler() = obj;
        auto db = com::make<CDatabase>();
        // When this throws, the formats are not published and db is released on the way out, but
        // the handler set above stays in place for later reports.
        db->EstablishConnection(inConnectionString, sUID, sPWD);
        PublishISAMFormats();
        return com::ComPtr<IwbnDatabase>(db.get());
    } catch (...) {
        Fault(MODULE, QStringLiteral("IwbnDBserver_ConnectToDatabase"));
    }
}

} // namespace wbnDAO

// The name string is what callers pass to create the class, so renaming one breaks them at run
// time, not at build time.
QV_CLASS_TABLE(QV_CLASS("wbnDAO.CServer", wbnDAO::CLSID_CServer, wbnDAO::CServer),
               QV_CLASS("wbnDAO.CDatabase", wbnDAO::CLSID_CDatabase, wbnDAO::CDatabase),
               QV_CLASS("wbnDAO.CRecordset", wbnDAO::CLSID_CRecordset, wbnDAO::CRecordset),
               QV_CLASS("wbnDAO.CRecordsetFields", wbnDAO::CLSID_CRecordsetFields, wbnDAO::CRecordsetFields),
               QV_CLASS("wbnDAO.CField", wbnDAO::CLSID_CField, wbnDAO::CField))
