// Format: pattern sections, decimal rounding half away from zero, date tokens.
#include "vb/Format.h"

#include "com/ComError.h"
#include "vb/Conversion.h"
#include "vb/Variant.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vb {

namespace {

// ---- decimal digits --------------------------------------------------------------------

// The digits of |v| read with `precision` significant digits, the point after `point` digits.
struct Digits {
    QString digits;
    int point = 1;
};

Digits decimalDigits(double v, int precision)
{
    Digits d;
    if (v == 0) {
        d.digits = QStringLiteral("0");
        return d;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
    const QString s = QString::fromLatin1(buf);
    const qsizetype e = s.indexOf(u'e');
    d.digits = s.left(e).remove(u'.');
    d.point = s.mid(e + 1).toInt() + 1;
    return d;
}

// Rounds `d` half away from zero to `keep` digits from the left.
void roundAt(Digits& d, int keep)
{
    if (keep < 0) {
        d.digits = QStringLiteral("0");
        d.point = 1;
        return;
    }
    if (keep >= d.digits.size())
        return;
    const bool up = d.digits.at(keep) >= u'5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[i] == u'9') {
                d.digits[i] = u'0';
            } else {
                d.digits[i] = QChar(d.digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            d.digits.prepend(u'1');
            ++d.point;
        }
    }
    if (d.digits.isEmpty()) {
        d.digits = QStringLiteral("0");
        d.point = 1;
    }
}

// Integer and fraction digits of |v| rounded to `decimals` places.
void fixedDigits(double v, int decimals, int precision, QString& intPart, QString& fracPart)
{
    Digits d = decimalDigits(v, precision);
    roundAt(d, d.point + decimals);
    QString all = d.digits;
    int point = d.point;
    if (point < 1) {
        all.prepend(QString(1 - point, u'0'));
        point = 1;
    }
    if (all.size() < point + decimals)
        all.append(QString(point + decimals - all.size(), u'0'));
    intPart = all.left(point);
    fracPart = all.mid(point, decimals);
    while (intPart.size() > 1 && intPart.startsWith(u'0'))
        intPart.remove(0, 1);
}

// ---- pattern sections ------------------------------------------------------------------

QStringList splitSections(const QString& pattern)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern.at(++i);
            continue;
        } else if (!quoted && c == u';') {
            out.append(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    out.append(cur);
    return out;
}

// The characters of a pattern outside quotes and escapes, to tell its kind.
QString unquoted(const QString& pattern)
{
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'\\')
            ++i;
        else if (!quoted)
            out += c;
    }
    return out;
}

bool isNumericPattern(const QString& p)
{
    const QString u = unquoted(p);
    return u.contains(u'0') || u.contains(u'#');
}

bool isDatePattern(const QString& p)
{
    const QString u = unquoted(p).toLower();
    for (QChar c : u)
        if (QStringLiteral("dmyhnswqc").contains(c))
            return true;
    return false;
}

bool isTextPattern(const QString& p)
{
    const QString u = unquoted(p);
    return u.contains(u'@') || u.contains(u'&') || u.contains(u'<') || u.contains(u'>');
}

// ---- numbers ---------------------------------------------------------------------------

struct NumToken {
    enum Kind { Lit, Zero, Hash, Point, Comma, Percent, Exp } kind;
    QString text; // the literal, or for Exp the letter and sign as written
};

std::vector<NumToken> numTokens(const QString& section)
{
    std::vector<NumToken> out;
    bool seenPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            out.push_back({NumToken::Lit, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                out.push_back({NumToken::Lit, QString(section.at(++i))});
        } else if (c == u'0') {
            out.push_back({NumToken::Zero, {}});
        } else if (c == u'#') {
            out.push_back({NumToken::Hash, {}});
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            out.push_back({NumToken::Point, {}});
        } else if (c == u',') {
            out.push_back({NumToken::Comma, {}});
        } else if (c == u'%') {
            out.push_back({NumToken::Percent, {}});
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                   (section.at(i + 1) == u'+' || section.at(i + 1) == u'-')) {
            out.push_back({NumToken::Exp, section.mid(i, 2)});
            ++i;
        } else {
            out.push_back({NumToken::Lit, QString(c)});
        }
    }
    return out;
}

bool isDigitToken(const NumToken& t)
{
    return t.kind == NumToken::Zero || t.kind == NumToken::Hash;
}

