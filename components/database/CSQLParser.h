// WHERE insertion into a finished query; a new parser for each call.
#pragma once

#include <QString>

namespace wbnDAO {

class CSQLParser {
public:
    CSQLParser() = default;

    // The condition goes ahead of "GROUP BY" or "ORDER BY" (whichever comes first), joined by
    // " AND " when the text holds "WHERE" anywhere, else by " WHERE "; both tests are
    // case-sensitive, as callers rely on.
    QString SQLAppendWhereClause(const QString& sSQL, const QString& sWhereClause);

private:
};

} // namespace wbnDAO
