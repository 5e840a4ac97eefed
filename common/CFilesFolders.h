// File and folder tests and operations, each failure reported as a frame of module "CFilesFolders".
#pragma once

#include <QDateTime>
#include <QString>

namespace qvcommon {

// Paths are taken as the caller gives them; the folder separator is "/".
class CFilesFolders {
public:
    // Whether a file can be written at path; an existing file there is left untouched. Never fails.
    bool IsValidFilename(const QString& path);
    // True only when the folder can be listed and holds no entry; false for a missing folder.
    bool IsFolderEmpty(const QString& sPath);
    void CopyFile(const QString& sSource, const QString& sDest, bool bOverwrite);
    bool FolderExists(const QString& sPath);
    // bForce deletes a read-only file too.
    void DeleteFile(const QString& sPath, bool bForce);
    bool FileExists(const QString& sPath);
    // Creates the folder and the missing folders above it, one level at a time after a write
    // test in each parent; true when the folder exists afterwards.
    bool CreateFolder(const QString& inFolderPath);
    // The text left of the last "/"; a path without one is an invalid-argument error.
    QString GetPathOnly(const QString& sPath);
    QDateTime FileCreationDate(const QString& sFile);

private:
    static bool CanWriteToFolder(const QString& folder);
};

} // namespace qvcommon