// One section applied to a value whose sign the caller has dealt with.
QString formatSection(const QString& section, double value, int precision, bool negativeSign)
{
    const QLocale loc;
    std::vector<NumToken> toks = numTokens(section);
    size_t pointAt = toks.size(), expAt = toks.size();
    for (size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].kind == NumToken::Point && pointAt == toks.size())
            pointAt = i;
        if (toks[i].kind == NumToken::Exp && expAt == toks.size())
            expAt = i;
    }
    const size_t intEnd = std::min(pointAt, expAt);
    // Commas: between integer digits they group; right after the last one they scale.
    size_t firstDigit = intEnd, lastDigit = intEnd;
    for (size_t i = 0; i < intEnd; ++i)
        if (isDigitToken(toks[i])) {
            if (firstDigit == intEnd)
                firstDigit = i;
            lastDigit = i;
        }
    bool grouping = false;
    int scale = 0, intPlaces = 0, minInt = 0;
    bool literalInside = false;
    for (size_t i = 0; i < intEnd; ++i) {
        if (toks[i].kind == NumToken::Comma) {
            if (firstDigit != intEnd && i > firstDigit && i < lastDigit)
                grouping = true;
            else if (firstDigit != intEnd && i > lastDigit)
                ++scale;
        } else if (isDigitToken(toks[i])) {
            ++intPlaces;
            if (toks[i].kind == NumToken::Zero && minInt == 0)
                minInt = 1;
            else if (minInt > 0)
                ++minInt;
        } else if (toks[i].kind == NumToken::Lit && firstDigit != intEnd && i > firstDigit && i < lastDigit) {
            literalInside = true;
        }
    }
    int maxDec = 0, minDec = 0;
    for (size_t i = pointAt + 1; i < expAt && pointAt < toks.size(); ++i)
        if (isDigitToken(toks[i])) {
            ++maxDec;
            if (toks[i].kind == NumToken::Zero)
                minDec = maxDec;
        }
    bool percent = false;
    for (const auto& t : toks)
        if (t.kind == NumToken::Percent)
            percent = true;
    if (intPlaces == 0 && maxDec == 0 && pointAt == toks.size()) {
        // No digits at all: the section is its literal text.
        QString out;
        for (const auto& t : toks)
            out += t.kind == NumToken::Percent ? QStringLiteral("%")
                   : t.kind == NumToken::Comma ? QStringLiteral(",")
                                               : t.text;
        return out;
    }
    double v = std::fabs(value);
    if (percent)
        v *= 100;
    for (int i = 0; i < scale; ++i)
        v /= 1000;

    QString intDigits, fracDigits, expText;
    if (expAt < toks.size()) {
        const int mantInt = std::max(intPlaces, 1);
        Digits d = decimalDigits(v, precision);
        int exp10 = 0;
        if (v != 0) {
            roundAt(d, mantInt + maxDec);
            exp10 = d.point - mantInt;
        }
        QString all = d.digits;
        if (v == 0)
            all = QStringLiteral("0");
        all = all.leftJustified(mantInt + maxDec, u'0', true);
        intDigits = v == 0 ? QStringLiteral("0") : all.left(mantInt);
        fracDigits = all.mid(mantInt, maxDec);
        int expMin = 0;
        for (size_t i = expAt + 1; i < toks.size(); ++i)
            if (isDigitToken(toks[i]))
                ++expMin;
        const QString sign = exp10 < 0                        ? QStringLiteral("-")
                             : toks[expAt].text.at(1) == u'+' ? QStringLiteral("+")
                                                              : QString();
        expText = toks[expAt].text.at(0) + sign + QString::number(std::abs(exp10)).rightJustified(expMin, u'0');
    } else {
        fixedDigits(v, maxDec, precision, intDigits, fracDigits);
    }
    while (fracDigits.size() > minDec && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);
    bool allZero = true;
    for (QChar c : intDigits + fracDigits)
        if (c != u'0')
            allZero = false;
    if (intDigits == u"0" && minInt == 0)
        intDigits.clear();
    if (intDigits.size() < minInt)
        intDigits = intDigits.rightJustified(minInt, u'0');

    QString out;
    if (negativeSign && !allZero)
        out += loc.negativeSign();
    // Integer part: a block at the first digit place, or digit by digit around literals.
    if (!literalInside || grouping) {
        QString block = intDigits;
        if (grouping) {
            const QString g = loc.groupSeparator();
            for (qsizetype i = block.size() - 3; i > 0; i -= 3)
                block.insert(i, g);
        }
        for (size_t i = 0; i < intEnd; ++i) {
            if (i == firstDigit)
                out += block;
            else if (toks[i].kind == NumToken::Lit)
                out += toks[i].text;
            else if (toks[i].kind == NumToken::Percent)
                out += u'%';
        }
    } else {
        QString placed;
        qsizetype left = intDigits.size();
        for (size_t k = intEnd; k-- > 0;) {
            const auto& t = toks[k];
            if (isDigitToken(t)) {
                if (k == firstDigit) {
                    placed.prepend(intDigits.left(left));
                    left = 0;
                } else if (left > 0) {
                    placed.prepend(intDigits.at(--left));
                }
            } else if (t.kind == NumToken::Lit) {
                placed.prepend(t.text);
            } else if (t.kind == NumToken::Percent) {
                placed.prepend(u'%');
            }
        }
        out += placed;
    }
    // Fraction, exponent and what follows.
    qsizetype f = 0;
    for (size_t i = intEnd; i < toks.size(); ++i) {
        const auto& t = toks[i];
        switch (t.kind) {
        case NumToken::Point:
            out += loc.decimalPoint();
            break;
        case NumToken::Zero:
        case NumToken::Hash:
            if (i < expAt && f < fracDigits.size())
                out += fracDigits.at(f++);
            break;
        case NumToken::Exp:
            out += expText;
            break;
        case NumToken::Lit:
            out += t.text;
            break;
        case NumToken::Percent:
            out += u'%';
            break;
        case NumToken::Comma:
            break;
        }
    }
    return out;
}

