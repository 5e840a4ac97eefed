// Run-time text form of identifiers.
#include "com/Guid.h"

namespace com {

// Trims the text and passes it to parse only when exactly 38 characters remain, because parse
// reads fixed offsets up to 37 without a length check. Callers test isNull; a well-formed text of
// all zeros gives the same result as a malformed one.
Guid Guid::fromString(const QString& text)
{
    const QByteArray t = text.trimmed().toLatin1();
    if (t.size() != 38)
        return {};
    try {
        return parse(t.constData());
    } catch (...) {
        return {};
    }
}

QString Guid::toString() const
{
    QString s = QStringLiteral("{%1-%2-%3-%4%5-")
                    .arg(data1, 8, 16, QLatin1Char('0'))
                    .arg(data2, 4, 16, QLatin1Char('0'))
                    .arg(data3, 4, 16, QLatin1Char('0'))
                    .arg(data4[0], 2, 16, QLatin1Char('0'))
                    .arg(data4[1], 2, 16, QLatin1Char('0'));
    for (int i = 2; i < 8; ++i)
        s += QStringLiteral("%1").arg(data4[i], 2, 16, QLatin1Char('0'));
    // The digits are raised to upper case in one go here, so the text matches the form used in the
    // sources.
    return s.toUpper() + QLatin1Char('}');
}

} // namespace com
