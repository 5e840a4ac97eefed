// clsValidate: session time texts as seconds, minutes or hours, time differences and key masks.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace qvSessions {

// Unit codes of ConvertTimeString and Convert.
enum eTimeUnit : int32_t { tuSeconds = 1, tuMinutes = 2, tuHours = 3 };
// Result types of TimeDiff.
enum eTimeDiff : int32_t { tdSeconds = 1, tdDecimalHours = 4 };

class clsValidate {
public:
    // "HH:NN" in the unit, rounded to two places; 0 for an empty text or "__:__". Every "_"
    // of `text` becomes "0" in the caller's text. Hours beyond 23 or minutes beyond 59 are
    // refused with the invalid-time message.
    float ConvertTimeString(QString& text, int32_t& unit);
    // A decimal amount of minutes (2) or hours (3) in seconds, minutes or hours.
    float Convert(QString& text, int32_t& sourceUnit, int32_t& targetUnit);
    // From start to end, an end not later than the start lying on the next day: type 4 the
    // decimal hours to two places, type 1 the seconds part; 0 when either is no time.
    float TimeDiff(const QString& start, const QString& end, int32_t& type);
    // Sets KeyAscii to 0 when the mask does not admit the key.
    void ValidateKeyPress(int16_t& KeyAscii, int32_t mask);

    // The whole minutes from start to end under TimeDiff's next-day rule; no value when
    // either text is no time. Totals are formed from these, so no rounding adds up.
    std::optional<int32_t> MinutesBetween(const QString& start, const QString& end);
};

} // namespace qvSessions