QString formatNumber(double value, const QString& pattern, int precision)
{
    const QStringList sections = splitSections(pattern);
    auto at = [&](int i) -> const QString* {
        return i < sections.size() && !sections[i].isEmpty() ? &sections[i] : nullptr;
    };
    if (value == 0 && at(2))
        return formatSection(*at(2), 0, precision, false);
    if (value < 0 && at(1))
        return formatSection(*at(1), value, precision, false);
    return formatSection(sections[0], value, precision, value < 0);
}

QString generalNumber(double v, int precision)
{
    return precision <= 7 ? CStr(static_cast<float>(v)) : CStr(v);
}

// ---- dates -----------------------------------------------------------------------------

QString meridiem(const QTime& t, const QString& token)
{
    const bool pm = t.hour() >= 12;
    const QLocale loc;
    if (token.compare(QStringLiteral("AMPM"), Qt::CaseInsensitive) == 0)
        return pm ? loc.pmText() : loc.amText();
    if (token.size() == 5) { // AM/PM
        const QString s = pm ? token.mid(3, 2) : token.left(2);
        return s;
    }
    return pm ? token.mid(2, 1) : token.left(1); // A/P
}

QString formatDate(const QDateTime& dt, const QString& pattern, int firstDayOfWeek, int firstWeekOfYear)
{
    const QLocale loc;
    const QDate d = dt.date();
    const QTime t = dt.time().isValid() ? dt.time() : QTime(0, 0);
    const QString lower = pattern.toLower();
    // With AM/PM anywhere in the pattern, hours run from 1 to 12.
    const bool twelve = lower.contains(QStringLiteral("am/pm")) || lower.contains(QStringLiteral("a/p")) ||
                        lower.contains(QStringLiteral("ampm"));
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < lower.size() && lower.at(i + n) == c)
            ++n;
        return n;
    };
    while (i < pattern.size()) {
        const QChar c = lower.at(i);
        if (pattern.at(i) == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < pattern.size())
                out += pattern.at(i + 1);
            i += 2;
            continue;
        }
        if (lower.mid(i, 5) == u"am/pm" || lower.mid(i, 3) == u"a/p" || lower.mid(i, 4) == u"ampm") {
            const qsizetype n = lower.mid(i, 5) == u"am/pm" ? 5 : lower.mid(i, 4) == u"ampm" ? 4 : 3;
            out += meridiem(t, pattern.mid(i, n));
            i += n;
            continue;
        }
        qsizetype n = run(c);
        switch (c.unicode()) {
        case 'd':
            if (n >= 6)
                out += loc.toString(d, longDateFormat()), n = 6;
            else if (n == 5)
                out += loc.toString(d, shortDateFormat());
            else if (n == 4)
                out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 3)
                out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += QString::number(d.day()).rightJustified(n, u'0');
            afterHour = false;
            break;
        case 'w':
            n = std::min<qsizetype>(n, 2);
            out +=
                QString::number(n == 2 ? weekOfYear(d, firstDayOfWeek, firstWeekOfYear) : Weekday(dt, firstDayOfWeek));
            afterHour = false;
            break;
        case 'm':
            if (n <= 2 && afterHour) {
                out += QString::number(t.minute()).rightJustified(n, u'0');
            } else if (n >= 4) {
                out += loc.monthName(d.month(), QLocale::LongFormat);
                n = 4;
            } else if (n == 3) {
                out += loc.monthName(d.month(), QLocale::ShortFormat);
            } else {
                out += QString::number(d.month()).rightJustified(n, u'0');
            }
            afterHour = false;
            break;
        case 'q':
            n = 1;
            out += QString::number((d.month() - 1) / 3 + 1);
            afterHour = false;
            break;
        case 'y':
            if (n >= 4)
                out += QString::number(d.year()).rightJustified(4, u'0'), n = 4;
            else if (n >= 2)
                out += QString::number(d.year() % 100).rightJustified(2, u'0'), n = 2;
            else
                out += QString::number(d.dayOfYear());
            afterHour = false;
            break;
        case 'h': {
            n = std::min<qsizetype>(n, 2);
            int h = t.hour();
            if (twelve)
                h = h % 12 == 0 ? 12 : h % 12;
            out += QString::number(h).rightJustified(n, u'0');
            afterHour = true;
            break;
        }
        case 'n':
            n = std::min<qsizetype>(n, 2);
            out += QString::number(t.minute()).rightJustified(n, u'0');
            afterHour = false;
            break;
        case 's':
            n = std::min<qsizetype>(n, 2);
            out += QString::number(t.second()).rightJustified(n, u'0');
            afterHour = false;
            break;
        case 't':
            if (n >= 5) {
                out += loc.toString(t, longTimeFormat());
                n = 5;
            } else {
                out += pattern.mid(i, n);
            }
            afterHour = false;
            break;
        case 'c':
            n = 1;
            out += generalDateText(dt);
            afterHour = false;
            break;
        default:
            // Separators and other characters stand as written and keep "m after h".
            n = 1;
            out += pattern.at(i);
            break;
        }
        i += n;
    }
    return out;
}

