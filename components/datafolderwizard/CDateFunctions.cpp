// GetEndOfWeek, reported under class "CDateFunctions".
#include "CDateFunctions.h"

#include "ErrorReporting.h"

#include "com/ComError.h"
#include "com/Component.h"

namespace qvWizSelectVale {

namespace {
const QString MODULE = QStringLiteral("CDateFunctions");
} // namespace

QDateTime CDateFunctions::GetEndOfWeek(QDateTime date, int16_t& firstDayOfWeek)
{
    try {
        // Without a last weekday the walk below would never end.
        if (firstDayOfWeek < 1 || firstDayOfWeek > 7)
            throw com::ComError(com::ERR_INVALID_CALL, com::componentName());
        const int lastWeekday = firstDayOfWeek == 1 ? 7 : firstDayOfWeek - 1;
        // Qt counts Monday 1 .. Sunday 7; the system counts Sunday 1 .. Saturday 7.
        while (date.date().dayOfWeek() % 7 + 1 != lastWeekday)
            date = date.addDays(1);
        return date;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("GetEndOfWeek"));
    }
}

} // namespace qvWizSelectVale
