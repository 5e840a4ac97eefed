// The recorder's day list: one statement text, which the day view runs and the engine
// benchmark measures.
#pragma once

#include <QString>

namespace qvRecorder {

// `duration` is the Duration column's expression, `usDay` the day as m/d/yyyy.
inline QString dayListSql(const QString& duration, const QString& usDay)
{
    // A session without hours lists 0.00, as its duration lists 00:00.
    return QStringLiteral("SELECT SL.STARTTIME,SL.ENDTIME,SL.BREAK,Format$(Nz(SL.HOURS, 0), 'Fixed') AS Hrs,") +
           duration +
           QStringLiteral(" AS Duration,iif(IsNull(RA.RATEID),'', RA.RATECODE & '.' & RT.TABLENUMBER) AS RateBand,"
                          "PR.ProjectName, AC.ActivityName,SL.DETAILS, SL.SESSIONID, SL.LOCKINGID "
                          "FROM (((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID) "
                          "LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) "
                          "LEFT JOIN RATES RA ON SL.RateID = RA.RateID) "
                          "LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID "
                          "WHERE SL.DAYDATE = #") +
           usDay + QStringLiteral("# ORDER BY SL.DAYDATE, SL.STARTTIME");
}

} // namespace qvRecorder
