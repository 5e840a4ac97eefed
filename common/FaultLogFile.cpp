// Quoting of the fault log's one record.
#include "FaultLogFile.h"

namespace qvcommon {

// Converts the fault log's record between plain text and the quoted UTF-8 bytes of the file.
// faultLogBytes writes the form that both readers undo through quotedRecord: faultLogRecord
// returns what it can from an unclosed record, while wholeFaultLogRecord refuses it. The two
// separators hold the same characters in a different order, so they are not interchangeable.
QString faultLogName()
{
    return QStringLiteral("QVALEFAULT.LOG");
}

QString shellFieldSeparator()
{
    return QStringLiteral("@~\u00A6");
}

QString augmentedFieldSeparator()
{
    return QStringLiteral("\u00A6@~");
}

QByteArray faultLogBytes(const QString& record)
{
    QString quoted = record;
    // Inner quotes are doubled before the outer pair is added, which must stay single: a"b is
    // stored as "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QLatin1Char('"') + quoted + QStringLiteral("\"\r\n")).toUtf8();
}

namespace {

// The record from the quote at `start`, and the position after its closing quote (-1 when
// the record is not closed).
QString quotedRecord(const QString& text, qsizetype start, qsizetype& end)
{
    QString record;
    end = -1;
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('"')) {
            record += c;
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
            record += c;
            // Steps over the pair's second quote, which would otherwise be taken for the closing
            // one.
            ++i;
        } else {
            end = i + 1;
            break;
        }
    }
    return record;
}

} // namespace

QString faultLogRecord(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const qsizetype start = text.indexOf(QLatin1Char('"'));
    if (start < 0)
        return QString();
    qsizetype end = 0;
    return quotedRecord(text, start, end);
}

std::optional<QString> wholeFaultLogRecord(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    if (!text.startsWith(QLatin1Char('"')))
        return std::nullopt;
    qsizetype end = 0;
    QString record = quotedRecord(text, 0, end);
    // An unclosed record has end at -1; 0 merely stands in until the test below refuses it.
    const QStringView rest = QStringView(text).mid(end < 0 ? 0 : end);
    if (end < 0 || !(rest.isEmpty() || rest == u"\r\n" || rest == u"\n"))
        return std::nullopt;
    return record;
}

} // namespace qvcommon
