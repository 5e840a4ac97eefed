// The in-use test: an open-file-description lock asked for and given back at once.
#include "system/FileInUse.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace sys {

bool fileInUse(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    if (QFileInfo::exists(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + QLatin1Char('#')))
        return true;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    // A read lock conflicts only with a writer's lock; F_OFD_GETLK asks without taking it.
    bool inUse = false;
    if (::fcntl(fd, F_OFD_GETLK, &lock) == 0)
        inUse = lock.l_type != F_UNLCK;
    ::close(fd);
    return inUse;
}

} // namespace sys
