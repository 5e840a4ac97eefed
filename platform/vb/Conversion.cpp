// Conversions with the run time's rounding, ranges and errors.
#include "vb/Conversion.h"

#include "com/ComError.h"
#include "vb/DateTime.h"
#include "vb/Variant.h"

#include <QLocale>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace vb {

namespace {

[[noreturn]] void fail(int32_t number)
{
    throw com::ComError(number);
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// A "&H"/"&O" number takes the narrowest of Integer and Long that holds its digits' value.
std::optional<double> prefixedNumber(const QString& digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Digits beyond 64 bits, or foreign to the base, make this no number; a value that fits 64
    // bits but not 32 raises the overflow below.
    const qulonglong u = digits.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    // Sixteen bits are tried first and keep their sign bit: "&HFFFF" is -1 and "&H8000" is -32768,
    // while "&H10000" is 65536.
    if (u <= 0xFFFF)
        return static_cast<double>(static_cast<int16_t>(static_cast<uint16_t>(u)));
    if (u <= 0xFFFFFFFFull)
        return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(u)));
    fail(com::ERR_OVERFLOW);
}

// Group separators must stand every three digits, so "2.5" is no number where "." groups.
bool groupsWellPlaced(const QString& intPart, const QString& group)
{
    if (group.isEmpty() || !intPart.contains(group))
        return true;
    // With "," as separator, "1,234,567" splits into 1, 234 and 567 and passes; "12,34" fails on
    // its last group and ",123" on the empty first one.
    const QStringList groups = intPart.split(group);
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return false;
    return true;
}

// Empty and Null are settled before the type is looked at. Texts follow the locale's rules, dates
// give their serial, and a type with no numeric meaning raises the type mismatch.
double toDoubleChecked(const QVariant& v)
{
    if (isEmpty(v))
        return 0;
    if (isNull(v))
        fail(94);
    switch (v.typeId()) {
    case QMetaType::Bool:
        // True is -1, so CLng of True gives -1 and not 1.
        return v.toBool() ? -1 : 0;
    case QMetaType::QString: {
        const auto n = numberFromText(v.toString());
        if (!n)
            fail(com::ERR_TYPE_MISMATCH);
        return *n;
    }
    case QMetaType::QDateTime:
        return toOADate(v.toDateTime());
    case QMetaType::QDate:
        return toOADate(wallDate(v.toDate()));
    case QMetaType::QTime:
        // A bare time is placed on the zero day, so only the fraction remains: 06:00 gives 0.25.
        return toOADate(wallDate(zeroDate(), v.toTime()));
    default:
        if (isNumberType(v))
            return v.toDouble();
        fail(com::ERR_TYPE_MISMATCH);
    }
}

// Shortest text of up to `precision` significant digits, exponent form as the run time
// shows it ("1E+16", "1E-05"), with the locale's decimal separator.
QString numberText(double v, int precision)
{
    // This also catches negative zero, which to_chars would write as "-0".
    if (v == 0)
        return QStringLiteral("0");
    // to_chars, not printf: the C library's locale would write its own decimal point.
    char buf[64];
    // The buffer has ample room for the 15 digits at most asked for, with sign, point, leading
    // zeros and exponent, so only the end pointer is used.
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision).ptr;
    QString s = QString::fromLatin1(buf, end - buf).toUpper();
    const qsizetype e = s.indexOf(u'E');
    if (e >= 0) {
        // C writes "1E+16" and "1E-05"; the run time writes the same but drops a third zero.
        QString mant = s.left(e), exp = s.mid(e + 1);
        QChar sign = exp.at(0);
        QString digits = exp.mid(1);
        while (digits.size() > 2 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        s = mant + u'E' + sign + digits;
    }
    return s.replace(u'.', QLocale().decimalPoint());
}

} // namespace

