// The registry store: keys, values, order, case, deletion rules and two writers at once.
#include "registry/RegistryStore.h"

#include "TestEnv.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace registry;

namespace {

// Tests of this fixture use the store that env.registryPath() names. The two plain TESTs further
// down are not tests of their own: they are the bodies of child processes, which the fixture's
// tests start from this same binary and point at a store through environment variables.
class RegistryStore : public qvtest::Test {};

// Asks for positions 0, 1, 2 and so on until a call returns something other than Ok, so a store
// failure ends the list just as NoMoreItems does. Each position is a separate query, so the key
// must not change during the walk.
QStringList subkeys(const RegistryKey& k)
{
    QStringList out;
    QString name;
    for (int i = 0; k.enumKey(i, name) == Ok; ++i)
        out << name;
    return out;
}

// Works as subkeys() does, over values; the default value appears as an empty string at the place
// where it was created.
QStringList values(const RegistryKey& k)
{
    QStringList out;
    QString name;
    for (int i = 0; k.enumValue(i, name) == Ok; ++i)
        out << name;
    return out;
}

TEST_F(RegistryStore, KeysAreFoundWithoutRegardToCaseAndKeepTheirSpellingAndOrder)
{
    RegistryKey k;
    ASSERT_EQ(RegistryKey::create(CurrentUser, "SOFTWARE\\Wexholm\\Quorvale", k), Ok);
    for (const char* name : {"Zeta", "alpha", "Mid"}) {
        RegistryKey sub;
        // Spelled unlike the first create on purpose: each part is looked up by its folded name,
        // so the new key lands under the existing Quorvale.
        ASSERT_EQ(RegistryKey::create(CurrentUser, QString("software\\WEXHOLM\\quorvale\\") + name, sub), Ok);
    }
    RegistryKey again;
    // "ZETA" folds to the same name as "Zeta", so create opens that row and inserts nothing; the
    // list below stays at three names with the first spelling.
    ASSERT_EQ(RegistryKey::create(CurrentUser, "Software\\Wexholm\\Quorvale\\ZETA", again), Ok);
    EXPECT_EQ(subkeys(k), QStringList({"Zeta", "alpha", "Mid"}));

    RegistryKey parent;
    ASSERT_EQ(RegistryKey::open(CurrentUser, "software\\wexholm", parent), Ok);
    EXPECT_EQ(subkeys(parent), QStringList({"Quorvale"}));
    // The roots are separate trees.
    EXPECT_EQ(RegistryKey::open(LocalMachine, "SOFTWARE\\Wexholm", parent), NotFound);
    // 0 lies below ClassesRoot, so it is refused before the store is opened.
    EXPECT_EQ(RegistryKey::open(0, "", parent), InvalidHandle);
    EXPECT_EQ(RegistryKey::open(Users, "", parent), Ok);
}

TEST_F(RegistryStore, ValuesKeepTypeAndBytesAndOverwriteInPlace)
{
    RegistryKey k;
    ASSERT_EQ(RegistryKey::create(LocalMachine, "A\\B", k), Ok);
    // The length is given because the first byte is NUL, which would end a plain C string at once.
    const QByteArray bytes("\x00\x01\xff", 3);
    ASSERT_EQ(k.setValue("Bin", BinaryType, bytes), Ok);
    ASSERT_EQ(k.setValue("", StringType, stringData("default")), Ok);
    ASSERT_EQ(k.setValue("Text", StringType, stringData("first")), Ok);
    // Conflicts with "Text" on the folded name, so only type and data of that row are updated. Its
    // id and name stay, which keeps its place and spelling in the list checked below.
    ASSERT_EQ(k.setValue("TEXT", ExpandStringType, stringData("%HOME%")), Ok);

    uint32_t type = 0;
    QByteArray data;
    ASSERT_EQ(k.queryValue("bin", type, data), Ok);
    EXPECT_EQ(type, uint32_t(BinaryType));
    EXPECT_EQ(data, bytes);
    ASSERT_EQ(k.queryValue("text", type, data), Ok);
    EXPECT_EQ(type, uint32_t(ExpandStringType));
    EXPECT_EQ(stringFromData(data), "%HOME%");
    EXPECT_EQ(values(k), QStringList({"Bin", "", "Text"}));
    int32_t subs = -1, count = -1, longest = -1;
    ASSERT_EQ(k.queryInfo(&subs, &count, &longest), Ok);
    EXPECT_EQ(subs, 0);
    EXPECT_EQ(count, 3);
    // The longest of "Bin", "" and "Text" has 4 characters.
    EXPECT_EQ(longest, 4);

    EXPECT_EQ(k.queryValue("missing", type, data), NotFound);
    EXPECT_EQ(k.deleteValue("BIN"), Ok);
    EXPECT_EQ(k.deleteValue("Bin"), NotFound);
    EXPECT_EQ(values(k), QStringList({"", "Text"}));
}

TEST_F(RegistryStore, KeyWithSubkeysIsNotDeletedAndDeletedKeysAnswerSo)
{
    RegistryKey k, child;
    ASSERT_EQ(RegistryKey::create(CurrentUser, "Top\\Child", child), Ok);
    ASSERT_EQ(child.setValue("v", DWordType, QByteArray(4, '\1')), Ok);
    EXPECT_EQ(RegistryKey::remove(CurrentUser, "Top"), AccessDenied);
    EXPECT_EQ(RegistryKey::open(CurrentUser, "Top\\Child", k), Ok);
    EXPECT_EQ(RegistryKey::remove(CurrentUser, ""), AccessDenied);
    EXPECT_EQ(RegistryKey::remove(CurrentUser, "Top\\Nothing"), NotFound);

    // The value "v" goes with its key through the foreign key's cascade, while `child` still holds
    // the id of the deleted row.
    ASSERT_EQ(RegistryKey::remove(CurrentUser, "top\\child"), Ok);
    uint32_t type;
    QByteArray data;
    EXPECT_EQ(child.queryValue("v", type, data), KeyDeleted);
    EXPECT_EQ(child.setValue("v", DWordType, QByteArray(4, '\2')), KeyDeleted);
    // A key made again under the same name is a new key without the old values.
    ASSERT_EQ(RegistryKey::create(CurrentUser, "Top\\Child", k), Ok);
    // NotFound, not KeyDeleted, shows that the key itself exists. Its id is new, since
    // AUTOINCREMENT does not hand out a used one again, so `child` cannot come to mean this key.
    EXPECT_EQ(k.queryValue("v", type, data), NotFound);
    EXPECT_EQ(RegistryKey::remove(CurrentUser, "Top\\Child"), Ok);
    EXPECT_EQ(RegistryKey::remove(CurrentUser, "Top"), Ok);
}

TEST_F(RegistryStore, PathIsTakenFromTheEnvironmentAtEveryCall)
{
    RegistryKey k;
    ASSERT_EQ(RegistryKey::create(CurrentUser, "First", k), Ok);
    EXPECT_TRUE(QFile::exists(env.registryPath()));
    const QString other = env.path("other/registry.sqlite");
    // The next registry call sees that the path differs from the one its connection was opened
    // with, closes that connection and opens the other store.
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(other));
    EXPECT_EQ(registryStorePath(), other);
    EXPECT_EQ(RegistryKey::open(CurrentUser, "First", k), NotFound);
    ASSERT_EQ(RegistryKey::create(CurrentUser, "Second", k), Ok);
    EXPECT_TRUE(QFile::exists(other));

