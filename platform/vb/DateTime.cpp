// Date serials, date arithmetic and the reading of dates in the user's locale.
#include "vb/DateTime.h"

#include "com/ComError.h"
#include "vb/Conversion.h"
#include "vb/Variant.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace vb {

namespace {

// Builds, shifts, compares, shows and reads dates held as QDateTime values marked UTC, where UTC
// only means plain wall-clock parts without daylight-saving jumps. Computed dates pass through
// checked(), which allows the years 100 to 9999 and hands on to wallDate(). As a number, a date is
// its count of days from zeroDate() with the time as fraction. Text is read by dateFromText(),
// which tries the ISO form first and then sorts tokens into date and time by the locale's order.
// The locale's output patterns are kept per thread.
[[noreturn]] void fail(int32_t number)
{
    throw com::ComError(number);
}

constexpr qint64 MS_PER_DAY = 86400000;

bool inRange(const QDate& d)
{
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}

QDateTime checked(const QDate& d, const QTime& t)
{
    if (!inRange(d))
        fail(com::ERR_INVALID_CALL);
    return wallDate(d, t);
}

int qtToVbDay(int qtDay)
{
    // Qt's Monday 1 becomes 2 and its Sunday 7 becomes 1.
    return qtDay % 7 + 1;
} // Qt: Monday 1 .. Sunday 7

int resolveFirstDay(int firstDayOfWeek)
{
    if (firstDayOfWeek == vbUseSystemDayOfWeek)
        return qtToVbDay(QLocale().firstDayOfWeek());
    if (firstDayOfWeek < vbSunday || firstDayOfWeek > vbSaturday)
        fail(com::ERR_INVALID_CALL);
    return firstDayOfWeek;
}

int weekdayOf(const QDate& d, int firstDayOfWeek)
{
    // Adding 7 keeps the difference from going negative. With weeks from Monday (2), a Sunday (1)
    // gives 6, and so day 7 of its week.
    return (qtToVbDay(d.dayOfWeek()) - resolveFirstDay(firstDayOfWeek) + 7) % 7 + 1;
}

QDate weekStart(const QDate& d, int firstDayOfWeek)
{
    // A date that already is the first day of its week stays where it is.
    return d.addDays(1 - weekdayOf(d, firstDayOfWeek));
}

// The first day of week 1 of `year`.
QDate firstWeekStart(int year, int firstDayOfWeek, int firstWeekOfYear)
{
    // Each rule names the January day that must lie in week 1. The week holding 4 January has at
    // least four days in the new year, and the one holding 7 January starts on the 1st or later,
    // so it is the first full one.
    switch (firstWeekOfYear) {
    case vbFirstFourDays:
        return weekStart(QDate(year, 1, 4), firstDayOfWeek);
    case vbFirstFullWeek:
        return weekStart(QDate(year, 1, 7), firstDayOfWeek);
    default:
        return weekStart(QDate(year, 1, 1), firstDayOfWeek);
    }
}

int resolveFirstWeek(int firstWeekOfYear)
{
    // The system setting is taken as the week that holds 1 January, whatever the locale.
    if (firstWeekOfYear == vbUseSystem)
        return vbFirstJan1;
    if (firstWeekOfYear < vbFirstJan1 || firstWeekOfYear > vbFirstFullWeek)
        fail(com::ERR_INVALID_CALL);
    return firstWeekOfYear;
}

qint64 secondsOfDay(const QTime& t)
{
    // Milliseconds are dropped, so two times within the same second count as equal in DateDiff().
    return t.isValid() ? t.msecsSinceStartOfDay() / 1000 : 0;
}
QTime timeOf(const QDateTime& d)
{
    return d.time().isValid() ? d.time() : QTime(0, 0);
}

int twoDigitYear(int y)
{
    // 29 becomes 2029 and 30 becomes 1930.
    return y < 30 ? 2000 + y : 1900 + y;
}

} // namespace

QDateTime wallDate(const QDate& date, const QTime& time)
{
    // An invalid time counts as midnight, so a valid date alone is enough for a valid result.
    return QDateTime(date, time.isValid() ? time : QTime(0, 0), Qt::UTC);
}

