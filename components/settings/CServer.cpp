// The settings manager: registry values under "SOFTWARE\Wexholm\Quorvale", rows of OPTIONS, the undo log.
#include "CServer.h"

#include "com/Component.h"

#include "CSchemaPatches.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "wbnDatabase.h"

#include "com/Factory.h"
#include "com/StringTable.h"
#include "vb/Conversion.h"
#include "vb/Strings.h"

namespace qvSettings {

namespace {
// Stores numbered settings in three places: the user's registry branch, the machine's branch and a
// database table. Public calls that take a session make it current before they touch a store.
// Registry access goes through one shared object that is aimed at root, key and value name anew
// each time. While a transaction is open, user settings put their former value on a log before the
// write; a rollback replays the log and a commit drops it. Machine settings and table rows never
// enter the log.
const QString MODULE = QStringLiteral("CServer");

// User and machine settings share this path and differ in the root key alone.
const QString KEY_PATH = QStringLiteral("SOFTWARE\\Wexholm\\Quorvale");
const QString TABLE = QStringLiteral("OPTIONS");

// A null or invalid variant becomes an empty text without reaching the conversion.
QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : vb::CStr(v);
}

// Invalid stands for a missing key and the empty text for a missing or blank value. A stored "0"
// is not empty, so it is never replaced by a default.
bool isEmptyResult(const QVariant& v)
{
    return !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

} // namespace

// Values written during an open transaction stay: releasing forgets the log without replaying it.
CServer::~CServer()
{
    // ResetRegRollbackStack rethrows its errors, and an exception leaving a destructor would end
    // the program.
    try {
        ResetRegRollbackStack();
    } catch (...) {
    }
}

void CServer::REGBeginTrans()
{
    try {
        // Transactions do not nest. A second begin fails before anything changes, so the open
        // transaction and its log go on as they were.
        if (m_bTransOpen)
            throw com::ComError(com::SYSTEM_ERROR, QString(), com::LoadResString(9001));
        m_bTransOpen = true;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQValeSettingsMgr_REGBeginTrans"));
    }
}

void CServer::REGCommitTrans()
{
    try {
        // The new values are already in the registry, so committing means no more than forgetting
        // the old ones.
        m_bTransOpen = false;
        ResetRegRollbackStack();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQValeSettingsMgr_REGCommitTrans"));
    }
}

// A failed replay leaves the transaction open and its log whole, so that it can be replayed again.
void CServer::REGRollback()
{
    try {
        // Without an open transaction nothing is replayed, and the call merely empties the log.
        if (m_bTransOpen) {
            RollbackRegSettings();
            m_bTransOpen = false;
        }
        ResetRegRollbackStack();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQValeSettingsMgr_REGRollback"));
    }
}

void CServer::SaveUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting, const QVariant& vVal)
{
    try {
        qvcommon::setSession(obj);
        saveSetting(qvAPI::HKEY_CURRENT_USER, nSetting, vVal, true);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQValeSettingsMgr_SaveUserSetting"));
    }
}

QVariant CServer::GetUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                                 const QVariant& vDefaultVal)
{
    try {
        qvcommon::setSession(obj);
        // The invalid variant marks a missing key. A caller who passes no default gets it back and
        // can tell a missing key from an empty value.
        const QVariant result = readSetting(qvAPI::HKEY_CURRENT_USER, nSetting, QVariant());
        // Stored blanks are trimmed to the empty text and so give way to the default as well.
        if (isEmptyResult(result) && vDefaultVal.isValid())
            return vDefaultVal;
        return result;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQValeSettingsMgr_GetUserSetting"));
    }
}

void CServer::SaveSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting, const QVariant& vVal)
{
    try {
        qvcommon::setSession(obj);
        // The last argument keeps machine settings off the log: one saved during a transaction
        // survives REGRollback.
        saveSetting(qvAPI::HKEY_LOCAL_MACHINE, nSetting, vVal, false);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQValeSettingsMgr_SaveSystemSetting"));
    }
}

QVariant CServer::GetSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting)
{
    try {
        qvcommon::setSession(obj);
        return readSetting(qvAPI::HKEY_LOCAL_MACHINE, nSetting, QString(QLatin1String("")));
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQValeSettingsMgr_GetSystemSetting"));
    }
}

// The write joins whatever database transaction the caller holds.
void CServer::SaveValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting, const QVariant& vVal)
{
    try {
        qvcommon::setSession(obj);
        auto rs = qvcommon::databaseOf(obj)->CreateRecordset(QStringLiteral(" SELECT * FROM ") + TABLE +
                                                                 QStringLiteral(" WHERE OPTIONID = ") +
                                                                 QString::number(nSetting),
                                                             wbnEditRecordset);
        // One call serves for insert and update. The id is set on a new row only, as an existing
        // row was found by it.
        if (rs->isEOF()) {
            rs->AddNew();
            rs->Fields()->Item(QStringLiteral("OPTIONID"))->setValue(nSetting);
        } else {
            rs->Edit();
        }
        rs->Fields()->Item(QStringLiteral("OPTIONVALUE"))->setValue(vVal);
        // The order is fixed: AddNew or Edit opens the row, the fields are set, and Update writes
        // them.
        rs->Update();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQValeSettingsMgr_SaveValeSetting"));
    }
}

