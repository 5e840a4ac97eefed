// Damaged and half-made data files: the integrity check, the checked backup and a creation killed midway.
#include "KilledChild.h"
#include "TestEnv.h"
#include "com/ComError.h"
#include "dao/Database.h"
#include "dao/IntegrityCheck.h"
#include "dao/Recordset.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using Damage = qvtest::Test;

// Only a data file passes: an empty file, a foreign SQLite file and a text do not, though
// SQLite's own check passes the first two.
TEST_F(Damage, TheIntegrityCheckPassesOnlyAWholeDataFile)
{
    const QString whole = env.path("whole.dat");
    dao::Database::create(whole)->execute("CREATE TABLE T (A INTEGER)");
    const QString empty = env.path("empty.dat"), text = env.path("text.dat"), foreign = env.path("foreign.dat");
    qvtest::writeFile(empty, "");
    qvtest::writeFile(text, "not a data file at all, but long enough to have a header");
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(foreign).constData(), &h), SQLITE_OK);
    sqlite3_exec(h, "CREATE TABLE T (A INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    QByteArray cut = qvtest::readFile(whole);
    cut.truncate(cut.size() / 2);
    const QString halved = env.path("halved.dat");
    qvtest::writeFile(halved, cut);
    // A page inside a table scribbled over: the header and the tables' list are intact.
    const QString scribbled = env.path("scribbled.dat");
    {
        auto db = dao::Database::create(scribbled);
        db->execute("CREATE TABLE T (A INTEGER)");
        db->execute("CREATE TABLE R (A INTEGER, B VARCHAR(200))");
        for (int i = 0; i < 400; ++i)
            db->execute(QStringLiteral("INSERT INTO R (A, B) VALUES (%1, '%2')").arg(i).arg(QString(150, 'x')));
    }
    QByteArray pages = qvtest::readFile(scribbled);
    ASSERT_GT(pages.size(), 4096 * 8);
    pages.replace(4096 * 6 + 100, 300, QByteArray(300, '\x5a'));
    qvtest::writeFile(scribbled, pages);
    const struct {
        QString path;
        bool passes;
    } cases[] = {{whole, true},
                 {empty, false},
                 {text, false},
                 {foreign, false},
                 {halved, false},
                 {scribbled, false},
                 {env.path("missing.dat"), false}};
    for (const auto& c : cases)
        EXPECT_EQ(dao::checkIntegrity(c.path), c.passes) << c.path.toStdString();

    // The checked backup copies only these too, and leaves nothing where it fails.
    const QString copy = env.path("copy.dat");
    for (const auto& c : cases) {
        qvtest::writeFile(copy, "an earlier copy");
        const dao::BackupResult r = dao::backupDataFile(c.path, copy);
        EXPECT_EQ(r, c.passes                         ? dao::BackupResult::Done
                     : c.path.endsWith("missing.dat") ? dao::BackupResult::SourceMissing
                                                      : dao::BackupResult::NotWhole)
            << c.path.toStdString();
        EXPECT_EQ(QFile::exists(copy), c.passes) << c.path.toStdString();
    }
    EXPECT_EQ(dao::backupDataFile(whole, env.path("no/such/folder/copy.dat")), dao::BackupResult::NotWritten);
    ASSERT_EQ(dao::backupDataFile(whole, copy), dao::BackupResult::Done);
    EXPECT_TRUE(dao::checkIntegrity(copy));
    EXPECT_EQ(dao::Database::open(copy)->openRecordset("SELECT * FROM T")->fieldName(0), "A");
}

// Runs as the child of the test below: makes the data file again and again until killed.
TEST(DataFileCreator, CreatesAgainAndAgain)
{
    const QString path = qEnvironmentVariable("QV_CREATOR_FILE");
    if (path.isEmpty())
        GTEST_SKIP() << "only as the child of DataFileCreationKilledMidway";
    qvtest::tellParent("ready");
    for (;;) {
        QFile::remove(path);
        dao::Database::create(path)->execute("CREATE TABLE T (A INTEGER)");
    }
}

// A creation killed at any moment leaves either no data file or a whole one, and the path
// takes a new creation.
TEST_F(Damage, ACreationKilledMidwayLeavesNoHalfMadeFile)
{
    const QString path = env.path("data/QUORVALE.DAT");
    QProcessEnvironment child;
    child.insert("QV_CREATOR_FILE", path);
    int whole = 0, none = 0;
    for (int round = 0; round < 25; ++round) {
        ASSERT_TRUE(qvtest::runAndKill("DataFileCreator.CreatesAgainAndAgain", child, 40).contains("ready"));
        if (!QFile::exists(path)) {
            ++none;
            dao::Database::create(path);
        } else {
            ++whole;
            // Opening rolls back the statement the kill interrupted; then the file is whole.
            EXPECT_NO_THROW(dao::Database::open(path))
                << "round " << round << ": " << QFileInfo(path).size() << " bytes";
            EXPECT_TRUE(dao::checkIntegrity(path)) << "round " << round;
        }
    }
    RecordProperty("whole", whole);
    RecordProperty("none", none);
}

} // namespace