QDateTime asWall(const QDateTime& d)
{
    // A local value is relabelled and not shifted: 14:00 stays 14:00. For a real moment in time
    // use wallOf().
    if (d.timeSpec() == Qt::UTC)
        return d;
    // A local time in a gap is invalid but keeps its parts; the parts are the value.
    if (!d.date().isValid())
        return QDateTime();
    return wallDate(d.date(), d.time());
}

QDateTime wallOf(const QDateTime& moment)
{
    if (!moment.isValid())
        return QDateTime();
    // The moment is first moved to local time and then loses its zone: 12:00 UTC becomes 14:00
    // where the clock is two hours ahead.
    const QDateTime local = moment.toLocalTime();
    return wallDate(local.date(), local.time());
}

QDate zeroDate()
{
    // This day has serial 0, so 1 January 1900 has serial 2.
    return QDate(1899, 12, 30);
}

double toOADate(const QDateTime& d)
{
    if (!inRange(d.date()))
        fail(com::ERR_OVERFLOW);
    const qint64 days = zeroDate().daysTo(d.date());
    const double fraction = static_cast<double>(timeOf(d).msecsSinceStartOfDay()) / MS_PER_DAY;
    // Below zero the time still counts forward within its day, so it is subtracted: 06:00 on 29
    // December 1899 is -1.25 and not -0.75.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromOADate(double serial)
{
    // Infinity and NaN are stopped here, before they could reach a conversion to a whole number.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0)
        fail(com::ERR_OVERFLOW);
    double whole = std::trunc(serial);
    // The sign of the fraction is dropped to match toOADate(): -1.25 is day -1 at 06:00.
    qint64 ms = std::llround(std::fabs(serial - whole) * MS_PER_DAY);
    if (ms >= MS_PER_DAY) { // rounding reached the next midnight
        ms -= MS_PER_DAY;
        whole += serial < 0 ? -1 : 1;
    }
    const QDate date = zeroDate().addDays(static_cast<qint64>(whole));
    return checked(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QDateTime DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 100)
        year = twoDigitYear(year);
    // Counting in months lets the month run over: year 2024 with month 14 is 24301 months, which
    // is February 2025. The 64-bit type keeps the product from overflowing.
    const qint64 months = static_cast<qint64>(year) * 12 + (month - 1);
    // C++ division cuts towards zero, so negative counts are lowered first to round down; the
    // month then stays within 1 to 12.
    const qint64 y = months >= 0 ? months / 12 : (months - 11) / 12;
    const int m = static_cast<int>(months - y * 12) + 1;
    if (y < 100 || y > 9999)
        fail(com::ERR_INVALID_CALL);
    // The day is an offset from the first of the month: day 0 is the last day of the month before,
    // and 31 in April gives 1 May.
    return checked(QDate(static_cast<int>(y), m, 1).addDays(static_cast<qint64>(day) - 1), QTime(0, 0));
}

QDateTime TimeSerial(int hour, int minute, int second)
{
    const qint64 total = static_cast<qint64>(hour) * 3600 + static_cast<qint64>(minute) * 60 + second;
    // Rounds down for negative totals too, so the rest is a valid time of day. 25 hours give one
    // day and 01:00, which is 31 December 1899.
    const qint64 days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
    const qint64 rest = total - days * 86400;
    return checked(zeroDate().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest * 1000)));
}

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date)
{
    const QString i = interval.toLower();
    // Fractions of an interval are not kept: 1.5 and 2.5 months both add two.
    const double rounded = roundHalfEven(number);
    // Checked before it becomes a whole number: a huge or non-number count has no conversion.
    if (!(std::fabs(rounded) <= 4000000000.0))
        fail(com::ERR_INVALID_CALL);
    const qint64 n = static_cast<qint64>(rounded);
    const QDate d = date.date();
    const QTime t = timeOf(date);
    auto addMonths = [&](qint64 months) {
        // The limit is 10000 years, more than the whole range of dates, and it makes the narrowing
        // to int below harmless.
        if (std::llabs(months) > 120000)
            fail(com::ERR_INVALID_CALL);
        return checked(d.addMonths(static_cast<int>(months)), t); // addMonths clamps to the month's end
    };
    auto addSeconds = [&](qint64 seconds) {
        // The day carry comes out of the milliseconds: 23:00 plus two hours is 90000000 ms, one
        // day and 01:00. The largest count, 4000000000 hours, still fits 64 bits.
        const qint64 ms = timeOf(date).msecsSinceStartOfDay() + seconds * 1000;
        const qint64 days = ms >= 0 ? ms / MS_PER_DAY : (ms - MS_PER_DAY + 1) / MS_PER_DAY;
        return checked(d.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms - days * MS_PER_DAY)));
    };
    if (i == u"yyyy")
        return addMonths(n * 12);
    if (i == u"q")
        return addMonths(n * 3);
    if (i == u"m")
        return addMonths(n);
    // All three add single days; "w" counts whole weeks only in DateDiff().
    if (i == u"y" || i == u"d" || i == u"w")
        return checked(d.addDays(n), t);
    if (i == u"ww")
        return checked(d.addDays(n * 7), t);
    if (i == u"h")
        return addSeconds(n * 3600);
    if (i == u"n")
        return addSeconds(n * 60);
    if (i == u"s")
        return addSeconds(n);
    fail(com::ERR_INVALID_CALL);
}

