// The run time's date functions over QDateTime, computed on the date and time parts alone.
#pragma once

#include "Export.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace vb {

// A date value is a wall-clock date and time with no zone, as the language's Date is a plain
// number of days: a QDateTime with a UTC time spec whose parts are read as they stand. No
// zone's gap or repeated hour can touch it, and date arithmetic on it is calendar arithmetic.
QV_PLATFORM_EXPORT QDateTime wallDate(const QDate& date, const QTime& time = QTime(0, 0));
// The same date and time parts as a date value, whatever time spec `d` carries; invalid when
// `d` has no valid date.
QV_PLATFORM_EXPORT QDateTime asWall(const QDateTime& d);
// The local wall time of a moment (a file's time, the clock's reading) as a date value.
QV_PLATFORM_EXPORT QDateTime wallOf(const QDateTime& moment);

enum VbDayOfWeek : int {
    vbUseSystemDayOfWeek = 0,
    vbSunday = 1,
    vbMonday = 2,
    vbTuesday = 3,
    vbWednesday = 4,
    vbThursday = 5,
    vbFriday = 6,
    vbSaturday = 7,
};

enum VbFirstWeekOfYear : int {
    vbUseSystem = 0,
    vbFirstJan1 = 1,
    vbFirstFourDays = 2,
    vbFirstFullWeek = 3,
};

// The date serial: days since 30 December 1899, the time as the fraction (of the absolute
// value, so -1.25 is 29 December 1899 06:00). Error 6 outside the years 100 to 9999.
QV_PLATFORM_EXPORT double toOADate(const QDateTime& d);
QV_PLATFORM_EXPORT QDateTime fromOADate(double serial);
// Day 0 of the serial, the date part of a time without date.
QV_PLATFORM_EXPORT QDate zeroDate();

// Years 0 to 29 mean 2000 to 2029, 30 to 99 mean 1930 to 1999; months and days outside
// their range carry into the next unit. Error 5 outside the years 100 to 9999.
QV_PLATFORM_EXPORT QDateTime DateSerial(int year, int month, int day);
QV_PLATFORM_EXPORT QDateTime TimeSerial(int hour, int minute, int second);

// Intervals "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s" (any case); error 5 for another.
QV_PLATFORM_EXPORT QDateTime DateAdd(const QString& interval, double number, const QDateTime& date);
// The number of interval boundaries crossed from date1 to date2.
QV_PLATFORM_EXPORT int64_t DateDiff(const QString& interval, const QDateTime& date1, const QDateTime& date2,
                                    int firstDayOfWeek = vbSunday, int firstWeekOfYear = vbFirstJan1);
QV_PLATFORM_EXPORT int32_t DatePart(const QString& interval, const QDateTime& date, int firstDayOfWeek = vbSunday,
                                    int firstWeekOfYear = vbFirstJan1);

// 1 for firstDayOfWeek up to 7; vbUseSystemDayOfWeek takes the user's locale.
QV_PLATFORM_EXPORT int Weekday(const QDateTime& date, int firstDayOfWeek = vbSunday);
// The week number of `date` (DatePart "ww").
QV_PLATFORM_EXPORT int weekOfYear(const QDate& date, int firstDayOfWeek = vbSunday, int firstWeekOfYear = vbFirstJan1);
QV_PLATFORM_EXPORT QString WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = vbUseSystemDayOfWeek);
QV_PLATFORM_EXPORT QString MonthName(int month, bool abbreviate = false);

QV_PLATFORM_EXPORT int Year(const QDateTime& d);
QV_PLATFORM_EXPORT int Month(const QDateTime& d);
QV_PLATFORM_EXPORT int Day(const QDateTime& d);
QV_PLATFORM_EXPORT int Hour(const QDateTime& d);
QV_PLATFORM_EXPORT int Minute(const QDateTime& d);
QV_PLATFORM_EXPORT int Second(const QDateTime& d);

// The clock is read here alone: the local wall time now, as a date value.
QV_PLATFORM_EXPORT QDateTime Now();
// Today at midnight.
QV_PLATFORM_EXPORT QDateTime Date();
// The time of day on day 0.
QV_PLATFORM_EXPORT QDateTime Time();
// Seconds since midnight, with hundredths.
QV_PLATFORM_EXPORT float Timer();

// A text read as a date and/or time in the user's locale (its short date order, month
// names, AM/PM), or "yyyy-mm-dd[ hh:nn[:ss]]". No value for text that is no date.
QV_PLATFORM_EXPORT std::optional<QDateTime> dateFromText(const QString& text);
QV_PLATFORM_EXPORT bool IsDate(const QVariant& v);
// Error 13 when the text is no date.
QV_PLATFORM_EXPORT QDateTime DateValue(const QString& text);
QV_PLATFORM_EXPORT QDateTime TimeValue(const QString& text);

// The user's short date, long date and long time formats in Qt's pattern letters; the
// short date always shows four-digit years.
QV_PLATFORM_EXPORT QString shortDateFormat();
QV_PLATFORM_EXPORT QString longDateFormat();
QV_PLATFORM_EXPORT QString longTimeFormat();
// "General Date": the short date, the long time, or both.
QV_PLATFORM_EXPORT QString generalDateText(const QDateTime& d);
// "yyyy-MM-dd HH:mm:ss" written from the parts (a date value has no zone); empty for a value
// that is no valid date or lies outside the years 100 to 9999.
QV_PLATFORM_EXPORT QString sortableDateText(const QDateTime& value);

} // namespace vb
