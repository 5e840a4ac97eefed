// The time of day at which the system started, for proposing the start of the day's first session.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace qvcommon {

class clsDateFunctions {
public:
    // The present time less the time since the system started, to the whole second, in the
    // user's long time format.
    QString time_WindowsStart() const;

    // The moment `now` less `millisecondsSinceStart`, whole seconds only; the uptime is 64 bits,
    // so weeks of uptime still give a moment in the past.
    static QDateTime startedAt(const QDateTime& now, int64_t millisecondsSinceStart);
};

} // namespace qvcommon
