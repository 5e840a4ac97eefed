// Files and folders for the user alone.
#include "system/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace sys {

bool makePrivateFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makePrivateFolder(parent))
        return false;
    // another process may make it at the same moment
    return ::mkdir(QFile::encodeName(clean).constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(clean).isDir());
}

bool makePrivateFile(const QString& path, const QString& modeOf)
{
    mode_t mode = 0600;
    struct stat st {};
    if (!modeOf.isEmpty() && ::stat(QFile::encodeName(modeOf).constData(), &st) == 0)
        mode = st.st_mode & 07777;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return errno == EEXIST;
    // exactly the mode asked for, whatever the umask takes away
    const bool done = ::fchmod(fd, mode) == 0;
    const int failure = errno;
    ::close(fd);
    if (!done) {
        errno = failure;
        return false;
    }
    return true;
}

} // namespace sys