double roundHalfEven(double x)
{
    // 2.5 has floor 2 and a tie, and 2 is even, so it gives 2; 3.5 gives 4; -2.5 has floor -3,
    // which is odd, so it gives -2. Infinity and NaN fail both comparisons and come out unchanged,
    // which leaves them to the callers' range checks.
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

namespace {

std::optional<double> localeNumber(const QString& text)
{
    const QLocale loc;
    QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    if (s.size() > 2 && s.at(0) == u'&') {
        const QChar p = s.at(1).toUpper();
        if (p == u'H')
            return prefixedNumber(s.mid(2), 16);
        if (p == u'O')
            return prefixedNumber(s.mid(2), 8);
        return std::nullopt;
    }
    const QString currency = loc.currencySymbol();
    if (!currency.isEmpty()) {
        if (s.startsWith(currency))
            s = s.mid(currency.size()).trimmed();
        else if (s.endsWith(currency))
            s = s.chopped(currency.size()).trimmed();
    }
    // The locale's own minus may be longer than one character: Arabic writes a letter mark
    // before it, Persian a left-to-right mark and U+2212.
    bool negative = false;
    qsizetype sign = 0;
    if (const QString minus = loc.negativeSign(); !minus.isEmpty() && s.startsWith(minus)) {
        negative = true;
        sign = minus.size();
    } else if (s.startsWith(u'-') || s.startsWith(u'+')) {
        negative = s.startsWith(u'-');
        sign = 1;
    }
    if (sign > 0) {
        // The currency sign may follow the minus, as in "-$5"; in "$-5" it was already taken off
        // above.
        s = s.mid(sign).trimmed();
        if (!currency.isEmpty() && s.startsWith(currency))
            s = s.mid(currency.size()).trimmed();
    }
    const QString dec = loc.decimalPoint();
    const QString group = loc.groupSeparator();
    // Split off the exponent first: "E" or "D" and a signed whole number.
    QString expPart;
    qsizetype e = -1;
    for (qsizetype i = 0; i < s.size() && e < 0; ++i)
        if (QStringLiteral("EeDd").contains(s.at(i)))
            e = i;
    if (e >= 0) {
        expPart = s.mid(e + 1);
        s = s.left(e);
        const QString digits = expPart.startsWith(u'+') || expPart.startsWith(u'-') ? expPart.mid(1) : expPart;
        if (digits.isEmpty())
            return std::nullopt;
        // Only ASCII digits pass, since the exponent is later put into the plain text as it
        // stands.
        for (QChar c : digits)
            if (!c.isDigit() || c.unicode() > 127)
                return std::nullopt;
    }
    QString intPart = s, fracPart;
    const qsizetype d = s.indexOf(dec);
    if (d >= 0) {
        intPart = s.left(d);
        fracPart = s.mid(d + dec.size());
    }
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    if (!groupsWellPlaced(intPart, group))
        return std::nullopt;
    // The separators go only after their places were checked. One in the fraction is left in and
    // fails the digit test below.
    if (!group.isEmpty())
        intPart.remove(group);
    QString plain = intPart;
    for (QChar c : intPart + fracPart)
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
    if (!fracPart.isEmpty())
        plain += u'.' + fracPart;
    if (plain.isEmpty() || plain == u".")
        return std::nullopt;
    // The marker is rewritten as "e", so "1D3" is read as "1e3", which is 1000.
    if (!expPart.isEmpty())
        plain += u'e' + expPart;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // A number too large for a double is no number here, whereas Val() raises an overflow for it.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

std::optional<double> numberFromText(const QString& text)
{
    try {
        return localeNumber(text);
    } catch (const com::ComError&) {
        return std::nullopt; // "&H" beyond a Long is no number either
    }
}

double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    // Blanks go before any parsing, so digits on both sides of one join up: "1 2 3" is 123.
    for (QChar c : text)
        if (!isBlank(c))
            s.append(c);
    if (s.size() >= 2 && s.at(0) == u'&') {
        const QChar p = s.at(1).toUpper();
        const int base = p == u'H' ? 16 : p == u'O' ? 8 : 0;
        if (base == 0)
            return 0;
        auto isDigit = [base](QChar c) {
            const char16_t u = c.toUpper().unicode();
            return (u >= '0' && u <= '7') || (base == 16 && ((u >= '8' && u <= '9') || (u >= 'A' && u <= 'F')));
        };
        qsizetype i = 2;
        // Reading stops at the first character foreign to the base: "&HFG" gives 15.
        while (i < s.size() && isDigit(s.at(i)))
            ++i;
        return prefixedNumber(s.mid(2, i - 2), base).value_or(0);
    }
    qsizetype i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+'))
        num += s.at(i++);
    auto digits = [&] {
        qsizetype n = 0;
        while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9') {
            num += s.at(i++);
            ++n;
        }
        return n;
    };
    // Digits on both sides of the point are counted together, so ".5" is a number while "-" or "."
    // alone gives 0.
    qsizetype count = digits();
    if (i < s.size() && s.at(i) == u'.') {
        num += s.at(i++);
        count += digits();
    }
    if (count == 0)
        return 0;
    if (i < s.size() && QStringLiteral("EeDd").contains(s.at(i))) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == u'-' || s.at(j) == u'+'))
            exp += s.at(j++);
        qsizetype k = j;
        while (k < s.size() && s.at(k) >= u'0' && s.at(k) <= u'9')
            exp += s.at(k++);
        // The exponent joins only when it has digits, so "12E" gives 12 and "12E3" gives 12000.
        if (k > j)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    // Tested before ok, because a text beyond the range comes back as infinity with ok false and
    // would otherwise end as 0.
    if (!std::isfinite(v))
        fail(com::ERR_OVERFLOW);
    return ok ? v : 0;
}

