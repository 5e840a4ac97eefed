// File and folder helpers on a temporary folder, with their reports.
#include "CFilesFolders.h"
#include "ComponentSession.h"

#include "ComErrors.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Runs the file and folder helpers against real files below a temporary folder and checks results,
// disk contents and error numbers. SetUp puts a recording session in place before each test and
// TearDown takes it away again, so frames never carry over from one test to the next. Tests build
// their files with file, look at them with read, and send calls that must fail through failure,
// which checks the reported frame as well as returning the number.
class FilesFolders : public qvtest::Test {
protected:
    void SetUp() override { qvcommon::setSession(session); }
    void TearDown() override { qvcommon::setSession(nullptr); }

    QString file(const QString& relative, const QByteArray& content)
    {
        const QString path = env.path(relative);
        // The parent folders are made first, because opening a file for writing does not create
        // them.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty, so comparing with a text that is not empty
        // also proves that the file is there.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The error number of a failing call, and its frame on the session.
    template <class F> int32_t failure(F&& call, const char* procedure)
    {
        try {
            call();
        } catch (const com::ComError& e) {
            EXPECT_FALSE(session->frames().isEmpty());
            // EXPECT_FALSE does not stop the test, so the list is tested again before last(),
            // which must not be called on an empty list.
            if (!session->frames().isEmpty()) {
                EXPECT_EQ(session->frames().last().module, QStringLiteral("CFilesFolders"));
                EXPECT_EQ(session->frames().last().procedure, QLatin1String(procedure));
            }
            return e.number();
        }
        // Reached only when the call returned normally; the 0 is there just to give the caller a
        // value.
        ADD_FAILURE() << procedure << " did not fail";
        return 0;
    }

    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
    qvcommon::CFilesFolders ff;
};

TEST_F(FilesFolders, CreateFolderBuildsEveryMissingLevel)
{
    const QString deep = env.path("a/b/c");
    EXPECT_TRUE(ff.CreateFolder(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    EXPECT_TRUE(ff.CreateFolder(deep)); // existing: true at once
    // A trailing slash must not count as one more, nameless level.
    EXPECT_TRUE(ff.CreateFolder(env.path("a/x/")));
    EXPECT_TRUE(QFileInfo(env.path("a/x")).isDir());
    // The write tests leave nothing behind.
    EXPECT_EQ(QDir(env.path("a")).entryList(QDir::Files | QDir::Hidden).size(), 0);
    // The root gives false although it exists, and so does a name without any folder part.
    EXPECT_FALSE(ff.CreateFolder(QStringLiteral("/")));
    EXPECT_FALSE(ff.CreateFolder(QStringLiteral("nofolder")));
}

TEST_F(FilesFolders, CreateFolderBelowAReadOnlyFolderCreatesNothing)
{
    // Permission bits do not hold back the super-user, so the folder below would not be locked for
    // it.
    if (geteuid() == 0)
        GTEST_SKIP() << "the super-user writes into read-only folders";
    const QString locked = env.path("locked");
    QDir().mkpath(locked);
    // Read and execute without write: the folder can be entered and listed, but no entry can be
    // made in it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(ff.CreateFolder(locked + QStringLiteral("/new/deeper")));
    EXPECT_FALSE(QFileInfo::exists(locked + QStringLiteral("/new")));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FilesFolders, IsFolderEmptyCountsEveryEntry)
{
    const QString empty = env.path("empty");
    QDir().mkpath(empty);
    EXPECT_TRUE(ff.IsFolderEmpty(empty));
    EXPECT_TRUE(ff.IsFolderEmpty(empty + QLatin1Char('/')));
    QDir().mkpath(env.path("sub/only"));
    EXPECT_FALSE(ff.IsFolderEmpty(env.path("sub")));
    // A name with a leading dot is left out of a plain listing, yet it has to count as content.
    file("hidden/.quiet", "x");
    EXPECT_FALSE(ff.IsFolderEmpty(env.path("hidden/")));
    // A folder that does not exist is not reported as empty, so true also means that the folder is
    // there.
    EXPECT_FALSE(ff.IsFolderEmpty(env.path("missing")));
}

TEST_F(FilesFolders, IsValidFilenameLeavesAnExistingFileUntouched)
{
    const QString existing = file("keep/QUORVALE.DAT", "precious data");
    // Taken before the call: the time would also give away a check that wrote the same bytes back,
    // which the content alone cannot show.
    const QDateTime modified = QFileInfo(existing).lastModified();
    EXPECT_TRUE(ff.IsValidFilename(existing));
    EXPECT_EQ(read(existing), QByteArray("precious data"));
    EXPECT_EQ(QFileInfo(existing).lastModified(), modified);

    const QString fresh = env.path("keep/new.txt");
    EXPECT_TRUE(ff.IsValidFilename(fresh));
    // A free name is valid, but testing it must not leave a file behind.
    EXPECT_FALSE(QFileInfo::exists(fresh));
    EXPECT_FALSE(ff.IsValidFilename(env.path("missing/new.txt")));
    EXPECT_FALSE(ff.IsValidFilename(env.path("keep")));
    // The false answers above are plain results, not errors, so nothing may have reached the
    // session.
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(FilesFolders, CopyFileKeepsTheTargetUnlessOverwriting)
{
    const QString source = file("src.txt", "new");
    const QString target = file("dst.txt", "old");
    EXPECT_EQ(failure([&] { ff.CopyFile(source, target, false); }, "CopyFile"), com::ERR_FILE_EXISTS);
    // The refused copy must not have touched the target, not even emptied it.
    EXPECT_EQ(read(target), QByteArray("old"));
    ff.CopyFile(source, target, true);
    EXPECT_EQ(read(target), QByteArray("new"));
    ff.CopyFile(source, env.path("fresh.txt"), false);
    EXPECT_EQ(read(env.path("fresh.txt")), QByteArray("new"));
    EXPECT_EQ(failure([&] { ff.CopyFile(env.path("none.txt"), target, true); }, "CopyFile"), com::ERR_FILE_NOT_FOUND);
    // Overwriting replaces a writable target only; a read-only one is refused even with true.
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    EXPECT_EQ(failure([&] { ff.CopyFile(source, target, true); }, "CopyFile"), com::ERR_PERMISSION_DENIED);
    // Looked at after copies that succeeded and copies that failed, so neither way out may leave
    // such a file.
    EXPECT_EQ(QDir(env.root()).entryList({QStringLiteral("~copy*")}, QDir::Files).size(), 0);
}

// A copy that does not fit the disk says the disk is full and names the file it was writing;
// a target that was there stays whole, and nothing of the copy is left.
TEST_F(FilesFolders, CopyFileOntoAFullDiskSaysSoAndNamesTheTarget)
{
    qvtest::SmallDisk disk(256 * 1024);
    SKIP_UNLESS_MOUNTED(disk);
    // The source lies outside the small disk, so only writing the target can run out of room.
    const QString source = file("big.txt", QByteArray(128 * 1024, 'b'));
    qvtest::writeFile(disk.path("kept.txt"), "old");
    disk.fill(16 * 1024);
    for (const QString& target : {disk.path("new.txt"), disk.path("kept.txt")}) {
        SCOPED_TRACE(target.toStdString());
        // Taken before the call, because the two targets expect opposite things: new.txt must
        // still be missing afterwards, kept.txt must still be there with its old text.
        const bool existed = QFileInfo::exists(target);
        QString description;
        EXPECT_EQ(qvtest::errorOf([&] { ff.CopyFile(source, target, true); }, &description), com::ERR_DISK_FULL);
        EXPECT_EQ(description, "Disk full (" + target + ")");
        EXPECT_EQ(QFileInfo::exists(target), existed);
        if (existed)
            EXPECT_EQ(read(target), QByteArray("old"));
        // The exact list is compared, so a partly written file under any other visible name would
        // show up too.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), (QStringList{"filler", "kept.txt"}));
    }
}

TEST_F(FilesFolders, DeleteFileNeedsForceForAReadOnlyFile)
{
    // Force lifts the read-only protection; it does not turn a missing file into a success.
    EXPECT_EQ(failure([&] { ff.DeleteFile(env.path("none.txt"), true); }, "DeleteFile"), com::ERR_FILE_NOT_FOUND);
    const QString locked = file("locked.txt", "x");
    // On Linux the right to delete comes from the folder, not from the file's own bits, so the
    // system alone would let this file go. The refusal has to come from the helper.
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    EXPECT_EQ(failure([&] { ff.DeleteFile(locked, false); }, "DeleteFile"), com::ERR_PERMISSION_DENIED);
    EXPECT_TRUE(QFileInfo::exists(locked));
    ff.DeleteFile(locked, true);
    EXPECT_FALSE(QFileInfo::exists(locked));
}

TEST_F(FilesFolders, ExistenceTestsTellFilesFromFolders)
{
    const QString f = file("data/QUORVALE.DAT", "x");
    EXPECT_TRUE(ff.FileExists(f));
    EXPECT_FALSE(ff.FolderExists(f));
    EXPECT_TRUE(ff.FolderExists(env.path("data")));
    EXPECT_FALSE(ff.FileExists(env.path("data")));
    EXPECT_TRUE(ff.FileCreationDate(f).isValid());
    EXPECT_EQ(failure([&] { ff.FileCreationDate(env.path("none")); }, "FileCreationDate"), com::ERR_FILE_NOT_FOUND);
}

TEST_F(FilesFolders, GetPathOnlyNeedsAFolder)
{
    EXPECT_EQ(ff.GetPathOnly(QStringLiteral("/data/QUORVALE.DAT")), QStringLiteral("/data"));
    // For a file directly in the root the result is empty, not "/"; parentFolder gives "/" for the
    // same path.
    EXPECT_EQ(ff.GetPathOnly(QStringLiteral("/QUORVALE.DAT")), QString());
    EXPECT_EQ(failure([&] { ff.GetPathOnly(QStringLiteral("QUORVALE.DAT")); }, "GetPathOnly"), com::ERR_INVALID_CALL);
}

} // namespace
