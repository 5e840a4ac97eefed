// Date serials, DateSerial overflow, DateAdd clamping, DateDiff boundaries, week numbers,
// and reading dates in the user's locale.
#include "vb/DateTime.h"
#include "VbTestSupport.h"
#include "vb/Conversion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using vbtest::errorOf;

namespace {
// Checks date arithmetic, date parts and the reading of date texts against fixed calendar days,
// with this helper building the wall-clock values. Most tests run a table of cases and then
// compare the error numbers of calls that must fail: 5 for a bad argument, 6 for a value out of
// range, 13 for text that is no date. A time without a day is expected on the zero date, 30
// December 1899. Month names and the order of day and month come from the locale, so tests that
// read or write them hold a LocaleGuard.
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return vb::wallDate(QDate(y, m, d), QTime(h, n, s));
}
} // namespace

TEST(VbDateTime, SerialsRoundTrip)
{
    // The whole part counts days from 30 December 1899, and the fraction is the time of day,
    // counted forward even when the serial is negative: -1.25 is one day back, 29 December, at
    // 06:00, not 18:00 the day before.
    const std::pair<QDateTime, double> cases[] = {
        {at(1899, 12, 30), 0},
        {at(1900, 1, 1), 2},
        {at(2002, 2, 22, 12), 37309.5},
        {at(1899, 12, 29, 6), -1.25},
        {at(1899, 12, 30, 18), 0.75},
        {at(100, 1, 1), -657434},
        {at(9999, 12, 31, 23, 59, 59), 2958465.99998843},
    };
    for (const auto& [d, serial] : cases) {
        // The tolerance of 1e-8 days is just under a millisecond. The last serial is written with
        // eight decimals and lies about 0.35 ms past 23:59:59, so the way back has to round to hit
        // the exact second.
        EXPECT_NEAR(vb::toOADate(d), serial, 1e-8) << d.toString().toStdString();
        EXPECT_EQ(vb::fromOADate(serial), d) << serial;
    }
    // A time that rounds up to midnight belongs to the next day.
    EXPECT_EQ(vb::fromOADate(0.9999999999), at(1899, 12, 31));
    // The last day of the year 9999 is 2958465, so 3000000 is beyond the range.
    EXPECT_EQ(errorOf([] { vb::fromOADate(3e6); }), 6);
    EXPECT_EQ(errorOf([] { vb::toOADate(QDateTime()); }), 6);
}

TEST(VbDateTime, DateSerialCarriesMonthsAndDays)
{
    // Month 13 is January of the next year, month 0 December of the year before, and day 0 the
    // last day of the previous month, so 2024, 3, 0 gives 29 February. Two-digit years split at
    // 30: 29 means 2029 and 30 means 1930.
    const std::tuple<int, int, int, QDateTime> cases[] = {
        {2024, 13, 1, at(2025, 1, 1)},   {2024, 3, 0, at(2024, 2, 29)},    {2024, 1, 32, at(2024, 2, 1)},
        {2024, 0, 1, at(2023, 12, 1)},   {2024, -1, 15, at(2023, 11, 15)}, {2025, 2, 29, at(2025, 3, 1)},
        {2024, 1, -1, at(2023, 12, 30)}, {29, 1, 1, at(2029, 1, 1)},       {30, 1, 1, at(1930, 1, 1)},
        {99, 12, 31, at(1999, 12, 31)},
    };
    for (const auto& [y, m, d, expected] : cases)
        EXPECT_EQ(vb::DateSerial(y, m, d), expected) << y << "-" << m << "-" << d;
    EXPECT_EQ(errorOf([] { vb::DateSerial(10000, 1, 1); }), 5);
    // Negative parts borrow from the larger ones: 6 hours less 15 minutes is 05:45.
    EXPECT_EQ(vb::TimeSerial(12 - 6, -15, 0), vb::wallDate(vb::zeroDate(), QTime(5, 45)));
    EXPECT_EQ(vb::TimeSerial(25, 0, 0), at(1899, 12, 31, 1));
    // One hour before midnight of the zero date falls on the day before it, at 23:00.
    EXPECT_EQ(vb::TimeSerial(-1, 0, 0), at(1899, 12, 29, 23));
}