std::optional<QString> namedDateFormat(const QDateTime& d, const QString& name)
{
    const QLocale loc;
    const QString n = name.toLower();
    if (n == u"general date")
        return generalDateText(d);
    if (n == u"long date")
        return loc.toString(d.date(), longDateFormat());
    if (n == u"medium date")
        return formatDate(d, QStringLiteral("dd-mmm-yy"), vbSunday, vbFirstJan1);
    if (n == u"short date")
        return loc.toString(d.date(), shortDateFormat());
    if (n == u"long time")
        return loc.toString(d.time().isValid() ? d.time() : QTime(0, 0), longTimeFormat());
    if (n == u"medium time")
        return formatDate(d, QStringLiteral("hh:nn AM/PM"), vbSunday, vbFirstJan1);
    if (n == u"short time")
        return formatDate(d, QStringLiteral("hh:nn"), vbSunday, vbFirstJan1);
    return std::nullopt;
}

std::optional<QString> namedNumberFormat(double v, const QString& name, int precision)
{
    const QString n = name.toLower();
    if (n == u"general number")
        return generalNumber(v, precision);
    if (n == u"fixed")
        return formatNumber(v, QStringLiteral("0.00"), precision);
    if (n == u"standard")
        return formatNumber(v, QStringLiteral("#,##0.00"), precision);
    if (n == u"percent")
        return formatNumber(v, QStringLiteral("0.00%"), precision);
    if (n == u"scientific")
        return formatNumber(v, QStringLiteral("0.00E+00"), precision);
    if (n == u"currency") {
        QString i, f;
        fixedDigits(v, 2, precision, i, f);
        const double rounded = (i + u'.' + f).toDouble();
        return QLocale().toCurrencyString(v < 0 && rounded != 0 ? -rounded : rounded, QString(), 2);
    }
    if (n == u"yes/no")
        return v != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (n == u"true/false")
        return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (n == u"on/off")
        return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    return std::nullopt;
}