    qunsetenv("QUORVALE_REGISTRY");
    EXPECT_EQ(registryStorePath(), env.home() + "/.config/Wexholm/registry.sqlite");
}

TEST_F(RegistryStore, ClosingLeavesNoJournalAndTheNextCallOpensAgain)
{
    RegistryKey key;
    ASSERT_EQ(RegistryKey::create(CurrentUser, "Software\\Closing", key), Ok);
    ASSERT_EQ(key.setValue("Value", StringType, stringData("kept")), Ok);
    const QString store = registryStorePath();
    // Checked while the connection is open, so that the missing journal after closeStore() proves
    // something.
    ASSERT_TRUE(QFile::exists(store + "-wal"));
    closeStore();
    EXPECT_FALSE(QFile::exists(store + "-wal"));
    EXPECT_FALSE(QFile::exists(store + "-shm"));
    RegistryKey again;
    // With the journal gone, the key can only come from the main store file.
    ASSERT_EQ(RegistryKey::open(CurrentUser, "Software\\Closing", again), Ok);
}

TEST_F(RegistryStore, ADeletedStoreFileIsMadeAnew)
{
    RegistryKey k;
    ASSERT_EQ(RegistryKey::create(CurrentUser, "Gone", k), Ok);
    // The files go while this process still has them open. The next call finds no file at the
    // path, drops its connection and builds a store holding only the root keys.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(env.registryPath() + suffix);
    EXPECT_EQ(RegistryKey::open(CurrentUser, "Gone", k), NotFound);
    EXPECT_EQ(RegistryKey::create(CurrentUser, "Back", k), Ok);
}