int64_t DateDiff(const QString& interval, const QDateTime& date1, const QDateTime& date2, int firstDayOfWeek,
                 int firstWeekOfYear)
{
    // Called for its check alone: a bad value raises the error for any interval, but a good one
    // does not change the count.
    resolveFirstWeek(firstWeekOfYear);
    const QString i = interval.toLower();
    const QDate a = date1.date(), b = date2.date();
    const qint64 days = a.daysTo(b);
    // Years, quarters and months count the boundaries crossed and not the time passed: 31 December
    // 2024 to 1 January 2025 gives 1 for each of them.
    if (i == u"yyyy")
        return b.year() - a.year();
    if (i == u"q")
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (i == u"m")
        return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    if (i == u"y" || i == u"d")
        return days;
    // Full spans of seven days, cut towards zero, whereas "ww" below counts week starts. From a
    // Saturday to the next day, with weeks from Sunday, "w" gives 0 and "ww" gives 1.
    if (i == u"w")
        return days / 7;
    if (i == u"ww")
        return weekStart(a, firstDayOfWeek).daysTo(weekStart(b, firstDayOfWeek)) / 7;
    const qint64 s1 = secondsOfDay(timeOf(date1)), s2 = secondsOfDay(timeOf(date2));
    // Each time is cut to its hour before subtracting, so 10:59 to 11:00 is one hour; "n" does the
    // same with minutes.
    if (i == u"h")
        return days * 24 + s2 / 3600 - s1 / 3600;
    if (i == u"n")
        return days * 1440 + s2 / 60 - s1 / 60;
    if (i == u"s")
        return days * 86400 + s2 - s1;
    fail(com::ERR_INVALID_CALL);
}

int weekOfYear(const QDate& date, int firstDayOfWeek, int firstWeekOfYear)
{
    const int rule = resolveFirstWeek(firstWeekOfYear);
    const int fdow = resolveFirstDay(firstDayOfWeek);
    int year = date.year();
    // Under the four-day rule week 1 can begin in the old year. With weeks from Monday, week 1 of
    // 2025 begins on 30 December 2024, and the test against the next year's start catches that
    // day.
    QDate start = firstWeekStart(year, fdow, rule);
    // Days before week 1 belong to the last week of the year before: with the same settings 1
    // January 2023 lies 363 days after the start of 2022's weeks and is in week 52.
    if (date < start)
        start = firstWeekStart(--year, fdow, rule);
    else if (rule == vbFirstFourDays && date >= firstWeekStart(year + 1, fdow, rule))
        return 1;
    // With week 1 holding 1 January, the last days of December stay in their own year.
    return static_cast<int>(start.daysTo(date) / 7) + 1;
}

