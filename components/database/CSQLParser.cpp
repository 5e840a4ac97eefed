// WHERE insertion into a finished query; a new parser for each call.
#include "CSQLParser.h"

#include "mDAO.h"

namespace wbnDAO {

namespace {
const QString MODULE = QStringLiteral("CSQLParser");

// The 1-based position as the parser keeps it: a signed 16-bit number.
int16_t position16(int index)
{
    const int position = index + 1;
    if (position > 32767)
        throw com::ComError(com::ERR_OVERFLOW, QStringLiteral("wbnDAO"));
    return static_cast<int16_t>(position);
}

} // namespace

QString CSQLParser::SQLAppendWhereClause(const QString& sSQL, const QString& sWhereClause)
{
    try {
        // keywords count outside literals and [names] only
        const QString plain = OutsideLiterals(sSQL, true);
        const QString joiner =
            plain.contains(QLatin1String("WHERE")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
        const int16_t orderAt = position16(plain.indexOf(QLatin1String("ORDER BY")));
        const int16_t groupAt = position16(plain.indexOf(QLatin1String("GROUP BY")));
        int16_t at = 0;
        if (orderAt > 0 && groupAt > 0)
            at = std::min(orderAt, groupAt);
        else
            at = orderAt > 0 ? orderAt : groupAt;
        if (at > 0)
            return sSQL.left(at - 1) + joiner + sWhereClause + ' ' + sSQL.mid(at - 1);
        return sSQL + joiner + sWhereClause + ' ';
    } catch (...) {
        Fault(MODULE, QStringLiteral("SQLAppendWhereClause"));
    }
}

} // namespace wbnDAO
