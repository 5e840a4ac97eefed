// Patch n of the reminders component stays patch n: new patches are appended, never changed.
#include "CSchemaPatches.h"

#include "ErrorReporting.h"

#include "com/Factory.h"

namespace qvToDoList {

namespace {
// Builds the statements that create table REMINDERS and its primary key, wrapping each in a
// DDLObject and collecting them in a SchemaPatch. Nothing is executed here: CServer::SchemaPatches
// only hands the patch on in its list.
const QString MODULE = QStringLiteral("CSchemaPatches");
} // namespace

com::ComPtr<SchemaPatch> CSchemaPatches::SchemaPatch20020422()
{
    return qvcommon::reported(MODULE, QStringLiteral("SchemaPatch20020422"), [&] {
        auto patch = com::CreateObject<SchemaPatch>(wbnInterfaces::CLSID_SchemaPatch);
        patch->Add(CreateDDLObject(QStringLiteral(
            "CREATE TABLE REMINDERS (ReminderID COUNTER, Reminder VARCHAR(255) NOT NULL, CreatedOn TIMESTAMP);")));
        // Must stay behind the CREATE TABLE, since the index needs the table and its ReminderID
        // column to exist.
        patch->Add(CreateDDLObject(QStringLiteral("CREATE INDEX idxPK ON REMINDERS (ReminderID) WITH PRIMARY;")));
        return patch;
    });
}

com::ComPtr<DDLObject> CSchemaPatches::CreateDDLObject(const QString& sql)
{
    return qvcommon::reported(MODULE, QStringLiteral("CreateDDLObject"), [&] {
        auto ddl = com::CreateObject<DDLObject>(wbnInterfaces::CLSID_DDLObject);
        ddl->setSQL(sql);
        return ddl;
    });
}

} // namespace qvToDoList
