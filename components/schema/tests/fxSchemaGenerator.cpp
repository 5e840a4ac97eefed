// Fixture components for the schema run: FX_KIND picks the patches, <name>_COUNT and <name>_FAIL change them.
#include "QuorvaleSchema.h"

#include "com/Component.h"
#include "com/Factory.h"

#include <QStringList>

namespace fx {

// Serves as a schema generator whose patches are known in advance. patchTexts picks the statements
// by FX_KIND, and two environment variables shorten the list or add a failing statement.
// SchemaPatches then wraps each text in a DDL object, each group in a patch and all patches in one
// list, keeping the order. The class table at the end decides which class answers to
// CLSID_CServer.
inline constexpr com::Guid CLSID_CServer{FX_CLSID};

struct IPlain : com::IUnknown {
    static constexpr com::Guid IID{"{6F1A0C01-2B3C-4D5E-8F60-0A1B2C3D4EFF}"};
};

QList<QStringList> patchTexts()
{
    // Stays empty for a kind other than 1 and 2, so SchemaPatches then returns a list without
    // patches.
    QList<QStringList> patches;
#if FX_KIND == 1
    patches = {{"CREATE TABLE ALPHA (ID INTEGER, Name VARCHAR(20));", "CREATE INDEX idxPK ON ALPHA (ID) WITH PRIMARY;"},
               {"INSERT INTO ALPHA (ID, Name) VALUES (1, 'one');"},
               {"ALTER TABLE ALPHA ADD COLUMN Extra VARCHAR(10);"}};
#elif FX_KIND == 2
    patches = {{"CREATE TABLE BETA (ID INTEGER);", "INSERT INTO BETA (ID) VALUES (7);"}};
#endif
    bool ok = false;
    // With kind 1 a count of 2 keeps the table and the insert and drops the ALTER; 0 leaves no
    // patch, and then _FAIL adds nothing either.
    const int count = qEnvironmentVariableIntValue(QV_COMPONENT_NAME "_COUNT", &ok);
    if (ok)
        patches = patches.mid(0, count);
    // A statement the engine refuses, after the last patch's own statements have run.
    if (qEnvironmentVariableIsSet(QV_COMPONENT_NAME "_FAIL") && !patches.isEmpty())
        patches.back().append(QStringLiteral("INSERT INTO NOWHERE (ID) VALUES (1);"));
    return patches;
}

class CServer : public com::ComObject<IQuorvaleSchemaGenerator> {
public:
    com::ComPtr<SchemaPatchList> SchemaPatches(const com::ComPtr<IQuorvaleGlobalSession>&) override
    {
        auto list = com::CreateObject<SchemaPatchList>(wbnInterfaces::CLSID_SchemaPatchList);
        for (const QStringList& texts : patchTexts()) {
            auto patch = com::CreateObject<SchemaPatch>(wbnInterfaces::CLSID_SchemaPatch);
            for (const QString& sql : texts) {
                auto ddl = com::CreateObject<DDLObject>(wbnInterfaces::CLSID_DDLObject);
                ddl->setSQL(sql);
                patch->Add(ddl);
            }
            list->Add(patch);
        }
        return list;
    }
};

// Can be created like the real server but does not implement IQuorvaleSchemaGenerator.
class CPlain : public com::ComObject<IPlain> {};

} // namespace fx

#if FX_KIND == 4
QV_CLASS_TABLE(QV_CLASS(QV_COMPONENT_NAME ".CServer", fx::CLSID_CServer, fx::CPlain))
#else
QV_CLASS_TABLE(QV_CLASS(QV_COMPONENT_NAME ".CServer", fx::CLSID_CServer, fx::CServer))
#endif
