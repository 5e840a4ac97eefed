// The run time's Format: numeric, date, text and named patterns in the user's locale.
#pragma once

#include "Export.h"
#include "vb/DateTime.h"

#include <QString>
#include <QVariant>

namespace vb {

// Numbers: "0", "#", ".", ",", "%", "E+", sections "positive;negative;zero;null", halves
// rounded away from zero, the locale's decimal and group separators; "Fixed", "Standard",
// "Percent", "Scientific", "Currency", "General Number", "Yes/No", "True/False", "On/Off".
// Dates: d dd ddd dddd ddddd dddddd w ww m mm mmm mmmm q y yy yyyy h hh n nn s ss ttttt c
// AM/PM A/P AMPM in any case, m after h being minutes; "General Date", "Long Date",
// "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time". "/" and ":" stand
// as they are written (the system builds its date and time texts with them itself).
// Texts: "@", "&", "<", ">". Empty and Null give "" (Null takes a fourth section).
// A float is read with the 7 digits of a Single, other numbers with 15.
QV_PLATFORM_EXPORT QString Format(const QVariant& expression, const QString& format = QString(),
                                  int firstDayOfWeek = vbSunday, int firstWeekOfYear = vbFirstJan1);

// Rounds to `digits` decimals with halves away from zero, reading `v` with `precision`
// significant digits first: the rounding of Format, as a number (2.675 gives 2.68).
QV_PLATFORM_EXPORT double roundHalfAway(double v, int digits = 0, int precision = 15);

} // namespace vb
