// The per-user application settings over the registry store.
#include "vb/AppSettings.h"

#include "com/ComError.h"
#include "registry/RegistryStore.h"

namespace vb {

namespace {
// Each call builds one path from the application and section and works on it below the current
// user's branch; nothing is cached between calls. Reading falls back to the caller's default on
// any failure, writing turns a failure into error 5, and deleting ignores the outcome.
QString keyPath(const QString& appname, const QString& section)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside appname stays as
    // text.
    return QStringLiteral("Software\\VB and VBA Program Settings\\%1\\%2").arg(appname, section);
}
} // namespace

QString GetSetting(const QString& appname, const QString& section, const QString& key, const QString& defaultValue)
{
    registry::RegistryKey k;
    if (registry::RegistryKey::open(registry::CurrentUser, keyPath(appname, section), k) != registry::Ok)
        return defaultValue;
    uint32_t type = 0;
    QByteArray data;
    // A value stored under another type counts as missing, so the decoding below only gets string
    // data.
    if (k.queryValue(key, type, data) != registry::Ok || type != registry::StringType)
        return defaultValue;
    return registry::stringFromData(data);
}

void SaveSetting(const QString& appname, const QString& section, const QString& key, const QString& setting)
{
    registry::RegistryKey k;
    if (registry::RegistryKey::create(registry::CurrentUser, keyPath(appname, section), k) != registry::Ok ||
        k.setValue(key, registry::StringType, registry::stringData(setting)) != registry::Ok)
        throw com::ComError(5, QStringLiteral("SaveSetting"), QStringLiteral("Invalid procedure call or argument"));
}

void DeleteSetting(const QString& appname, const QString& section, const QString& key)
{
    // The section itself is removed here, so a caller with a computed key must be sure it is not
    // empty when only one value is to go.
    if (key.isEmpty()) {
        registry::RegistryKey::remove(registry::CurrentUser, keyPath(appname, section));
        return;
    }
    registry::RegistryKey k;
    if (registry::RegistryKey::open(registry::CurrentUser, keyPath(appname, section), k) == registry::Ok)
        k.deleteValue(key);
}

} // namespace vb
