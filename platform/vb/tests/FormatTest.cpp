// Format: the numeric, date and named patterns the system uses, rounding and locale.
#include "vb/Format.h"
#include "VbTestSupport.h"
#include "vb/DateTime.h"
#include "vb/Variant.h"

#include "vb/Conversion.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks vb::Format mostly by tables: each row holds a value, a pattern and the exact text
// expected, and check() sends the rows through Format one by one. The texts depend on the user's
// locale, so a test that relies on it puts a LocaleGuard in place first and keeps it alive while
// its rows run. The date tables share one fixed moment, so there the pattern is mostly what
// differs between rows. The closing tests call Format with a first day of the week, and
// vb::roundHalfAway directly.
struct Case {
    QVariant value;
    const char* pattern;
    const char* expected;
};

// A mismatch does not stop the loop, so one run reports every bad row; the message adds value and
// pattern because all rows fail at the same source line.
void check(const std::vector<Case>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " with \"" << c.pattern << '"';
}

// The day is above 12 and the hour after noon, so a swap of day and month, or of the 12 and 24
// hour clocks, changes the text.
const QDateTime friday = vb::wallDate(QDate(2002, 2, 22), QTime(14, 5, 9));

} // namespace

TEST(VbFormat, NumericPatternsRoundHalfAwayFromZero)
{
    // The guard works only while it lives, so it needs a name and must stand before the rows.
    vbtest::LocaleGuard l(vbtest::us());
    // Rounding goes by the decimal digits, not the binary value: 1.005 is stored slightly below
    // itself and still gives 1.01. A negative that rounds to zero loses its sign (-0.001 gives
    // 0.00). Each comma behind the last digit place divides by 1000, so "0,," turns 1234567890
    // into 1234.56789 and then 1235.
    check({
        {2.5, "#0.00", "2.50"},
        {0.25, "#0.00", "0.25"},
        {0.125, "#0.00", "0.13"},
        {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},
        {-2.5, "0", "-3"},
        {2.5, "0", "3"},
        {-0.001, "0.00", "0.00"},
        {5, "00", "05"},
        {-2, "00", "-02"},
        {123, "00", "123"},
        {7, "000", "007"},
        {2002, "0000", "2002"},
        {7.5, "0.0", "7.5"},
        {7.25, "0.0", "7.3"},
        {0, "#", ""},
        {5, "#.##", "5."},
        {0.5, "#.##", ".5"},
        {1.5, "0.0#", "1.5"},
        {1.256, "0.0#", "1.26"},
        {99.999, "00.00", "100.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {12, "#,##0.00", "12.00"},
        {1234567890, "0,,", "1235"},
        {5551234567.0, "(000) 000-0000", "(555) 123-4567"},
        {0.256, "0.0%", "25.6%"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012, "0.0E-00", "1.2E-04"},
        {-5, "$0.00", "-$5.00"},
    });
}

TEST(VbFormat, SectionsForNegativeZeroAndNull)
{
    vbtest::LocaleGuard l(vbtest::us());
    // An empty second section falls back on the first and keeps the minus (-1.50), while a filled
    // one gets the bare magnitude: -5 with "0;(0)" gives (5).
    check({
        {0.0, "0.00;; ", " "},
        {1.5, "0.00;; ", "1.50"},
        {-1.5, "0.00;; ", "-1.50"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"zero\"", "zero"},
        {-5, "0;;\"zero\"", "-5"},
    });
    // Null takes the fourth section.
    EXPECT_EQ(vb::Format(vb::Null(), "0;0;0;\"none\""), "none");
    // Without a fourth section Null gives an empty text, not a formatted zero.
    EXPECT_EQ(vb::Format(vb::Null(), "0.00"), "");
    EXPECT_EQ(vb::Format(vb::Empty(), "0.00"), "");
}

TEST(VbFormat, SinglesAreReadWithTheirOwnDigits)
{
    vbtest::LocaleGuard l(vbtest::us());
    // 2.675 as a Single is 2.67499995...; read with a Single's 7 digits it is 2.675.
    EXPECT_EQ(vb::Format(QVariant(2.675f), "#0.00"), "2.68");
    // Widened to a double, 0.1f is 0.10000000149..., so this holds only if the value is still
    // treated as a Single.
    EXPECT_EQ(vb::Format(QVariant(0.1f), ""), "0.1");
}

TEST(VbFormat, NamedNumberFormats)
{
    vbtest::LocaleGuard l(vbtest::us());
    // The names match in either case. Percent multiplies by 100 before it rounds, and the word
    // pairs take any of the non-zero values here as the true side: 2 gives On.
    check({
        {1234.567, "Fixed", "1234.57"},
        {0.5, "fixed", "0.50"},
        {1234.567, "Standard", "1,234.57"},
        {0.256, "Percent", "25.60%"},
        {12345, "Scientific", "1.23E+04"},
        {1234.5, "General Number", "1234.5"},
        {1234.5, "Currency", "$1,234.50"},
        {0, "Yes/No", "No"},
        {-1, "True/False", "True"},
        {2, "On/Off", "On"},
        {2.5, "", "2.5"},
    });
}

TEST(VbFormat, NumbersInACommaDecimalLocale)
{
    vbtest::LocaleGuard l(vbtest::german());
    // The pattern keeps its point and comma whatever the locale; only the output changes, and a
    // number given as text is read with the locale's comma.
    check({
        {2.5, "#0.00", "2,50"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {7.5, "0.0", "7,5"},
        {7.5, "Fixed", "7,50"},
        {QString("2,5"), "0.00", "2,50"},
        {2.5, "", "2,5"},
    });
}

// The C library's own locale, which the application takes from LANG at its start, plays no part:
// a German one writes "2,5" where the digits are read with a point.
TEST(VbFormat, NumbersHoldUnderTheCLibrarysGermanLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the text that the
    // returned pointer refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the C library has no de_DE.UTF-8 here (scripts/install-deps makes it)";
    vbtest::LocaleGuard l(vbtest::german());
    check({
        {2.5, "Fixed", "2,50"},
        {2.675, "#0.00", "2,68"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0.25, "0%", "25%"},
        {2.5, "", "2,5"},
    });
    EXPECT_EQ(vb::CStr(2.5), "2,5");
    // Exponents carry a sign and at least two digits, and a whole mantissa shows no decimal comma.
    EXPECT_EQ(vb::CStr(1e16), "1E+16");
    EXPECT_EQ(vb::CStr(-1.5e-5), "-1,5E-05");
    // The C locale belongs to the whole process, so later tests would inherit the German one. The
    // EXPECT checks above do not return early on a mismatch.
    std::setlocale(LC_ALL, before.c_str());
}

TEST(VbFormat, DatePatterns)
{
    vbtest::LocaleGuard l(vbtest::us());
    // An m next to hours means minutes (hh:mm gives 14:05), elsewhere the month. The day of the
    // year is 31 + 22 = 53, and w counts from Sunday, which makes Friday 6.
    check({
        {friday, "dd/mm/yyyy", "22/02/2002"},
        {friday, "ddd", "Fri"},
        {friday, "dddd", "Friday"},
        {friday, "DDDD", "Friday"},
        {friday, "mmm", "Feb"},
        {friday, "mmmm yyyy", "February 2002"},
        {friday, "mmmm YYYY", "February 2002"},
        {friday, "MMMM YYYY", "February 2002"},
        {friday, "d", "22"},
        {friday, "m", "2"},
        {friday, "yyyy", "2002"},
        {friday, "yy", "02"},
        {friday, "ww", "8"},
        {friday, "w", "6"},
        {friday, "q", "1"},
        {friday, "y", "53"},
        {friday, "hh:nn", "14:05"},
        {friday, "hh:mm", "14:05"},
        {friday, "Hh:Nn", "14:05"},
        {friday, "HH:NN:SS", "14:05:09"},
        {friday, "h:mm AM/PM", "2:05 PM"},
        {friday, "h:nn a/p", "2:05 p"},
        {friday, "YYMMDDHHNNSS", "020222140509"},
        {friday, "mm/dd \"at\" hh\\h", "02/22 at 14h"},
    });
}

TEST(VbFormat, NamedDateFormats)
{
    vbtest::LocaleGuard l(vbtest::us());
    // An empty pattern acts as General Date, and a time of exactly midnight is left out of the
    // text.
    check({
        {friday, "Short Date", "2/22/2002"},
        {friday, "short date", "2/22/2002"},
        {friday, "Long Date", "Friday, February 22, 2002"},
        {friday, "Medium Date", "22-Feb-02"},
        {friday, "Short Time", "14:05"},
        {friday, "Medium Time", "02:05 PM"},
        {friday, "Long Time", "2:05:09 PM"},
        {friday, "General Date", "2/22/2002 2:05:09 PM"},
        {friday, "", "2/22/2002 2:05:09 PM"},
        {vb::wallDate(QDate(2002, 2, 22), QTime(0, 0)), "", "2/22/2002"},
    });
    // Laid over the first guard; as locals they end in reverse order, this one first.
    vbtest::LocaleGuard gb(vbtest::british());
    EXPECT_EQ(vb::Format(friday, "Short Date"), "22/02/2002");
    EXPECT_EQ(vb::Format(friday, "dddd"), "Friday");
}

TEST(VbFormat, ValuesOfOtherKindsFollowThePattern)
{
    vbtest::LocaleGuard l(vbtest::us());
    // The pattern decides how a value is read: 37309 counts days and .5 is half a day, hence noon.
    // True under a numeric pattern is -1, and each unfilled @ becomes a leading blank.
    check({
        {37309.5, "yyyy-mm-dd hh:nn", "2002-02-22 12:00"}, // a number read as a date serial
        {QString("2/22/2002"), "yyyy", "2002"},            // a date text
        {QString(" 2.5 "), "0.00", "2.50"},                // a number text
        {QString("2002-02-22 14:05:09"), "Short Date", "2/22/2002"},
        {QString("abc"), ">", "ABC"}, // text patterns
        {QString("abc"), "(@@@@)", "( abc)"},
        {QString("abc"), "", "abc"},
        {true, "", "True"},
        {true, "0", "-1"},
    });
}

TEST(VbFormat, WeekNumbersFollowTheFirstDayOfWeek)
{
    // 1 Jan 2006 was a Sunday; with weeks from Monday it lies in week 1 alone.
    const QDateTime jan2(QDate(2006, 1, 2), QTime(0, 0));
    EXPECT_EQ(vb::Format(jan2, "ww", vb::vbSunday), "1");
    // Monday 2 January therefore opens the second week.
    EXPECT_EQ(vb::Format(jan2, "ww", vb::vbMonday), "2");
    // The weekday number counts from the given first day too, so Monday is 1 here.
    EXPECT_EQ(vb::Format(jan2, "w", vb::vbMonday), "1");
}

TEST(VbFormat, RoundHalfAwayIsFormatsRoundingAsANumber)
{
    // Each row is value, decimals and expected result; the comparison allows for the last few bits
    // of a double.
    const std::tuple<double, int, double> cases[] = {
        {2.675, 2, 2.68}, {0.125, 2, 0.13},         {-2.5, 0, -3}, {2.5, 0, 3}, {1.005, 2, 1.01},
        {-0.004, 2, 0},   {1234.5678, 3, 1234.568},
    };
    for (const auto& [v, d, expected] : cases)
        EXPECT_DOUBLE_EQ(vb::roundHalfAway(v, d), expected) << v << " " << d;
    // A Single's value read with a Single's digits.
    EXPECT_DOUBLE_EQ(vb::roundHalfAway(2.675f, 2, 7), 2.68);
    // A negative number of decimals raises error 5; it does not round to tens.
    EXPECT_EQ(vbtest::errorOf([] { vb::roundHalfAway(1, -1); }), 5);
}
