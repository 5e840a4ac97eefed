// clsRegistry: user texts through modRegistry, errors raised again with its prefix.
#include "clsRegistry.h"

#include "mShared.h"
#include "modRegistry.h"

#include "vb/Conversion.h"

namespace qvAPI {

namespace {
// Stores and fetches per-user texts under one fixed key. Values become text on the way in and on
// the way out, while modRegistry does the access and reports its failures. The catch blocks here
// then only add the class and procedure to the error's source.
const QString userKey = QStringLiteral("SOFTWARE\\Wexholm");
const QString MODULE = QStringLiteral("clsRegistry");
} // namespace

void clsRegistry::reg_SetUserKey(const QString& sKey, const QVariant& vVal)
{
    try {
        modRegistry::RegistrySetKeyValue(uint32_t(HKEY_CURRENT_USER), userKey, sKey, vb::CStr(vVal), REG_SZ);
    } catch (...) {
        mShared::RaisePrefixed(MODULE, QStringLiteral("reg_SetUserKey"));
    }
}

QString clsRegistry::reg_GetUserKey(QString& sKey)
{
    try {
        // A missing key or value arrives as an Empty variant, which CStr turns into an empty text.
        const QVariant v = modRegistry::RegistryGetKeyValue(uint32_t(HKEY_CURRENT_USER), userKey, sKey);
        if (v.metaType().id() == QMetaType::QByteArray)
            return QString::fromLatin1(v.toByteArray().toHex().toUpper()); // binary values as hex digits
        return vb::CStr(v);
    } catch (...) {
        mShared::RaisePrefixed(MODULE, QStringLiteral("reg_GetUserKey"));
    }
}

} // namespace qvAPI
