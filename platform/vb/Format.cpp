// Format: pattern sections, decimal rounding half away from zero, date tokens.
#include "vb/Format.h"

#include "com/ComError.h"
#include "vb/Conversion.h"
#include "vb/Variant.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace vb {

namespace {

// ---- decimal digits --------------------------------------------------------------------

// The digits of |v| read with `precision` significant digits, the point after `point` digits.
struct Digits {
    // The value is 0.digits times ten to the power `point`, so `point` may be zero or negative, or
    // larger than the number of digits. 1234.5 has point 4, and 0.05 has digits starting with 5
    // and point -1.
    QString digits;
    int point = 1;
};

// Reading the double at 15 significant digits (7 for a float) drops the binary noise before any
// rounding takes place. 1.005 is stored slightly below its written value, yet it reads as
// 100500000000000 here and so rounds to 1.01 at two places.
Digits decimalDigits(double v, int precision)
{
    Digits d;
    if (v == 0) {
        d.digits = QStringLiteral("0");
        return d;
    }
    // to_chars, not printf: the C library's locale would write its own decimal point.
    char buf[64];
    // Scientific notation counts the digits after the point, hence `precision - 1`: one digit
    // stands before it, and together they make `precision` digits.
    const auto end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, precision - 1).ptr;
    const QString s = QString::fromLatin1(buf, end - buf);
    const qsizetype e = s.indexOf(u'e');
    d.digits = s.left(e).remove(u'.');
    // The exponent belongs to a point after the first digit, while `point` counts from the left
    // end, so it is one more. 1234.5 prints with e+03 and gives 4.
    d.point = s.mid(e + 1).toInt() + 1;
    return d;
}

// Rounds `d` half away from zero to `keep` digits from the left.
void roundAt(Digits& d, int keep)
{
    // A negative `keep` means that the first significant digit lies at least two places right of
    // the last one kept, so the value is below a tenth of that place and rounds to zero. 0.004 at
    // one place has point -2 and keep -1.
    if (keep < 0) {
        d.digits = QStringLiteral("0");
        d.point = 1;
        return;
    }
    if (keep >= d.digits.size())
        return;
    // Looking at the first dropped digit alone is enough, since the digits are a magnitude and a
    // half rounds up whatever follows it.
    const bool up = d.digits.at(keep) >= u'5';
    d.digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        // The carry runs left through the nines. 9.99 at one place keeps 99, which turns to 00,
        // and the 1 put in front with `point` raised to 2 makes it 10.0. The result is then one
        // digit longer than `keep`.
        for (; i >= 0; --i) {
            if (d.digits[i] == u'9') {
                d.digits[i] = u'0';
            } else {
                d.digits[i] = QChar(d.digits[i].unicode() + 1);
                break;
            }
        }
        // This is also the way for `keep` 0, where no digit is left to carry into: 0.5 at no
        // places has point 0, is cut to nothing, and becomes 1 with point 1.
        if (i < 0) {
            d.digits.prepend(u'1');
            ++d.point;
        }
    }
    // With `keep` 0 and no rounding up nothing remains, as for 0.4 at no places, and an empty
    // string would break the callers that expect at least one digit.
    if (d.digits.isEmpty()) {
        d.digits = QStringLiteral("0");
        d.point = 1;
    }
}