int32_t DatePart(const QString& interval, const QDateTime& date, int firstDayOfWeek, int firstWeekOfYear)
{
    const QString i = interval.toLower();
    const QDate d = date.date();
    const QTime t = timeOf(date);
    if (i == u"yyyy")
        return d.year();
    if (i == u"q")
        return (d.month() - 1) / 3 + 1;
    if (i == u"m")
        return d.month();
    // "y" is the day of the year, not the year, and minutes are "n" because "m" is the month.
    if (i == u"y")
        return d.dayOfYear();
    if (i == u"d")
        return d.day();
    if (i == u"w")
        return weekdayOf(d, firstDayOfWeek);
    if (i == u"ww")
        return weekOfYear(d, firstDayOfWeek, firstWeekOfYear);
    if (i == u"h")
        return t.hour();
    if (i == u"n")
        return t.minute();
    if (i == u"s")
        return t.second();
    fail(com::ERR_INVALID_CALL);
}

int Weekday(const QDateTime& date, int firstDayOfWeek)
{
    return weekdayOf(date.date(), firstDayOfWeek);
}

QString WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek)
{
    if (weekday < 1 || weekday > 7)
        fail(com::ERR_INVALID_CALL);
    // Counts on from the first day of the week: from Monday (2), weekday 7 gives 1, a Sunday,
    // which the next line turns into Qt's 7.
    const int vbDay = (resolveFirstDay(firstDayOfWeek) - 1 + weekday - 1) % 7 + 1; // 1 = Sunday
    const int qtDay = vbDay == 1 ? 7 : vbDay - 1;
    return QLocale().dayName(qtDay, abbreviate ? QLocale::ShortFormat : QLocale::LongFormat);
}

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12)
        fail(com::ERR_INVALID_CALL);
    return QLocale().monthName(month, abbreviate ? QLocale::ShortFormat : QLocale::LongFormat);
}

int Year(const QDateTime& d)
{
    return d.date().year();
}
int Month(const QDateTime& d)
{
    return d.date().month();
}
int Day(const QDateTime& d)
{
    return d.date().day();
}
int Hour(const QDateTime& d)
{
    return timeOf(d).hour();
}
int Minute(const QDateTime& d)
{
    return timeOf(d).minute();
}
int Second(const QDateTime& d)
{
    return timeOf(d).second();
}

namespace {
// Now(), Date(), Time() and Timer() all get their reading through here, so they share one
// conversion to local time.
QDateTime clockReading()
{
    return wallOf(QDateTime::currentDateTimeUtc());
}
} // namespace

