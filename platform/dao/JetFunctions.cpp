// The Jet functions and Jet's LIKE, registered as SQLite functions on every connection.
#include "dao/JetFunctions.h"

#include "dao/Errors.h"
#include "dao/SqlTranslator.h"

#include <sqlite3.h>

#include <QLocale>
#include <cmath>
#include <optional>

namespace dao {

// ---- dates

QDateTime parseStoredDate(const QString& text)
{
    // Fast path for the stored form; the engine reads many of them.
    const int n = text.size();
    if (n != 10 && n != 19)
        return {};
    auto digits = [&](int from, int count, int& out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = text[i];
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        out = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!digits(0, 4, y) || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' || !digits(8, 2, d))
        return {};
    if (n == 19 && (text[10] != ' ' || !digits(11, 2, h) || text[13] != ':' || !digits(14, 2, mi) ||
                    text[16] != ':' || !digits(17, 2, s)))
        return {};
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString storedDateText(const QDateTime& value)
{
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

const QDate kDayZero(1899, 12, 30);

QDateTime fromSerial(double serial)
{
    const double days = std::floor(serial);
    const double frac = std::fabs(serial - days);
    const qint64 secs = std::llround(frac * 86400.0);
    return QDateTime(kDayZero.addDays(static_cast<qint64>(days)), QTime(0, 0).addSecs(static_cast<int>(secs)));
}

// A function argument as a date: stored text, a date literal text, or a date serial.
std::optional<QDateTime> dateArg(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return fromSerial(sqlite3_value_double(v));
    default: {
        const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
        QDateTime d = parseStoredDate(t);
        if (!d.isValid()) {
            const QString lit = dateLiteralText(t);
            if (!lit.isEmpty())
                d = parseStoredDate(lit);
        }
        if (!d.isValid())
            return QDateTime();
        return d;
    }
    }
}

QString textArg(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), u.size(), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, int number, const QString& text)
{
    const QByteArray m = QStringLiteral("qv:%1:%2").arg(number).arg(text).toUtf8();
    sqlite3_result_error(ctx, m.constData(), m.size());
}

void typeMismatch(sqlite3_context* ctx) { resultError(ctx, com::ERR_TYPE_MISMATCH, com::errorText(13)); }

bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// A number from an argument; text that holds no number fails.
std::optional<double> numberArg(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        bool ok = false;
        const double d = textArg(v).trimmed().toDouble(&ok);
        if (ok)
            return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// ---- numbers as text, rounded half away from zero on 15 significant digits as the run time does

QString fixedDigits(double x, int decimals)
{
    if (x == 0)
        return decimals > 0 ? QStringLiteral("0.") + QString(decimals, '0') : QStringLiteral("0");
    const QString e = QString::number(std::fabs(x), 'e', 14);  // d.dddddddddddddde+XX
    const int ePos = e.indexOf('e');
    QString mant = e.left(ePos);
    mant.remove('.');
    const int exp = e.mid(ePos + 1).toInt();
    // digits of the number with the point after position `point`
    QString digits = mant;
    int point = exp + 1;
    if (point <= 0) {
        digits = QString(1 - point, '0') + digits;
        point = 1;
    }
    if (point > digits.size())
        digits += QString(point - digits.size(), '0');
    const int keep = point + decimals;
    if (keep < digits.size()) {
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                    --i;
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0) {
                digits.prepend('1');
                ++point;
            }
        }
    } else {
        digits += QString(keep - digits.size(), '0');
    }
    QString intPart = digits.left(point);
    while (intPart.size() > 1 && intPart[0] == '0')
        intPart.remove(0, 1);
    const QString frac = digits.mid(point, decimals);
    return decimals > 0 ? intPart + '.' + frac : intPart;
}

QString numberPattern(double x, const QString& pattern)
{
    const int first = [&] {
        for (int i = 0; i < pattern.size(); ++i)
            if (pattern[i] == '0' || pattern[i] == '#' || pattern[i] == '.')
                return i;
        return -1;
    }();
    if (first < 0)
        return pattern;
    int last = first;
    for (int i = first; i < pattern.size(); ++i)
        if (pattern[i] == '0' || pattern[i] == '#' || pattern[i] == '.' || pattern[i] == ',')
            last = i;
    const QString body = pattern.mid(first, last - first + 1);
    const int dot = body.indexOf('.');
    const QString intSpec = dot < 0 ? body : body.left(dot);
    const QString fracSpec = dot < 0 ? QString() : body.mid(dot + 1);
    const int minInt = intSpec.count('0');
    const int decimals = fracSpec.count('0') + fracSpec.count('#');
    const bool group = intSpec.contains(',');
    QString digits = fixedDigits(x, decimals);
    QString intPart = digits.section('.', 0, 0);
    QString frac = digits.section('.', 1, 1);
    // trailing "#" decimals drop their zeros
    int optional = fracSpec.count('#');
    while (optional-- > 0 && frac.endsWith('0'))
        frac.chop(1);
    if (intPart == QLatin1String("0") && minInt == 0)
        intPart.clear();
    while (intPart.size() < minInt)
        intPart.prepend('0');
    if (group) {
        const QString sep = QLocale().groupSeparator();
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, sep);
    }
    QString out = intPart;
    if (!frac.isEmpty())
        out += QLocale().decimalPoint() + frac;
    bool negative = false;
    for (QChar c : out)
        negative = negative || (x < 0 && c >= '1' && c <= '9');
    return pattern.left(first) + (negative ? QStringLiteral("-") : QString()) + out + pattern.mid(last + 1);
}

