// The schema run over fixture generators on a real data file that holds only SCHEMAUPDATES.
#include "qvSchemaManager.h"

#include "DataFile.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"
#include "com/Factory.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// These settings steer the fixture generators: COUNT sets how many patches one offers, FAIL makes
// its run fail. They belong to the process, so a value left set would reach the next test.
const char* const VARIABLES[] = {"fxSchemaA_COUNT", "fxSchemaA_FAIL", "fxSchemaB_COUNT", "fxSchemaB_FAIL"};

class Schema : public qvtest::Test {
protected:
    void SetUp() override
    {
        for (const char* v : VARIABLES)
            qunsetenv(v);
        db = qvtest::DataFile(env.dataFolder(), qvtest::schemaUpdatesScript()).openFor(*session, session->Errors());
    }
    void TearDown() override
    {
        for (const char* v : VARIABLES)
            qunsetenv(v);
        session->setSysDB(nullptr);
    }

    void run()
    {
        // Each run gets a new server object, so the level it starts from can come only from
        // SchemaUpdates.
        com::CreateObject<qvSchemaManager::ICServer>(qvSchemaManager::CLSID_CServer)->ApplyNewSchemaUpdates(session);
    }

    QMap<QString, int> levels()
    {
        QMap<QString, int> result;
        // The fields are read back by position from zero, so the column order here must match the
        // Item calls below.
        auto rs = db->CreateRecordset(QStringLiteral("SELECT Extension, PatchNumber, AppliedOn FROM SchemaUpdates"), 5);
        for (; !rs->isEOF(); rs->MoveNext()) {
            EXPECT_TRUE(rs->Fields()->Item(2)->Value().toDateTime().isValid());
            result.insert(rs->Fields()->Item(0)->Value().toString(), rs->Fields()->Item(1)->Value().toInt());
        }
        return result;
    }
    // The first field of the first row as text, "<no row>", or "<fails>" when the statement fails.
    QString first(const QString& sql)
    {
        // A missing table or column becomes a value to compare, distinct from an empty field,
        // which reads as "".
        try {
            auto rs = db->CreateRecordset(sql, 5);
            return rs->isEOF() ? QStringLiteral("<no row>") : rs->Fields()->Item(0)->Value().toString();
        } catch (const com::ComError&) {
            return QStringLiteral("<fails>");
        }
    }

    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
    com::ComPtr<IwbnDatabase> db;
};

using Levels = QMap<QString, int>;

TEST_F(Schema, ANewDataFileGetsEveryPatchOnceAndAnUpToDateOneNothing)
{
    run();
    // fxSchemaC offers no patches but still gets a row: with none recorded its level is -1, which
    // is below 0, so the run executes nothing and records 0. The next run finds 0 >= 0 and returns
    // early.
    const Levels all{
        {"fxSchemaA.CServer", 3}, {"fxSchemaB.CServer", 1}, {"fxSchemaC.CServer", 0}, {"qvSettings.CServer", 1}};
    EXPECT_EQ(levels(), all);
    EXPECT_EQ(first("SELECT COUNT(*) FROM ALPHA"), "1");
    EXPECT_EQ(first("SELECT Extra FROM ALPHA"), "");
    EXPECT_EQ(first("SELECT ID FROM BETA"), "7");
    EXPECT_EQ(first("SELECT OptionValue FROM OPTIONS WHERE OptionID = 1"), "11796403");
    EXPECT_EQ(first("SELECT COUNT(*) FROM OPTIONS"), "1");

    // Running any statement again would fail on the tables that now exist.
    run();
    EXPECT_EQ(levels(), all);
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(Schema, ALaterPatchRunsAloneOnTheNextRun)
{
    qputenv("fxSchemaA_COUNT", "2");
    run();
    EXPECT_EQ(levels().value("fxSchemaA.CServer"), 2);
    EXPECT_EQ(first("SELECT Extra FROM ALPHA"), "<fails>");
    // With level 2 recorded and three patches offered, the run starts at patch 3. ALPHA still
    // holding one row shows that the earlier statements were not repeated.
    qputenv("fxSchemaA_COUNT", "3");
    run();
    EXPECT_EQ(levels().value("fxSchemaA.CServer"), 3);
    EXPECT_EQ(first("SELECT COUNT(*) FROM ALPHA"), "1");
    EXPECT_EQ(first("SELECT Extra FROM ALPHA"), "");

    // A recorded level above what the generator now offers changes nothing.
    qputenv("fxSchemaA_COUNT", "1");
    run();
    EXPECT_EQ(levels().value("fxSchemaA.CServer"), 3);
}

TEST_F(Schema, AFailingPatchLeavesThatComponentsTablesAndRecordAsTheyWere)
{
    qputenv("fxSchemaB_FAIL", "1");
    // Each component has its own transaction, so fxSchemaA is already committed when fxSchemaB
    // throws.
    EXPECT_THROW(run(), com::ComError);
    // The first generator's row stands, the failing one has none, later ones were not visited.
    EXPECT_EQ(levels(), Levels({{"fxSchemaA.CServer", 3}}));
    EXPECT_EQ(first("SELECT ID FROM BETA"), "<fails>");
    QStringList ours;
    for (const auto& f : session->frames())
        if (f.component == "qvSchemaManager")
            ours << f.procedure;
    // Frames are added from the innermost procedure outwards. RegisterPatchUpdate is absent
    // because the failure comes before the level is written, and run has no handler of its own to
    // add one.
    EXPECT_EQ(ours, QStringList({"ApplySchemaPatch", "LoadAndVerifySchemaPatches", "ApplyNewSchemaUpdates"}));
    EXPECT_EQ(db->ActiveTransactions(), 0);

    qunsetenv("fxSchemaB_FAIL");
    run();
    EXPECT_EQ(levels().value("fxSchemaB.CServer"), 1);
    EXPECT_EQ(first("SELECT ID FROM BETA"), "7");
}

TEST_F(Schema, AFailingLaterPatchKeepsTheEarlierLevelAndItsTables)
{
    qputenv("fxSchemaA_COUNT", "2");
    run();
    qputenv("fxSchemaA_COUNT", "3");
    qputenv("fxSchemaA_FAIL", "1");
    // Starting from an empty list ensures that the last frame comes from the failing call below.
    session->errors().clearFrames();
    // Both entry points share the same run and differ only in the procedure name they report.
    EXPECT_THROW(com::CreateObject<qvSchemaManager::ICServer>(qvSchemaManager::CLSID_CServer)->CreateNewSchema(session),
                 com::ComError);
    EXPECT_EQ(session->frames().back().procedure, "CreateNewSchema");
    EXPECT_EQ(levels().value("fxSchemaA.CServer"), 2);
    // Extra arrives with patch 3, which was rolled back, while the row from the earlier patches
    // stays.
    EXPECT_EQ(first("SELECT Extra FROM ALPHA"), "<fails>");
    EXPECT_EQ(first("SELECT Name FROM ALPHA"), "one");

    qunsetenv("fxSchemaA_FAIL");
    run();
    EXPECT_EQ(levels().value("fxSchemaA.CServer"), 3);
}

TEST_F(Schema, HookEventsDoesNothing)
{
    // Creating the object by name also exercises its class table entry and its second interface. A
    // null consumer is accepted because HookEvents never touches its argument.
    auto supplier = com::CreateObject<IQuorvaleAlertsSupplier>(QStringLiteral("qvSchemaManager.CServer"));
    supplier->HookEvents(nullptr);
    EXPECT_TRUE(session->frames().isEmpty());
}

} // namespace
