// Nested transactions on a real data file: begun when made, ended at their own level only.
#include "NestedTransaction.h"

#include "ComErrors.h"
#include "ComponentSession.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "wbnDatabase.h"

#include <gtest/gtest.h>

namespace {

class NestedTransactions : public qvtest::Test {
protected:
    void SetUp() override
    {
        const QString path = env.dataFolder() + QStringLiteral("/QUORVALE.DAT");
        dao::Database::create(path, QStringLiteral("mint7solar"));
        db =
            com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"))
                ->ConnectToDatabase(com::make<qvtest::TestErrorStack>(), path, QString(), QStringLiteral("mint7solar"));
        session->setSysDB(db);
        qvcommon::setSession(session);
        db->ExecuteSQL(QStringLiteral("CREATE TABLE T (N LONG)"));
    }
    void TearDown() override { qvcommon::setSession(nullptr); }

    int rows() const
    {
        return db->CreateRecordset(QStringLiteral("SELECT COUNT(*) FROM T"), 5)->Fields()->Item(0)->Value().toInt();
    }
    void insert() const { db->ExecuteSQL(QStringLiteral("INSERT INTO T (N) VALUES (1)")); }

    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
    com::ComPtr<IwbnDatabase> db;
};

TEST_F(NestedTransactions, CommitsInsideTheCallersAndRollsBackWhenLeftOpen)
{
    db->BeginTrans();
    {
        qvcommon::NestedTransaction kept(QStringLiteral("m"), QStringLiteral("p"));
        EXPECT_EQ(kept.level(), 2);
        insert();
        kept.commit();
        EXPECT_EQ(db->ActiveTransactions(), 1);
    }
    {
        qvcommon::NestedTransaction dropped(QStringLiteral("m"), QStringLiteral("p"));
        insert();
    }
    EXPECT_EQ(db->ActiveTransactions(), 1);
    EXPECT_EQ(rows(), 1);
    {
        qvcommon::NestedTransaction refused(QStringLiteral("m"), QStringLiteral("p"));
        insert();
        refused.rollback();
    }
    db->CommitTrans();
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(NestedTransactions, ALevelNotItsOwnIsOutOfSyncAndLeftAlone)
{
    qvcommon::NestedTransaction outer(QStringLiteral("m"), QStringLiteral("p"));
    insert();
    db->BeginTrans(); // a level nobody ended
    for (auto end : {&qvcommon::NestedTransaction::commit, &qvcommon::NestedTransaction::rollback}) {
        QString text;
        EXPECT_EQ(qvtest::errorOf([&] { (outer.*end)(); }, &text), com::SYSTEM_ERROR);
        EXPECT_EQ(text, QStringLiteral("Transactions out of sync!"));
        EXPECT_EQ(db->ActiveTransactions(), 2);
    }
    db->RollBack();
    EXPECT_TRUE(outer.isOpenLevel());
    outer.commit();
    EXPECT_EQ(rows(), 1);
}

} // namespace
