// A tmpfs mounted for one test.
#include "SmallDisk.h"

#include <QFile>

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace qvtest {

// Mounts a size-limited tmpfs over a temporary folder, so that tests can run out of space without
// touching the real disk. A failed step leaves mounted_ false and its reason in why_.
SmallDisk::SmallDisk(qint64 bytes)
{
    if (!dir_.isValid()) {
        why_ = QStringLiteral("cannot create a temporary folder");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        why_ = QStringLiteral("mounting a tmpfs failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk()
{
    // Runs before dir_ removes the folder. MNT_DETACH lets the unmount succeed even while files
    // there are still open.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

qint64 SmallDisk::available() const
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(dir_.path()).constData(), &st) != 0)
        return -1;
    return static_cast<qint64>(st.f_bavail) * static_cast<qint64>(st.f_frsize);
}

void SmallDisk::fill(qint64 bytes)
{
    QFile filler(path(QStringLiteral("filler")));
    if (!filler.open(QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray page(4096, 'f');
    // Unbuffered writes make each page count in the next available() call; a short write, as on a
    // full disk, also ends the loop.
    while (available() > bytes && filler.write(page) == page.size()) {
    }
}

} // namespace qvtest
