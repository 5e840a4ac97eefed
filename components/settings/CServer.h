// qvSettings.CServer: numbered settings in three scopes, the registry transaction, the OPTIONS patch.
#pragma once

#include "qvAPI.h"
#include "qvSettings.h"

#include <QList>

namespace qvSettings {

// Keeps settings under a number in three places: the current user's registry root, the machine's
// registry root and the OPTIONS table of the session's data file. While a registry transaction is
// open, a save to the user's scope first logs the value it overwrites, and a rollback writes the
// logged values back. Machine settings and OPTIONS rows saved meanwhile are outside that log and
// stay. The patch from SchemaPatches has to be applied to a data file before its settings can be
// read.
class CServer : public com::ComObject<ICServer, IQValeSettingsMgr, IQuorvaleSchemaGenerator> {
public:
    ~CServer() override;

    void REGBeginTrans() override;
    void REGCommitTrans() override;
    void REGRollback() override;
    void SaveUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                         const QVariant& vVal) override;
    QVariant GetUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                            const QVariant& vDefaultVal = QVariant()) override;
    void SaveSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                           const QVariant& vVal) override;
    QVariant GetSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting) override;
    void SaveValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                         const QVariant& vVal) override;
    QVariant GetValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting) override;

    com::ComPtr<SchemaPatchList> SchemaPatches(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;

private:
    // The value a save inside the registry transaction overwrote.
    struct UndoEntry {
        qvAPI::ERegistryClassConstants root;
        QString keyPath;
        QString valueName;
        qvAPI::ERegistryValueTypes valueType;
        // Held as text whatever type was stored, so an overwritten number 42 is put back reading
        // "42".
        QString previousValue;
    };

    com::ComPtr<qvAPI::IcRegistry> TheRegistry();
    // Aims the registry object at the setting's value below the root.
    com::ComPtr<qvAPI::IcRegistry> aimAt(qvAPI::ERegistryClassConstants root, int32_t nSetting);
    QVariant readSetting(qvAPI::ERegistryClassConstants root, int32_t nSetting, const QVariant& missingKey);
    // undoable is what keeps machine settings out of the rollback.
    void saveSetting(qvAPI::ERegistryClassConstants root, int32_t nSetting, const QVariant& vVal, bool undoable);
    void StackRegSetting(const UndoEntry& entry);
    void RollbackRegSettings();
    void ResetRegRollbackStack();
    com::ComPtr<qvAPI::IcRegistry> m_Registry;
    bool m_bTransOpen = false;
    // Has to survive a rollback that fails, because the next attempt replays from it.
    QList<UndoEntry> m_RollbackLog;
};

} // namespace qvSettings
