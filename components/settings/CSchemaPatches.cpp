// Patch n of the settings manager stays patch n: new patches are appended, never changed.
#include "CSchemaPatches.h"

#include "ErrorReporting.h"

#include "com/Factory.h"

namespace qvSettings {

namespace {
// Builds patch 1 as an ordered list of SQL statements, each wrapped in its own DDL object by a
// helper. Nothing is executed here; the finished patch goes back to the caller.
const QString MODULE = QStringLiteral("CSchemaPatches");
} // namespace

com::ComPtr<SchemaPatch> CSchemaPatches::SchemaPatch001()
{
    try {
        auto patch = com::CreateObject<SchemaPatch>(wbnInterfaces::CLSID_SchemaPatch);
        // The order matters: the index and the first row both need the table to exist.
        patch->Add(
            CreateDDLObject(QStringLiteral("CREATE TABLE OPTIONS (OptionID INTEGER, OptionValue VARCHAR(255));")));
        patch->Add(CreateDDLObject(QStringLiteral("CREATE INDEX idxPK ON OPTIONS (OptionID) WITH PRIMARY;")));
        patch->Add(
            CreateDDLObject(QStringLiteral("INSERT INTO OPTIONS (OptionID, OptionValue) VALUES (1,'11796403');")));
        return patch;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SchemaPatch001"));
    }
}

com::ComPtr<DDLObject> CSchemaPatches::CreateDDLObject(const QString& sSQL)
{
    try {
        auto ddl = com::CreateObject<DDLObject>(wbnInterfaces::CLSID_DDLObject);
        ddl->setSQL(sSQL);
        return ddl;
    } catch (...) {
        // The error gains this procedure's name here and SchemaPatch001's on its way out.
        qvcommon::reraise(MODULE, QStringLiteral("CreateDDLObject"));
    }
}

} // namespace qvSettings
