// The run time's conversion and arithmetic functions: Val, CLng, CInt, CStr, Int, Round, Hex ...
#pragma once

#include "Export.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace vb {

// Rounds to the nearest whole number, a tie to the even one (the rule of CLng, CInt, Round).
QV_PLATFORM_EXPORT double roundHalfEven(double x);

// A text read as a number in the user's locale: blanks around it, sign, group separators
// in their places, the locale's decimal separator, an exponent, "&H"/"&O" prefixes.
QV_PLATFORM_EXPORT std::optional<double> numberFromText(const QString& text);

// The leading number of a text, always with "." as decimal separator; blanks, tabs and line
// feeds are skipped anywhere; "&H" and "&O" read hexadecimal and octal. 0 when none.
QV_PLATFORM_EXPORT double Val(const QString& text);

// Conversions with the run time's errors: 6 "Overflow" outside the range, 13 "Type
// mismatch" for a text that is no number, 94 "Invalid use of Null" for Null.
QV_PLATFORM_EXPORT int32_t CLng(const QVariant& v);
QV_PLATFORM_EXPORT int32_t CLng(double v);
QV_PLATFORM_EXPORT int16_t CInt(const QVariant& v);
QV_PLATFORM_EXPORT int16_t CInt(double v);
QV_PLATFORM_EXPORT float CSng(const QVariant& v);
QV_PLATFORM_EXPORT double CDbl(const QVariant& v);
QV_PLATFORM_EXPORT bool CBool(const QVariant& v);
QV_PLATFORM_EXPORT QDateTime CDate(const QVariant& v);
// Numbers and dates in the user's locale; Empty gives "", Booleans "True"/"False".
QV_PLATFORM_EXPORT QString CStr(const QVariant& v);
QV_PLATFORM_EXPORT QString CStr(double v);
QV_PLATFORM_EXPORT QString CStr(float v);

// Str: always "." as decimal separator and a leading blank for a number not below zero.
QV_PLATFORM_EXPORT QString Str(double v);

// Int rounds down, Fix towards zero.
QV_PLATFORM_EXPORT double Int(double v);
QV_PLATFORM_EXPORT double Fix(double v);
// Round to `digits` decimals, a tie to the even digit; error 5 for negative digits.
QV_PLATFORM_EXPORT double Round(double v, int digits = 0);
QV_PLATFORM_EXPORT double Abs(double v);
QV_PLATFORM_EXPORT int Sgn(double v);

// Upper-case hexadecimal; negative numbers in two's complement of their own width.
QV_PLATFORM_EXPORT QString Hex(int16_t v);
QV_PLATFORM_EXPORT QString Hex(int32_t v);
QV_PLATFORM_EXPORT QString Hex(double v);
QV_PLATFORM_EXPORT QString Oct(int32_t v);

} // namespace vb
