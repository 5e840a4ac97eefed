// clsValidate: the component's rules for reading time texts; failures reported under "clsValidate".
#include "clsValidate.h"

#include "ErrorReporting.h"

#include "ui/KeyCodes.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Interaction.h"
#include "vb/Strings.h"
#include "vb/Variant.h"

namespace qvSessions {

namespace {

const QString MODULE = QStringLiteral("clsValidate");
const QString INVALID_TIME = QStringLiteral("Not a valid time string - should be HH:NN");

// Rounds to two places: 100 seconds are 1.67 minutes, 5400 seconds are 1.5 hours. An unknown unit
// raises an error.
float inUnit(int64_t seconds, int32_t unit)
{
    switch (unit) {
    case tuSeconds:
        return float(vb::roundHalfAway(double(seconds), 2));
    case tuMinutes:
        return float(vb::roundHalfAway(double(seconds) / 60.0, 2));
    case tuHours:
        return float(vb::roundHalfAway(double(seconds) / 3600.0, 2));
    default:
        throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("THIS CONVERSION UNIT IS NOT IMPLEMENTED!"));
    }
}

// Seconds since midnight of a text that reads as a time of day.
std::optional<int32_t> secondOfDay(const QString& text)
{
    const auto d = vb::dateFromText(text);
    if (!d)
        return std::nullopt;
    // A value without a valid time part counts as midnight.
    const QTime t = d->time().isValid() ? d->time() : QTime(0, 0);
    return t.msecsSinceStartOfDay() / 1000;
}

std::optional<int32_t> secondsBetween(const QString& start, const QString& end)
{
    const auto from = secondOfDay(start);
    const auto to = secondOfDay(end);
    if (!from || !to)
        return std::nullopt;
    // An end that is not later than the start belongs to the next day: 22:00 to 06:00 is 21600 +
    // 86400 - 79200 = 28800 seconds, 8 hours. Equal times therefore give a full day, not 0.
    return *from < *to ? *to - *from : *to + 86400 - *from;
}

} // namespace

// Reads HH:NN and returns it in the given unit. The text is changed in place, so the caller's own
// string ends up with its placeholders filled.
float clsValidate::ConvertTimeString(QString& text, int32_t& unit)
{
    // Marks the step reached; the handler below passes it on, so the report shows which step
    // failed.
    int32_t line = 100;
    try {
        const QString trimmed = vb::Trim(text);
        // A blank entry is 0 and not an error. It returns before the replacement, so an untouched
        // mask stays as it is.
        if (trimmed.isEmpty() || trimmed == u"__:__")
            return 0;
        line = 102;
        const int colon = text.indexOf(u':');
        if (colon < 0)
            throw com::ComError(com::SYSTEM_ERROR, QString(), INVALID_TIME);
        line = 104;
        // "1_:3_" becomes "10:30". One character replaces one, so the colon position found above
        // still holds. The change remains even when a later step fails.
        text.replace(u'_', u'0');
        line = 106;
        const int16_t hours = vb::CInt(QVariant(text.left(colon)));
        line = 108;
        // Everything after the first colon is taken as minutes, so "08:30:15" would ask for the
        // number "30:15" and fail.
        const int16_t minutes = vb::CInt(QVariant(text.mid(colon + 1)));
        line = 110;
        // A time of day or a break within one day: 25:75 is a typing error, not 26.25 hours.
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
            throw com::ComError(com::SYSTEM_ERROR, QString(), INVALID_TIME);
        const int32_t seconds = int32_t(hours) * 3600 + int32_t(minutes) * 60;
        // 126 goes with an unknown unit, which inUnit then refuses.
        line = unit == tuSeconds ? 114 : unit == tuMinutes ? 118 : unit == tuHours ? 122 : 126;
        return inUnit(seconds, unit);
    } catch (...) {
        qvcommon::reraiseAt(MODULE, QStringLiteral("ConvertTimeString"), line, {text, unit});
    }
}

