// Numbered settings in three scopes (user, system, data file) and the registry transaction.
#pragma once

#include "com/Unknown.h"

#include <QVariant>
#include <cstdint>

struct IQuorvaleGlobalSession;

// The setting numbers the system reads and writes; callers pass each through the session's
// SystemSetting first. The colour settings are eQVSysColor (QuorvaleSession.h).
enum eQVSetting : int32_t {
    SETTING_VALE_PASSWORD = 51,      // data file: the folder's password
    SETTING_VALE_OWNER = 52,         // data file: the folder's owner, a user account name
    SETTING_DATA_FOLDER = 1030,      // user: the folder that holds the data file
    SETTING_DURATION_FORMAT = 1100,  // user: 1 (or empty) decimal hours, 2 hours and minutes
    SETTING_TRANSLATION_FILE = 1200, // user: where the translation file lies (1 documents, 2 or empty program folder)
};

struct IQValeSettingsMgr : com::IUnknown {
    static constexpr com::Guid IID{"{78F244C2-AFC7-43D0-ACB4-3938D45F707B}"};
    virtual void REGBeginTrans() = 0;
    virtual void REGCommitTrans() = 0;
    virtual void REGRollback() = 0;
    virtual void SaveUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                                 const QVariant& vVal) = 0;
    // vDefaultVal Empty: no default.
    virtual QVariant GetUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                                    const QVariant& vDefaultVal = QVariant()) = 0;
    virtual void SaveSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                                   const QVariant& vVal) = 0;
    virtual QVariant GetSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting) = 0;
    // Data-file settings, rows of table OPTIONS.
    virtual void SaveValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                                 const QVariant& vVal) = 0;
    virtual QVariant GetValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting) = 0;
};
