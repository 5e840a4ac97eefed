// The connect and total time limits of a post (system settings).
#pragma once

#include <cstdint>

namespace qvINet {

// Names of the two system settings (REG_DWORD, milliseconds).
#define INET_CONNECT_LIMIT "InetConnectTimeoutMs"
#define INET_TOTAL_LIMIT "InetTotalTimeoutMs"

struct InetLimits {
    int32_t connectMs = 10000;
    int32_t totalMs = 60000;
};

// Read at every post, so a changed setting holds for the next one.
InetLimits readInetLimits();

} // namespace qvINet