QString shortDateFormat()
{
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // the short date shows four-digit years, as the system's regional setting does
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

// The run time's date pattern letters (d, m, y, h, n, s, AM/PM) as Qt's.
QString datePattern(const QDateTime& dt, const QString& pattern)
{
    QString out;
    const QString p = pattern;
    bool afterHour = false;
    for (int i = 0; i < p.size();) {
        const QChar c = p[i].toLower();
        int run = 1;
        while (i + run < p.size() && p[i + run].toLower() == c)
            ++run;
        const QDate d = dt.date();
        const QTime t = dt.time();
        QLocale loc;
        if (c == 'd') {
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += QStringLiteral("%1").arg(d.day(), 2, 10, QChar('0'));
            else if (run == 3)
                out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (run == 4)
                out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else
                out += loc.toString(d, shortDateFormat());
        } else if (c == 'm' && !(afterHour && run <= 2)) {
            if (run == 1)
                out += QString::number(d.month());
            else if (run == 2)
                out += QStringLiteral("%1").arg(d.month(), 2, 10, QChar('0'));
            else if (run == 3)
                out += loc.monthName(d.month(), QLocale::ShortFormat);
            else
                out += loc.monthName(d.month(), QLocale::LongFormat);
        } else if (c == 'm' || c == 'n') {
            out += run >= 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QChar('0')) : QString::number(t.minute());
            afterHour = false;
        } else if (c == 'y') {
            if (run <= 2 && run != 1)
                out += QStringLiteral("%1").arg(d.year() % 100, 2, 10, QChar('0'));
            else if (run == 1)
                out += QString::number(d.dayOfYear());
            else
                out += QString::number(d.year());
        } else if (c == 'h') {
            int h = t.hour();
            if (p.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += run >= 2 ? QStringLiteral("%1").arg(h, 2, 10, QChar('0')) : QString::number(h);
            afterHour = true;
        } else if (c == 's') {
            out += run >= 2 ? QStringLiteral("%1").arg(t.second(), 2, 10, QChar('0')) : QString::number(t.second());
        } else if (c == 'a' && p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        } else {
            out += p.mid(i, run);
        }
        i += run;
    }
    return out;
}

bool isDatePattern(const QString& p)
{
    static const char* named[] = {"short date", "long date", "medium date", "general date",
                                  "short time", "long time", "medium time"};
    const QString l = p.toLower();
    for (const char* n : named)
        if (l == QLatin1String(n))
            return true;
    for (QChar c : l)
        if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's')
            return true;
    return false;
}

