// The bootstrap patch, reported under class "CSchemaPatches".
#include "CSchemaPatches.h"

#include "ErrorReporting.h"

#include "com/Factory.h"

namespace qvWizSelectVale {

namespace {
// Builds the patch that creates the table SCHEMAUPDATES and its primary index, one DDL object for
// each statement. SchemaPatch001 gets each object from CreateDDLObject, and failures in either are
// raised again under this module's name.
const QString MODULE = QStringLiteral("CSchemaPatches");
}

com::ComPtr<SchemaPatch> CSchemaPatches::SchemaPatch001()
{
    try {
        auto patch = com::CreateObject<SchemaPatch>(wbnInterfaces::CLSID_SchemaPatch);
        patch->Add(CreateDDLObject(QStringLiteral("CREATE TABLE SCHEMAUPDATES (Extension VARCHAR(35), PatchNumber "
                                                  "SMALLINT NOT NULL, AppliedOn TIMESTAMP);")));
        // Added after the table because the index can only be made on a table that exists.
        patch->Add(CreateDDLObject(QStringLiteral("CREATE INDEX idxPK ON SCHEMAUPDATES (Extension) WITH PRIMARY;")));
        return patch;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SchemaPatch001"));
    }
}

com::ComPtr<DDLObject> CSchemaPatches::CreateDDLObject(const QString& text)
{
    try {
        auto ddl = com::CreateObject<DDLObject>(wbnInterfaces::CLSID_DDLObject);
        ddl->setSQL(text);
        return ddl;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("CreateDDLObject"));
    }
}

} // namespace qvWizSelectVale