QDateTime Now()
{
    const QDateTime now = clockReading();
    const QTime t = now.time();
    // Milliseconds are cut off, so the result is a whole second.
    return wallDate(now.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDateTime Date()
{
    return wallDate(clockReading().date());
}
QDateTime Time()
{
    return wallDate(zeroDate(), Now().time());
}

float Timer()
{
    const int ms = clockReading().time().msecsSinceStartOfDay();
    // The whole-number division cuts to hundredths before the step to float: 3600129 ms gives
    // 3600.12. The count starts again from 0 at midnight.
    return static_cast<float>(ms / 10) / 100.0f;
}

namespace {
// The locale's date and time patterns, worked out once per default locale: the grid fills
// many thousands of cells through them.
struct LocalePatterns {
    QLocale locale;
    QString shortDate, longDate, longTime;
};

// The reference stays valid for the life of the thread, but its contents change on the next call
// after the default locale changed, so the format functions return copies.
const LocalePatterns& patterns()
{
    // One cache for each thread, so no lock is needed.
    thread_local LocalePatterns cached{QLocale::c(), {}, {}, {}};
    thread_local bool filled = false;
    const QLocale current;
    if (!filled || !(cached.locale == current)) {
        cached.locale = current;
        cached.shortDate = current.dateFormat(QLocale::ShortFormat);
        // Years are shown with four digits: "dd/MM/yy" becomes "dd/MM/yyyy". Without the test an
        // existing "yyyy" would be matched twice and grow to eight letters.
        if (!cached.shortDate.contains(QStringLiteral("yyyy")))
            cached.shortDate.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
        cached.longDate = current.dateFormat(QLocale::LongFormat);
        // The run time's long time has no time zone.
        QString f = current.timeFormat(QLocale::LongFormat);
        // Takes the zone letters with their brackets and the blanks before them, so "HH:mm:ss t"
        // becomes "HH:mm:ss".
        static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
        f.remove(zone);
        cached.longTime = f.trimmed();
        filled = true;
    }
    return cached;
}
} // namespace

QString shortDateFormat()
{
    return patterns().shortDate;
}

QString longDateFormat()
{
    return patterns().longDate;
}

QString longTimeFormat()
{
    return patterns().longTime;
}

QString sortableDateText(const QDateTime& value)
{
    const QDate d = value.date();
    if (!value.isValid() || d.year() < 100 || d.year() > 9999)
        return {};
    const QTime t = value.time();
    // Years have four digits after the range test, so the text is 19 characters long plus the
    // closing zero, and comparing such texts compares the dates.
    char text[20];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                  t.minute(), t.second());
    return QString::fromLatin1(text, 19);
}

QString generalDateText(const QDateTime& d)
{
    const QLocale loc;
    const QTime t = timeOf(d);
    const bool noTime = t.msecsSinceStartOfDay() == 0;
    // A time on the zero day is shown without a date, and midnight without a time; midnight of the
    // zero day itself is shown as a date.
    if (d.date() == zeroDate() && !noTime)
        return loc.toString(t, longTimeFormat());
    if (noTime)
        return loc.toString(d.date(), shortDateFormat());
    return loc.toString(d.date(), shortDateFormat()) + u' ' + loc.toString(t, longTimeFormat());
}

namespace {

enum class Order { MDY, DMY, YMD };

Order localeOrder()
{
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // The first place of each letter gives the order: "yyyy-MM-dd" is YMD and "dd.MM.yyyy" is DMY;
    // what fits neither test counts as MDY.
    const qsizetype d = f.indexOf(u'd'), m = f.indexOf(u'M'), y = f.indexOf(u'y');
    if (y >= 0 && y < m && y < d)
        return Order::YMD;
    if (d >= 0 && d < m)
        return Order::DMY;
    return Order::MDY;
}

struct Token {
    enum Kind { Number, Word, Colon } kind;
    QString text;
};

// Month number of a month name (long or short, the locale's or English), 0 when none.
int monthOfName(const QString& word)
{
    // English names are accepted in every locale. Dots are removed from the names because
    // tokenize() drops them from the text, and the standalone forms cover languages that inflect a
    // month beside a day.
    const QLocale loc, english(QLocale::English);
    for (int m = 1; m <= 12; ++m)
        for (const QLocale* l : {&loc, &english})
            for (auto f : {QLocale::LongFormat, QLocale::ShortFormat})
                if (word.compare(l->monthName(m, f).remove(u'.'), Qt::CaseInsensitive) == 0 ||
                    word.compare(l->standaloneMonthName(m, f).remove(u'.'), Qt::CaseInsensitive) == 0)
                    return m;
    return 0;
}

// Day names are only recognised so that they can be skipped; the date is not checked against them.
bool isDayName(const QString& word)
{
    const QLocale loc, english(QLocale::English);
    for (int d = 1; d <= 7; ++d)
        for (const QLocale* l : {&loc, &english})
            for (auto f : {QLocale::LongFormat, QLocale::ShortFormat})
                if (word.compare(l->dayName(d, f).remove(u'.'), Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

// 1 for AM, 2 for PM, 0 for another word.
int meridiemOf(const QString& word)
{
    const QLocale loc;
    if (word.compare(QStringLiteral("AM"), Qt::CaseInsensitive) == 0 ||
        word.compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0 ||
        (!loc.amText().isEmpty() && word.compare(loc.amText(), Qt::CaseInsensitive) == 0))
        return 1;
    if (word.compare(QStringLiteral("PM"), Qt::CaseInsensitive) == 0 ||
        word.compare(QStringLiteral("P"), Qt::CaseInsensitive) == 0 ||
        (!loc.pmText().isEmpty() && word.compare(loc.pmText(), Qt::CaseInsensitive) == 0))
        return 2;
    return 0;
}

// Cuts the text into numbers, words and colons. The other separators vanish, so "5/3/2025" and "5
// 3 2025" give the same tokens; the colon is kept because it marks a time. Any other character
// makes the text no date.
std::optional<std::vector<Token>> tokenize(const QString& text)
{
    std::vector<Token> out;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            qsizetype j = i;
            while (j < text.size() && text.at(j).isDigit() && text.at(j).unicode() < 128)
                ++j;
            out.push_back({Token::Number, text.mid(i, j - i)});
            i = j;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < text.size() && text.at(j).isLetter())
                ++j;
            out.push_back({Token::Word, text.mid(i, j - i)});
            i = j;
        } else if (c == u':') {
            out.push_back({Token::Colon, QString()});
            ++i;
        } else if (c.isSpace() || c == u'/' || c == u'-' || c == u'.' || c == u',') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<QDateTime> isoDate(const QString& s)
{
    // Four digits in front fix the order whatever the locale; the time, and the seconds within it,
    // may be left out.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = re.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    QTime t(0, 0);
    // An absent group has length 0, so a date without a time keeps midnight. An hour such as 25
    // makes an invalid time and is refused below.
    if (m.capturedLength(4))
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.capturedLength(6) ? m.captured(6).toInt() : 0);
    if (!inRange(d) || !t.isValid())
        return std::nullopt;
    return wallDate(d, t);
}

} // namespace

std::optional<QDateTime> dateFromText(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    if (auto iso = isoDate(s))
        return iso;
    // A number of the locale ("1.5") is never read as a day and month.
    if (numberFromText(s))
        return std::nullopt;
    const auto tokens = tokenize(s);
    if (!tokens)
        return std::nullopt;
    std::vector<int> dateNums;
    std::vector<QString> dateTexts;
    std::vector<int> timeNums;
    int monthByName = 0, meridiem = 0;
    const auto& t = *tokens;
    for (size_t k = 0; k < t.size(); ++k) {
        if (t[k].kind == Token::Number) {
            const bool timeStart = k + 1 < t.size() && t[k + 1].kind == Token::Colon;
            const bool meridiemNext = k + 1 < t.size() && t[k + 1].kind == Token::Word && meridiemOf(t[k + 1].text);
            // A number begins the time when a colon or an AM/PM word follows, so "3 PM" works
            // without minutes. A second time in the text is refused.
            if (timeStart || meridiemNext) {
                if (!timeNums.empty())
                    return std::nullopt;
                timeNums.push_back(t[k].text.toInt());
                // Takes colon and number in pairs and leaves k on the last number used: "10:30:15"
                // gives 10, 30 and 15. A fourth part or a trailing colon is refused below.
                while (k + 2 < t.size() && t[k + 1].kind == Token::Colon && t[k + 2].kind == Token::Number) {
                    timeNums.push_back(t[k + 2].text.toInt());
                    k += 2;
                }
                if (timeNums.size() > 3 || (k + 1 < t.size() && t[k + 1].kind == Token::Colon))
                    return std::nullopt;
            } else {
                // Four digits are the most a year needs.
                if (t[k].text.size() > 4)
                    return std::nullopt;
                dateNums.push_back(t[k].text.toInt());
                dateTexts.push_back(t[k].text);
            }
        } else if (t[k].kind == Token::Word) {
            // AM and PM count once, and only after a time was read; before that the word is tried
            // as a month or day name.
            if (const int mer = meridiemOf(t[k].text); mer && !timeNums.empty() && !meridiem) {
                meridiem = mer;
            } else if (const int m = monthOfName(t[k].text); m && !monthByName) {
                monthByName = m;
            } else if (!isDayName(t[k].text)) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // Time of day.
    QTime time(0, 0);
    if (!timeNums.empty()) {
        int h = timeNums[0];
        const int mi = timeNums.size() > 1 ? timeNums[1] : 0, se = timeNums.size() > 2 ? timeNums[2] : 0;
        if (meridiem) {
            if (h < 1 || h > 12)
                return std::nullopt;
            // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
            h = h % 12 + (meridiem == 2 ? 12 : 0);
        }
        time = QTime(h, mi, se);
        if (!time.isValid())
            return std::nullopt;
    }
    // Date.
    QDate date;
    const int thisYear = Date().date().year();
    // The length of the text decides, not the value: one or two digits get a century, longer ones
    // are taken as they stand.
    auto year = [](int value, const QString& digits) { return digits.size() <= 2 ? twoDigitYear(value) : value; };
    if (monthByName) {
        if (dateNums.empty() || dateNums.size() > 2)
            return std::nullopt;
        // A number above 31 cannot be a day, so "March 45" is 1 March 1945.
        if (dateNums.size() == 1) {
            // "March 2025" is the first of the month; "5 March" is this year's.
            if (dateTexts[0].size() > 2 || dateNums[0] > 31)
                date = QDate(year(dateNums[0], dateTexts[0]), monthByName, 1);
            else
                date = QDate(thisYear, monthByName, dateNums[0]);
        } else {
            // "2025 March 5" has the year in front; "5 March 2025" and "March 5, 2025" both leave
            // the day first.
            const bool yearFirst = dateTexts[0].size() > 2 || dateNums[0] > 31;
            const int dayIdx = yearFirst ? 1 : 0, yearIdx = yearFirst ? 0 : 1;
            date = QDate(year(dateNums[yearIdx], dateTexts[yearIdx]), monthByName, dateNums[dayIdx]);
        }
    } else if (dateNums.size() == 3) {
        // More than two digits in front must be a year, so "2025/3/5" needs no locale. "3/5/25" is
        // 5 March 2025 under MDY and 3 May 2025 under DMY.
        Order o = dateTexts[0].size() > 2 ? Order::YMD : localeOrder();
        int y = 0, m = 0, d = 0;
        QString yText;
        switch (o) {
        case Order::MDY:
            m = dateNums[0], d = dateNums[1], y = dateNums[2], yText = dateTexts[2];
            break;
        case Order::DMY:
            d = dateNums[0], m = dateNums[1], y = dateNums[2], yText = dateTexts[2];
            break;
        case Order::YMD:
            y = dateNums[0], m = dateNums[1], d = dateNums[2], yText = dateTexts[0];
            break;
        }
        date = QDate(year(y, yText), m, d);
    } else if (dateNums.size() == 2) {
        const Order o = localeOrder();
        // Without a year, YMD and MDY both leave the month first, so only DMY needs a case of its
        // own.
        if (o == Order::DMY)
            date = QDate(thisYear, dateNums[1], dateNums[0]);
        else
            date = QDate(thisYear, dateNums[0], dateNums[1]);
    } else if (dateNums.empty() && !timeNums.empty()) {
        // A time alone lies on the zero day, so its serial is just the fraction: "10:30" gives
        // 0.4375.
        date = zeroDate();
    } else {
        return std::nullopt;
    }
    // Days that do not exist, such as 31 April, end here. Month and day are not swapped to rescue
    // a text: "13/5/2025" is refused under MDY.
    if (!inRange(date))
        return std::nullopt;
    return wallDate(date, time);
}

bool IsDate(const QVariant& v)
{
    // A number is no date here, although CDate() would convert it.
    if (isDateType(v))
        return true;
    if (v.typeId() == QMetaType::QString)
        return dateFromText(v.toString()).has_value();
    return false;
}

QDateTime DateValue(const QString& text)
{
    const auto d = dateFromText(text);
    if (!d)
        fail(com::ERR_TYPE_MISMATCH);
    // Only the day is kept, so a text with a time alone gives the zero day.
    return wallDate(d->date());
}

QDateTime TimeValue(const QString& text)
{
    const auto d = dateFromText(text);
    if (!d)
        fail(com::ERR_TYPE_MISMATCH);
    // Only the time is kept, so a text with a date alone gives midnight on the zero day.
    return wallDate(zeroDate(), d->time());
}

} // namespace vb
