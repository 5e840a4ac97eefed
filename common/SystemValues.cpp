// Reads named system values from the registry store.
#include "SystemValues.h"

#include "registry/RegistryStore.h"

namespace qvcommon {

QString systemValue(const QString& name, const QString& defaultValue)
{
    registry::RegistryKey key;
    if (registry::RegistryKey::open(registry::LocalMachine, QStringLiteral("SOFTWARE\\Wexholm\\Quorvale"), key) !=
        registry::Ok)
        return defaultValue;
    uint32_t type = 0;
    QByteArray data;
    if (key.queryValue(name, type, data) != registry::Ok ||
        (type != registry::StringType && type != registry::ExpandStringType))
        return defaultValue;
    const QString text = registry::stringFromData(data);
    return text.isEmpty() ? defaultValue : text;
}

QString dataFilePassword()
{
    // The value a system is set up with; a fresh installation uses the maker's default.
    return systemValue(QStringLiteral("DataFilePassword"), QStringLiteral("mint7solar"));
}

} // namespace qvcommon
