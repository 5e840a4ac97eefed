// Texts and numbers of the user's locale (Qt's default locale, so a program can set it).
#pragma once

#include "Export.h"

#include <QString>
#include <cstdint>

namespace sys {

// Locale information items, with the platform's numbers.
enum LocaleItem : uint32_t {
    LanguageId = 0x1,   // four hexadecimal digits ("0409"); empty for a language without one here
    LanguageName = 0x2, // "English (United States)"
    CountryCode = 0x5,  // the country's telephone code ("1")
    DefaultOemCodePage = 0xB,
    DecimalSeparator = 0xE,
    ThousandSeparator = 0xF,
    ShortDatePattern = 0x1F, // "M/d/yyyy"
    LongDatePattern = 0x20,
    ShortDateOrder = 0x21, // "0" month-day-year, "1" day-month-year, "2" year-month-day
    LongDateOrder = 0x22,
    TimeFormatSpecifier = 0x23, // "0" 12-hour, "1" 24-hour
    DayName1 = 0x2A,            // Monday; up to DayName7 (Sunday) 0x30
    AbbrevDayName1 = 0x31,      // up to 0x37
    MonthName1 = 0x38,          // January; up to MonthName12 0x43
    AbbrevMonthName1 = 0x44,    // up to 0x4F
    EnglishLanguageName = 0x1001,
    EnglishCountryName = 0x1002,
    TimePattern = 0x1003,
    DefaultAnsiCodePage = 0x1004, // the code set's code page number ("65001" for UTF-8), else its name
    CalendarType = 0x1009,        // "1": the Gregorian calendar
    FirstDayOfWeek = 0x100C,      // "0" Monday .. "6" Sunday
};

// The text of an information item of the user's locale; empty for an item it does not know.
QV_PLATFORM_EXPORT QString localeInfo(uint32_t item);

// The name of the active keyboard layout: "0000" and the language id ("00000409"); empty when
// the language has no id here.
QV_PLATFORM_EXPORT QString keyboardLayoutName();

// The first day of the week of the user's locale: 1 Monday .. 7 Sunday (Qt::DayOfWeek).
QV_PLATFORM_EXPORT int firstDayOfWeek();

} // namespace sys