QString formatDate(const QDateTime& dt, const QString& pattern)
{
    const QString l = pattern.toLower();
    QLocale loc;
    if (l == QLatin1String("short date"))
        return loc.toString(dt.date(), shortDateFormat());
    if (l == QLatin1String("long date"))
        return loc.toString(dt.date(), QLocale::LongFormat);
    if (l == QLatin1String("medium date"))
        return loc.toString(dt.date(), QStringLiteral("dd-MMM-yy"));
    if (l == QLatin1String("short time"))
        return dt.time().toString(QStringLiteral("HH:mm"));
    if (l == QLatin1String("long time") || l == QLatin1String("medium time"))
        return dt.time().toString(QStringLiteral("HH:mm:ss"));
    if (l == QLatin1String("general date") || l.isEmpty()) {
        QString s = loc.toString(dt.date(), shortDateFormat());
        if (dt.time() != QTime(0, 0))
            s += ' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return s;
    }
    return datePattern(dt, pattern);
}

QString formatNumber(double x, const QString& pattern)
{
    const QString l = pattern.toLower();
    QLocale loc;
    if (l == QLatin1String("fixed"))
        return numberPattern(x, QStringLiteral("0.00"));
    if (l == QLatin1String("standard"))
        return numberPattern(x, QStringLiteral("#,##0.00"));
    if (l == QLatin1String("percent"))
        return numberPattern(x * 100, QStringLiteral("0.00")) + '%';
    if (l == QLatin1String("general number") || l.isEmpty()) {
        QString s = QString::number(x, 'g', 15);
        s.replace('.', loc.decimalPoint());
        return s;
    }
    if (l == QLatin1String("currency"))
        return loc.toCurrencyString(x);
    if (l == QLatin1String("yes/no"))
        return x != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (l == QLatin1String("true/false"))
        return x != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (l == QLatin1String("on/off"))
        return x != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    return numberPattern(x, pattern);
}

}  // namespace

QString formatValue(const QVariant& value, const QString& pattern)
{
    if (value.typeId() == QMetaType::QDateTime)
        return formatDate(value.toDateTime(), pattern);
    if (value.typeId() == QMetaType::QDate)
        return formatDate(QDateTime(value.toDate(), QTime(0, 0)), pattern);
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString();
        const QDateTime d = parseStoredDate(t);
        if (d.isValid())
            return formatDate(d, pattern);
        bool ok = false;
        const double x = t.trimmed().toDouble(&ok);
        if (!ok)
            return t;
        return formatValue(x, pattern);
    }
    bool ok = false;
    const double x = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    static const char* numberNames[] = {"fixed", "standard", "percent", "general number", "currency",
                                        "yes/no", "true/false", "on/off"};
    for (const char* n : numberNames)
        if (pattern.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return formatNumber(x, pattern);
    if (isDatePattern(pattern) && !pattern.contains('0') && !pattern.contains('#'))
        return formatDate(fromSerial(x), pattern);
    return formatNumber(x, pattern);
}

// ---- LIKE

namespace {

// One compiled Jet pattern element.
struct PatternItem {
    enum Kind { Literal, AnyOne, AnyRun, Digit, Set } kind;
    QString chars;     // Literal: the character (folded); Set: the members (folded)
    QString ranges;    // Set: pairs of range ends (folded)
    bool negated = false;
};

struct Pattern {
    std::vector<PatternItem> items;
};

Pattern compile(const QString& pattern)
{
    Pattern p;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == '*') {
            if (p.items.empty() || p.items.back().kind != PatternItem::AnyRun)
                p.items.push_back({PatternItem::AnyRun, {}, {}});
        } else if (c == '?') {
            p.items.push_back({PatternItem::AnyOne, {}, {}});
        } else if (c == '#') {
            p.items.push_back({PatternItem::Digit, {}, {}});
        } else if (c == '[') {
            const int close = pattern.indexOf(']', i + 1);
            if (close < 0)
                throw jetError(ERR_INVALID_PATTERN);
            QString inside = pattern.mid(i + 1, close - i - 1);
            PatternItem item{PatternItem::Set, {}, {}};
            if (inside.startsWith('!') && inside.size() > 1) {
                item.negated = true;
                inside.remove(0, 1);
            }
            if (inside.isEmpty()) {
                // "[]" matches the empty text in Jet: no item at all
            } else {
                for (int k = 0; k < inside.size(); ++k) {
                    if (k + 2 < inside.size() && inside[k + 1] == '-') {
                        item.ranges += inside[k].toCaseFolded();
                        item.ranges += inside[k + 2].toCaseFolded();
                        k += 2;
                    } else {
                        item.chars += inside[k].toCaseFolded();
                    }
                }
                p.items.push_back(item);
            }
            i = close;
        } else {
            p.items.push_back({PatternItem::Literal, QString(c.toCaseFolded()), {}});
        }
    }
    return p;
}

