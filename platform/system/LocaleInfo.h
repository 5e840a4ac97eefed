// Texts and numbers of the user's locale (Qt's default locale, so a program can set it).
#pragma once

#include "Export.h"

#include <QString>
#include <cstdint>

namespace sys {

// Locale information items, with the platform's numbers.
enum LocaleItem : uint32_t {
    LanguageName = 0x2, // "English (United States)"
    DecimalSeparator = 0xE,
    ThousandSeparator = 0xF,
    ShortDatePattern = 0x1F, // "M/d/yyyy"
    LongDatePattern = 0x20,
    DayName1 = 0x2A,         // Monday; up to DayName7 (Sunday) 0x30
    AbbrevDayName1 = 0x31,   // up to 0x37
    MonthName1 = 0x38,       // January; up to MonthName12 0x43
    AbbrevMonthName1 = 0x44, // up to 0x4F
    EnglishLanguageName = 0x1001,
    TimePattern = 0x1003,
    FirstDayOfWeek = 0x100C, // "0" Monday .. "6" Sunday
};

// The text of an information item of the user's locale; empty for an item it does not know.
QV_PLATFORM_EXPORT QString localeInfo(uint32_t item);

// The first day of the week of the user's locale: 1 Monday .. 7 Sunday (Qt::DayOfWeek).
QV_PLATFORM_EXPORT int firstDayOfWeek();

} // namespace sys
