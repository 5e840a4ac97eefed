// The time of day at which the system started, for proposing the start of the day's first session.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace qvcommon {

class clsDateFunctions {
public:
    // The present time less the time since the system started, to the whole second.
    QDateTime windowsStarted() const;
    // The same moment in the user's long time format, a text to show: in many locales (Korean,
    // Arabic, Persian) no time can be read back from it, so callers that need the time take
    // windowsStarted().
    QString time_WindowsStart() const;

    // The moment `now` less `millisecondsSinceStart`, whole seconds only; the uptime is 64 bits,
    // so weeks of uptime still give a moment in the past.
    static QDateTime startedAt(const QDateTime& now, int64_t millisecondsSinceStart);
};

} // namespace qvcommon
