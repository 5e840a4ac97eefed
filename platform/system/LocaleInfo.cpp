// Locale information items from Qt's default locale.
#include "system/LocaleInfo.h"

#include <QLocale>

namespace sys {

int firstDayOfWeek()
{
    return int(QLocale().firstDayOfWeek());
}

QString localeInfo(uint32_t item)
{
    const QLocale l;
    if (item >= DayName1 && item < DayName1 + 7)
        return l.dayName(int(item - DayName1) + 1, QLocale::LongFormat);
    if (item >= AbbrevDayName1 && item < AbbrevDayName1 + 7)
        return l.dayName(int(item - AbbrevDayName1) + 1, QLocale::ShortFormat);
    if (item >= MonthName1 && item < MonthName1 + 12)
        return l.monthName(int(item - MonthName1) + 1, QLocale::LongFormat);
    if (item >= AbbrevMonthName1 && item < AbbrevMonthName1 + 12)
        return l.monthName(int(item - AbbrevMonthName1) + 1, QLocale::ShortFormat);
    switch (item) {
    case LanguageName:
        return QStringLiteral("%1 (%2)").arg(QLocale::languageToString(l.language()),
                                             QLocale::territoryToString(l.territory()));
    case EnglishLanguageName:
        return QLocale::languageToString(l.language());
    case DecimalSeparator:
        return l.decimalPoint();
    case ThousandSeparator:
        return l.groupSeparator();
    case ShortDatePattern:
        return l.dateFormat(QLocale::ShortFormat);
    case LongDatePattern:
        return l.dateFormat(QLocale::LongFormat);
    case TimePattern:
        return l.timeFormat(QLocale::LongFormat);
    case FirstDayOfWeek:
        return QString::number(firstDayOfWeek() - 1);
    default:
        return QString();
    }
}

} // namespace sys