QVariant CServer::GetValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting)
{
    try {
        qvcommon::setSession(obj);
        auto rs = qvcommon::databaseOf(obj)->CreateRecordset(
            QStringLiteral(" SELECT OPTIONVALUE ") + QStringLiteral(" FROM ") + TABLE +
                QStringLiteral(" WHERE OPTIONID = ") + QString::number(nSetting),
            wbnReadRecordset);
        // A missing row and a row with a null value both read as the empty text.
        if (rs->isEOF())
            return QString(QLatin1String(""));
        return vb::Trim(textOf(rs->Fields()->Item(QStringLiteral("OPTIONVALUE"))->Value()));
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQValeSettingsMgr_GetValeSetting"));
    }
}

com::ComPtr<SchemaPatchList> CServer::SchemaPatches(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    try {
        qvcommon::setSession(obj);
        auto list = com::CreateObject<SchemaPatchList>(wbnInterfaces::CLSID_SchemaPatchList);
        CSchemaPatches patches;
        // Patches belong in this list in the order of their numbers.
        list->Add(patches.SchemaPatch001());
        return list;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleSchemaGenerator_SchemaPatches"));
    }
}

com::ComPtr<qvAPI::IcRegistry> CServer::TheRegistry()
{
    try {
        // The object is created on first use and then kept. If creation fails the member stays
        // empty, so the next call tries again.
        if (!m_Registry)
            m_Registry = com::CreateObject<qvAPI::IcRegistry>(qvAPI::CLSID_cRegistry);
        return m_Registry;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("TheRegistry"));
    }
}

// The shared object keeps its last target, so root, path and value name are all set before each
// use. The value name is the setting's number in decimal: setting 12 is the value "12".
com::ComPtr<qvAPI::IcRegistry> CServer::aimAt(qvAPI::ERegistryClassConstants root, int32_t nSetting)
{
    auto reg = TheRegistry();
    reg->setClassKey(root);
    reg->setSectionKey(KEY_PATH);
    reg->setValueKey(QString::number(nSetting));
    return reg;
}

// A missing value reads as the empty text; a missing key as `missingKey`.
QVariant CServer::readSetting(qvAPI::ERegistryClassConstants root, int32_t nSetting, const QVariant& missingKey)
{
    auto reg = aimAt(root, nSetting);
    // This tests the key that holds the settings, not the single value.
    if (!reg->KeyExists())
        return missingKey;
    return vb::Trim(textOf(reg->Value()));
}

void CServer::saveSetting(qvAPI::ERegistryClassConstants root, int32_t nSetting, const QVariant& vVal, bool undoable)
{
    auto reg = aimAt(root, nSetting);
    // The key must exist before a value can be written. A rollback does not remove a key created
    // here.
    if (!reg->KeyExists())
        reg->CreateKey();
    reg->setValueType(qvAPI::REG_SZ);
    if (undoable && m_bTransOpen) {
        // The old value has to be read before the write below replaces it. A value that did not
        // exist is logged as the empty text.
        StackRegSetting({reg->ClassKey(), reg->SectionKey(), reg->ValueKey(), reg->ValueType(), textOf(reg->Value())});
        // Reading set the value type to the stored one; the save is a text whatever was stored before.
        reg->setValueType(qvAPI::REG_SZ);
    }
    reg->setValue(vVal);
}

void CServer::StackRegSetting(const UndoEntry& entry)
{
    try {
        m_RollbackLog.append(entry);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("StackRegSetting"));
    }
}

// Newest first, so a setting saved several times ends with the value it had before the transaction.
void CServer::RollbackRegSettings()
{
    try {
        // If a setting goes from "a" to "b" to "c", the log holds "a", "b"; the replay writes "b"
        // and then "a".
        for (auto it = m_RollbackLog.crbegin(); it != m_RollbackLog.crend(); ++it) {
            auto reg = TheRegistry();
            reg->setClassKey(it->root);
            reg->setSectionKey(it->keyPath);
            reg->setValueKey(it->valueName);
            // A key deleted in the meantime is not created again; its entry is passed over and the
            // replay goes on.
            if (!reg->KeyExists())
                continue;
            // The type is set ahead of the value, because the write uses the type the object holds
            // at that moment.
            reg->setValueType(it->valueType);
            reg->setValue(it->previousValue);
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("RollbackRegSettings"));
    }
}

void CServer::ResetRegRollbackStack()
{
    try {
        m_RollbackLog.clear();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ResetRegRollbackStack"));
    }
}

} // namespace qvSettings

// The table stands outside the namespace, so the class and its id carry their full names.
QV_CLASS_TABLE(QV_CLASS("qvSettings.CServer", qvSettings::CLSID_CServer, qvSettings::CServer))
