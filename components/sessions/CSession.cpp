// CSession: the session record; failures reported under "CSession".
#include "CSession.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "WeekKey.h"
#include "clsValidate.h"
#include "mSessions.h"

#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Strings.h"

namespace qvSessions {

namespace {
const QString MODULE = QStringLiteral("CSession");
} // namespace

CSession::CSession() : dayDate_(vb::wallDate(vb::zeroDate())) {}

// Blanks count as empty, but an untouched "__:__" mask does not. For the two ids, -1 stands for
// none. Session number, names and day are not looked at.
bool CSession::IsEmpty()
{
    return qvcommon::reported(MODULE, "IsEmpty", [&]() -> bool {
        return vb::Trim(startTime_).isEmpty() && vb::Trim(endTime_).isEmpty() && vb::Trim(break_).isEmpty() &&
               vb::Trim(details_).isEmpty() && projectID_ == -1 && activityID_ == -1;
    });
}

QString CSession::SessionNumber() const
{
    return QString::number(sessionNumber_);
}

void CSession::setSessionNumber(const QString& RHS)
{
    qvcommon::reported(MODULE, "SessionNumber", [&] { sessionNumber_ = vb::CInt(QVariant(RHS)); });
}

// The shared core of Hours and NetMinutes, without a report of its own, so a failure is reported
// under the method that was called. A break longer than the span gives a negative figure: 08:00 to
// 08:20 less 00:30 is -10.
int32_t CSession::netMinutes()
{
    if (startTime_.isEmpty() || endTime_.isEmpty())
        return 0;
    const int32_t gross = VALIDATOR().MinutesBetween(startTime_, endTime_).value_or(0);
    // A variable because ConvertTimeString takes the unit by reference.
    int32_t unit = tuMinutes;
    const int32_t pause = int32_t(VALIDATOR().ConvertTimeString(break_, unit));
    return gross - pause;
}

float CSession::Hours()
{
    return qvcommon::reported(MODULE, "Hours", [&]() -> float {
        // Net minutes first and one rounding: 08:00 to 08:20 less 00:10 is 0.17, not 0.33 - 0.17.
        return SymArith(netMinutes() / 60.0, 100);
    });
}

int32_t CSession::NetMinutes()
{
    return qvcommon::reported(MODULE, "NetMinutes", [&]() -> int32_t { return netMinutes(); });
}

float CSession::SymArith(double value, double factor)
{
    return qvcommon::reported(MODULE, "SymArith", [&]() -> float {
        // Floating-point division by zero would yield infinity or NaN without an error, so it is
        // raised here.
        if (factor == 0)
            throw com::ComError(com::ERR_DIVISION_BY_ZERO);
        // Adds half a step in the direction of the sign, then cuts off: 0.125 with factor 100
        // gives 12.5 + 0.5 = 13, so 0.13, and -0.125 gives -0.13.
        return float(vb::Fix(value * factor + 0.5 * vb::Sgn(value)) / factor);
    });
}

// Read anew on each call, so a changed setting counts at once. Valid values run from 0, the
// system's own setting, to 7 for Saturday.
int CSession::firstDayOfWeek() const
{
    const auto s = qvcommon::session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET);
    const int day = vb::CInt(QVariant(s->sysFirstDayOfWeek()));
    if (day < vb::vbUseSystemDayOfWeek || day > vb::vbSaturday)
        throw com::ComError(com::ERR_INVALID_CALL);
    return day;
}

QString CSession::WeekDay()
{
    return qvcommon::reported(MODULE, "WeekDay", [&]() -> QString {
        const int first = firstDayOfWeek();
        // Both calls must get the same first day: with Monday first, a Wednesday is number 3, and
        // WeekdayName has to count from Monday too to name it correctly.
        return vb::UCase(vb::Left(vb::WeekdayName(vb::Weekday(dayDate_, first), false, first), 3));
    });
}

QString CSession::WeekNo()
{
    return qvcommon::reported(MODULE, "WeekNo",
                              [&]() -> QString { return qvcommon::weekKey(dayDate_.date(), firstDayOfWeek()); });
}

} // namespace qvSessions