// Integer and fraction digits of |v| rounded to `decimals` places.
void fixedDigits(double v, int decimals, int precision, QString& intPart, QString& fracPart)
{
    Digits d = decimalDigits(v, precision);
    // Digits before the point plus the wanted places gives the count to keep from the left; it may
    // be zero or negative for small values.
    roundAt(d, d.point + decimals);
    QString all = d.digits;
    int point = d.point;
    if (point < 1) {
        // A value below 1 gets its leading zeros written out, so that the split at `point` works
        // for it too. 0.05 at two places has digits 5 and point -1, becomes 005 with point 1, and
        // splits into 0 and 05.
        all.prepend(QString(1 - point, u'0'));
        point = 1;
    }
    // The digits end at the precision or earlier, so zeros fill the places beyond them. A value of
    // 1e20 carries 15 digits and needs 21 before the point.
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
    // Quotes and backslashes stay in the sections, because each section is tokenised again later
    // and needs them to tell literals from places. The list holds at least one entry, even for an
    // empty pattern, so callers may take the first without a check.
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && c == u'\\' && i + 1 < pattern.size()) {
            // The escaped character is copied together with its backslash, so an escaped semicolon
            // does not split and an escaped quote does not open a quoted run.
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

// A digit place outside quotes decides for a number, even when date letters stand beside it:
// `Format` tests this before it asks for a date pattern.
bool isNumericPattern(const QString& p)
{
    const QString u = unquoted(p);
    return u.contains(u'0') || u.contains(u'#');
}

// One such letter is enough, so names like "Fixed" or "Currency" match as well. The caller has to
// rule out the named number formats first.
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

// Quotes and escapes are resolved here, so later steps see a literal as plain text and cannot
// mistake a quoted 0 or # for a digit place.
std::vector<NumToken> numTokens(const QString& section)
{
    std::vector<NumToken> out;
    bool seenPoint = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            // An unclosed quote runs to the end of the section.
            const qsizetype stop = end < 0 ? section.size() : end;
            out.push_back({NumToken::Lit, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'\\') {
            if (i + 1 < section.size())
                out.push_back({NumToken::Lit, QString(section.at(++i))});
        } else if (c == u'0') {
            out.push_back({NumToken::Zero, {}});
        } else if (c == u'#') {
            // A second point falls through to the last branch and becomes a literal, so a section
            // has at most one Point token.
            out.push_back({NumToken::Hash, {}});
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            out.push_back({NumToken::Point, {}});
        } else if (c == u',') {
            out.push_back({NumToken::Comma, {}});
        } else if (c == u'%') {
            // An E counts as an exponent when a sign follows it directly; otherwise it is a
            // literal letter.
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
// Where a number section's parts are and what its digit places ask for.
struct SectionLayout {
    size_t pointAt = 0, expAt = 0, intEnd = 0; // token positions; size() when absent
    size_t firstDigit = 0, lastDigit = 0;      // of the integer part; intEnd when none
    bool grouping = false;                     // commas between integer digits
    int scale = 0;                             // commas right after the last one, each /1000
    // `intPlaces` counts the digit places before the point, and `minInt` those from the first 0
    // onwards, which must show a digit. "#,##0" gives 4 and 1, while "0#" gives 2 and 2.
    int intPlaces = 0, minInt = 0;
    bool literalInside = false; // a literal between integer digits
    // `maxDec` is where the value is rounded, and `minDec` reaches to the last 0, below which
    // trailing zeros are not dropped. "0.0#" gives 2 and 1, "0.#0" gives 2 and 2.
    int maxDec = 0, minDec = 0;
    bool percent = false;
};

SectionLayout layoutOf(const std::vector<NumToken>& toks)
{
    SectionLayout l;
    l.pointAt = l.expAt = toks.size();
    for (size_t i = 0; i < toks.size(); ++i) {
        if (toks[i].kind == NumToken::Point && l.pointAt == toks.size())
            l.pointAt = i;
        if (toks[i].kind == NumToken::Exp && l.expAt == toks.size())
            l.expAt = i;
    }
    // The integer part ends at the point or at the exponent, whichever comes first, so "0E+00"
    // without a point does not count its exponent places as integer places.
    l.intEnd = std::min(l.pointAt, l.expAt);
    l.firstDigit = l.lastDigit = l.intEnd;
    // The first and last digit places must be known before the commas are judged, hence a pass of
    // its own.
    for (size_t i = 0; i < l.intEnd; ++i)
        if (isDigitToken(toks[i])) {
            if (l.firstDigit == l.intEnd)
                l.firstDigit = i;
            l.lastDigit = i;
        }
    // Commas: between integer digits they group; right after the last one they scale.
    const bool hasDigits = l.firstDigit != l.intEnd;
    // In "#,##0,," the first comma lies between digit places and sets `grouping`, while the last
    // two follow them and make `scale` 2. A comma before the first digit place does neither.
    for (size_t i = 0; i < l.intEnd; ++i) {
        if (toks[i].kind == NumToken::Comma) {
            if (hasDigits && i > l.firstDigit && i < l.lastDigit)
                l.grouping = true;
            else if (hasDigits && i > l.lastDigit)
                ++l.scale;
        } else if (isDigitToken(toks[i])) {
            ++l.intPlaces;
            if (toks[i].kind == NumToken::Zero && l.minInt == 0)
                l.minInt = 1;
            else if (l.minInt > 0)
                ++l.minInt;
        } else if (toks[i].kind == NumToken::Lit && hasDigits && i > l.firstDigit && i < l.lastDigit) {
            l.literalInside = true;
        }
    }
    for (size_t i = l.pointAt + 1; i < l.expAt && l.pointAt < toks.size(); ++i)
        if (isDigitToken(toks[i])) {
            ++l.maxDec;
            if (toks[i].kind == NumToken::Zero)
                l.minDec = l.maxDec;
        }
    for (const auto& t : toks)
        if (t.kind == NumToken::Percent)
            l.percent = true;
    return l;
}

// A section without digit places is its literal text.
QString literalSection(const std::vector<NumToken>& toks)
{
    // Percent and Comma tokens carry no text of their own, so their characters are written back
    // here.
    QString out;
    for (const auto& t : toks)
        out += t.kind == NumToken::Percent ? QStringLiteral("%")
               : t.kind == NumToken::Comma ? QStringLiteral(",")
                                           : t.text;
    return out;
}

// The digits a section shows: integer and fraction places, and the exponent text.
struct SectionDigits {
    QString intDigits, fracDigits, expText;
};

// Fits the mantissa to the integer places of the section and derives the exponent from that.
// 12345.678 with "0.00E+00" has point 5, keeps 123, and gets exponent 5 - 1 = 4, which shows as
// 1.23E+04.
SectionDigits scientificDigits(double v, const std::vector<NumToken>& toks, const SectionLayout& l, int precision)
{
    SectionDigits out;
    const int mantInt = std::max(l.intPlaces, 1);
    Digits d = decimalDigits(v, precision);
    int exp10 = 0;
    if (v != 0) {
        roundAt(d, mantInt + l.maxDec);
        // The exponent is taken after rounding, since a carry moves the point: 9.996 rounds to
        // 1000 with point 2, which gives exponent 1 and not 0.
        exp10 = d.point - mantInt;
    }
    QString all = d.digits;
    if (v == 0)
        all = QStringLiteral("0");
    // Pads short digits with zeros and, through the last argument, cuts the extra digit a carry
    // leaves: 1000 becomes 100 for "0.00E+00" and shows as 1.00E+01.
    all = all.leftJustified(mantInt + l.maxDec, u'0', true);
    out.intDigits = v == 0 ? QStringLiteral("0") : all.left(mantInt);
    out.fracDigits = all.mid(mantInt, l.maxDec);
    int expMin = 0;
    // The places after the E set a minimum width, so a longer exponent is written in full.
    for (size_t i = l.expAt + 1; i < toks.size(); ++i)
        if (isDigitToken(toks[i]))
            ++expMin;
    // A negative exponent shows its sign under both E+ and E-; a plus appears under E+ alone.
    const QString sign = exp10 < 0                          ? QStringLiteral("-")
                         : toks[l.expAt].text.at(1) == u'+' ? QStringLiteral("+")
                                                            : QString();
    out.expText = toks[l.expAt].text.at(0) + sign + QString::number(std::abs(exp10)).rightJustified(expMin, u'0');
    return out;
}

// The integer part as a block at the first digit place, grouped when asked.
QString integerAsBlock(const std::vector<NumToken>& toks, const SectionLayout& l, const QString& intDigits,
                       const QLocale& loc)
{
    QString block = intDigits;
    if (l.grouping) {
        const QString g = loc.groupSeparator();
        // Separators go in from the right, so an insertion does not shift the positions still to
        // come. The `i > 0` test keeps one from landing in front of 123.
        for (qsizetype i = block.size() - 3; i > 0; i -= 3)
            block.insert(i, g);
    }
    QString out;
    for (size_t i = 0; i < l.intEnd; ++i) {
        // The whole number is written at the first digit place and the other places write nothing,
        // so it may have more digits than the pattern has places.
        if (i == l.firstDigit)
            out += block;
        else if (toks[i].kind == NumToken::Lit)
            out += toks[i].text;
        else if (toks[i].kind == NumToken::Percent)
            out += u'%';
    }
    return out;
}

// The integer part digit by digit from the right, around the literals between its places; the
// first place takes every digit left over.
QString integerAroundLiterals(const std::vector<NumToken>& toks, const SectionLayout& l, const QString& intDigits)
{
    QString placed;
    qsizetype left = intDigits.size();
    // For 5551234 with "000-0000" the last four places take 1234, the dash is put before them, and
    // the first three take 555. With 1234 and "###-####" the digits run out, but the dash is still
    // written: -1234.
    for (size_t k = l.intEnd; k-- > 0;) {
        const auto& t = toks[k];
        if (isDigitToken(t)) {
            if (k == l.firstDigit) {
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
    return placed;
}

// The fraction, the exponent and what follows them.
QString fractionAndAfter(const std::vector<NumToken>& toks, const SectionLayout& l, const SectionDigits& digits,
                         const QLocale& loc)
{
    QString out;
    qsizetype f = 0;
    for (size_t i = l.intEnd; i < toks.size(); ++i) {
        const auto& t = toks[i];
        switch (t.kind) {
        case NumToken::Point:
            out += loc.decimalPoint();
            break;
        case NumToken::Zero:
        case NumToken::Hash:
            // Digit places behind the exponent are skipped because `expText` already holds those
            // digits. Places whose trailing zeros were dropped write nothing.
            if (i < l.expAt && f < digits.fracDigits.size())
                out += digits.fracDigits.at(f++);
            break;
        case NumToken::Exp:
            out += digits.expText;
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

// Formats the magnitude of `value`: tokens, layout, scaling, digits, then assembly. The sign is
// written when `negativeSign` asks for it, since a section made for negative values brings its own
// marks.
QString formatSection(const QString& section, double value, int precision, bool negativeSign)
{
    const QLocale loc;
    const std::vector<NumToken> toks = numTokens(section);
    const SectionLayout l = layoutOf(toks);
    if (l.intPlaces == 0 && l.maxDec == 0 && l.pointAt == toks.size())
        return literalSection(toks);
    double v = std::fabs(value);
    // Percent and thousands scaling come before rounding, or the places would be cut from the
    // wrong number. 0.125 with "0%" becomes 12.5 and shows 13%, and 1234567 with "#,##0," becomes
    // 1234.567 and shows 1,235 in a locale with comma groups.
    if (l.percent)
        v *= 100;
    for (int i = 0; i < l.scale; ++i)
        v /= 1000;
    SectionDigits digits;
    if (l.expAt < toks.size())
        digits = scientificDigits(v, toks, l, precision);
    else
        fixedDigits(v, l.maxDec, precision, digits.intDigits, digits.fracDigits);
    // Optional places lose their trailing zeros, but the Point token is still written: 1 with
    // "0.##" shows as "1." with the locale's decimal point.
    while (digits.fracDigits.size() > l.minDec && digits.fracDigits.endsWith(u'0'))
        digits.fracDigits.chop(1);
    // A negative value that rounds to zero shows no sign, so -0.001 with "0.00" is 0.00.
    const bool allZero =
        std::all_of(digits.intDigits.cbegin(), digits.intDigits.cend(), [](QChar c) { return c == u'0'; }) &&
        std::all_of(digits.fracDigits.cbegin(), digits.fracDigits.cend(), [](QChar c) { return c == u'0'; });
    // Without a 0 place the integer zero is left out: 0.5 with "#.00" shows as .50, and 0 with "#"
    // as nothing.
    if (digits.intDigits == u"0" && l.minInt == 0)
        digits.intDigits.clear();
    if (digits.intDigits.size() < l.minInt)
        digits.intDigits = digits.intDigits.rightJustified(l.minInt, u'0');

    QString out;
    if (negativeSign && !allZero)
        out += loc.negativeSign();
    // Grouping takes precedence over literals between the places; such literals then follow the
    // grouped block.
    out += !l.literalInside || l.grouping ? integerAsBlock(toks, l, digits.intDigits, loc)
                                          : integerAroundLiterals(toks, l, digits.intDigits);
    return out + fractionAndAfter(toks, l, digits, loc);
}

QString formatNumber(double value, const QString& pattern, int precision)
{
    const QStringList sections = splitSections(pattern);
    // A section that is absent and one that is empty count the same, so "0;;" uses the first
    // section for negative values and zero too.
    auto at = [&](int i) -> const QString* {
        return i < sections.size() && !sections[i].isEmpty() ? &sections[i] : nullptr;
    };
    if (value == 0 && at(2))
        return formatSection(*at(2), 0, precision, false);
    // The second section gets no automatic minus: -5 with "0;(0)" shows as (5). With one section
    // alone the last line adds the sign. The choice rests on the value before rounding.
    if (value < 0 && at(1))
        return formatSection(*at(1), value, precision, false);
    return formatSection(sections[0], value, precision, value < 0);
}

QString generalNumber(double v, int precision)
{
    // A float arrives here widened to double; casting it back restores the short value, so that
    // 0.1 does not show the digits gained by widening.
    return precision <= 7 ? CStr(static_cast<float>(v)) : CStr(v);
}

// ---- dates -----------------------------------------------------------------------------

QString meridiem(const QTime& t, const QString& token)
{
    const bool pm = t.hour() >= 12;
    const QLocale loc;
    if (token.compare(QStringLiteral("AMPM"), Qt::CaseInsensitive) == 0)
        return pm ? loc.pmText() : loc.amText();
    // The text is cut from the marker as the pattern spells it, so "am/pm" gives pm and "AM/PM"
    // gives PM. AMPM above takes the locale's words instead.
    if (token.size() == 5) { // AM/PM
        const QString s = pm ? token.mid(3, 2) : token.left(2);
        return s;
    }
    return pm ? token.mid(2, 1) : token.left(1); // A/P
}

// What the letters of a date pattern read from.
struct DateParts {
    QLocale loc;
    QDateTime dt;
    QDate d;
    QTime t;
    bool twelve = false; // AM/PM in the pattern: hours run from 1 to 12
    int firstDayOfWeek = 0, firstWeekOfYear = 0;
};

// The text of one run of a pattern letter, and how many of the letters it used.
struct DateField {
    // `used` may be less than the run, and the letters left over are then read as a new run. It
    // must be at least 1, or the loop in `formatDate` would not move on.
    QString text;
    qsizetype used;
};

QString padded(int value, qsizetype places)
{
    return QString::number(value).rightJustified(places, u'0');
}

DateField dayField(const DateParts& p, qsizetype n)
{
    // Six letters are the long date and five the short one. A run of eight writes the long date
    // and then the day in two digits.
    if (n >= 6)
        return {p.loc.toString(p.d, longDateFormat()), 6};
    if (n == 5)
        return {p.loc.toString(p.d, shortDateFormat()), n};
    if (n == 4)
        return {p.loc.dayName(p.d.dayOfWeek(), QLocale::LongFormat), n};
    if (n == 3)
        return {p.loc.dayName(p.d.dayOfWeek(), QLocale::ShortFormat), n};
    return {padded(p.d.day(), n), n};
}

DateField weekField(const DateParts& p, qsizetype n)
{
    // One letter is the day of the week as a number, two are the week of the year. In a longer run
    // the rest starts again.
    n = std::min<qsizetype>(n, 2);
    return {QString::number(n == 2 ? weekOfYear(p.d, p.firstDayOfWeek, p.firstWeekOfYear)
                                   : Weekday(p.dt, p.firstDayOfWeek)),
            n};
}

// "m" right after an hour is the minute.
DateField monthField(const DateParts& p, qsizetype n, bool afterHour)
{
    // This holds for one or two letters, so "mmm" after an hour is still the month name.
    if (n <= 2 && afterHour)
        return {padded(p.t.minute(), n), n};
    if (n >= 4)
        return {p.loc.monthName(p.d.month(), QLocale::LongFormat), 4};
    if (n == 3)
        return {p.loc.monthName(p.d.month(), QLocale::ShortFormat), n};
    return {padded(p.d.month(), n), n};
}

DateField yearField(const DateParts& p, qsizetype n)
{
    if (n >= 4)
        return {padded(p.d.year(), 4), 4};
    // Three letters split: the first two give the year without its century and the third, read as
    // a new run, gives the day of the year, which is what a single y stands for.
    if (n >= 2)
        return {padded(p.d.year() % 100, 2), 2};
    return {QString::number(p.d.dayOfYear()), n};
}

DateField hourField(const DateParts& p, qsizetype n)
{
    int h = p.t.hour();
    if (p.twelve)
        h = h % 12 == 0 ? 12 : h % 12;
    return {padded(h, std::min<qsizetype>(n, 2)), std::min<qsizetype>(n, 2)};
}

DateField timeField(const DateParts& p, const QString& letters)
{
    // Five letters stand for the long time; a shorter run is no field and is written as it stands.
    if (letters.size() >= 5)
        return {p.loc.toString(p.t, longTimeFormat()), 5};
    return {letters, letters.size()};
}

// One run of a pattern letter at `i`; `afterHour` tells whether an hour came last.
DateField dateField(const DateParts& p, const QString& pattern, qsizetype i, qsizetype n, bool& afterHour)
{
    const bool hourBefore = afterHour;
    // An hour's effect ends with the next field letter, so in "hh:mm mm" the first mm is the
    // minute and the second the month. Quoted text and AM/PM markers do not pass through here and
    // leave it in force.
    afterHour = false;
    switch (pattern.at(i).toLower().unicode()) {
    case 'd':
        return dayField(p, n);
    case 'w':
        return weekField(p, n);
    case 'm':
        return monthField(p, n, hourBefore);
    case 'q':
        // Whole division maps months 1 to 3 to quarter 1; August gives 7 / 3 + 1 = 3.
        return {QString::number((p.d.month() - 1) / 3 + 1), 1};
    case 'y':
        return yearField(p, n);
    case 'h':
        afterHour = true;
        return hourField(p, n);
    case 'n':
        return {padded(p.t.minute(), std::min<qsizetype>(n, 2)), std::min<qsizetype>(n, 2)};
    case 's':
        return {padded(p.t.second(), std::min<qsizetype>(n, 2)), std::min<qsizetype>(n, 2)};
    case 't':
        return timeField(p, pattern.mid(i, n));
    case 'c':
        return {generalDateText(p.dt), 1};
    default:
        // Separators and other characters stand as written and keep "m after h".
        afterHour = hourBefore;
        return {pattern.at(i), 1};
    }
}

// A quoted text, an escaped character or an AM/PM marker at `i`: its text and length, or
// nothing when a pattern letter stands there.
std::optional<DateField> literalField(const DateParts& p, const QString& pattern, const QString& lower, qsizetype i)
{
    if (pattern.at(i) == u'"') {
        const qsizetype end = pattern.indexOf(u'"', i + 1);
        const qsizetype stop = end < 0 ? pattern.size() : end;
        // The length covers both quotes. For an unclosed one it points past the end, which ends
        // the loop in `formatDate`.
        return DateField{pattern.mid(i + 1, stop - i - 1), stop + 1 - i};
    }
    if (lower.at(i) == u'\\')
        return DateField{i + 1 < pattern.size() ? QString(pattern.at(i + 1)) : QString(), 2};
    // Markers are looked for before pattern letters, since the m in AM/PM would otherwise be read
    // as a month.
    const qsizetype n = lower.mid(i, 5) == u"am/pm"  ? 5
                        : lower.mid(i, 4) == u"ampm" ? 4
                        : lower.mid(i, 3) == u"a/p"  ? 3
                                                     : 0;
    if (n > 0)
        return DateField{meridiem(p.t, pattern.mid(i, n)), n};
    return std::nullopt;
}

QString formatDate(const QDateTime& dt, const QString& pattern, int firstDayOfWeek, int firstWeekOfYear)
{
    const QString lower = pattern.toLower();
    DateParts p;
    p.dt = dt;
    p.d = dt.date();
    p.t = dt.time().isValid() ? dt.time() : QTime(0, 0);
    // This has to be known before the loop, because the hour usually stands ahead of the marker,
    // as in "hh:nn AM/PM".
    p.twelve = lower.contains(QStringLiteral("am/pm")) || lower.contains(QStringLiteral("a/p")) ||
               lower.contains(QStringLiteral("ampm"));
    p.firstDayOfWeek = firstDayOfWeek;
    p.firstWeekOfYear = firstWeekOfYear;
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < pattern.size();) {
        std::optional<DateField> field = literalField(p, pattern, lower, i);
        if (!field) {
            qsizetype n = 0;
            while (i + n < lower.size() && lower.at(i + n) == lower.at(i))
                ++n;
            field = dateField(p, pattern, i, n, afterHour);
        }
        out += field->text;
        i += field->used;
    }
    return out;
}

// No value means that the name is unknown and the caller should read the text as a pattern. The
// week arguments passed on are of no effect, as these patterns have no w.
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
    // The marker switches to twelve hours, so 13:05 shows as 01:05 PM.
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
        // The value is rounded here first, so the locale's formatter gets an amount already at two
        // places and half goes away from zero as elsewhere. A negative amount that rounds to zero
        // is passed on without its sign.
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

// The names must match those in `namedNumberFormat`: `Format` uses this list to choose the number
// path and to keep the letters in a name from counting as date letters.
bool isNamedNumber(const QString& f)
{
    static const QStringList names = {"general number", "fixed",  "standard",   "percent", "scientific",
                                      "currency",       "yes/no", "true/false", "on/off"};
    return names.contains(f.toLower());
}

// Must hold the same names as `namedDateFormat`, for the same reason.
bool isNamedDate(const QString& f)
{
    static const QStringList names = {"general date", "long date",   "medium date", "short date",
                                      "long time",    "medium time", "short time"};
    return names.contains(f.toLower());
}

QString formatText(const QString& text, const QString& pattern)
{
    // The first section alone is used for text. When it has both case marks the upper case wins,
    // being applied last.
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
    // Without placeholders the text comes back with just its case changed; other characters of the
    // pattern are not written.
    if (places == 0)
        return s;
    // Placeholders fill from the right; the first takes what is left over.
    QString out;
    qsizetype left = s.size();
    int seen = 0;
    // With "@@@-@@@@" the text 5551234 becomes 555-1234. When the text runs out, @ writes a space
    // and & nothing: ab fills "@@@@" as two spaces and ab, and "&&&&" as ab alone. A longer text
    // is not cut.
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
    // Infinity and NaN have no decimal digits to round, so they are returned before the
    // conversion.
    if (!std::isfinite(v))
        return v;
    // The rounding works on the magnitude and the sign is put back at the end, which makes it
    // symmetric: 2.5 gives 3 and -2.5 gives -3 at no digits. `fracPart` is empty then, and the
    // point is left out of the text read back.
    QString i, f;
    fixedDigits(v, digits, precision, i, f);
    const double r = (f.isEmpty() ? i : i + u'.' + f).toDouble();
    return v < 0 ? -r : r;
}

// Settles what kind of pattern it has, then lets the value's type choose between the two lambdas
// below. They cross over where pattern and type disagree: a number under a date pattern is read as
// a date serial, and a date under a number pattern is turned into one.
QString Format(const QVariant& expression, const QString& format, int firstDayOfWeek, int firstWeekOfYear)
{
    if (isNull(expression)) {
        const QStringList s = splitSections(format);
        // Null shows the fourth section when the pattern has one, and an empty text otherwise.
        return s.size() > 3 ? formatSection(s[3], 0, 15, false) : QString();
    }
    if (isEmpty(expression))
        return QString();
    // A float holds about 7 reliable decimal digits. Read at 15, 0.1 would show the digits that
    // widening to double adds.
    const int precision = expression.typeId() == QMetaType::Float ? 7 : 15;
    const bool numericPattern = isNumericPattern(format);
    const bool datePattern = !numericPattern && isDatePattern(format) && !isNamedNumber(format);

    auto asDate = [&](const QDateTime& d) -> QString {
        if (format.isEmpty())
            return generalDateText(d);
        // Names are tried before the pattern is read letter by letter, or "Short Date" would be
        // taken apart into seconds, hours and days.
        if (auto named = namedDateFormat(d, format))
            return *named;
        return formatDate(d, format, firstDayOfWeek, firstWeekOfYear);
    };
    auto asNumber = [&](double v) -> QString {
        if (format.isEmpty())
            return generalNumber(v, precision);
        if (auto named = namedNumberFormat(v, format, precision))
            return *named;
        // This cannot loop with the date branch below: that one calls `asNumber` for digit
        // patterns and named numbers, and neither gets as far as this line's date case.
        if (isNamedDate(format) || datePattern)
            return asDate(fromOADate(v));
        if (!numericPattern && isTextPattern(format))
            return formatText(generalNumber(v, precision), format);
        return formatNumber(v, format, precision);
    };

    if (isDateType(expression)) {
        const QDateTime d = CDate(expression);
        // The serial is what gets formatted: 2 January 1900 with "0" shows as 3, three days after
        // day 0.
        if (numericPattern || isNamedNumber(format))
            return asNumber(toOADate(d));
        return asDate(d);
    }
    if (expression.typeId() == QMetaType::Bool) {
        if (format.isEmpty())
            return expression.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        // True counts as -1 in this language, while QVariant itself would convert it to 1.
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
        // The text is tried as a date first and then as a number taken for a serial. If it is
        // neither, it falls through and is formatted as plain text.
        if (auto d = dateFromText(text))
            return asDate(*d);
        if (auto n = numberFromText(text))
            return asDate(fromOADate(*n));
    }
    return formatText(text, format);
}

} // namespace vb
