// Sessions saved through the database component by a process killed at random moments: every
// committed row survives and the file stays whole.
#include "DaoComponent.h"
#include "KilledChild.h"

#include "dao/IntegrityCheck.h"
#include "dao/Recordset.h"

#include <QRegularExpression>

#include <map>

using daotest::Component;

namespace {

constexpr int ROWS_PER_SAVE = 3;

// One session row of a save, as the recorder writes it.
QString sessionValues(int save, int row)
{
    return QStringLiteral(
               "#3/%1/2003#, '200309', 'Sat', '09:00', '12:30', '00:00', 3.5, 'save %2 row %3 %4', 1, 1, 1, %2")
        .arg(save % 28 + 1)
        .arg(save)
        .arg(row)
        .arg(QString(200, u'x'));
}

// Runs as the child of the test below: saves sessions, one transaction a save, until killed;
// every save is told to the parent once committed.
TEST(SessionSaver, SavesUntilKilled)
{
    const QString path = qEnvironmentVariable("QV_SAVER_FILE");
    if (path.isEmpty())
        GTEST_SKIP() << "only as the child of SavesSurviveAKillAtAnyMoment";
    auto server = com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"));
    auto errors = com::make<qvtest::TestErrorStack>();
    auto db = server->ConnectToDatabase(errors, path, QString(), QString());
    int save = db->CreateRecordset("SELECT Max(LockingID) AS Last FROM SESSION", 2)->Fields()->Item(0)->Value().toInt();
    qvtest::tellParent("ready");
    for (;;) {
        ++save;
        db->BeginTrans();
        for (int row = 1; row <= ROWS_PER_SAVE; ++row) {
            if (row == 2) {
                // One row a save through a recordset, as the session editor saves.
                auto rs = db->CreateRecordset("SELECT * FROM SESSION WHERE SessionID = 0", 1);
                rs->AddNew();
                rs->Fields()->Item("DayDate")->setValue(QDate(2003, 3, save % 28 + 1));
                rs->Fields()->Item("WeekNo")->setValue(QStringLiteral("200309"));
                rs->Fields()->Item("WeekDay")->setValue(QStringLiteral("Sat"));
                rs->Fields()->Item("Details")->setValue(QStringLiteral("save %1 row %2").arg(save).arg(row));
                rs->Fields()->Item("LockingID")->setValue(save);
                rs->Update();
                continue;
            }
            db->ExecuteSQL(QStringLiteral("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, StartTime, EndTime, Break, "
                                          "Hours, Details, ProjectID, ActivityID, RateID, LockingID) VALUES (%1)")
                               .arg(sessionValues(save, row)));
        }
        db->CommitTrans();
        qvtest::tellParent("committed " + QByteArray::number(save));
    }
}

// The saves in the file: how many rows each holds.
std::map<int, int> savesIn(const QString& path)
{
    std::map<int, int> saves;
    auto file = dao::Database::open(path);
    auto rs = file->openRecordset("SELECT LockingID, Count(*) AS N FROM SESSION GROUP BY LockingID");
    for (; !rs->isEOF(); rs->moveNext())
        saves[rs->value(0).toInt()] = rs->value(1).toInt();
    return saves;
}

TEST_F(Component, SavesSurviveAKillAtAnyMoment)
{
    {
        // The system's sessions table and its indexes beside the fixture's tables.
        auto file = dao::Database::open(path);
        for (const QString& sql :
             qvtest::schemaScript().filter(QRegularExpression(QStringLiteral(" ON SESSION | SESSION \\("))))
            file->execute(sql);
    }
    server = nullptr; // the child holds the file alone
    QProcessEnvironment child;
    child.insert("QV_SAVER_FILE", path);
    static const QRegularExpression committed(QStringLiteral("committed (\\d+)\\n"));
    int lastCommitted = 0, kills = 0;
    for (int round = 0; round < 60; ++round) {
        const QString out = QString::fromLatin1(qvtest::runAndKill("SessionSaver.SavesUntilKilled", child, 60));
        ASSERT_TRUE(out.contains("ready")) << out.toStdString();
        ++kills;
        for (auto it = committed.globalMatch(out); it.hasNext();)
            lastCommitted = std::max(lastCommitted, it.next().captured(1).toInt());
        // The file opens (taking back what the kill left half done), passes the check and holds
        // every committed save whole; at most the save killed after its commit, before its
        // message, is there untold.
        std::map<int, int> saves;
        ASSERT_NO_THROW(saves = savesIn(path)) << "round " << round;
        ASSERT_TRUE(dao::checkIntegrity(path)) << "round " << round;
        const int last = saves.empty() ? 0 : saves.rbegin()->first;
        ASSERT_TRUE(last == lastCommitted || last == lastCommitted + 1) << "round " << round << ": " << last;
        ASSERT_EQ(static_cast<int>(saves.size()), last) << "round " << round;
        for (const auto& [save, rows] : saves)
            ASSERT_EQ(rows, ROWS_PER_SAVE) << "save " << save;
        lastCommitted = last;
    }
    RecordProperty("saves", lastCommitted);
    EXPECT_GE(kills, 50);
    EXPECT_GT(lastCommitted, 0);
}

} // namespace
