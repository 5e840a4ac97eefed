// Empty and Null, Val, the C... conversions with rounding, overflow and locale, Hex.
#include "vb/Conversion.h"
#include "VbTestSupport.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Variant.h"

#include <gtest/gtest.h>

using vbtest::errorOf;

// Pins down how variants, numbers and texts turn into one another, mostly as tables of input and
// expected result run in a loop. Failures are compared by run-time error number: 5 for an invalid
// call, 6 for overflow, 13 for a type mismatch and 94 for a Null. Results that depend on the
// user's separators are checked under a LocaleGuard created at the start of the test or loop pass,
// since the same text can be a number in one locale and an error in another.
TEST(VbVariant, EmptyAndNullAreDistinctStates)
{
    EXPECT_TRUE(vb::isEmpty(vb::Empty()));
    EXPECT_FALSE(vb::isNull(vb::Empty()));
    EXPECT_TRUE(vb::isNull(vb::Null()));
    EXPECT_FALSE(vb::isEmpty(vb::Null()));
    EXPECT_FALSE(vb::isNull(QVariant(0)));
    EXPECT_FALSE(vb::isEmpty(QVariant(QString())));
    // A Null travels through a variant copy unchanged.
    QVariant copy = vb::Null();
    EXPECT_TRUE(vb::isNull(copy));
}

TEST(VbVariant, IsNumeric)
{
    vbtest::LocaleGuard l(vbtest::us());
    // "1,2" fails because a US group separator must stand before three digits, while a currency
    // sign, outer blanks, an exponent and the &H prefix are accepted.
    const std::pair<QVariant, bool> cases[] = {
        {vb::Empty(), true},           {vb::Null(), false},    {QVariant(true), true},
        {QVariant(12), true},          {QVariant(1.5), true},  {QString("12"), true},
        {QString(" -1,234.5 "), true}, {QString("1e3"), true}, {QString("&H1F"), true},
        {QString("12abc"), false},     {QString(""), false},   {QString("."), false},
        {QString("1,2"), false},       {QString("$5"), true},  {QVariant(QDateTime::currentDateTime()), false},
    };
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(vb::IsNumeric(v), expected) << v.toString().toStdString();
}

TEST(VbConversion, ValReadsTheLeadingNumber)
{
    // Val skips blanks, tabs and line breaks even between digits, so "1615 198th" reads as
    // 1615198, and stops at the first character that does not fit. "D" works as an exponent sign,
    // and an "e" without digits is ignored. Hex texts are signed by width: &HFFFF is a 16-bit -1,
    // whereas &H10000 needs more bits and stays 65536.
    const std::pair<const char*, double> cases[] = {
        {"  1615 198th Street N.E.", 1615198},
        {"2457", 2457},
        {" 2 45 7", 2457},
        {"24 and 57", 24},
        {"\t1\n2", 12},
        {"-3.5kg", -3.5},
        {"1.5.6", 1.5},
        {"1e3x", 1000},
        {"1D2", 100},
        {"1e", 1},
        {"&HFF", 255},
        {"&HFFFF", -1},
        {"&H10000", 65536},
        {"&O17", 15},
        {"&HFFFFFFFF", -1},
        {"abc", 0},
        {"", 0},
        {".5", 0.5},
        {"+7", 7},
        {"1,5", 1}, // the decimal separator of Val is always "."
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(text)), expected) << text;
    // Nine hex digits exceed 32 bits, which is an overflow and not a place to stop reading.
    EXPECT_EQ(errorOf([] { vb::Val("&H1FFFFFFFF"); }), 6);
}

