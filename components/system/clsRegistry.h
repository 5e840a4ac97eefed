// clsRegistry: per-user texts under HKEY_CURRENT_USER "SOFTWARE\Wexholm".
#pragma once

#include "qvAPI.h"

namespace qvAPI {

class clsRegistry : public com::ComObject<IclsRegistry> {
public:
    void reg_SetUserKey(const QString& sKey, const QVariant& vVal) override;
    QString reg_GetUserKey(QString& sKey) override;
};

} // namespace qvAPI