int32_t CLng(double v)
{
    const double r = roundHalfEven(v);
    // Rounding comes first, so 2147483647.4 passes and 2147483647.5 overflows. The negated form
    // also stops NaN, for which the cast below would be undefined.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        fail(com::ERR_OVERFLOW);
    return static_cast<int32_t>(r);
}

int32_t CLng(const QVariant& v)
{
    return CLng(toDoubleChecked(v));
}

int16_t CInt(double v)
{
    const double r = roundHalfEven(v);
    // The tie rule works at both ends: 32767.5 rounds to 32768 and overflows, while -32768.5
    // rounds to -32768 and passes.
    if (!(r >= -32768.0 && r <= 32767.0))
        fail(com::ERR_OVERFLOW);
    return static_cast<int16_t>(r);
}

int16_t CInt(const QVariant& v)
{
    return CInt(toDoubleChecked(v));
}

float CSng(const QVariant& v)
{
    const double d = toDoubleChecked(v);
    if (std::fabs(d) > FLT_MAX)
        fail(com::ERR_OVERFLOW);
    return static_cast<float>(d);
}

double CDbl(const QVariant& v)
{
    return toDoubleChecked(v);
}

bool CBool(const QVariant& v)
{
    // Other texts must be numbers: "0" is False, "2" is True, and "yes" raises the type mismatch.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return toDoubleChecked(v) != 0;
}

QDateTime CDate(const QVariant& v)
{
    if (isNull(v))
        fail(94);
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return asWall(v.toDateTime());
    case QMetaType::QDate:
        return wallDate(v.toDate());
    case QMetaType::QTime:
        return wallDate(zeroDate(), v.toTime());
    case QMetaType::QString: {
        // A text such as "1.5" is refused here where "." is the decimal separator, although the
        // number 1.5 is accepted below and gives noon on 31 December 1899.
        const auto d = dateFromText(v.toString());
        if (!d)
            fail(com::ERR_TYPE_MISMATCH);
        return *d;
    }
    default:
        return fromOADate(toDoubleChecked(v));
    }
}

QString CStr(double v)
{
    return numberText(v, 15);
}
QString CStr(float v)
{
    // Seven digits hide the noise of the widening to double: 0.1f shows as "0.1".
    return numberText(v, 7);
}

QString CStr(const QVariant& v)
{
    if (isEmpty(v))
        return QString();
    if (isNull(v))
        fail(94);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
        return CStr(v.toDouble());
    case QMetaType::Float:
        return CStr(v.toFloat());
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return generalDateText(CDate(v));
    default:
        // Double and Float have their own cases above because this branch would lose their
        // fractions.
        if (isNumberType(v))
            return QString::number(v.toLongLong());
        if (v.canConvert<QString>())
            return v.toString();
        fail(com::ERR_TYPE_MISMATCH);
    }
}

QString Str(double v)
{
    // Undoes the locale's separator that numberText() put in: "1,5" becomes "1.5" again.
    QString s = numberText(v, 15).replace(QLocale().decimalPoint(), QStringLiteral("."));
    return v < 0 ? s : u' ' + s;
}

double Int(double v)
{
    return std::floor(v);
}
double Fix(double v)
{
    return std::trunc(v);
}

double Round(double v, int digits)
{
    if (digits < 0)
        fail(com::ERR_INVALID_CALL);
    if (digits == 0)
        return roundHalfEven(v);
    // Brings the wanted digit to the units, rounds and scales back: 2.125 with two digits is
    // 212.5, then 212, then 2.12. If scaling leaves the range of a double, v is returned as it is.
    const double scale = std::pow(10.0, digits);
    const double scaled = v * scale;
    if (!std::isfinite(scaled))
        return v;
    return roundHalfEven(scaled) / scale;
}

double Abs(double v)
{
    return std::fabs(v);
}
int Sgn(double v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

QString Hex(int16_t v)
{
    // The cast keeps the width, so -1 gives "FFFF" here and "FFFFFFFF" in the 32-bit overload.
    return QString::number(static_cast<uint16_t>(v), 16).toUpper();
}
QString Hex(int32_t v)
{
    return QString::number(static_cast<uint32_t>(v), 16).toUpper();
}
QString Hex(double v)
{
    // The fraction is rounded away, so 10.5 gives "A", and a value outside a Long raises an
    // overflow.
    return Hex(CLng(v));
}
QString Oct(int32_t v)
{
    return QString::number(static_cast<uint32_t>(v), 8);
}

} // namespace vb
