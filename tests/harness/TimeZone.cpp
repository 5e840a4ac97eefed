/*
 * Swaps the process's TZ for the object's lifetime, then puts back the old value or its absence.
 */
#include "TimeZone.h"

#include <QtGlobal>
#include <ctime>

namespace qvtest {

TimeZone::TimeZone(const char* tz) : wasSet_(qEnvironmentVariableIsSet("TZ")), saved_(qgetenv("TZ"))
{
    qputenv("TZ", tz);
    tzset();
}

TimeZone::~TimeZone()
{
    if (wasSet_)
        qputenv("TZ", saved_);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace qvtest
