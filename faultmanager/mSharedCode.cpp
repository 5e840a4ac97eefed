// Reading and augmenting the fault log, the report's texts, the support server's addresses.
#include "mSharedCode.h"

#include "FaultLogFile.h"
#include "SystemValues.h"
#include "mInfo.h"

#include "system/FaultLog.h"
#include "system/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace qvFaultMgr {

namespace {
// Takes the fault log from the shell's file to the texts that are shown and posted, and reads and
// checks the support server's addresses. AugmentFaultLog comes first and saves the twelve report
// fields over the shell's eight in the same file. readFaultLog and reportFields then give those
// twelve back as a list. The text builders index that list by position without checking its
// length, so it must be one that reportFields accepted.
const QString CRLF = QStringLiteral("\r\n");
const QString INDENT = QStringLiteral("    ");
// Eight fields less the data folder leave seven, and five snapshot sections make twelve. Another
// section would change REPORT_FIELDS and the positions used by the text builders.
constexpr qsizetype SHELL_FIELDS = 8;
constexpr qsizetype REPORT_FIELDS = 12;
// A log is a few pages of text; a file far beyond that is no log of ours.
constexpr qint64 MAX_LOG_BYTES = 16 * 1024 * 1024;
} // namespace

QString defaultLogPath()
{
    return QDir(sys::faultLogFolder()).filePath(qvcommon::faultLogName());
}

std::optional<QByteArray> readFaultLogBytes(const QString& path)
{
    QFile file(path);
    // The size is checked before anything is read, so an oversized file is never loaded. An empty
    // file passes and gives an empty array, not nothing.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_LOG_BYTES)
        return std::nullopt;
    return file.readAll();
}

std::optional<QString> readFaultLog(const QString& path)
{
    const std::optional<QByteArray> bytes = readFaultLogBytes(path);
    return bytes ? qvcommon::wholeFaultLogRecord(*bytes) : std::nullopt;
}

// An empty result does not mean that the log was rewritten: it also stands for an unreadable log,
// a wrong field count and a failed save. Only a separator inside a field gives a text.
QString AugmentFaultLog(const QString& path)
{
    const std::optional<QString> record = readFaultLog(path);
    if (!record)
        return QString();
    const QStringList shell = record->split(qvcommon::shellFieldSeparator());
    // This also makes a second run harmless, because an augmented log does not split into the
    // shell's eight fields.
    if (shell.size() != SHELL_FIELDS)
        return QString();
    // The data folder serves the snapshot only; mid(1) keeps it out of the report.
    const QString dataFolder = shell.at(0);
    QStringList fields = shell.mid(1);
    // Asked in this order, stored in the report's order.
    const QString quorvale = GetQuorvaleInfo(dataFolder);
    const QString os = GetOSInfo();
    const QString display = GetDisplayInfo();
    const QString codePage = GetCodePageInfo();
    const QString timeZone = GetTimeZoneInfo();
    // The sections land at positions 7 to 11, where reportText and environmentBlock look for them.
    fields << quorvale << os << codePage << timeZone << display;
    const QString augmented = fields.join(qvcommon::augmentedFieldSeparator());
    // Splitting the joined text again shows what a later reader would get: one separator inside a
    // field makes thirteen. This must stay before the save, which replaces the shell's record.
    if (augmented.split(qvcommon::augmentedFieldSeparator()).size() != REPORT_FIELDS)
        return QStringLiteral("A text of the fault holds \"%1\", the mark that separates the report's fields, so "
                              "the log was left as Quorvale wrote it.")
            .arg(qvcommon::augmentedFieldSeparator());
    // Written whole or not at all, so a failed rewrite leaves the shell's log.
    sys::saveWhole(path, qvcommon::faultLogBytes(augmented));
    return QString();
}

std::optional<QStringList> reportFields(const QString& record)
{
    // The split keeps empty parts, so a report with a blank field still counts twelve.
    const QStringList fields = record.split(qvcommon::augmentedFieldSeparator());
    if (fields.size() != REPORT_FIELDS)
        return std::nullopt;
    return fields;
}

