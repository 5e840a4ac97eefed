// The search page's statement over the sessions, one text, which the page runs and the engine
// benchmark measures.
#pragma once

#include "vb/Strings.h"

#include <QString>

namespace qvSearch {

// The text fields a search looks in.
enum SearchField { InProject = 1, InActivity = 2, InDetails = 4 };

// The columns of the page's list; `duration` is the Duration column's expression.
inline QString listColumnsSql(const QString& duration)
{
    // A session without hours shows no hours; the total counts it as none.
    return QStringLiteral(" SELECT SL.DAYDATE, SL.STARTTIME, SL.ENDTIME, ") +
           QStringLiteral(" Format$(SL.HOURS, 'Fixed') AS Hrs, ") + duration + QStringLiteral(" AS Duration, ") +
           QStringLiteral("        PR.ProjectName, AC.ActivityName, SL.DEtails, ") +
           QStringLiteral("        SL.SESSIONID ");
}

// `columns` over the sessions whose fields in `fields` (SearchField bits) are LIKE the quoted
// pattern `like` (blank: any text) and whose day satisfies `range` (empty: any day), newest first.
inline QString searchSql(const QString& columns, const QString& like, int fields, const QString& range)
{
    QString sql = columns + QStringLiteral(" FROM ((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID) ") +
                  QStringLiteral("                       LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) ");
    // The text part over the fields chosen, then the date part.
    QString condition;
    if (!vb::Trim(like).isEmpty()) {
        if (fields & InProject)
            condition += QStringLiteral(" PR.ProjectName LIKE ") + like + QStringLiteral(" OR ");
        if (fields & InActivity)
            condition += QStringLiteral(" AC.ActivityName LIKE ") + like + QStringLiteral(" OR ");
        if (fields & InDetails)
            condition += QStringLiteral(" SL.DETAILS Like ") + like + QStringLiteral(" OR ");
        if (!condition.isEmpty())
            condition = QStringLiteral("(") + condition.left(condition.size() - 4) + QStringLiteral(") ");
    }
    if (!range.isEmpty())
        condition +=
            (condition.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral(" SL.DAYDATE ") + range;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return sql + QStringLiteral(" ORDER BY SL.DAYDATE DESC ");
}

} // namespace qvSearch
