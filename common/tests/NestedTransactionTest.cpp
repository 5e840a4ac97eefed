// Nested transactions on a real data file: begun when made, ended at their own level only.
#include "NestedTransaction.h"

#include "ComErrors.h"
#include "ComponentSession.h"
#include "DataFile.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "wbnDatabase.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

class NestedTransactions : public qvtest::Test {
protected:
    void SetUp() override
    {
        const qvtest::DataFile file(env.dataFolder(), {}, QStringLiteral("QUORVALE.DAT"), QStringLiteral("mint7solar"));
        path = file.path();
        db = file.openFor(*session, com::make<qvtest::TestErrorStack>());
        qvcommon::setSession(session);
        db->ExecuteSQL(QStringLiteral("CREATE TABLE T (N LONG)"));
    }
    void TearDown() override { qvcommon::setSession(nullptr); }

    int rows() const
    {
        return db->CreateRecordset(QStringLiteral("SELECT COUNT(*) FROM T"), 5)->Fields()->Item(0)->Value().toInt();
    }
    void insert() const { db->ExecuteSQL(QStringLiteral("INSERT INTO T (N) VALUES (1)")); }

    QString path;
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

// A rollback that cannot write the data file back (a file-size limit, as a full disk) fails:
// it is reported as the maker's frame, not thrown out of the destructor, and once the file can
// be written again nothing of the transaction is in it.
TEST_F(NestedTransactions, AFailedRollbackIsReported)
{
    db->ExecuteSQL(QStringLiteral("CREATE TABLE BIG (T MEMO)"));
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    {
        qvcommon::NestedTransaction trans(QStringLiteral("fxModule"), QStringLiteral("SaveItem"));
        insert();
        // More than the engine keeps in memory: the file itself holds changes to undo.
        const QString big(30000, QLatin1Char('x'));
        for (int i = 0; i < 200; ++i)
            db->ExecuteSQL(QStringLiteral("INSERT INTO BIG (T) VALUES ('%1')").arg(big));
        rlimit none = was;
        none.rlim_cur = 1;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    }
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_EQ(session->frames().size(), 1);
    EXPECT_EQ(session->frames()[0].raiseType, RAISE_OUTERMOST);
    EXPECT_EQ(session->frames()[0].module, "fxModule");
    EXPECT_EQ(session->frames()[0].procedure, "SaveItem");
    EXPECT_EQ(session->frames()[0].number, 3043);
    EXPECT_EQ(rows(), 0);
}

} // namespace
