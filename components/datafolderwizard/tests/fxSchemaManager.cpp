// Stands in for the schema manager: its run makes OPTIONS, as the settings manager's patch does.
#include "QuorvaleSession.h"
#include "com/Component.h"
#include "qvSchemaManager.h"

namespace {

class CServer : public com::ComObject<qvSchemaManager::ICServer> {
public:
    void CreateNewSchema(const com::ComPtr<IQuorvaleGlobalSession>& obj) override { ApplyNewSchemaUpdates(obj); }
    void ApplyNewSchemaUpdates(const com::ComPtr<IQuorvaleGlobalSession>& obj) override
    {
        obj->sysDB()->ExecuteSQL(QStringLiteral("CREATE TABLE OPTIONS (OptionID INTEGER, OptionValue VARCHAR(255))"));
    }
};

} // namespace

QV_CLASS_TABLE(QV_CLASS("qvSchemaManager.CServer", qvSchemaManager::CLSID_CServer, CServer))
