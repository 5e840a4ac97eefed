// A test's span under another time zone.
#pragma once

#include <QByteArray>

namespace qvtest {

// Sets TZ for its lifetime ("America/Santiago", or a POSIX rule such as "XST3XDT,M9.1.0/0,M4.1.0/0")
// and has the C library read it again; Qt asks the C library at each local time it converts, so
// both follow (also over the zone file `sys::holdLocalTimeZone` names in TZ). The zone in force
// before, set or not, comes back at the end.
class TimeZone {
public:
    explicit TimeZone(const char* tz);
    ~TimeZone();
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool wasSet_;
    QByteArray saved_;
};

} // namespace qvtest
