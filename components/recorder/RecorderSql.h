// The recorder's statements over the sessions: the day list and the export, one text each,
// which the page runs and the engine benchmark measures.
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

// The sessions export: `name(id)` gives the column named by caption id, already safe between
// "[" and "]"; `duration` is the Duration column's expression; `where` chooses the sessions
// (empty: all of them).
template <class Name> QString exportSql(const Name& name, const QString& duration, const QString& where)
{
    return QStringLiteral("SELECT SL.DAYDATE AS [") + name(1010) + QStringLiteral("], SL.STARTTIME AS [") + name(1001) +
           QStringLiteral("], SL.ENDTIME AS [") + name(1002) + QStringLiteral("], SL.BREAK AS [") + name(1003) +
           QStringLiteral("], ") + duration + QStringLiteral(" AS [") + name(1005) +
           QStringLiteral("], SL.HOURS AS [") + name(1004) +
           QStringLiteral("], iif(IsNull(RA.RATEID),'', RA.RATECODE & '.' & RT.TABLENUMBER) AS [") + name(1006) +
           QStringLiteral("], PR.ProjectName AS [") + name(1007) + QStringLiteral("], AC.ActivityName AS [") +
           name(1008) + QStringLiteral("], SL.DETAILS AS [") + name(1011) +
           QStringLiteral("] FROM (((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID) "
                          "LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) "
                          "LEFT JOIN RATES RA ON SL.RateID = RA.RateID) "
                          "LEFT JOIN RATE_TABLES RT ON RA.RateTableID = RT.RateTableID ") +
           where + QStringLiteral(" ORDER BY SL.DAYDATE, SL.STARTTIME");
}

} // namespace qvRecorder
