// The data-file connection: the password setting and the parent folder of the data file.
#include "EstablishDBaseConnection.h"
#include "SystemValues.h"

#include "ComponentSession.h"
#include "DataFile.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"
#include "registry/RegistryStore.h"

#include <gtest/gtest.h>

namespace {

// Checks the password setting, the parent folder of a data file and the opening of the connection
// that the session then holds. The first two need only the registry and plain texts, so they use
// this fixture directly. The derived fixture adds a real, password-protected file and a session.
// Its tests change the stored setting to make file and password disagree.
class DataFileConnection : public qvtest::Test {
protected:
    static void storeSystemValue(const QString& name, const QString& value)
    {
        registry::RegistryKey key;
        // ASSERT_EQ leaves only this helper, which is why it returns nothing; the calling test
        // runs on after a failure here.
        ASSERT_EQ(
            registry::RegistryKey::create(registry::LocalMachine, QStringLiteral("SOFTWARE\\Wexholm\\Quorvale"), key),
            registry::Ok);
        ASSERT_EQ(key.setValue(name, registry::StringType, registry::stringData(value)), registry::Ok);
    }
};

TEST_F(DataFileConnection, PasswordIsASystemSettingWithTheMakersDefault)
{
    EXPECT_EQ(qvcommon::dataFilePassword(), QStringLiteral("mint7solar"));
    storeSystemValue(QStringLiteral("DataFilePassword"), QString());
    EXPECT_EQ(qvcommon::dataFilePassword(), QStringLiteral("mint7solar"));
    // No restart or reset lies between the calls, so the setting has to be read anew each time.
    storeSystemValue(QStringLiteral("DataFilePassword"), QStringLiteral("amber9tide"));
    EXPECT_EQ(qvcommon::dataFilePassword(), QStringLiteral("amber9tide"));
}

TEST_F(DataFileConnection, DataFolderIsTheParentFolder)
{
    EXPECT_EQ(qvcommon::parentFolder(QStringLiteral("/home/u/Data/QUORVALE.DAT")), QStringLiteral("/home/u/Data"));
    // A file directly in the root keeps "/" as its folder, while a bare name has no folder at all.
    EXPECT_EQ(qvcommon::parentFolder(QStringLiteral("/QUORVALE.DAT")), QStringLiteral("/"));
    EXPECT_EQ(qvcommon::parentFolder(QStringLiteral("QUORVALE.DAT")), QString());
}

// A real data file through the real database component.
class RealDataFile : public DataFileConnection {
protected:
    void SetUp() override
    {
        // The builder object is gone at the end of this statement; only the path is kept, and the
        // tests open the file through it.
        path =
            qvtest::DataFile(env.dataFolder(), {}, QStringLiteral("QUORVALE.DAT"), QStringLiteral("mint7solar")).path();
        qvcommon::setSession(session);
    }
    void TearDown() override { qvcommon::setSession(nullptr); }

    QString path;
    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
};

TEST_F(RealDataFile, OpensWithTheDefaultPasswordAndSetsUserAndFolder)
{
    qvcommon::EstablishDBaseConnection(path);
    auto db = session->sysDB();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->UID(), QStringLiteral("1"));
    EXPECT_EQ(db->DBFolder(), env.dataFolder());
    db->ExecuteSQL(QStringLiteral("CREATE TABLE OPTIONS (OptionID COUNTER, OptionValue VARCHAR(255))"));
    db->ExecuteSQL(QStringLiteral("INSERT INTO OPTIONS (OptionValue) VALUES ('kept')"));

    // Again: the session's connection is given up before the exclusive open of the new one.
    db = nullptr;
    qvcommon::EstablishDBaseConnection(path);
    ASSERT_TRUE(session->sysDB());
    const auto rs = session->sysDB()->CreateRecordset(QStringLiteral("SELECT OptionValue FROM OPTIONS"), 5);
    // The row was written through the first connection, so finding it here shows that the second
    // one opened the same file and did not start a new one.
    ASSERT_FALSE(rs->isEOF());
    EXPECT_EQ(session->frames().size(), 0);
}

TEST_F(RealDataFile, APasswordOtherThanTheSettingLeavesTheSessionWithoutADatabase)
{
    // This first open succeeds, so the session does have a database. Only then does its absence at
    // the end prove that the failed open gave up the old one.
    qvcommon::EstablishDBaseConnection(path);
    // The setting changes, not the file, which still has the password it was built with.
    storeSystemValue(QStringLiteral("DataFilePassword"), QStringLiteral("amber9tide"));
    try {
        qvcommon::EstablishDBaseConnection(path);
        FAIL() << "the file's password is another";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), 3031);
    }
    EXPECT_FALSE(session->sysDB());
    ASSERT_FALSE(session->frames().isEmpty());
    EXPECT_EQ(session->frames().last().module, QStringLiteral("mMain"));
    EXPECT_EQ(session->frames().last().procedure, QStringLiteral("EstablishDBaseConnection"));
    EXPECT_EQ(session->frames().last().number, 3031);
}

TEST_F(RealDataFile, AMissingFileFailsWithTheErrorAtTheCaller)
{
    EXPECT_THROW(qvcommon::EstablishDBaseConnection(env.path(QStringLiteral("none/QUORVALE.DAT"))), com::ComError);
    EXPECT_FALSE(session->sysDB());
    EXPECT_EQ(session->frames().last().procedure, QStringLiteral("EstablishDBaseConnection"));
}

} // namespace