QString reportText(const QStringList& f)
{
    // 24 stars, the 17 characters of the title and 24 stars make 65, the width of the closing line
    // of stars.
    const QString stars24(24, QLatin1Char('*'));
    return stars24 + QStringLiteral("PRIVACY STATEMENT") + stars24 + CRLF +
           QStringLiteral("No personal or identifying information is or can be derived from the following "
                          "details. It is simply a snapshot of the environment in which Quorvale was running at the "
                          "time the fault was detected which can help us to identify the cause of the problem.") +
           CRLF +
           // The comments box invites an e-mail address, which the statement above does not cover.
           QStringLiteral("Any comments you add below are sent exactly as you type them.") + CRLF +
           QString(65, QLatin1Char('*')) + CRLF + CRLF + QStringLiteral("ERROR:") + CRLF + INDENT +
           QStringLiteral("COMPONENT: ") + f[0] + CRLF + INDENT + QStringLiteral("SOURCE: ") + f[1] + CRLF + INDENT +
           QStringLiteral("LINE: ") + f[2] + CRLF + INDENT + QStringLiteral("ERR#: ") + f[3] + CRLF + CRLF +
           QStringLiteral("<--DETAILS-->") + CRLF + f[4] + CRLF + CRLF + QStringLiteral("<--DIAGNOSTICS-->") + CRLF +
           f[5] + CRLF + QStringLiteral("<--STACK-->") + CRLF + f[6] + CRLF + CRLF + QStringLiteral("QUORVALE:") +
           CRLF + f[7] + CRLF + CRLF + QStringLiteral("OS:") + CRLF + f[8] + CRLF + CRLF + QStringLiteral("CODEPAGE:") +
           CRLF + f[9] + CRLF + CRLF + QStringLiteral("TIMEZONE:") + CRLF + f[10] + CRLF + CRLF +
           QStringLiteral("DISPLAY:") + CRLF + f[11];
}

// Uses fields 0 to 6 and environmentBlock uses 7 to 11, so together they carry all twelve, without
// the indent and the privacy statement of reportText.
QString errorBlock(const QStringList& f)
{
    return QStringLiteral("COMPONENT: ") + f[0] + CRLF + QStringLiteral("SOURCE: ") + f[1] + CRLF +
           QStringLiteral("LINE: ") + f[2] + CRLF + QStringLiteral("ERR#: ") + f[3] + CRLF + CRLF +
           QStringLiteral("<--DETAILS-->") + CRLF + f[4] + CRLF + CRLF + QStringLiteral("<--DIAGNOSTICS-->") + CRLF +
           f[5] + CRLF + QStringLiteral("<--STACK-->") + CRLF + f[6];
}

QString environmentBlock(const QStringList& f)
{
    return QStringLiteral("QUORVALE:") + CRLF + f[7] + CRLF + QStringLiteral("OS:") + CRLF + f[8] + CRLF +
           QStringLiteral("CODEPAGE:") + CRLF + f[9] + CRLF + QStringLiteral("TIMEZONE:") + CRLF + f[10] + CRLF +
           QStringLiteral("DISPLAY:") + CRLF + f[11];
}

QString faultReportRoot()
{
    QString root = qvcommon::systemValue(QStringLiteral("FaultReportRoot"), QString()).trimmed();
    // The closing slash lets a page name be appended directly. An empty setting stays empty, which
    // isSecureRoot refuses.
    if (!root.isEmpty() && !root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root;
}

QString supportMailbox()
{
    return qvcommon::systemValue(QStringLiteral("SupportMailbox"), QString()).trimmed();
}

bool isSecureRoot(const QString& root)
{
    const QUrl url(root.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty() && url.userInfo().isEmpty();
}

bool isOnServer(const QString& root, const QString& address)
{
    if (!isSecureRoot(root) || !isSecureRoot(address))
        return false;
    const QUrl a(root.trimmed(), QUrl::StrictMode), b(address.trimmed(), QUrl::StrictMode);
    // Both addresses are known to be https here, so 443 is the right default: no port and an
    // explicit 443 match, 8443 does not. Paths are not compared.
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(443) == b.port(443);
}

namespace {
QString withoutScheme(const QString& address)
{
    static const QRegularExpression scheme(QStringLiteral("https?://"), QRegularExpression::CaseInsensitiveOption);
    // remove changes the string in place, hence the copy of the const argument.
    return QString(address).remove(scheme);
}
} // namespace

QString GetUrlHost(const QString& address)
{
    const QString rest = withoutScheme(address);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    // A port stays with the host: "host:8443/a/b" gives "host:8443".
    return slash < 0 ? rest.trimmed() : rest.left(slash);
}

QString GetUrlPath(const QString& address)
{
    const QString rest = withoutScheme(address);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    // The path keeps its leading slash: "host/a/b" gives "/a/b". Without a slash the whole trimmed
    // text comes back.
    return slash < 0 ? rest.trimmed() : rest.mid(slash);
}

} // namespace qvFaultMgr
