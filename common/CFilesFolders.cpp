// File and folder helpers over Qt's file classes, with the file-system object's error numbers.
#include "CFilesFolders.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "system/PrivateFiles.h"
#include "system/Temporaries.h"
#include "vb/DateTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace qvcommon {

namespace {

const QString MODULE = QStringLiteral("CFilesFolders");

[[noreturn]] void fail(int32_t number)
{
    throw com::ComError(number, componentName());
}

// The read-only attribute: no write permission for the file's owner (whoever the caller is).
bool isReadOnly(const QString& path)
{
    return !(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}

// The file-system object's temporary names: "rad" and five hexadecimal digits, ".tmp".
QString tempName()
{
    return QStringLiteral("rad%1.tmp").arg(QRandomGenerator::global()->bounded(0x100000), 5, 16, QLatin1Char('0'));
}

} // namespace

bool CFilesFolders::IsValidFilename(const QString& path)
{
    try {
        QFile file(path);
        if (QFileInfo::exists(path)) {
            // Opened for writing without truncation: an existing file keeps its content.
            const bool ok = QFileInfo(path).isFile() && file.open(QIODevice::WriteOnly | QIODevice::Append);
            file.close();
            return ok;
        }
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        file.close();
        file.remove();
        return true;
    } catch (...) {
        return false;
    }
}

bool CFilesFolders::IsFolderEmpty(const QString& sPath)
{
    try {
        std::error_code ec;
        std::filesystem::directory_iterator it(std::filesystem::path(sPath.toStdString()), ec);
        if (ec)
            return false; // the listing cannot start: missing or unreadable
        return it == std::filesystem::directory_iterator();
    } catch (...) {
        reraise(MODULE, QStringLiteral("IsFolderEmpty"));
    }
}

void CFilesFolders::CopyFile(const QString& sSource, const QString& sDest, bool bOverwrite)
{
    try {
        const QFileInfo source(sSource);
        if (!source.isFile())
            fail(com::ERR_FILE_NOT_FOUND);
        QString dest = sDest;
        if (dest.endsWith(QLatin1Char('/')) || QFileInfo(dest).isDir())
            dest = QDir(dest).filePath(source.fileName());
        const QFileInfo target(dest);
        if (!target.absoluteDir().exists())
            fail(com::ERR_PATH_NOT_FOUND);
        if (target.exists()) {
            if (!bOverwrite)
                fail(com::ERR_FILE_EXISTS);
            if (target.isDir() || isReadOnly(dest))
                fail(com::ERR_PERMISSION_DENIED);
        }
        // Copied beside the target first, then put in its place: a failing copy keeps the old file.
        // Each failure is named for its cause (a full disk is no refusal) and for its file.
        const auto failOn = [](const QString& file) { throw com::fileError(errno, componentName(), file); };
        QTemporaryFile temp(sys::temporaryTemplate(target.absolutePath(), QStringLiteral("~copy")));
        QFile in(sSource);
        if (!in.open(QIODevice::ReadOnly))
            failOn(sSource);
        if (!temp.open())
            failOn(dest);
        while (!in.atEnd()) {
            const QByteArray block = in.read(1 << 20);
            if (block.isEmpty() && in.error() != QFileDevice::NoError)
                failOn(sSource);
            if (temp.write(block) != block.size())
                failOn(dest);
        }
        if (!temp.flush())
            failOn(dest);
        temp.setPermissions(in.permissions());
        std::error_code ec;
        std::filesystem::rename(temp.fileName().toStdString(), dest.toStdString(), ec);
        if (ec)
            throw com::fileError(ec.value(), componentName(), dest);
        temp.setAutoRemove(false);
    } catch (...) {
        reraise(MODULE, QStringLiteral("CopyFile"));
    }
}

bool CFilesFolders::FolderExists(const QString& sPath)
{
    try {
        return QFileInfo(sPath).isDir();
    } catch (...) {
        reraise(MODULE, QStringLiteral("FolderExists"), {sPath});
    }
}

void CFilesFolders::DeleteFile(const QString& sPath, bool bForce)
{
    try {
        const QFileInfo info(sPath);
        if (!info.isFile())
            fail(com::ERR_FILE_NOT_FOUND);
        if (isReadOnly(sPath) && !bForce)
            fail(com::ERR_PERMISSION_DENIED);
        if (!QFile::remove(sPath))
            fail(com::ERR_PERMISSION_DENIED);
    } catch (...) {
        reraise(MODULE, QStringLiteral("DeleteFile"));
    }
}

bool CFilesFolders::FileExists(const QString& sPath)
{
    try {
        return QFileInfo(sPath).isFile();
    } catch (...) {
        reraise(MODULE, QStringLiteral("FileExists"), {sPath});
    }
}

bool CFilesFolders::CreateFolder(const QString& inFolderPath)
{
    try {
        if (inFolderPath == QLatin1String("/"))
            return false;
        if (QFileInfo(inFolderPath).isDir())
            return true;
        // The root is the only drive: a path that names no folder below it cannot be created.
        const qsizetype slash = inFolderPath.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        const QString parent = slash == 0 ? QStringLiteral("/") : inFolderPath.left(slash);
        if (parent != QLatin1String("/") && !CreateFolder(parent))
            return false;
        if (!CanWriteToFolder(parent))
            return false;
        if (!inFolderPath.endsWith(QLatin1Char('/')) && !sys::makePrivateFolder(inFolderPath))
            fail(com::ERR_PATH_NOT_FOUND);
        return true;
    } catch (...) {
        reraise(MODULE, QStringLiteral("CreateFolder"), {inFolderPath});
    }
}

QString CFilesFolders::GetPathOnly(const QString& sPath)
{
    try {
        const qsizetype slash = sPath.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            fail(com::ERR_INVALID_CALL);
        return sPath.left(slash);
    } catch (...) {
        reraise(MODULE, QStringLiteral("GetPathOnly"));
    }
}

QDateTime CFilesFolders::FileCreationDate(const QString& sFile)
{
    try {
        const QFileInfo info(sFile);
        if (!info.exists())
            fail(com::ERR_FILE_NOT_FOUND);
        // Not every file system keeps a birth time; the last status change stands in for it.
        const QDateTime born = info.birthTime();
        return vb::wallOf(born.isValid() ? born : info.metadataChangeTime());
    } catch (...) {
        reraise(MODULE, QStringLiteral("FileCreationDate"));
    }
}

bool CFilesFolders::CanWriteToFolder(const QString& folder)
{
    try {
        const QString probe = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + tempName() +
                              QStringLiteral(".TXT");
        QFile file(probe);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        file.close();
        return file.remove();
    } catch (...) {
        return false;
    }
}

} // namespace qvcommon
