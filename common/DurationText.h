// The duration text of the user's duration format (SETTING_DURATION_FORMAT): one rule for the session.
#pragma once

#include "vb/Conversion.h"
#include "vb/Format.h"

#include <QString>
#include <QVariant>
#include <cmath>
#include <cstdint>

namespace qvcommon {

// Format 1: hours as "#0.00"; format 2: "HH:NN" of the absolute value with 60 minutes carried
// into the hour, a negative duration shown as the negative of its absolute value (-1.5 gives
// -01:30); any other format: no text.
inline QString durationText(float nHours, int32_t format)
{
    if (format == 1)
        return vb::Format(QVariant(nHours), QStringLiteral("#0.00"));
    if (format != 2)
        return QString();
    const float hours = std::fabs(nHours);
    double whole = std::floor(hours);
    double minutes = vb::roundHalfEven((hours - static_cast<float>(whole)) * 60.0f);
    if (minutes >= 60) {
        whole += 1;
        minutes -= 60;
    }
    const QString sign = nHours < 0 && (whole > 0 || minutes > 0) ? QStringLiteral("-") : QString();
    return sign + vb::Format(QVariant(whole), QStringLiteral("00")) + QLatin1Char(':') +
           vb::Format(QVariant(minutes), QStringLiteral("00"));
}

// The same hours-and-minutes text in the engine's SQL for the session column SL.HOURS: a session
// without hours counts 0, the minutes are rounded first so that 59.5 minutes carry into the hour,
// and a negative duration is the negative of its absolute value.
inline const QString DURATION_SQL = QStringLiteral("IIf(CInt(Nz(SL.HOURS, 0) * 60) < 0, '-', '') & "
                                                   "Format$(Int(CInt(Abs(Nz(SL.HOURS, 0)) * 60) / 60), '00') & ':' & "
                                                   "Format$(CInt(Abs(Nz(SL.HOURS, 0)) * 60) Mod 60, '00')");

} // namespace qvcommon