TEST(VbConversion, CLngAndCIntRoundHalfToEvenAndCheckTheRange)
{
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2; 2.4999 and 2.5001 show that
    // only exact halves are treated so.
    const std::pair<double, int32_t> lng[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {2.4999, 2},
        {2.5001, 3},
        {2147483647.0, 2147483647},
        {-2147483648.0, INT32_MIN},
        {2147483647.4, 2147483647},
    };
    for (const auto& [v, expected] : lng)
        EXPECT_EQ(vb::CLng(v), expected) << v;
    // The range applies to the rounded value: 2147483647.4 above rounds down and fits, while this
    // half goes to the even 2147483648 and overflows.
    EXPECT_EQ(errorOf([] { vb::CLng(2147483647.5); }), 6);
    EXPECT_EQ(errorOf([] { vb::CLng(-2147483649.0); }), 6);
    EXPECT_EQ(vb::CInt(32767.4), 32767);
    // The half goes to the even -32768, which is just inside the 16-bit range; 32767.5 goes to
    // 32768, just outside it.
    EXPECT_EQ(vb::CInt(-32768.5), -32768);
    EXPECT_EQ(errorOf([] { vb::CInt(32767.5); }), 6);
    EXPECT_EQ(errorOf([] { vb::CInt(QVariant(40000)); }), 6);
}

TEST(VbConversion, VariantsConvertByTheirKind)
{
    vbtest::LocaleGuard l(vbtest::us());
    EXPECT_EQ(vb::CLng(vb::Empty()), 0);
    // True is -1 as a number, not 1.
    EXPECT_EQ(vb::CLng(QVariant(true)), -1);
    EXPECT_EQ(vb::CLng(QString(" 1,234.5 ")), 1234);
    EXPECT_EQ(vb::CLng(QString("&H10")), 16);
    // The date's serial is 2.75, two days after 30 December 1899 plus 18 hours, and rounds to 3.
    EXPECT_EQ(vb::CLng(QVariant(vb::wallDate(QDate(1900, 1, 1), QTime(18, 0)))), 3);
    EXPECT_EQ(errorOf([] { vb::CLng(vb::Null()); }), 94);
    EXPECT_EQ(errorOf([] { vb::CLng(QString("12x")); }), 13);
    // An empty text is a type mismatch, unlike the Empty variant, which converts to 0.
    EXPECT_EQ(errorOf([] { vb::CLng(QString("")); }), 13);
    EXPECT_EQ(errorOf([] { vb::CDbl(QString("1,2,3")); }), 13); // groups out of place
    EXPECT_DOUBLE_EQ(vb::CDbl(QString("-1.5E2")), -150);
    EXPECT_FLOAT_EQ(vb::CSng(QString("0.1")), 0.1f);
    EXPECT_EQ(errorOf([] { vb::CSng(1e300); }), 6);
    EXPECT_TRUE(vb::CBool(QString("true")));
    EXPECT_FALSE(vb::CBool(QString(" False ")));
    EXPECT_TRUE(vb::CBool(QString("-3")));
    EXPECT_FALSE(vb::CBool(vb::Empty()));
    EXPECT_EQ(errorOf([] { vb::CBool(QString("yes")); }), 13);
}

TEST(VbConversion, TextsReadInTheUsersLocale)
{
    vbtest::LocaleGuard l(vbtest::german());
    EXPECT_DOUBLE_EQ(vb::CDbl(QString("2,5")), 2.5);
    EXPECT_DOUBLE_EQ(vb::CDbl(QString("1.234,5")), 1234.5);
    // The comma is the decimal sign here, so these are 2.5 and 3.5, and both go to the even
    // neighbour.
    EXPECT_EQ(vb::CLng(QString("2,5")), 2);
    EXPECT_EQ(vb::CLng(QString("3,5")), 4);
    // A "." that cannot be a group separator is not silently dropped.
    EXPECT_EQ(errorOf([] { vb::CDbl(QString("2.5")); }), 13);
    EXPECT_FALSE(vb::IsNumeric(QString("2.5")));
    EXPECT_EQ(vb::CStr(2.5), "2,5");
    EXPECT_EQ(vb::CStr(QVariant(-0.25)), "-0,25");
    // Val ignores the locale and stops at the comma, where CDbl reads the same text as 2.5.
    EXPECT_DOUBLE_EQ(vb::Val("2,5"), 2);
    // The leading blank holds the place of the sign; a negative number has its minus there.
    EXPECT_EQ(vb::Str(2.5), " 2.5"); // Str keeps "." in every locale
    EXPECT_EQ(vb::Str(-2.5), "-2.5");
}

