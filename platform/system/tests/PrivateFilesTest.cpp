// The user's files for the user alone, and the program's temporaries found again.
#include "system/PrivateFiles.h"
#include "system/SaveFile.h"
#include "system/Temporaries.h"

#include "TestEnv.h"
#include "com/ComError.h"
#include "dao/Database.h"
#include "registry/RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The permission bits of a path, without following a link.
int modeOf(const QString& path)
{
    // No real mode equals -1, so a missing path fails a comparison with an expected mode.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The usual umask of a desktop session, whatever the test runner has.
class PrivateFiles : public qvtest::Test {
protected:
    void SetUp() override
    {
        // Under 022 a plain creation would give folders 0755 and files 0644, so the 0700 and 0600
        // expected below must come from the code under test. The mask belongs to the whole process
        // and is put back in TearDown.
        saved = ::umask(022);
        // QDir::tempPath() reads TMPDIR, which brings sys::temporaryFolder() into the test's own
        // folder.
        qputenv("TMPDIR", QFile::encodeName(env.path("tmp")));
        QDir().mkpath(env.path("tmp"));
    }
    void TearDown() override
    {
        qunsetenv("TMPDIR");
        ::umask(saved);
    }
    mode_t saved = 0;
};

// The process id of a copy that has ended.
qint64 endedProcess()
{
    // The shell prints its own id. Once waitForFinished() has collected it, that id names no
    // process, unless the system hands the number out again.
    QProcess p;
    p.start("sh", {"-c", "echo $$"});
    p.waitForFinished();
    return p.readAllStandardOutput().trimmed().toLongLong();
}

TEST_F(PrivateFiles, FoldersAndFilesMadeAre0700And0600AndWhatExistsKeepsItsMode)
{
    // None of the three levels exists yet, so the missing parents must become private too, not
    // just the last folder.
    const QString folder = env.path("a/b/c");
    ASSERT_TRUE(sys::makePrivateFolder(folder));
    for (const QString& f : {env.path("a"), env.path("a/b"), folder})
        EXPECT_EQ(modeOf(f), 0700) << f.toStdString();
    // Made the ordinary way, hence 0755 under the umask set above; makePrivateFolder succeeds on
    // it without tightening it.
    QDir().mkpath(env.path("open"));
    ASSERT_TRUE(sys::makePrivateFolder(env.path("open")));
    EXPECT_EQ(modeOf(env.path("open")), 0755);
    qvtest::writeFile(folder + "/taken", "x");
    // A path that runs through a file cannot become a folder.
    EXPECT_FALSE(sys::makePrivateFolder(folder + "/taken/below"));

    ASSERT_TRUE(sys::makePrivateFile(folder + "/new"));
    EXPECT_EQ(modeOf(folder + "/new"), 0600);
    // 0640 differs from both 0600 and the 0644 the umask would give, so finding it on the copy
    // shows that it was taken from the file named second.
    QFile::setPermissions(folder + "/taken", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(sys::makePrivateFile(folder + "/copy", folder + "/taken"));
    EXPECT_EQ(modeOf(folder + "/copy"), 0640);
    // On an existing file the call succeeds and touches neither mode nor contents.
    ASSERT_TRUE(sys::makePrivateFile(folder + "/taken"));
    EXPECT_EQ(modeOf(folder + "/taken"), 0640);
    EXPECT_EQ(qvtest::readFile(folder + "/taken"), "x");
    // The parent folder is missing, and makePrivateFile does not make it.
    EXPECT_FALSE(sys::makePrivateFile(env.path("none/file")));

    // A file saved whole: new, the user's alone; replaced, its mode stays.
    ASSERT_TRUE(sys::saveWhole(folder + "/saved", "1"));
    EXPECT_EQ(modeOf(folder + "/saved"), 0600);
    // 0604 is a mode no default gives. Saving renames a new file over the old one, so the mode
    // survives only if it is carried over.
    QFile::setPermissions(folder + "/saved", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    ASSERT_TRUE(sys::saveWhole(folder + "/saved", "2"));
    EXPECT_EQ(modeOf(folder + "/saved"), 0604);
}

TEST_F(PrivateFiles, TheSettingsStoreAndANewDataFileWithTheirJournalsAreTheUsersAlone)
{
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(env.path("config/Wexholm/registry.sqlite")));
    // A store opened earlier has to be closed for the new path to take effect.
    registry::closeStore();
    registry::RegistryKey key;
    ASSERT_EQ(registry::RegistryKey::create(registry::CurrentUser, "Software\\Wexholm", key), registry::Ok);
    ASSERT_EQ(key.setValue("A", registry::StringType, registry::stringData("1")), registry::Ok);
    EXPECT_EQ(modeOf(env.path("config")), 0700);
    EXPECT_EQ(modeOf(env.path("config/Wexholm")), 0700);
    QDir store(env.path("config/Wexholm"));
    // This has to run while the store is open: SQLite normally deletes its -wal and -shm files
    // when the last connection closes.
    for (const QString& f : store.entryList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(modeOf(store.filePath(f)), 0600) << f.toStdString();
    // Makes sure that the loop above did meet a journal.
    EXPECT_TRUE(store.entryList().contains("registry.sqlite-wal"));
    registry::closeStore();
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(env.registryPath()));

    const QString data = env.path("vale/QUORVALE.DAT");
    QDir().mkpath(env.path("vale"));
    auto db = dao::Database::create(data, "pw");
    // The rollback journal exists while a transaction is writing, so its mode is read between the
    // CREATE TABLE and the commit.
    db->beginTrans();
    db->execute("CREATE TABLE T (A INTEGER)");
    EXPECT_EQ(modeOf(data), 0600);
    EXPECT_EQ(modeOf(data + "-journal"), 0600);
    db->commitTrans();
    db->close();
    // After commit and close the journal is gone and the data file is alone.
    EXPECT_EQ(QDir(env.path("vale")).entryList(QDir::Files | QDir::Hidden), QStringList{"QUORVALE.DAT"});
}

TEST_F(PrivateFiles, TemporariesOfCopiesNoLongerRunningAreRemovedOthersStay)
{
    const QString folder = sys::temporaryFolder();
    EXPECT_EQ(folder, env.path("tmp") + QString("/Quorvale-%1").arg(::getuid()));
    EXPECT_EQ(modeOf(folder), 0700);

    const qint64 ended = endedProcess();
    // Carries this process's id, so the removal below must pass it over.
    const QString mine = sys::makeTemporaryFile(folder, "qvExport", ".TXT");
    ASSERT_FALSE(mine.isEmpty());
    EXPECT_EQ(modeOf(mine), 0600);
    EXPECT_TRUE(QFileInfo(mine).fileName().startsWith(QString("qvExport.qvtmp%1.").arg(::getpid())));
    // Built by hand in the form temporaryTemplate() gives, with the id of the ended process and
    // six characters for the random part.
    const QString left = QString("%1/qvExport.qvtmp%2.a1B2c3.TXT").arg(folder).arg(ended);
    // what a writer of our temporary put beside it, under a name of its own
    const QString besideLeft = left + ".Zz9Yy8";
    // The same prefix and suffix without the mark: the name alone must not be enough for removal.
    const QString notOurs = folder + "/qvExport.TXT";
    for (const QString& f : {left, besideLeft, notOurs})
        qvtest::writeFile(f, "left");
    // a link of ours is removed, never what it points to
    const QString target = env.path("kept");
    qvtest::writeFile(target, "kept");
    const QString link = QString("%1/x.qvtmp%2.abcdef").arg(folder).arg(ended);
    ASSERT_TRUE(QFile::link(target, link));

    // The three are the left file, the one beside it and the link.
    EXPECT_EQ(sys::removeLeftTemporaries(folder), 3);
    EXPECT_TRUE(QFile::exists(mine));
    EXPECT_TRUE(QFile::exists(notOurs));
    EXPECT_EQ(qvtest::readFile(target), "kept");

    // A new temporary beside a file clears what ended copies left there first.
    qvtest::writeFile(QString("%1/~list.TXT.qvtmp%2.qwerty").arg(env.path("out")).arg(ended), "left");
    // The template call clears the folder before the new file is made, so the listing below finds
    // the new file alone.
    QTemporaryFile beside(sys::temporaryTemplate(env.path("out"), "~list.TXT"));
    ASSERT_TRUE(beside.open());
    EXPECT_EQ(QDir(env.path("out")).entryList(QDir::Files), QStringList{QFileInfo(beside.fileName()).fileName()});
}

TEST_F(PrivateFiles, ATemporaryFolderNameTakenByAnythingElseIsRefused)
{
    // Must stay the same name that sys::temporaryFolder() builds, or the cases would block
    // nothing.
    const QString folder = env.path("tmp") + QString("/Quorvale-%1").arg(::getuid());
    // The permissions 0x7755 are in Qt's layout, one hex digit each for owner, user, group and
    // others; on disk they are 0755, and the group and other bits cause the refusal.
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a link to a folder",
         [&] { QDir().mkpath(env.path("elsewhere")), QFile::link(env.path("elsewhere"), folder); }},
        {"a folder others may enter",
         [&] { QDir().mkpath(folder), QFile::setPermissions(folder, QFile::Permissions(0x7755)); }},
        {"a file", [&] { qvtest::writeFile(folder, "x"); }},
    };
    for (const Case& c : cases) {
        // Takes away a file or link from the case before; removeRecursively() then takes a folder.
        // In this order the recursive removal does not go through the link into the folder it
        // points to.
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        c.make();
        try {
            sys::temporaryFolder();
            // Reached when nothing was thrown; the text tells which case got through.
            ADD_FAILURE() << c.what;
        } catch (const com::ComError& e) {
            EXPECT_EQ(e.number(), com::ERR_PERMISSION_DENIED) << c.what;
        }
    }
}

} // namespace