constexpr int writesPerProcess = 150;

// Runs as the second process of the test below (started with its filter and store).
TEST(RegistryStoreWriter, WritesItsShare)
{
    const QString store = qEnvironmentVariable("QV_WRITER_STORE");
    if (store.isEmpty())
        GTEST_SKIP() << "only as the second writer";
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(store));
    const QString who = qEnvironmentVariable("QV_WRITER_NAME");
    for (int i = 0; i < writesPerProcess; ++i) {
        RegistryKey k;
        // Spreads the writes over ten keys: i = 37 puts value "b37" into Shared\b7. Both processes
        // may try to create "Shared"; the write lock taken before the lookup makes them share one
        // row.
        ASSERT_EQ(RegistryKey::create(CurrentUser, "Shared\\" + who + QString::number(i % 10), k), Ok);
        ASSERT_EQ(k.setValue(who + QString::number(i), StringType, stringData(QString::number(i))), Ok);
    }
}

TEST_F(RegistryStore, TwoProcessesWritingAtOnceLoseNothing)
{
    QProcess other;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("QV_WRITER_STORE", env.registryPath());
    e.insert("QV_WRITER_NAME", "b");
    other.setProcessEnvironment(e);
    other.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RegistryStoreWriter.WritesItsShare"});
    ASSERT_TRUE(other.waitForStarted());
    for (int i = 0; i < writesPerProcess; ++i) {
        RegistryKey k;
        ASSERT_EQ(RegistryKey::create(CurrentUser, "Shared\\a" + QString::number(i % 10), k), Ok);
        ASSERT_EQ(k.setValue("a" + QString::number(i), StringType, stringData(QString::number(i))), Ok);
    }
    ASSERT_TRUE(other.waitForFinished(50000));
    // A skipped test also exits with 0, so it is the checks below that show the other process
    // wrote its share.
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardOutput().toStdString();

    RegistryKey shared;
    ASSERT_EQ(RegistryKey::open(CurrentUser, "Shared", shared), Ok);
    // Ten keys from each writer, a0 to a9 and b0 to b9.
    EXPECT_EQ(subkeys(shared).size(), 20);
    for (const char* who : {"a", "b"})
        for (int i = 0; i < writesPerProcess; ++i) {
            RegistryKey k;
            ASSERT_EQ(RegistryKey::open(CurrentUser, QString("Shared\\%1%2").arg(who).arg(i % 10), k), Ok);
            uint32_t type;
            QByteArray data;
            ASSERT_EQ(k.queryValue(QString("%1%2").arg(who).arg(i), type, data), Ok);
            EXPECT_EQ(stringFromData(data), QString::number(i));
        }
}

// Runs as one of the processes of the test below: its first call opens a store that may not
// exist yet.
TEST(RegistryStoreFirstUse, OpensTheStore)
{
    const QString store = qEnvironmentVariable("QV_FIRST_USE_STORE");
    if (store.isEmpty())
        GTEST_SKIP() << "only as one of the first users";
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(store));
    RegistryKey k;
    ASSERT_EQ(RegistryKey::create(CurrentUser, "First\\" + qEnvironmentVariable("QV_WRITER_NAME"), k), Ok);
    ASSERT_EQ(k.setValue("v", StringType, stringData("x")), Ok);
}

// Several processes using a new store at the same moment all succeed.
TEST_F(RegistryStore, ANewStoreTakesSeveralFirstUsersAtOnce)
{
    for (int round = 0; round < 4; ++round) {
        // A new path in each round, so that every round starts without a store.
        const QString store = env.path(QStringLiteral("first%1/registry.sqlite").arg(round));
        std::vector<std::unique_ptr<QProcess>> users;
        // All eight are started before the first wait, so that their first calls can overlap.
        for (int i = 0; i < 8; ++i) {
            // QProcess can be neither copied nor moved, so the vector holds pointers. The
            // reference `p` is valid only until the next emplace_back.
            auto& p = users.emplace_back(std::make_unique<QProcess>());
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert("QV_FIRST_USE_STORE", store);
            e.insert("QV_WRITER_NAME", QString::number(i));
            p->setProcessEnvironment(e);
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RegistryStoreFirstUse.OpensTheStore"});
        }
        for (auto& p : users) {
            // Longer than the 15000 ms that a call waits for a busy store, so one such wait does
            // not end the test early.
            ASSERT_TRUE(p->waitForFinished(30000));
            EXPECT_EQ(p->exitCode(), 0) << "round " << round << "\n" << p->readAll().toStdString();
        }
    }
}

} // namespace