bool matchOne(const PatternItem& item, QChar c)
{
    switch (item.kind) {
    case PatternItem::Literal:
        return c.toCaseFolded() == item.chars[0];
    case PatternItem::AnyOne:
        return true;
    case PatternItem::Digit:
        return c.isDigit();
    case PatternItem::Set: {
        const QChar f = c.toCaseFolded();
        bool in = item.chars.contains(f);
        for (int k = 0; !in && k + 1 < item.ranges.size(); k += 2)
            in = f >= item.ranges[k] && f <= item.ranges[k + 1];
        return in != item.negated;
    }
    default:
        return false;
    }
}

bool matchFrom(const Pattern& p, size_t pi, const QString& s, int si)
{
    // Iterative with one backtrack point per "*" (the classic wildcard walk).
    size_t starItem = SIZE_MAX;
    int starPos = -1;
    while (true) {
        if (pi < p.items.size() && p.items[pi].kind == PatternItem::AnyRun) {
            starItem = pi++;
            starPos = si;
            continue;
        }
        if (si == s.size() && pi == p.items.size())
            return true;
        if (si < s.size() && pi < p.items.size() && matchOne(p.items[pi], s[si])) {
            ++pi;
            ++si;
            continue;
        }
        if (starItem != SIZE_MAX && starPos < s.size()) {
            pi = starItem + 1;
            si = ++starPos;
            continue;
        }
        return false;
    }
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc < 2 || anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        try {
            pattern = new Pattern(compile(textArg(argv[0])));
        } catch (const com::ComError& e) {
            resultError(ctx, e.number(), e.description());
            return;
        }
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<Pattern*>(p); });
        pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            // SQLite dropped it at once (no cache): match with a fresh one
            const Pattern once = compile(textArg(argv[0]));
            sqlite3_result_int(ctx, matchFrom(once, 0, textArg(argv[1]), 0) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, matchFrom(*pattern, 0, textArg(argv[1]), 0) ? 1 : 0);
}

// ---- the other functions

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QVariant v;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
        v = static_cast<qlonglong>(sqlite3_value_int64(argv[0]));
        break;
    case SQLITE_FLOAT:
        v = sqlite3_value_double(argv[0]);
        break;
    default:
        v = textArg(argv[0]);
    }
    const QString pattern = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? textArg(argv[1]) : QString();
    resultText(ctx, formatValue(v, pattern));
}

template <double (*Round)(double)>
void fnIntLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (type == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    const auto x = numberArg(argv[0]);
    if (!x) {
        typeMismatch(ctx);
        return;
    }
    sqlite3_result_double(ctx, Round(*x));
}

double truncate(double x) { return std::trunc(x); }
double floorOf(double x) { return std::floor(x); }

// CInt and CLng round half to even and overflow outside their range.
template <qint64 Low, qint64 High>
void fnConvertInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        resultError(ctx, com::ERR_INVALID_CALL, QStringLiteral("Invalid use of Null"));
        return;
    }
    const auto x = numberArg(argv[0]);
    if (!x) {
        typeMismatch(ctx);
        return;
    }
    const double r = std::nearbyint(*x);
    if (r < Low || r > High) {
        resultError(ctx, com::ERR_OVERFLOW, com::errorText(com::ERR_OVERFLOW));
        return;
    }
    sqlite3_result_int64(ctx, static_cast<qint64>(r));
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto x = numberArg(argv[0]);
    if (!x) {
        typeMismatch(ctx);
        return;
    }
    sqlite3_result_double(ctx, *x);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        resultText(ctx, formatNumber(sqlite3_value_double(argv[0]), QString()));
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

void fnCDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto d = dateArg(argv[0]);
    if (!d) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!d->isValid()) {
        typeMismatch(ctx);
        return;
    }
    resultText(ctx, storedDateText(*d));
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    const QDateTime now = QDateTime::currentDateTime();
    resultText(ctx, storedDateText(QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(),
                                                                 now.time().second()))));
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, storedDateText(QDateTime(QDate::currentDate(), QTime(0, 0))));
}

template <int Part>
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto d = dateArg(argv[0]);
    if (!d) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!d->isValid()) {
        typeMismatch(ctx);
        return;
    }
    int v = 0;
    switch (Part) {
    case 0: v = d->date().year(); break;
    case 1: v = d->date().month(); break;
    case 2: v = d->date().day(); break;
    case 3: v = d->time().hour(); break;
    case 4: v = d->time().minute(); break;
    default: v = d->time().second(); break;
    }
    sqlite3_result_int(ctx, v);
}

int weekday(const QDate& d, int firstDay)
{
    // the run time's numbering: Sunday 1 .. Saturday 7, shifted by the first day of the week
    const int sundayBased = d.dayOfWeek() % 7 + 1;
    return (sundayBased - firstDay + 7) % 7 + 1;
}

void fnWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto d = dateArg(argv[0]);
    if (!d) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!d->isValid()) {
        typeMismatch(ctx);
        return;
    }
    const int first = argc > 1 ? sqlite3_value_int(argv[1]) : 1;
    sqlite3_result_int(ctx, weekday(d->date(), first < 1 || first > 7 ? 1 : first));
}

void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    int y = sqlite3_value_int(argv[0]);
    if (y >= 0 && y < 30)
        y += 2000;
    else if (y >= 30 && y < 100)
        y += 1900;
    const int m = sqlite3_value_int(argv[1]);
    const int d = sqlite3_value_int(argv[2]);
    const QDate base = QDate(y, 1, 1).addMonths(m - 1).addDays(d - 1);
    resultText(ctx, storedDateText(QDateTime(base, QTime(0, 0))));
}

qint64 secondsOf(const QDateTime& d) { return kDayZero.daysTo(d.date()) * 86400LL + d.time().msecsSinceStartOfDay() / 1000; }

