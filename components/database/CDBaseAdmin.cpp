// Compaction and repair of the data file; a new admin object for each call.
#include "CDBaseAdmin.h"

#include "mDAO.h"

#include "dao/Errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace wbnDAO {

namespace {
const QString MODULE = QStringLiteral("CDBaseAdmin");

void removeForced(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    if (!QFile::remove(path))
        throw com::ComError(com::ERR_PERMISSION_DENIED, QStringLiteral("wbnDAO"));
}

// The same on the failure path, where the first failure is the one to report.
void removeQuietly(const QString& path)
{
    try {
        removeForced(path);
    } catch (...) {
    }
}

// A rename replaces a file only within one file system: a copy compacted in another folder
// is first copied beside the data file, on the disk, and then renamed over it.
void putInPlace(const QString& compacted, const QString& dataFile)
{
    QString source = compacted;
    const QString besideData = QFileInfo(dataFile).absolutePath() + QStringLiteral("/~COPY3.DAT");
    if (QFileInfo(compacted).absolutePath() != QFileInfo(dataFile).absolutePath()) {
        removeForced(besideData);
        if (!QFile::copy(compacted, besideData))
            throw com::ComError(com::ERR_PERMISSION_DENIED, QStringLiteral("wbnDAO"));
        const int fd = ::open(QFile::encodeName(besideData).constData(), O_RDONLY);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            throw com::ComError(com::ERR_PERMISSION_DENIED, QStringLiteral("wbnDAO"));
        source = besideData;
    }
    // One rename puts the compacted copy in place: the data file is never missing.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(dataFile).constData()) != 0)
        throw com::ComError(errno == EACCES ? com::ERR_PERMISSION_DENIED : com::ERR_PATH_NOT_FOUND,
                            QStringLiteral("wbnDAO"));
}

} // namespace

void CDBaseAdmin::CompactRepair(std::shared_ptr<dao::Database>& ioDatabase, const QString& inConnect,
                                const QString& inFolder)
{
    try {
        if (inFolder.isEmpty())
            return;
        if (!ioDatabase)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, QStringLiteral("wbnDAO"));
        // closing the file would drop the pending writes and leave the count of levels behind
        if (ioDatabase->transactionLevel() > 0)
            throw dao::jetError(dao::ERR_IN_TRANSACTION);
        const QString dataFile = ioDatabase->name();
        ioDatabase->close();
        ioDatabase.reset();

        const QString firstCopy = inFolder + QStringLiteral("/~COPY.DAT");
        const QString secondCopy = inFolder + QStringLiteral("/~COPY2.DAT");
        try {
            removeForced(firstCopy);
            if (!QFile::copy(dataFile, firstCopy))
                throw com::ComError(com::ERR_PERMISSION_DENIED, QStringLiteral("wbnDAO"));
            dao::repairDatabase(firstCopy);
            removeForced(secondCopy);
            dao::compactDatabase(firstCopy, secondCopy, inConnect);
            putInPlace(secondCopy, dataFile);
            removeForced(firstCopy);
            removeForced(secondCopy);
        } catch (...) {
            removeQuietly(firstCopy);
            removeQuietly(secondCopy);
            removeQuietly(QFileInfo(dataFile).absolutePath() + QStringLiteral("/~COPY3.DAT"));
            // the original is whole: open it again before the failure goes on
            try {
                ioDatabase = dao::Database::open(dataFile, true, false, inConnect);
            } catch (...) {
            }
            throw;
        }
        ioDatabase = dao::Database::open(dataFile, true, false, inConnect);
    } catch (...) {
        Fault(MODULE, QStringLiteral("CompactRepair"));
    }
}

} // namespace wbnDAO
