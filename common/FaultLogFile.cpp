// Quoting of the fault log's one record.
#include "FaultLogFile.h"

namespace qvcommon {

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
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return (QLatin1Char('"') + quoted + QStringLiteral("\"\r\n")).toUtf8();
}

QString faultLogRecord(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const qsizetype start = text.indexOf(QLatin1Char('"'));
    if (start < 0)
        return QString();
    QString record;
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('"')) {
            record += c;
        } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
            record += c;
            ++i;
        } else {
            break;
        }
    }
    return record;
}

} // namespace qvcommon
