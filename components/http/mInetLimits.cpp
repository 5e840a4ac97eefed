// The connect and total time limits of a post and its trusted certificates: system settings under HKEY_LOCAL_MACHINE
// "SOFTWARE\Wexholm\Quorvale", named values in milliseconds.
#include "mInetLimits.h"

#include "SystemValues.h"

#include "registry/RegistryStore.h"

#include <QtEndian>

namespace qvINet {

namespace {
const QString SETTINGS_KEY = QStringLiteral("SOFTWARE\\Wexholm\\Quorvale");

// A positive DWORD value, else the default.
int32_t limitFrom(const registry::RegistryKey& key, const QString& name, int32_t fallback)
{
    uint32_t type = 0;
    QByteArray data;
    if (!key.isOpen() || key.queryValue(name, type, data) != registry::Ok || type != registry::DWordType ||
        data.size() != 4)
        return fallback;
    const int32_t value = qFromLittleEndian<int32_t>(data.constData());
    return value > 0 ? value : fallback;
}
} // namespace

InetLimits readInetLimits()
{
    InetLimits limits;
    registry::RegistryKey key;
    registry::RegistryKey::open(registry::LocalMachine, SETTINGS_KEY, key);
    limits.connectMs = limitFrom(key, QStringLiteral(INET_CONNECT_LIMIT), limits.connectMs);
    limits.totalMs = limitFrom(key, QStringLiteral(INET_TOTAL_LIMIT), limits.totalMs);
    return limits;
}

QString readInetTrustFile()
{
    return qvcommon::systemValue(QStringLiteral("InetTrustFile"), QString()).trimmed();
}

} // namespace qvINet
