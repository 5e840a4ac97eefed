// The week key stored with every session and produced by the calendar for its selected day.
#pragma once

#include "vb/DateTime.h"
#include "vb/Format.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace qvcommon {

// The day's calendar year in four digits and its week in two: weeks begin on firstDayOfWeek
// (1 = Sunday) and week 1 holds 1 January, so a week spanning New Year has two keys.
inline QString weekKey(const QDate& day, int firstDayOfWeek)
{
    return vb::Format(QVariant(day.year()), QStringLiteral("0000")) +
           vb::Format(QVariant(vb::weekOfYear(day, firstDayOfWeek, vb::vbFirstJan1)), QStringLiteral("00"));
}

} // namespace qvcommon
