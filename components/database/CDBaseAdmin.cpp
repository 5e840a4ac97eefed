// Compaction and repair of the data file; a new admin object for each call.
#include "CDBaseAdmin.h"

#include "mDAO.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace wbnDAO {

namespace {

void removeForced(const QString& path)
{
    if (!QFileInfo::exists(path))
        return;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    if (!QFile::remove(path))
        throw com::ComError(com::ERR_PERMISSION_DENIED, QStringLiteral("wbnDAO"));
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
            // One rename puts the compacted copy in place: the data file is never missing.
            if (std::rename(QFile::encodeName(secondCopy).constData(), QFile::encodeName(dataFile).constData()) != 0)
                throw com::ComError(errno == EACCES ? com::ERR_PERMISSION_DENIED : com::ERR_PATH_NOT_FOUND,
                                    QStringLiteral("wbnDAO"));
            removeForced(firstCopy);
        } catch (...) {
            QFile::remove(firstCopy);
            QFile::remove(secondCopy);
            // the original is whole: open it again before the failure goes on
            try {
                ioDatabase = dao::Database::open(dataFile, true, false, inConnect);
            } catch (...) {
            }
            throw;
        }
        ioDatabase = dao::Database::open(dataFile, true, false, inConnect);
    } catch (...) {
        Fault(m_ClassName, QStringLiteral("CompactRepair"));
    }
}

} // namespace wbnDAO