void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString interval = textArg(argv[0]).toLower();
    const auto a = dateArg(argv[1]);
    const auto b = dateArg(argv[2]);
    if (!a->isValid() || !b->isValid()) {
        typeMismatch(ctx);
        return;
    }
    const QDate da = a->date(), db = b->date();
    qint64 r = 0;
    if (interval == QLatin1String("d") || interval == QLatin1String("y"))
        r = da.daysTo(db);
    else if (interval == QLatin1String("yyyy"))
        r = db.year() - da.year();
    else if (interval == QLatin1String("m"))
        r = (db.year() - da.year()) * 12 + db.month() - da.month();
    else if (interval == QLatin1String("q"))
        r = (db.year() - da.year()) * 4 + (db.month() - 1) / 3 - (da.month() - 1) / 3;
    else if (interval == QLatin1String("w"))
        r = da.daysTo(db) / 7;
    else if (interval == QLatin1String("ww")) {
        const int first = argc > 3 ? sqlite3_value_int(argv[3]) : 1;
        const QDate wa = da.addDays(1 - weekday(da, first)), wb = db.addDays(1 - weekday(db, first));
        r = wa.daysTo(wb) / 7;
    } else if (interval == QLatin1String("h"))
        r = secondsOf(*b) / 3600 - secondsOf(*a) / 3600;
    else if (interval == QLatin1String("n"))
        r = secondsOf(*b) / 60 - secondsOf(*a) / 60;
    else if (interval == QLatin1String("s"))
        r = secondsOf(*b) - secondsOf(*a);
    else {
        resultError(ctx, com::ERR_INVALID_CALL, com::errorText(com::ERR_INVALID_CALL));
        return;
    }
    sqlite3_result_int64(ctx, r);
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textArg(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textArg(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int start = sqlite3_value_int(argv[1]);
    if (start < 1) {
        resultError(ctx, com::ERR_INVALID_CALL, com::errorText(com::ERR_INVALID_CALL));
        return;
    }
    const QString s = textArg(argv[0]);
    resultText(ctx, argc > 2 ? s.mid(start - 1, qMax(0, sqlite3_value_int(argv[2]))) : s.mid(start - 1));
}

void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    int start = 1;
    int at = 0;
    if (argc == 3) {
        start = sqlite3_value_int(argv[0]);
        at = 1;
    }
    if (anyNull(2, argv + at)) {
        sqlite3_result_null(ctx);
        return;
    }
    const int pos = textArg(argv[at]).indexOf(textArg(argv[at + 1]), qMax(0, start - 1), Qt::CaseInsensitive);
    sqlite3_result_int(ctx, pos + 1);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = textArg(argv[0]);
    s.remove(' ').remove('\t').remove('\n');
    int end = 0;
    if (end < s.size() && (s[end] == '-' || s[end] == '+'))
        ++end;
    while (end < s.size() && s[end].isDigit())
        ++end;
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && s[end].isDigit())
            ++end;
    }
    sqlite3_result_double(ctx, s.left(end).toDouble());
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

void add(sqlite3* db, const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**),
         bool deterministic = true)
{
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, args, flags, nullptr, fn, nullptr, nullptr, nullptr);
}

}  // namespace

bool likeMatch(const QString& pattern, const QString& value)
{
    return matchFrom(compile(pattern), 0, value, 0);
}

void registerJetFunctions(sqlite3* db)
{
    add(db, "like", 2, likeFunction);
    add(db, "like", 3, likeFunction);
    add(db, "jet_format", 1, fnFormat, false);
    add(db, "jet_format", 2, fnFormat, false);
    add(db, "jet_int", 1, fnIntLike<floorOf>);
    add(db, "jet_fix", 1, fnIntLike<truncate>);
    add(db, "jet_cint", 1, fnConvertInt<-32768, 32767>);
    add(db, "jet_clng", 1, fnConvertInt<-2147483648LL, 2147483647LL>);
    add(db, "jet_cdbl", 1, fnCDbl);
    add(db, "jet_cstr", 1, fnCStr);
    add(db, "jet_cdate", 1, fnCDate);
    add(db, "jet_now", 0, fnNow, false);
    add(db, "jet_date", 0, fnDate, false);
    add(db, "jet_year", 1, fnDatePart<0>);
    add(db, "jet_month", 1, fnDatePart<1>);
    add(db, "jet_day", 1, fnDatePart<2>);
    add(db, "jet_hour", 1, fnDatePart<3>);
    add(db, "jet_minute", 1, fnDatePart<4>);
    add(db, "jet_second", 1, fnDatePart<5>);
    add(db, "jet_weekday", 1, fnWeekday);
    add(db, "jet_weekday", 2, fnWeekday);
    add(db, "jet_dateserial", 3, fnDateSerial);
    add(db, "jet_datediff", 3, fnDateDiff, false);
    add(db, "jet_datediff", 4, fnDateDiff, false);
    add(db, "jet_left", 2, fnLeft);
    add(db, "jet_right", 2, fnRight);
    add(db, "jet_mid", 2, fnMid);
    add(db, "jet_mid", 3, fnMid);
    add(db, "jet_instr", 2, fnInStr);
    add(db, "jet_instr", 3, fnInStr);
    add(db, "jet_nz", 1, fnNz);
    add(db, "jet_nz", 2, fnNz);
    add(db, "jet_val", 1, fnVal);
    add(db, "jet_isnull", 1, fnIsNull);
}

}  // namespace dao
