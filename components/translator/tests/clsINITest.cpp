// clsINI on temporary files: its members, lists, renames and the frames of its failures.
#include "clsINI.h"

#include "ComponentSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Exercises clsINI on files in a temporary folder, comparing results both through its own reads
// and as raw bytes. SetUp stores a test session before any call, since failures are recorded there
// as frames, and points ini at a file that does not exist yet. Lists of keys and sections come
// back as one string with this character between the names and none at the end.
const QChar NUL(u'\0');

class INI : public qvtest::Test {
protected:
    void SetUp() override
    {
        session = com::ComPtr<qvtest::TestSession>(new qvtest::TestSession);
        qvcommon::setSession(session);
        ini.setINIFile(file);
    }
    // The component's session outlives the fixture, so it is reset here for the tests that follow.
    void TearDown() override { qvcommon::setSession(nullptr); }

    void writeFile(const QByteArray& bytes) { qvtest::writeFile(file, bytes); }
    QByteArray fileBytes() { return qvtest::readFile(file); }

    com::ComPtr<qvtest::TestSession> session;
    QString file = env.path(QStringLiteral("QVALETEXT.INI"));
    qvcommon::clsINI ini;
};

TEST_F(INI, StartsAtTheComponentsFileInTheProgramFolder)
{
    // A new object is needed, because SetUp has already given ini another path.
    qvcommon::clsINI fresh;
    EXPECT_EQ(fresh.INIFile(), qvtest::testFolder() + QStringLiteral("/fxINI.ini"));
    EXPECT_EQ(fresh.DefaultReturnValue(), "");
    fresh.setINIFile(file);
    fresh.ResetINIFilePath();
    EXPECT_EQ(fresh.INIFile(), qvtest::testFolder() + QStringLiteral("/fxINI.ini"));
}

TEST_F(INI, ReadingAMissingFileLeavesAnEmptyOne)
{
    EXPECT_EQ(ini.GetKeyValue("labels", "Name"), "");
    // Looking up a value creates the missing file, so even a read can change the folder.
    EXPECT_EQ(fileBytes(), "");
    EXPECT_EQ(ini.GetSections(), "");
    EXPECT_EQ(ini.GetKeysInSection("labels"), "");
}

TEST_F(INI, ValuesListsAndLetterCase)
{
    writeFile("[Labels]\nalpha=1\nbeta=\n[Empty]\n[QVSESSIONS]\n12=message\n");
    // Names are listed in file order with the spelling of the file, whatever case the section was
    // asked in.
    EXPECT_EQ(ini.GetKeysInSection("LABELS"), QStringLiteral("alpha") + NUL + QStringLiteral("beta"));
    EXPECT_EQ(ini.GetKeysInSection("empty"), "");
    EXPECT_EQ(ini.GetKeysInSection("missing"), "");
    EXPECT_EQ(ini.GetSections(), QStringLiteral("Labels") + NUL + "Empty" + NUL + "QVSESSIONS");
    EXPECT_EQ(ini.GetKeyValue("qvSessions", "12"), "message");
    EXPECT_EQ(ini.GetKeyValue("labels", "BETA"), "");

    // A value of 300 characters has to come back whole, not cut to some buffer's length.
    const QString longValue(300, u'x');
    ini.CreateKeyValue("labels", "long", longValue);
    EXPECT_EQ(ini.GetKeyValue("labels", "long"), longValue);

    ini.setDefaultReturnValue("none");
    // The default return value also replaces an empty list of keys, not just a missing value.
    EXPECT_EQ(ini.GetKeysInSection("missing"), "none");
}

TEST_F(INI, CreateAndDeleteMembers)
{
    writeFile("[s]\na=1\nb=2\nc=3\n");
    // Creating a key that exists empties it: a=1 becomes a=, and the file's lower-case spelling
    // stays.
    ini.CreateKey("S", "A");
    // DeleteKeyValue clears the value but keeps the key; DeleteKey on the next line removes the
    // whole entry.
    ini.DeleteKeyValue("s", "b");
    ini.DeleteKey("s", "C");
    ini.CreateKeyValue("new", "k", "v");
    EXPECT_EQ(fileBytes(), "[s]\na=\nb=\n\n[new]\nk=v\n");
    ini.DeleteSection("NEW");
    // The blank line written ahead of [new] stays behind when that section is deleted.
    EXPECT_EQ(fileBytes(), "[s]\na=\nb=\n\n");
}

TEST_F(INI, OwnFileOfOneCall)
{
    const QString other = env.path(QStringLiteral("other.ini"));
    ini.CreateKeyValue("s", "k", "other", other);
    // A null or empty file name means the object's own file, so the same key holds a different
    // value in each of the two files.
    ini.CreateKeyValue("s", "k", "default", QString());
    EXPECT_EQ(ini.GetKeyValue("s", "k", other), "other");
    EXPECT_EQ(ini.GetKeyValue("s", "k", ""), "default");
}