// What Format and CStr write for the user reads back, the locale's own minus sign included.
TEST(VbConversion, NumbersWrittenForTheUserReadBack)
{
    for (const char* name : {"ar_EG", "fa_IR", "de_DE", "ko_KR"}) {
        SCOPED_TRACE(name);
        vbtest::LocaleGuard l{QLocale(QString::fromLatin1(name))};
        // The values have at most two decimals, so the "Fixed" format loses nothing and the first
        // comparison can be exact.
        for (double v : {-0.25, -1.5, 2.5, -1234.5}) {
            EXPECT_EQ(vb::numberFromText(vb::Format(QVariant(v), "Fixed")), v) << v;
            EXPECT_DOUBLE_EQ(vb::CDbl(vb::CStr(QVariant(v))), v) << v;
        }
    }
}

TEST(VbConversion, CStrOfNumbersAndOtherKinds)
{
    vbtest::LocaleGuard l(vbtest::us());
    // Doubles are written with up to 15 significant digits. The exponent form starts at 1E+15 for
    // large values and below 0.0001 for small ones. The float 0.1f must give "0.1", not the extra
    // digits it would show once widened to a double.
    const std::pair<QVariant, const char*> cases[] = {
        {QVariant(2.5), "2.5"},        {QVariant(1.0 / 3), "0.333333333333333"},
        {QVariant(1e15), "1E+15"},     {QVariant(123456789012345.0), "123456789012345"},
        {QVariant(0.00001), "1E-05"},  {QVariant(0.0001), "0.0001"},
        {QVariant(0.1f), "0.1"},       {QVariant(-7), "-7"},
        {QVariant(true), "True"},      {vb::Empty(), ""},
        {QVariant(QString("x")), "x"}, {QVariant(1e-300), "1E-300"},
    };
    for (const auto& [v, expected] : cases)
        EXPECT_EQ(vb::CStr(v), QString::fromUtf8(expected));
    EXPECT_EQ(errorOf([] { vb::CStr(vb::Null()); }), 94);
    // A time of midnight is left out of the text; the next line shows the same day with a time.
    EXPECT_EQ(vb::CStr(QVariant(vb::wallDate(QDate(2025, 3, 5), QTime(0, 0)))), "3/5/2025");
    EXPECT_EQ(vb::CStr(QVariant(vb::wallDate(QDate(2025, 3, 5), QTime(14, 7, 9)))), "3/5/2025 2:07:09 PM");
}

TEST(VbConversion, IntFixRoundAbsSgnHex)
{
    // Int goes down to the next lower whole number, Fix cuts towards zero; they differ only for
    // negative fractions.
    EXPECT_EQ(vb::Int(-8.4), -9);
    EXPECT_EQ(vb::Fix(-8.4), -8);
    EXPECT_EQ(vb::Int(8.7), 8);
    // 0.125 and 0.375 are exact in binary, so they are true halves and go to the even digit, 0.12
    // and 0.38. 1.005 is stored slightly below its written value and gives 1.
    const std::tuple<double, int, double> rounds[] = {
        {2.5, 0, 2},      {3.5, 0, 4},   {-2.5, 0, -2},        {0.125, 2, 0.12},
        {0.375, 2, 0.38}, {1.005, 2, 1}, {12.3456, 3, 12.346},
    };
    for (const auto& [v, d, expected] : rounds)
        EXPECT_DOUBLE_EQ(vb::Round(v, d), expected) << v << " " << d;
    EXPECT_EQ(errorOf([] { vb::Round(1, -1); }), 5);
    EXPECT_EQ(vb::Abs(-3.5), 3.5);
    EXPECT_EQ(vb::Sgn(-0.1), -1);
    EXPECT_EQ(vb::Sgn(0), 0);
    EXPECT_EQ(vb::Hex(int32_t(255)), "FF");
    // The argument's type sets the width, so -1 has four digits as 16 bits and eight as 32 bits.
    EXPECT_EQ(vb::Hex(int16_t(-1)), "FFFF");
    EXPECT_EQ(vb::Hex(int32_t(-1)), "FFFFFFFF");
    EXPECT_EQ(vb::Hex(2.5), "2");
    EXPECT_EQ(vb::Oct(int32_t(8)), "10");
}