bool isNamedNumber(const QString& f)
{
    static const QStringList names = {"general number", "fixed",  "standard",   "percent", "scientific",
                                      "currency",       "yes/no", "true/false", "on/off"};
    return names.contains(f.toLower());
}

bool isNamedDate(const QString& f)
{
    static const QStringList names = {"general date", "long date",   "medium date", "short date",
                                      "long time",    "medium time", "short time"};
    return names.contains(f.toLower());
}

QString formatText(const QString& text, const QString& pattern)
{
    const QString section = splitSections(pattern).first();
    QString s = text;
    const QString u = unquoted(section);
    if (u.contains(u'<'))
        s = s.toLower();
    if (u.contains(u'>'))
        s = s.toUpper();
    int places = 0;
    for (QChar c : u)
        if (c == u'@' || c == u'&')
            ++places;
    if (places == 0)
        return s;
    // Placeholders fill from the right; the first takes what is left over.
    QString out;
    qsizetype left = s.size();
    int seen = 0;
    for (qsizetype i = section.size(); i-- > 0;) {
        const QChar c = section.at(i);
        if (c == u'@' || c == u'&') {
            ++seen;
            if (seen == places) {
                out.prepend(s.left(left));
                if (left == 0 && c == u'@')
                    out.prepend(u' ');
                left = 0;
            } else if (left > 0) {
                out.prepend(s.at(--left));
            } else if (c == u'@') {
                out.prepend(u' ');
            }
        } else if (c != u'<' && c != u'>' && c != u'"') {
            out.prepend(c);
        }
    }
    return out;
}

} // namespace

double roundHalfAway(double v, int digits, int precision)
{
    if (digits < 0)
        throw com::ComError(com::ERR_INVALID_CALL);
    if (!std::isfinite(v))
        return v;
    QString i, f;
    fixedDigits(v, digits, precision, i, f);
    const double r = (f.isEmpty() ? i : i + u'.' + f).toDouble();
    return v < 0 ? -r : r;
}

QString Format(const QVariant& expression, const QString& format, int firstDayOfWeek, int firstWeekOfYear)
{
    if (isNull(expression)) {
        const QStringList s = splitSections(format);
        return s.size() > 3 ? formatSection(s[3], 0, 15, false) : QString();
    }
    if (isEmpty(expression))
        return QString();
    const int precision = expression.typeId() == QMetaType::Float ? 7 : 15;
    const bool numericPattern = isNumericPattern(format);
    const bool datePattern = !numericPattern && isDatePattern(format) && !isNamedNumber(format);

    auto asDate = [&](const QDateTime& d) -> QString {
        if (format.isEmpty())
            return generalDateText(d);
        if (auto named = namedDateFormat(d, format))
            return *named;
        return formatDate(d, format, firstDayOfWeek, firstWeekOfYear);
    };
    auto asNumber = [&](double v) -> QString {
        if (format.isEmpty())
            return generalNumber(v, precision);
        if (auto named = namedNumberFormat(v, format, precision))
            return *named;
        if (isNamedDate(format) || datePattern)
            return asDate(fromOADate(v));
        if (!numericPattern && isTextPattern(format))
            return formatText(generalNumber(v, precision), format);
        return formatNumber(v, format, precision);
    };

    if (isDateType(expression)) {
        const QDateTime d = CDate(expression);
        if (numericPattern || isNamedNumber(format))
            return asNumber(toOADate(d));
        return asDate(d);
    }
    if (expression.typeId() == QMetaType::Bool) {
        if (format.isEmpty())
            return expression.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return asNumber(expression.toBool() ? -1 : 0);
    }
    if (isNumberType(expression))
        return asNumber(expression.toDouble());
    const QString text = expression.toString();
    if (format.isEmpty())
        return text;
    if (numericPattern || isNamedNumber(format)) {
        // A text that is no number stays as it is; a date text is never made a serial here.
        if (auto n = numberFromText(text))
            return asNumber(*n);
        return text;
    }
    if (datePattern || isNamedDate(format)) {
        if (auto d = dateFromText(text))
            return asDate(*d);
        if (auto n = numberFromText(text))
            return asDate(fromOADate(*n));
    }
    return formatText(text, format);
}

} // namespace vb