// Goes through whole seconds: 1.25 hours is (0.25 * 60 + 60) * 60 = 4500 seconds, which is 75
// minutes.
float clsValidate::Convert(QString& text, int32_t& sourceUnit, int32_t& targetUnit)
{
    return qvcommon::reported(MODULE, "Convert", [&]() -> float {
        if (!vb::IsNumeric(QVariant(text)))
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("'%1' MUST BE NUMERIC").arg(text));
        const double number = vb::CDbl(QVariant(text));
        const double whole = vb::Fix(number);
        // Rounding removes the noise of the binary subtraction: 1.1 - 1 is slightly more than 0.1.
        const double fraction = vb::roundHalfAway(number - whole, 2);
        double seconds = 0;
        if (sourceUnit == tuMinutes)
            seconds = vb::roundHalfEven(fraction * 60 + whole * 60);
        else if (sourceUnit == tuHours)
            seconds = vb::roundHalfEven((fraction * 60 + whole * 60) * 60);
        if (targetUnit < tuSeconds || targetUnit > tuHours)
            return 0;
        return inUnit(int64_t(seconds), targetUnit);
    });
}

std::optional<int32_t> clsValidate::MinutesBetween(const QString& start, const QString& end)
{
    return qvcommon::reported(MODULE, "MinutesBetween", [&]() -> std::optional<int32_t> {
        const auto seconds = secondsBetween(start, end);
        if (!seconds)
            return std::nullopt;
        // Whole minutes only, the rest is dropped: 119 seconds are 1 minute. The empty result
        // keeps unreadable times apart from a short span that comes to 0.
        return *seconds / 60;
    });
}

float clsValidate::TimeDiff(const QString& start, const QString& end, int32_t& type)
{
    return qvcommon::reported(MODULE, "TimeDiff", [&]() -> float {
        const auto seconds = secondsBetween(start, end);
        // Checked before the type, so unreadable times give 0 without showing the message.
        if (!seconds)
            return 0;
        if (type != tdSeconds && type != tdDecimalHours) {
            vb::MsgBox(QStringLiteral("Time Difference Type not yet implemented!"), vb::vbOKOnly,
                       QStringLiteral("Quorvale Session Editor"));
            return 0;
        }
        // Only the seconds beyond the last full minute: 08:00:00 to 08:01:30 gives 30, not 90.
        if (type == tdSeconds)
            return float(*seconds % 60);
        const int32_t hours = *seconds / 3600;
        const int32_t minutes = *seconds / 60 - hours * 60;
        // Left-over seconds are already dropped. 100 minutes are 1 hour and 40 minutes: 40 / 60 *
        // 100 rounds to 67, so the result is 1.67.
        return float(hours + vb::roundHalfEven(minutes / 60.0 * 100) / 100);
    });
}

// Filters one typed character: KeyAscii is left alone when the mask allows it and set to 0 when
// not.
void clsValidate::ValidateKeyPress(int16_t& KeyAscii, int32_t mask)
{
    qvcommon::reported(MODULE, "ValidateKeyPress", [&] {
        const char16_t c = char16_t(KeyAscii);
        bool passes = false;
        // An exact comparison, not a bit test: 32 combined with other bits takes the branch below.
        // Alone it lets everything through except the nine characters Windows forbids in file
        // names.
        if (mask == 32) {
            passes = !QStringView(u":/\\*?\"<>|").contains(QChar(c));
        } else {
            // Any of these bits admits digits and backspace; the point, the slash and the time
            // characters each need their own bits. Mask 16 accepts "8:30PM", but not a space
            // before the PM.
            const bool digitMask = (mask & (1 | 2 | 4 | 8 | 16)) != 0;
            if ((c >= u'0' && c <= u'9') || KeyAscii == ui::VK_BACK)
                passes = digitMask;
            else if (c == u'.')
                passes = (mask & (1 | 2)) != 0;
            else if (c == u'/')
                passes = (mask & 8) != 0;
            else if (c == u':' || QStringView(u"AaMmPp").contains(QChar(c)))
                passes = (mask & 16) != 0;
        }
        if (!passes)
            KeyAscii = 0;
    });
}

} // namespace qvSessions
