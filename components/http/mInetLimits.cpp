// The connect and total time limits of a post (system settings).
#include "mInetLimits.h"

#include <QByteArray>
#include <QtGlobal>

namespace qvINet {

namespace {
// A positive number of milliseconds from the environment, else the default.
int32_t limitFrom(const char* name, int32_t fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}
} // namespace

InetLimits readInetLimits()
{
    // Until the registry store is in place the limits come from the environment
    // (QV_INET_CONNECT_MS, QV_INET_TOTAL_MS) with the defaults of 10 s and 60 s.
    InetLimits limits;
    limits.connectMs = limitFrom("QV_INET_CONNECT_MS", limits.connectMs);
    limits.totalMs = limitFrom("QV_INET_TOTAL_MS", limits.totalMs);
    return limits;
}

} // namespace qvINet
