// The system's start time; failures reported under "clsDateFunctions".
#include "clsDateFunctions.h"

#include "ErrorReporting.h"

#include "system/SystemInfo.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

namespace qvcommon {

namespace {
// Works out when the system started by taking its uptime from the present time, as a moment or as
// formatted text.
const QString MODULE = QStringLiteral("clsDateFunctions");
} // namespace

QDateTime clsDateFunctions::startedAt(const QDateTime& now, int64_t millisecondsSinceStart)
{
    // Integer division drops the fraction: 90999 ms counts as 90 seconds, so 12:00:00 gives
    // 11:58:30.
    const int64_t seconds = millisecondsSinceStart / 1000;
    return now.addSecs(-seconds);
}

QDateTime clsDateFunctions::windowsStarted() const
{
    return reported(MODULE, "time_WindowsStart", [&] { return startedAt(vb::Now(), sys::millisecondsSinceStart()); });
}

QString clsDateFunctions::time_WindowsStart() const
{
    // Called outside the wrapper below because windowsStarted reports its own failures.
    const QDateTime started = windowsStarted();
    return reported(MODULE, "time_WindowsStart",
                    [&] { return vb::Format(QVariant(started), QStringLiteral("Long Time")); });
}

} // namespace qvcommon
