// The component's one date function, which nothing in the system calls.
#pragma once

#include <QDateTime>
#include <cstdint>

namespace qvWizSelectVale {

class CDateFunctions {
public:
    // The last day of the week holding `date` (time of day kept), weeks starting on
    // firstDayOfWeek (1 Sunday .. 7 Saturday); any other first day is an invalid-call error.
    QDateTime GetEndOfWeek(QDateTime date, int16_t& firstDayOfWeek);
};

} // namespace qvWizSelectVale
