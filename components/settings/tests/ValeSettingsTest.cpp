// Data-file settings: rows of OPTIONS in a real data file built by the settings manager's own patch.
#include "qvSettings.h"

#include "DataFile.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"
#include "com/Factory.h"

#include <gtest/gtest.h>

namespace {

// Checks settings kept as rows of OPTIONS in a data file opened for each test. The file starts
// without that table, so a test that needs it calls applyPatch first, which runs the manager's own
// schema patch against the open database. Reads and saves then go through the manager, while
// direct SQL on the same database shows what was really stored. The session links the two, because
// the manager finds the database through it.
class ValeSettings : public qvtest::Test {
protected:
    void SetUp() override { db = qvtest::DataFile(env.dataFolder(), {}).openFor(*session, session->Errors()); }
    // Runs before the fixture's members are destroyed, so the session gives up the database while
    // the fixture still holds it.
    void TearDown() override { session->setSysDB(nullptr); }

    // Runs the statements in list order, as the table must exist before its index and first row.
    void applyPatch()
    {
        auto patch = mgr.as<IQuorvaleSchemaGenerator>()->SchemaPatches(session)->Item(1);
        for (int32_t s = 1; s <= patch->Count(); ++s)
            db->UpdateSchema(patch->Item(s));
    }
    // COUNT(*) gives one row even for an empty table, so the first field can be read without
    // testing for an end. Fields count from 0, unlike patch items.
    int rows()
    {
        return db->CreateRecordset(QStringLiteral("SELECT COUNT(*) FROM OPTIONS"), 5)
            ->Fields()
            ->Item(0)
            ->Value()
            .toInt();
    }

    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
    com::ComPtr<IQValeSettingsMgr> mgr = com::CreateObject<IQValeSettingsMgr>(QStringLiteral("qvSettings.CServer"));
    com::ComPtr<IwbnDatabase> db;
};

TEST_F(ValeSettings, RowsOfOptions)
{
    applyPatch();
    EXPECT_EQ(mgr->GetValeSetting(session, 1).toString(), "11796403");
    EXPECT_EQ(rows(), 1);
    const QVariant none = mgr->GetValeSetting(session, SETTING_VALE_PASSWORD);
    EXPECT_EQ(none.typeId(), QMetaType::QString);
    EXPECT_EQ(none.toString(), "");

    // The blanks are stored and trimmed only on reading: the getter gives "secret", while the
    // direct query still finds two blanks on each side.
    mgr->SaveValeSetting(session, SETTING_VALE_PASSWORD, QStringLiteral("  secret  "));
    EXPECT_EQ(mgr->GetValeSetting(session, SETTING_VALE_PASSWORD).toString(), "secret");
    EXPECT_EQ(db->CreateRecordset(QStringLiteral("SELECT OptionValue FROM OPTIONS WHERE OptionID = 51"), 5)
                  ->Fields()
                  ->Item(0)
                  ->Value()
                  .toString(),
              "  secret  ");
    mgr->SaveValeSetting(session, SETTING_VALE_PASSWORD, QStringLiteral("changed"));
    EXPECT_EQ(mgr->GetValeSetting(session, SETTING_VALE_PASSWORD).toString(), "changed");
    // One row from the patch and one for the password. A third would mean the second save inserted
    // a duplicate instead of changing the row.
    EXPECT_EQ(rows(), 2);

    // A row whose value is NULL reads like a missing row, as empty text.
    db->ExecuteSQL(QStringLiteral("INSERT INTO OPTIONS (OptionID, OptionValue) VALUES (52, NULL)"));
    EXPECT_EQ(mgr->GetValeSetting(session, SETTING_VALE_OWNER).toString(), "");

    // Inside the caller's database transaction the write goes with it; the registry rollback leaves it.
    mgr->REGBeginTrans();
    // The manager opens no transaction of its own that would outlast the caller's, so the new row
    // vanishes with this database rollback.
    db->BeginTrans();
    mgr->SaveValeSetting(session, 60, QStringLiteral("in transaction"));
    db->RollBack();
    mgr->REGRollback();
    EXPECT_EQ(mgr->GetValeSetting(session, 60).toString(), "");
    // The number 5 reads back as text, and the rollback that follows has no registry change to
    // undo.
    mgr->SaveValeSetting(session, 61, 5);
    mgr->REGRollback();
    EXPECT_EQ(mgr->GetValeSetting(session, 61).toString(), "5");
}

// The registry transaction covers registry settings only: a data-file setting saved inside it stays.
TEST_F(ValeSettings, ARegistryRollbackLeavesDataFileSettings)
{
    applyPatch();
    // Gives 51 an earlier value, so the test covers a changed row as well as the new row 52.
    mgr->SaveValeSetting(session, 51, QStringLiteral("before"));
    mgr->REGBeginTrans();
    mgr->SaveValeSetting(session, 51, QStringLiteral("inside"));
    mgr->SaveValeSetting(session, 52, QStringLiteral("new"));
    mgr->REGRollback();
    EXPECT_EQ(mgr->GetValeSetting(session, 51).toString(), "inside");
    EXPECT_EQ(mgr->GetValeSetting(session, 52).toString(), "new");
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(ValeSettings, WithoutTableOrDataFileTheCallFailsAndIsReported)
{
    // The patch has not been applied, so the query has no OPTIONS table to read.
    EXPECT_THROW(mgr->GetValeSetting(session, 1), com::ComError);
    EXPECT_EQ(session->frames().back().procedure, "IQValeSettingsMgr_GetValeSetting");
    EXPECT_EQ(session->frames().back().component, "qvSettings");

    // Takes the data file away from the session; the save then fails with the object-not-set error
    // rather than quietly doing nothing.
    session->setSysDB(nullptr);
    try {
        mgr->SaveValeSetting(session, SETTING_VALE_PASSWORD, QStringLiteral("x"));
        FAIL() << "no error";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ERR_OBJECT_NOT_SET);
    }
    EXPECT_EQ(session->frames().back().procedure, "IQValeSettingsMgr_SaveValeSetting");
}

} // namespace
