// The days the date-bearing suites book and read in zones whose clocks jump.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <vector>

namespace qvtest {

struct ZoneCase {
    const char* zone; // a zone name, or a POSIX rule
    QDate day;
    QTime at; // a wall time on that day the zone skips or repeats (midnight for a day whose midnight it skips)
    bool gap; // the zone's clocks skip `at` on `day`
};

// Chile and Cuba start summer time at midnight, Berlin skips 02:00-03:00 in spring and repeats
// it in autumn, the POSIX rule skips midnight on the second Sunday of September, and an
// ordinary day.
inline const std::vector<ZoneCase>& zoneCases()
{
    static const std::vector<ZoneCase> cases{
        {"America/Santiago", QDate(2024, 9, 8), QTime(0, 0), true},
        {"America/Havana", QDate(2024, 3, 10), QTime(0, 0), true},
        {"Europe/Berlin", QDate(2024, 3, 31), QTime(2, 30), true},
        {"Europe/Berlin", QDate(2024, 10, 27), QTime(2, 30), false},
        {"QVT4QVS,M9.2.0/0,M4.1.0/0", QDate(2024, 9, 8), QTime(0, 0), true},
        {"Europe/Berlin", QDate(2024, 6, 12), QTime(9, 15), false},
    };
    return cases;
}

// Whether the case's zone is in force: its clocks skip `at` on `day` exactly when the case says so.
// The one local time the zone tests build, on purpose.
inline bool inForce(const ZoneCase& c)
{
    return QDateTime(c.day, c.at).isValid() == !c.gap;
}

} // namespace qvtest
