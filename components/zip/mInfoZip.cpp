// What the unzip and zip classes share: library results, name rules, password and message texts.
#include "mInfoZip.h"

#include <QRegularExpression>
#include <QStringList>
#include <zip.h>

namespace qvCodec {

bool isProgressText(const QString& text)
{
    // The limits count UTF-8 bytes, not characters: a lone "a" is one byte and is dropped, while a
    // lone "é" is two bytes and is shown.
    const qsizetype bytes = text.toUtf8().size();
    return bytes >= 2 && bytes <= 31999;
}

QByteArray passwordBytes(const QString& sPassword)
{
    // Only plain spaces are trimmed, so a tab stays. Both loops stop where first meets last: three
    // spaces give first = last = 3 and an empty result.
    qsizetype first = 0, last = sPassword.size();
    while (first < last && sPassword.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && sPassword.at(last - 1) == QLatin1Char(' '))
        --last;
    // The cut comes after the encoding, because the limit is in bytes: 254 ASCII characters fit,
    // but only 127 that take two bytes each.
    return sPassword.mid(first, last - first).toUtf8().left(MAX_PASSWORD_BYTES);
}

bool leadsOutside(const QString& entryName)
{
    if (entryName.startsWith(QLatin1Char('/')) || entryName.startsWith(QLatin1Char('\\')))
        return true;
    // A letter and a colon are enough, so "c:x" is refused as well as "c:/x".
    if (entryName.size() >= 2 && entryName.at(1) == QLatin1Char(':') && entryName.at(0).isLetter())
        return true;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    // Whole steps are compared, so "a..b" passes, while "a/../b" is refused even though it would
    // end inside the folder.
    for (const QString& step : entryName.split(separators))
        if (step == QLatin1String(".."))
            return true;
    return false;
}

bool hasWildcards(const QString& spec)
{
    return spec.contains(QLatin1Char('*')) || spec.contains(QLatin1Char('?'));
}

QRegularExpression namePattern(const QString& pattern, bool caseInsensitive, bool crossFolders)
{
    QString rx;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            rx += crossFolders ? QStringLiteral(".*") : QStringLiteral("[^/]*");
        else if (c == QLatin1Char('?'))
            rx += crossFolders ? QStringLiteral(".") : QStringLiteral("[^/]");
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx), caseInsensitive
                                                                           ? QRegularExpression::CaseInsensitiveOption
                                                                           : QRegularExpression::NoPatternOption);
}

QByteArray lfToCrlf(const QByteArray& data)
{
    if (data.contains('\0'))
        return data;
    // A new stream starts with no previous character, so a "\n" at the very start also gets its
    // "\r".
    return LfToCrlfStream().convert(data.constData(), data.size());
}

QByteArray LfToCrlfStream::convert(const char* data, qsizetype size)
{
    QByteArray out;
    out.reserve(size + size / 16);
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        // The test looks at the previous input character, so an existing "\r\n" passes through
        // undoubled.
        if (c == '\n' && m_previous != '\r')
            out += '\r';
        out += c;
        m_previous = c;
    }
    return out;
}

QByteArray crlfToLf(const QByteArray& data)
{
    if (data.contains('\0'))
        return data;
    QByteArray out = data;
    out.replace("\r\n", "\n");
    return out;
}

QString archiveErrorText(zip_t* za)
{
    return QString::fromUtf8(zip_error_strerror(zip_get_error(za)));
}

QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text is copied into a QString before zip_error_fini, which may release the string it was
    // read from.
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

void progressToHost(const QString& text, const std::function<void(int32_t lCount, const QString& sMsg)>& show)
{
    if (!isProgressText(text))
        return;
    try {
        show(1, text);
    } catch (...) {
    }
}

bool cancelFromHost(const std::function<void(bool& bCancel)>& ask)
{
    bool bCancel = false;
    try {
        ask(bCancel);
    } catch (...) {
        // A handler may set the flag and then throw, so the answer is put back to no.
        bCancel = false;
    }
    return bCancel;
}

QByteArray passwordFromHost(const std::function<void(QString& sPassword, bool& bCancel)>& ask, bool& refused)
{
    QString sPassword;
    bool bCancel = false;
    try {
        ask(sPassword, bCancel);
    } catch (...) {
        sPassword.clear();
        bCancel = false;
    }
    const QByteArray bytes = passwordBytes(sPassword);
    // A password of spaces alone is empty after trimming and counts as refused. On a cancel the
    // returned bytes can still hold what the handler set, so callers must look at refused first.
    refused = bCancel || bytes.isEmpty();
    return bytes;
}

} // namespace qvCodec
