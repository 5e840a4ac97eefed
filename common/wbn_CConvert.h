// Dates for the SQL texts of the database engine, written the same whatever the user's locale.
#pragma once

#include <QDateTime>
#include <QString>

namespace qvcommon {

class wbn_CConvert {
public:
    // Month, day and year as decimal digits without leading zeros, "/" between: 3/5/2025.
    // The callers put it between "#" signs; an invalid date is a type mismatch.
    QString DateToEnglishUSFormat(const QDateTime& inDate) const;
};

} // namespace qvcommon