TEST_F(INI, Renames)
{
    writeFile("[s]\nold=value\nkeep=1\n[t]\nkeep=overwritten\nmine=stays\n");
    // A renamed key moves to the end of its section: old, keep becomes keep, new.
    ini.RenameKey("s", "OLD", "new");
    // Renaming a key that is not there still creates the new name, which is why made appears in
    // the list.
    ini.RenameKey("s", "missing", "made");
    // Both names are the same key to the file, so its place, spelling and value must survive;
    // writing the new name and then deleting the old one would lose it.
    ini.RenameKey("s", "keep", "KEEP");
    EXPECT_EQ(ini.GetKeysInSection("s"), QStringLiteral("keep") + NUL + "new" + NUL + "made");
    EXPECT_EQ(ini.GetKeyValue("s", "new"), "value");
    EXPECT_EQ(ini.GetKeyValue("s", "keep"), "1");

    // Renaming onto an existing section merges the two. The moved keep=1 replaces "overwritten",
    // mine stays, new and made are added after them, and the target keeps its spelling t.
    ini.RenameSection("s", "T");
    EXPECT_EQ(ini.GetSections(), "t");
    EXPECT_EQ(ini.GetKeysInSection("t"), QStringLiteral("keep") + NUL + "mine" + NUL + "new" + NUL + "made");
    EXPECT_EQ(ini.GetKeyValue("t", "keep"), "1");
    EXPECT_EQ(ini.GetKeyValue("t", "mine"), "stays");
    // Source and target are the same section here, so deleting the source after copying would
    // empty it.
    ini.RenameSection("t", "T");
    EXPECT_EQ(ini.GetKeyValue("t", "mine"), "stays");
}

// A section whose list of names is far longer than 1,024 characters moves whole.
TEST_F(INI, RenameSectionKeepsALongSectionWhole)
{
    QByteArray text("[labels]\n");
    for (int i = 0; i < 200; ++i)
        text += QByteArray("A label text of some length number ") + QByteArray::number(i) + "=t" +
                QByteArray::number(i) + "\n";
    writeFile(text);
    // Confirms that the list is long enough to matter: 200 names of 36 to 38 characters plus
    // separators come to 7,689.
    ASSERT_GT(ini.GetKeysInSection("labels").size(), 1024);
    ini.RenameSection("labels", "old labels");
    const QStringList names = ini.GetKeysInSection("old labels").split(NUL);
    ASSERT_EQ(names.size(), 200);
    // The last name ends in 199, so its value t199 shows that the end of the list was moved too.
    EXPECT_EQ(ini.GetKeyValue("old labels", names.last()), "t199");
    EXPECT_EQ(ini.GetKeysInSection("labels"), "");
}

TEST_F(INI, AFolderThatCannotBeWrittenReadsWithoutAFile)
{
    const QString folder = env.path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(folder));
    qvtest::Immutable locked(folder);
    if (!locked.active())
        GTEST_SKIP() << "no immutable folders here";
    ini.setINIFile(folder + QStringLiteral("/QVALETEXT.INI"));
    // A folder that exists but refuses new files is tolerated: the lookup gives the default and
    // records no frame.
    EXPECT_EQ(ini.GetKeyValue("labels", "Name"), "");
    EXPECT_EQ(ini.GetSections(), "");
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/QVALETEXT.INI")));
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(INI, FailuresAreReportedOncePerLevelAndRaised)
{
    // Here the folder itself is missing, which raises an error, unlike a folder that is only
    // locked.
    ini.setINIFile(env.path(QStringLiteral("missing/QVALETEXT.INI")));
    try {
        ini.GetKeyValue("labels", "Name");
        FAIL() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ERR_PATH_NOT_FOUND);
    }
    // One frame per level, innermost first: front() is the one from primeINIFile, where the error
    // arose.
    EXPECT_EQ(session->errors().procedures(), QStringList({"primeINIFile", "GetKeyValue"}));
    const auto& frame = session->frames().front();
    EXPECT_EQ(frame.component, "fxINI");
    EXPECT_EQ(frame.version, "2.1.0");
    EXPECT_EQ(frame.module, "clsINI:");
    EXPECT_EQ(frame.number, com::ERR_PATH_NOT_FOUND);
    EXPECT_EQ(frame.raiseType, RAISE_INNER);

    // A write the platform refuses is no longer silent.
    session->errors().clearFrames();
    EXPECT_THROW(ini.CreateKeyValue("labels", "Name", "Nom"), com::ComError);
    // The write fails in CreateKeyValue itself, so there is a single frame; the earlier ones were
    // cleared so as not to be counted.
    EXPECT_EQ(session->errors().procedures(), QStringList({"CreateKeyValue"}));
    EXPECT_FALSE(QFile::exists(ini.INIFile()));
}

} // namespace
