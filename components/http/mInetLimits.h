// The connect and total time limits of a post (system settings).
#pragma once

#include <QString>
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

// A file of certificates (PEM) that https posts trust besides the system's, for a support
// server with a certificate of its own ("InetTrustFile", REG_SZ); empty when none is set.
QString readInetTrustFile();

} // namespace qvINet
