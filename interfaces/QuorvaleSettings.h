// Numbered settings in three scopes (user, system, data file) and the registry transaction.
#pragma once

#include "com/Unknown.h"

#include <QVariant>
#include <cstdint>

struct IQuorvaleGlobalSession;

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
