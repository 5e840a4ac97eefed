// The program's temporary files.
#include "system/Temporaries.h"

#include "com/ComError.h"
#include "system/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// The pattern below repeats this text; change both together, or left files are no longer
// recognised.
const QString MARK = QStringLiteral(".qvtmp");

// The mark, the maker's process id and the random part.
const QRegularExpression& marked()
{
    // Not anchored, so text may stand before and after: "x.qvtmp123.abcdef.TXT" matches and
    // captures 123. The six characters are those QTemporaryFile puts for XXXXXX.
    static const QRegularExpression re(QStringLiteral("\\.qvtmp([0-9]{1,10})\\.[^./]{6}"));
    return re;
}

bool stillRunning(qint64 pid)
{
    // To kill(), zero and negative numbers mean process groups, so they must not get there.
    if (pid <= 0 || pid > INT32_MAX)
        return false;
    // Signal 0 delivers nothing and tests for existence. EPERM means that the process exists under
    // another account.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString temporaryFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/Quorvale-%1").arg(::getuid());
    makePrivateFolder(folder);
    struct stat st {};
    // What lies there now decides, whoever made it. lstat() does not follow a link, so a link
    // fails S_ISDIR even when it points to a good folder; 077 catches group or other permission
    // bits.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0)
        throw com::ComError(com::ERR_PERMISSION_DENIED, QString(),
                            com::errorText(com::ERR_PERMISSION_DENIED) + QStringLiteral(": ") + folder);
    return folder;
}

QString temporaryTemplate(const QString& folder, const QString& prefix, const QString& suffix)
{
    removeLeftTemporaries(folder);
    return QDir(folder).filePath(prefix + MARK + QString::number(::getpid()) + QStringLiteral(".XXXXXX") + suffix);
}

QString makeTemporaryFile(const QString& folder, const QString& prefix, const QString& suffix, QString* error)
{
    QTemporaryFile file(temporaryTemplate(folder, prefix, suffix));
    // Otherwise the file would vanish with the local object on return.
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error)
            *error = file.errorString();
        return QString();
    }
    return file.fileName();
}

int removeLeftTemporaries(const QString& folder)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const auto m = marked().match(name);
        // This process counts as running, so its own temporaries in use survive the clearing.
        if (!m.hasMatch() || stillRunning(m.captured(1).toLongLong()))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        // only files of this account, never what a link points to
        if (::lstat(path.constData(), &st) == 0 && st.st_uid == ::getuid() && ::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace sys
