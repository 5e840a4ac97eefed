// Dates for SQL texts; failures reported under "wbn_CConvert".
#include "wbn_CConvert.h"

#include "ErrorReporting.h"

namespace qvcommon {

namespace {
const QString MODULE = QStringLiteral("wbn_CConvert");
} // namespace

QString wbn_CConvert::DateToEnglishUSFormat(const QDateTime& inDate) const
{
    return reported(MODULE, "DateToEnglishUSFormat", [&]() -> QString {
        const QDate d = inDate.date();
        if (!d.isValid())
            throw com::ComError(com::ERR_TYPE_MISMATCH);
        return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
    });
}

} // namespace qvcommon
