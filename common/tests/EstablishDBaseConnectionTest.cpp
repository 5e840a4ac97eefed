// The data-file connection: the password setting and the parent folder of the data file.
#include "EstablishDBaseConnection.h"
#include "SystemValues.h"

#include "TestEnv.h"
#include "registry/RegistryStore.h"

#include <gtest/gtest.h>

namespace {

class DataFileConnection : public qvtest::Test {
protected:
    static void storeSystemValue(const QString& name, const QString& value)
    {
        registry::RegistryKey key;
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
    storeSystemValue(QStringLiteral("DataFilePassword"), QStringLiteral("amber9tide"));
    EXPECT_EQ(qvcommon::dataFilePassword(), QStringLiteral("amber9tide"));
}

TEST_F(DataFileConnection, DataFolderIsTheParentFolder)
{
    EXPECT_EQ(qvcommon::parentFolder(QStringLiteral("/home/u/Data/QUORVALE.DAT")), QStringLiteral("/home/u/Data"));
    EXPECT_EQ(qvcommon::parentFolder(QStringLiteral("/QUORVALE.DAT")), QStringLiteral("/"));
    EXPECT_EQ(qvcommon::parentFolder(QStringLiteral("QUORVALE.DAT")), QString());
}

} // namespace