TEST(VbDateTime, DateAddClampsToTheMonthsEnd)
{
    // Month, quarter and year steps keep the day where they can and otherwise take the month's
    // last one: 31 January plus a month is 29 February in 2024 and 28 February in 2023. "d", "y"
    // and "w" all add single days; only "ww" adds weeks. The interval's case does not matter, and
    // 2.5 days count as 2.
    const std::tuple<const char*, double, QDateTime, QDateTime> cases[] = {
        {"m", 1, at(2024, 1, 31), at(2024, 2, 29)},
        {"m", 1, at(2023, 1, 31), at(2023, 2, 28)},
        {"yyyy", 1, at(2024, 2, 29), at(2025, 2, 28)},
        {"q", -1, at(2024, 5, 31), at(2024, 2, 29)},
        {"d", -1, at(2024, 3, 1), at(2024, 2, 29)},
        {"y", 1, at(2024, 12, 31), at(2025, 1, 1)},
        {"w", 2, at(2024, 1, 1), at(2024, 1, 3)},
        {"ww", 1, at(2024, 1, 1, 8), at(2024, 1, 8, 8)},
        {"h", 25, at(2024, 1, 1, 8), at(2024, 1, 2, 9)},
        {"n", -1, at(2024, 1, 1), at(2023, 12, 31, 23, 59)},
        {"s", 90, at(2024, 1, 1), at(2024, 1, 1, 0, 1, 30)},
        {"D", 2.5, at(2024, 1, 1), at(2024, 1, 3)},
    };
    for (const auto& [i, n, from, expected] : cases)
        EXPECT_EQ(vb::DateAdd(i, n, from), expected) << i << " " << n;
    EXPECT_EQ(errorOf([] { vb::DateAdd("x", 1, at(2024, 1, 1)); }), 5);
    EXPECT_EQ(errorOf([] { vb::DateAdd("yyyy", 9000, at(2024, 1, 1)); }), 5);
    // In C++, converting a double to an integer type that cannot hold it is undefined, so such
    // amounts must be refused before any conversion.
    for (const double n : {1e300, -1e300, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(errorOf([n] { vb::DateAdd("s", n, at(2024, 1, 1)); }), 5) << n;
}

TEST(VbDateTime, DateDiffCountsBoundaries)
{
    // Counts the boundaries crossed, not the time passed: 10:59 to 11:00 is one hour, and 31
    // December to 1 January one year. "w" differs, counting full spans of seven days, so 13 days
    // give 1 and 14 give 2. "y" counts days like "d": 31 in January and 29 in February make 60.
    const std::tuple<const char*, QDateTime, QDateTime, int64_t> cases[] = {
        {"yyyy", at(2024, 12, 31), at(2025, 1, 1), 1},
        {"m", at(2024, 1, 31), at(2024, 2, 1), 1},
        {"m", at(2024, 2, 1), at(2024, 1, 31), -1},
        {"q", at(2024, 3, 31), at(2024, 4, 1), 1},
        {"d", at(2024, 1, 1, 23, 59), at(2024, 1, 2, 0, 1), 1},
        {"y", at(2024, 1, 1), at(2024, 3, 1), 60},
        {"w", at(2024, 1, 1), at(2024, 1, 14), 1},
        {"w", at(2024, 1, 1), at(2024, 1, 15), 2},
        {"ww", at(2024, 1, 6), at(2024, 1, 7), 1},  // Saturday to Sunday crosses a week
        {"ww", at(2024, 1, 7), at(2024, 1, 13), 0}, // Sunday to Saturday does not
        {"h", at(2024, 1, 1, 10, 59), at(2024, 1, 1, 11, 0), 1},
        {"n", at(2024, 1, 1, 10, 0, 59), at(2024, 1, 1, 10, 1), 1},
        {"s", at(2024, 1, 1), at(2024, 1, 2), 86400},
        {"d", at(2024, 1, 2), at(2024, 1, 1), -1},
    };
    for (const auto& [i, a, b, expected] : cases)
        EXPECT_EQ(vb::DateDiff(i, a, b), expected) << i << " " << a.toString().toStdString();
    // With weeks from Monday, Sunday to Monday crosses one.
    EXPECT_EQ(vb::DateDiff("ww", at(2024, 1, 7), at(2024, 1, 8), vb::vbMonday), 1);
    EXPECT_EQ(errorOf([] { vb::DateDiff("x", at(2024, 1, 1), at(2024, 1, 2)); }), 5);
}

TEST(VbDateTime, WeekdaysAndWeekNumbers)
{
    const QDateTime fri = at(2002, 2, 22);
    // The number depends on the first day of the week: Friday is the 6th day from Sunday, the 5th
    // from Monday and the 7th from Saturday.
    EXPECT_EQ(vb::Weekday(fri), 6);
    EXPECT_EQ(vb::Weekday(fri, vb::vbMonday), 5);
    EXPECT_EQ(vb::Weekday(fri, vb::vbSaturday), 7);
    EXPECT_EQ(errorOf([] { vb::Weekday(at(2002, 2, 22), 8); }), 5);
    // Week 1 holds 1 January; the last days of December stay in their own year's count.
    const std::tuple<QDate, int, int, int> weeks[] = {
        {QDate(2002, 1, 1), vb::vbSunday, vb::vbFirstJan1, 1},
        {QDate(2002, 1, 6), vb::vbSunday, vb::vbFirstJan1, 2},
        {QDate(2002, 2, 22), vb::vbSunday, vb::vbFirstJan1, 8},
        {QDate(2000, 12, 31), vb::vbSunday, vb::vbFirstJan1, 54},
        {QDate(2003, 12, 29), vb::vbMonday, vb::vbFirstFourDays, 1},
        {QDate(2005, 1, 1), vb::vbMonday, vb::vbFirstFourDays, 53},
        {QDate(2004, 1, 1), vb::vbSunday, vb::vbFirstFullWeek, 52},
        {QDate(2004, 1, 4), vb::vbSunday, vb::vbFirstFullWeek, 1},
    };
    // The year 2000 began on a Saturday, so week 1 was a single day and Sunday 31 December opens
    // week 54. By the four-day rule, the week of 29 December 2003 has four days in 2004 and is
    // week 1. By the full-week rule, 1 January 2004 still belongs to week 52 of 2003.
    for (const auto& [d, fdow, fwoy, expected] : weeks)
        EXPECT_EQ(vb::weekOfYear(d, fdow, fwoy), expected) << d.toString().toStdString();
    EXPECT_EQ(vb::DatePart("ww", at(2002, 2, 22)), 8);
    EXPECT_EQ(vb::DatePart("q", at(2002, 11, 2)), 4);
    EXPECT_EQ(vb::DatePart("y", at(2002, 2, 1)), 32);
    EXPECT_EQ(vb::DatePart("n", at(2002, 2, 1, 3, 4)), 4);
    vbtest::LocaleGuard l(vbtest::us());
    EXPECT_EQ(vb::WeekdayName(1, false, vb::vbSunday), "Sunday");
    // The index counts from the given first day, so 1 is Monday here and Sunday in the line above.
    EXPECT_EQ(vb::WeekdayName(1, true, vb::vbMonday), "Mon");
    EXPECT_EQ(vb::MonthName(2), "February");
    EXPECT_EQ(vb::MonthName(12, true), "Dec");
    EXPECT_EQ(errorOf([] { vb::MonthName(13); }), 5);
}

TEST(VbDateTime, PartsAndTheClock)
{
    const QDateTime d = at(2002, 2, 22, 14, 5, 9);
    EXPECT_EQ(vb::Year(d), 2002);
    EXPECT_EQ(vb::Month(d), 2);
    EXPECT_EQ(vb::Day(d), 22);
    EXPECT_EQ(vb::Hour(d), 14);
    EXPECT_EQ(vb::Minute(d), 5);
    EXPECT_EQ(vb::Second(d), 9);
    // Date has no time part, Time sits on the zero date, and Now is cut to whole seconds, so its
    // values compare equal to dates built from parts.
    EXPECT_EQ(vb::Date().time(), QTime(0, 0));
    EXPECT_EQ(vb::Time().date(), vb::zeroDate());
    EXPECT_EQ(vb::Now().time().msec(), 0);
    EXPECT_GE(vb::Timer(), 0.0f);
    EXPECT_LT(vb::Timer(), 86400.0f);
}

TEST(VbDateTime, DatesReadInTheUsersLocale)
{
    vbtest::LocaleGuard l(vbtest::us());
    const int thisYear = QDate::currentDate().year();
    // A text without a year takes the current one, one without a day the first of the month, and
    // one without a date the zero date. The year-first form is read as such although the locale
    // puts the month first. "12:00 am" is midnight.
    const std::pair<const char*, QDateTime> cases[] = {
        {"3/5/2025", at(2025, 3, 5)},
        {"12/25/2024", at(2024, 12, 25)},
        {"3-5-25", at(2025, 3, 5)},
        {"2025-03-05", at(2025, 3, 5)},
        {"2025-03-05 14:30:15", at(2025, 3, 5, 14, 30, 15)},
        {"March 5, 2025", at(2025, 3, 5)},
        {"5 Mar 2025", at(2025, 3, 5)},
        {"Friday, February 22, 2002", at(2002, 2, 22)},
        {"March 2025", at(2025, 3, 1)},
        {"3/5", at(thisYear, 3, 5)},
        {"14:30", vb::wallDate(vb::zeroDate(), QTime(14, 30))},
        {"2:30 PM", vb::wallDate(vb::zeroDate(), QTime(14, 30))},
        {"12:00 am", vb::wallDate(vb::zeroDate(), QTime(0, 0))},
        {"5 PM", vb::wallDate(vb::zeroDate(), QTime(17, 0))},
        {"3/5/2025 2:07:09 PM", at(2025, 3, 5, 14, 7, 9)},
    };
    for (const auto& [text, expected] : cases) {
        const auto d = vb::dateFromText(QString::fromUtf8(text));
        // ASSERT ends the test at a text that was not read, so the next line never dereferences an
        // empty optional.
        ASSERT_TRUE(d.has_value()) << text;
        EXPECT_EQ(*d, expected) << text;
    }
    // Plain numbers such as "5" and "1.5" are no dates, "13/5/2025" is not retried with the day
    // first, and "13:00 PM" mixes two clocks.
    for (const char* bad :
         {"", "5", "13/5/2025", "2/30/2025", "25:00", "3/5/2025 x", "abc", "1.5", "1/2/3/4", "13:00 PM"})
        EXPECT_FALSE(vb::IsDate(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(vb::IsDate(QVariant(QDate(2025, 1, 1))));
    // A number is not a date for IsDate, yet CDate converts one below as a serial: 2.5 is noon on
    // 1 January 1900. The text "45000" is not taken as a serial and raises 13.
    EXPECT_FALSE(vb::IsDate(QVariant(37309)));
    // DateValue drops the time of the text and TimeValue its day, so the same input gives two
    // different halves.
    EXPECT_EQ(vb::DateValue("3/5/2025 14:00"), at(2025, 3, 5));
    EXPECT_EQ(vb::TimeValue("3/5/2025 14:00"), vb::wallDate(vb::zeroDate(), QTime(14, 0)));
    EXPECT_EQ(errorOf([] { vb::DateValue("no date"); }), 13);
    EXPECT_EQ(vb::CDate(QString("3/5/2025")), at(2025, 3, 5));
    EXPECT_EQ(errorOf([] { vb::CDate(QString("45000")); }), 13);
    EXPECT_EQ(vb::CDate(QVariant(2.5)), at(1900, 1, 1, 12));
}

TEST(VbDateTime, DayFirstLocalesReadDayFirst)
{
    vbtest::LocaleGuard l(vbtest::german());
    EXPECT_EQ(vb::dateFromText("5.3.2025"), at(2025, 3, 5));
    EXPECT_EQ(vb::dateFromText("5. März 2025"), at(2025, 3, 5));
    EXPECT_EQ(vb::dateFromText("13.05.2025"), at(2025, 5, 13));
    EXPECT_EQ(vb::generalDateText(at(2025, 3, 5)), "05.03.2025");
    // Takes over from the German guard for the remaining lines; locals are destroyed in reverse
    // order, so this one ends first.
    vbtest::LocaleGuard gb(vbtest::british());
    EXPECT_EQ(vb::dateFromText("05/03/2025"), at(2025, 3, 5));
    // Day first makes 25 the month, and the text is refused instead of being read in the US order.
    EXPECT_FALSE(vb::IsDate(QString("12/25/2024")));
}
