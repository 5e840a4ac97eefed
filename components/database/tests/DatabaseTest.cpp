// The database object through IwbnDatabase: connection, escaping, clean-up, WHERE insertion,
// transactions, error reports, compaction.
#include "DaoComponent.h"
#include "SilentErrorStack.h"

#include "dao/Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <sys/stat.h>

using daotest::Component;

namespace {

// A statement text as the schema-patch containers hand it over.
class Statement : public com::ComObject<DDLObject> {
public:
    explicit Statement(QString sql) : sql_(std::move(sql)) {}
    void setSQL(const QString& RHS) override { sql_ = RHS; }
    QString SQL() override { return sql_; }

private:
    QString sql_;
};

// An error stack that cannot take a report.
class BrokenHandler : public qvtest::SilentErrorStack {
public:
    // RaiseDAOError calls ResetErrorStacks after it has shown its message box, so this counts the
    // failed reports.
    int resets = 0;
    void ResetErrorStacks() override { ++resets; }
    void RaiseException(int32_t, const QString&, const QString&, const QString&, const QString&, int32_t,
                        const QString&, int32_t, const QVariant&, bool) override
    {
        // Sends RaiseDAOError into its message box branch. Number 5 is swallowed there: Fault goes
        // on to raise the error it was reporting.
        throw com::ComError(5, QStringLiteral("stack"), QStringLiteral("broken"));
    }
};

} // namespace

TEST_F(Component, ConnectOpensExclusivelyAndReportsFailures)
{
    auto db = connect();
    EXPECT_EQ(db->ProviderVersion(), "3.5");
    EXPECT_EQ(db->WildCardChar(), "*");
    // The first connection is still held by db, so this one cannot open the same file.
    EXPECT_EQ(errorOf([&] { connect(); }), 3045); // file already in use
    // One failure gives two frames: EstablishConnection reports and raises again, then
    // ConnectToDatabase catches that and does the same. The innermost procedure therefore comes
    // first.
    ASSERT_EQ(errors->frames().size(), 2);
    EXPECT_EQ(errors->procedures(), (QStringList{"EstablishConnection", "IwbnDBserver_ConnectToDatabase"}));
    EXPECT_EQ(errors->frames()[0].module, "CDatabase");
    EXPECT_EQ(errors->frames()[0].line, 114); // opened without a connect text
    EXPECT_EQ(errors->frames()[0].component, "wbnDAO");
    EXPECT_EQ(errors->frames()[0].version, "1.0.0");
    EXPECT_EQ(errors->frames()[1].module, "CServer");
    // ConnectToDatabase calls Fault without a line number, which defaults to 0.
    EXPECT_EQ(errors->frames()[1].line, 0);
    db = nullptr; // released: the file is free at once
    db = connect();
    // The file name differs from the one db holds, so the failure is a missing file and not a file
    // in use.
    EXPECT_EQ(errorOf([&] { server->ConnectToDatabase(errors, folder + "/NONE.DAT", "", "pw"); }), 3024);
}

TEST_F(Component, PasswordIsCheckedAgainstTheFilesVerifier)
{
    // The temporary database object ends with this statement and frees the file; held any longer,
    // it would turn the errors below into 3045.
    dao::Database::open(path)->setPassword("secret");
    errors->clearFrames();
    EXPECT_EQ(errorOf([&] { connect("wrong"); }), 3031);
    EXPECT_EQ(errors->frames().at(0).line, 112); // with the connect text "MS Access;PWD=wrong"
    // The closing semicolon counts as part of the password. Were it taken as the end of a connect
    // text entry, "secret" would match and the call would succeed.
    EXPECT_EQ(errorOf([&] { server->ConnectToDatabase(errors, path, "1", "secret;"); }), 3031);
    // This also shows that the refused attempts above did not keep the file open.
    auto db = server->ConnectToDatabase(errors, path, "1", "secret");
    db->setUID("1");
    EXPECT_EQ(db->UID(), "1");
}

TEST_F(Component, DBFolderLosesOneClosingSeparator)
{
    auto db = connect();
    // One separator goes, whichever kind it is: a path ending in two backslashes keeps one of
    // them, and a path without a closing separator is unchanged.
    const char* cases[][2] = {{"C:\\", "C:"},
                              {"C:\\data\\\\", "C:\\data\\"},
                              {"", ""},
                              {"/home/u/vale/", "/home/u/vale"},
                              {"/home/u/vale", "/home/u/vale"}};
    for (auto& c : cases) {
        db->setDBFolder(c[0]);
        EXPECT_EQ(db->DBFolder(), QString(c[1])) << c[0];
    }
}

TEST_F(Component, ParseSQLDataDoublesApostrophesOnly)
{
    auto db = connect();
    // Each apostrophe is doubled without regard to its neighbours, so an already doubled pair
    // becomes four. Pipes, wildcards and line breaks pass through.
    const char* cases[][2] = {{"O'Brien", "O''Brien"},
                              {"''", "''''"},
                              {"a|b", "a|b"},
                              {"100% *done*\r\nnext", "100% *done*\r\nnext"},
                              {"", ""}};
    for (auto& c : cases)
        EXPECT_EQ(db->ParseSQLData(c[0]), QString(c[1])) << c[0];
    // what the user typed comes back as typed
    db->ExecuteSQL("INSERT INTO REMINDERS (Reminder) VALUES ('" + db->ParseSQLData("it's a|b") + "')");
    // REMINDERS starts empty, so the first record is the one just inserted.
    auto rs = db->CreateRecordset("SELECT Reminder FROM REMINDERS", 5);
    EXPECT_EQ(rs->Fields()->Item(0)->Value().toString(), "it's a|b");
}

TEST_F(Component, CleanSQLTrimsAndCleansBracketedAliases)
{
    auto db = connect();
    // CleanSQL strips an alias when at least two characters stand between its brackets: [a.b]
    // becomes [ab], while [.] has one and stays, as it would otherwise end up empty. A bracketed
    // name without AS, a leading tab and an alias that lacks its "]" stay as well.
    const char* cases[][2] = {
        {"  SELECT ProjectName AS [Proj. Name!] FROM PROJECT  ", "SELECT ProjectName AS [Proj Name] FROM PROJECT"},
        {"SELECT ProjectName as [a.b], ProjectDesc As [c!d] FROM PROJECT",
         "SELECT ProjectName as [ab], ProjectDesc As [cd] FROM PROJECT"},
        {"SELECT ProjectName AS [.] FROM PROJECT", "SELECT ProjectName AS [.] FROM PROJECT"},
        {"SELECT [Proj.Name] FROM PROJECT", "SELECT [Proj.Name] FROM PROJECT"},
        {"\tSELECT * FROM PROJECT ", "\tSELECT * FROM PROJECT"},
        {"SELECT ProjectName AS [x.y FROM PROJECT", "SELECT ProjectName AS [x.y FROM PROJECT"},
    };
    // The clean-up is seen through SQLAppendWhereClause. None of the texts holds WHERE, GROUP BY
    // or ORDER BY, so the cleaned text comes back with " WHERE X " at its end.
    for (auto& c : cases)
        EXPECT_EQ(db->SQLAppendWhereClause(c[0], "X"), QString(c[1]) + " WHERE X ") << c[0];
    // CreateRecordset cleans its text too, and the engine then names the column by the cleaned
    // alias.
    auto rs = db->CreateRecordset("   SELECT ProjectName AS [No.] FROM PROJECT ORDER BY ProjectID  ", 5);
    EXPECT_EQ(rs->SQL(), "SELECT ProjectName AS [No] FROM PROJECT ORDER BY ProjectID");
    EXPECT_EQ(rs->Fields()->Item(0)->FieldName(), "No");
}

TEST_F(Component, SQLAppendWhereClauseInsertsAheadOfGroupOrOrder)
{
    auto db = connect();
    // The condition goes in at the keyword's first letter, after the blank that precedes it, and
    // the joiner brings a blank of its own. For "SELECT A FROM T GROUP BY A" the keyword is at
    // index 16, so the first 16 characters, blank included, are kept and two blanks follow T.
    // Lower-case keywords are not matched, so that condition goes to the end, and the WHERE inside
    // NOWHERE does count and gives AND.
    const char* cases[][3] = {
        {"SELECT * FROM T", "A=1", "SELECT * FROM T WHERE A=1 "},
        {"SELECT * FROM T WHERE B=2", "A=1", "SELECT * FROM T WHERE B=2 AND A=1 "},
        {"SELECT A FROM T GROUP BY A", "A=1", "SELECT A FROM T  WHERE A=1 GROUP BY A"},
        {"SELECT A FROM T ORDER BY A GROUP BY A", "A=1", "SELECT A FROM T  WHERE A=1 ORDER BY A GROUP BY A"},
        {"SELECT A FROM T GROUP BY A ORDER BY A", "A=1", "SELECT A FROM T  WHERE A=1 GROUP BY A ORDER BY A"},
        {"SELECT * FROM T where B=2 order by B", "A=1 OR C=2",
         "SELECT * FROM T where B=2 order by B WHERE A=1 OR C=2 "},
        {"SELECT NOWHERE FROM T", "A=1", "SELECT NOWHERE FROM T AND A=1 "},
    };
    for (auto& c : cases)
        EXPECT_EQ(db->SQLAppendWhereClause(c[0], c[1]), QString(c[2])) << c[0];
    errors->clearFrames();
    // The literal is blanked but keeps its length, so ORDER BY stands at index 40029. Its 1-based
    // position, 40030, exceeds the 16-bit limit of 32767.
    const QString longText = "SELECT * FROM T WHERE A = '" + QString(40000, 'x') + "' ORDER BY A";
    EXPECT_EQ(errorOf([&] { db->SQLAppendWhereClause(longText, "B=1"); }), com::ERR_OVERFLOW);
    EXPECT_EQ(errors->procedures(), (QStringList{"SQLAppendWhereClause", "IwbnDatabase_SQLAppendWhereClause"}));
}

TEST_F(Component, TransactionsAreCountedAndNested)
{
    auto db = connect();
    EXPECT_EQ(db->BeginTrans(), 1);
    db->ExecuteSQL("INSERT INTO REMINDERS (Reminder) VALUES ('outer')");
    EXPECT_EQ(db->BeginTrans(), 2);
    db->ExecuteSQL("INSERT INTO REMINDERS (Reminder) VALUES ('inner')");
    // Undoes the inner level alone; 'outer' is still pending and is kept by the commit that
    // follows.
    db->RollBack();
    EXPECT_EQ(db->ActiveTransactions(), 1);
    db->CommitTrans();
    EXPECT_EQ(db->ActiveTransactions(), 0);
    // With no transaction open both calls must fail, and the count must stay at 0 and not go below
    // it.
    EXPECT_NE(errorOf([&] { db->CommitTrans(); }), 0);
    EXPECT_NE(errorOf([&] { db->RollBack(); }), 0);
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(errors->procedures(), (QStringList{"IwbnDatabase_CommitTrans", "IwbnDatabase_RollBack"}));
    auto rs = db->CreateRecordset("SELECT Reminder FROM REMINDERS", 5);
    EXPECT_EQ(rs->RecordCount(), 1);

    // 255 levels are the most the count allows. The next BeginTrans must fail and leave the count
    // at 255.
    for (int i = 1; i <= 255; ++i)
        ASSERT_EQ(db->BeginTrans(), i);
    EXPECT_EQ(errorOf([&] { db->BeginTrans(); }), com::ERR_OVERFLOW);
    EXPECT_EQ(db->ActiveTransactions(), 255);
    // The refused level left no transaction behind in the engine: after the last commit a
    // write is durable.
    for (int i = 0; i < 255; ++i)
        db->CommitTrans();
    db->ExecuteSQL("INSERT INTO REMINDERS (Reminder) VALUES ('after')");
    // The recordset and the database are both let go before the file is opened again, so the count
    // below is read from the file by a new connection.
    rs = nullptr;
    db = nullptr;
    db = connect();
    // The two rows are 'outer' and 'after'; 'inner' was rolled back.
    EXPECT_EQ(db->CreateRecordset("SELECT Reminder FROM REMINDERS", 5)->RecordCount(), 2);
}

TEST_F(Component, ExecuteSQLAndUpdateSchemaReportTheirText)
{
    auto db = connect();
    db->UpdateSchema(com::make<Statement, DDLObject>("CREATE TABLE EXTRA (ExtraID COUNTER, Name VARCHAR(5));"));
    db->ExecuteSQL(" INSERT INTO EXTRA (Name) VALUES ('abc') ");
    // 'toolong' has seven characters and the column takes five; 'abc' above fits.
    EXPECT_EQ(errorOf([&] { db->ExecuteSQL("INSERT INTO EXTRA (Name) VALUES ('toolong')"); }), 3163);
    // EXTRA exists since the first UpdateSchema call, so creating it again fails.
    EXPECT_EQ(errorOf([&] { db->UpdateSchema(com::make<Statement, DDLObject>("CREATE TABLE EXTRA (X INTEGER)")); }),
              3010);
    ASSERT_EQ(errors->frames().size(), 2);
    EXPECT_EQ(errors->frames()[0].procedure, "IwbnDatabase_ExecuteSQL");
    // ExecuteSQL sends the statement text along with its report, while UpdateSchema sends no
    // diagnostics.
    EXPECT_EQ(errors->frames()[0].diagnostics, QStringList{"INSERT INTO EXTRA (Name) VALUES ('toolong')"});
    EXPECT_EQ(errors->frames()[1].procedure, "IwbnDatabase_UpdateSchema");
    EXPECT_TRUE(errors->frames()[1].diagnostics.isEmpty());
}

TEST_F(Component, LaterFailuresGoToTheLatestHandler)
{
    // This connection makes errors the component's handler; opening the second database below puts
    // second in its place.
    auto first = connect();
    first->setDBFolder(folder);
    auto second = com::make<qvtest::TestErrorStack>();
    // a second data file, so the second connection can open
    auto db2 = qvtest::DataFile(folder, {}, "OTHER.DAT").open(second);
    // The handler belongs to the component and not to a connection, so a failure of first is
    // reported to second although first was connected with errors.
    EXPECT_EQ(errorOf([&] { first->ExecuteSQL("DELETE FROM NOSUCH"); }), 3078);
    EXPECT_TRUE(errors->frames().isEmpty());
    EXPECT_EQ(second->procedures(), QStringList{"IwbnDatabase_ExecuteSQL"});
    EXPECT_EQ(db2->ActiveTransactions(), 0);
}

TEST_F(Component, AFailingReportShowsTheBoxOncePerProcedure)
{
    auto broken = com::make<BrokenHandler>();
    auto db = server->ConnectToDatabase(broken, path, "", "");
    {
        // The box has to be expected before the call: it opens inside ExecuteSQL, which does not
        // return until the box is closed.
        qvtest::ExpectMessageBox box(QMessageBox::Ok, "Quorvale Exception Manager.");
        // The caller receives the engine's error and not the 5 that the handler threw.
        EXPECT_EQ(errorOf([&] { db->ExecuteSQL("DELETE FROM NOSUCH"); }), 3078);
        EXPECT_TRUE(box.wait());
        EXPECT_EQ(box.title(), "QUORVALE EXCEPTION MANAGER");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
    }
    EXPECT_EQ(broken->resets, 1);
    {
        // CreateRecordset fails through two procedures, and each tries its own report, so two
        // boxes appear one after the other.
        qvtest::ExpectMessageBox first(QMessageBox::Ok, "re-install Quorvale");
        qvtest::ExpectMessageBox second(QMessageBox::Ok, "re-install Quorvale");
        EXPECT_EQ(errorOf([&] { db->CreateRecordset("SELECT * FROM NOSUCH", 5); }), 3078);
    }
    // One reset from ExecuteSQL and two from CreateRecordset.
    EXPECT_EQ(broken->resets, 3);
}

TEST_F(Component, CompactRepairKeepsTheDataAndLeavesNoCopies)
{
    dao::Database::open(path)->setPassword("pw");
    auto db = connect("pw");
    // A second interface of the same database object, so it shares the connection and the folder
    // set through db.
    auto maintenance = db.as<IwbnDBaseMaintenance>();
    ASSERT_TRUE(maintenance);
    maintenance->CompactRepair(); // no folder: nothing happens
    db->ExecuteSQL("DELETE FROM PROJECT WHERE ProjectName = 'Beta'");
    db->setDBFolder(folder + "/");
    // Left open on purpose, to show below what becomes of a recordset when compaction closes the
    // file under it.
    auto before = db->CreateRecordset("SELECT * FROM PROJECT", 5);
    maintenance->CompactRepair();
    EXPECT_FALSE(QFileInfo::exists(folder + "/~COPY.DAT"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/~COPY2.DAT"));
    // Three projects less 'Beta'. The query also shows that db is usable again without a new
    // connection.
    EXPECT_EQ(db->CreateRecordset("SELECT * FROM PROJECT", 5)->RecordCount(), 2);
    EXPECT_EQ(errorOf([&] { before->isEOF(); }), 3420); // recordsets of the closed file are gone
    EXPECT_EQ(errorOf([&] { server->ConnectToDatabase(errors, path, "", "pw"); }), 3045); // held again

    // a step that fails leaves the data file whole, removes the copies and reopens the file
    QDir(folder).mkdir("~COPY2.DAT");
    errors->clearFrames();
    // The directory made above occupies the name of the second copy, so that copy cannot be
    // written.
    EXPECT_NE(errorOf([&] { maintenance->CompactRepair(); }), 0);
    EXPECT_EQ(errors->procedures(), (QStringList{"CompactRepair", "IwbnDBaseMaintenance_CompactRepair"}));
    EXPECT_EQ(errors->frames()[0].module, "CDBaseAdmin");
    EXPECT_FALSE(QFileInfo::exists(folder + "/~COPY.DAT"));
    EXPECT_EQ(db->CreateRecordset("SELECT * FROM PROJECT", 5)->RecordCount(), 2);
    QDir(folder).rmdir("~COPY2.DAT");
    // db and maintenance refer to one object. Both must go before the file is free; with either
    // left, the connect below would fail with 3045 and say nothing about the password.
    db = nullptr;
    maintenance = nullptr;
    EXPECT_EQ(errorOf([&] { connect("other"); }), 3031); // the password came through
}

// Quoted literals are the user's text: no alias clean-up reaches into them, and no keyword
// found inside one moves the inserted condition.
TEST_F(Component, LiteralsKeepTheirTextAndHideTheirKeywords)
{
    auto db = connect();
    // Inside quotes this has the very form of an alias, with "." and "!" to strip, so a clean-up
    // that ignored quotes would change it.
    const QString typed = "Call Jones AS [Dr. Smith!] re. invoice";
    db->ExecuteSQL("INSERT INTO REMINDERS (Reminder) VALUES ('" + typed + "')");
    // The doubled apostrophe closes the literal and opens it again at once, so [a.b] still counts
    // as quoted text.
    db->ExecuteSQL("INSERT INTO REMINDERS (Reminder) VALUES ('it''s AS [a.b] too')");
    // A real alias and a quoted one in the same statement: [R.1] becomes R1, while the literal
    // must keep its "." and "!" to match the stored row.
    auto rs = db->CreateRecordset("SELECT Reminder AS [R.1] FROM REMINDERS WHERE Reminder = '" + typed + "'", 5);
    EXPECT_EQ(rs->Fields()->Item(0)->Value().toString(), typed);
    EXPECT_EQ(rs->Fields()->Item(0)->FieldName(), "R1");
    EXPECT_EQ(
        db->CreateRecordset("SELECT Reminder FROM REMINDERS WHERE Reminder = 'it''s AS [a.b] too'", 5)->RecordCount(),
        1);

    // Quoted text and bracketed names are blanked before the search. In the first case the ORDER
    // BY in the pattern is passed over and the condition goes ahead of the real one; in the last
    // two a WHERE in brackets or quotes does not turn the joiner into AND.
    const char* cases[][3] = {
        {"SELECT * FROM R WHERE Reminder LIKE '*ORDER BY*' ORDER BY ReminderID", "ReminderID > 0",
         "SELECT * FROM R WHERE Reminder LIKE '*ORDER BY*'  AND ReminderID > 0 ORDER BY ReminderID"},
        {"SELECT * FROM R WHERE X = \"GROUP BY\"", "A=1", "SELECT * FROM R WHERE X = \"GROUP BY\" AND A=1 "},
        {"SELECT * FROM R ORDER BY [WHERE]", "A=1", "SELECT * FROM R  WHERE A=1 ORDER BY [WHERE]"},
        {"SELECT 'WHERE' AS W FROM R", "A=1", "SELECT 'WHERE' AS W FROM R WHERE A=1 "},
    };
    for (auto& c : cases)
        EXPECT_EQ(db->SQLAppendWhereClause(c[0], c[1]), QString(c[2])) << c[0];
    const QString sql = db->SQLAppendWhereClause(
        "SELECT Reminder FROM REMINDERS WHERE Reminder LIKE '*ORDER BY*' ORDER BY ReminderID", "ReminderID > 0");
    // Neither reminder contains "ORDER BY", so no row matches; what counts is that the engine
    // accepts the combined statement.
    EXPECT_EQ(db->CreateRecordset(sql, 5)->RecordCount(), 0);
}

// Compaction with a transaction open is refused: the pending writes and the count stay.
TEST_F(Component, CompactRepairRefusesAnOpenTransaction)
{
    auto db = connect();
    db->setDBFolder(folder);
    auto maintenance = db.as<IwbnDBaseMaintenance>();
    db->BeginTrans();
    db->ExecuteSQL("INSERT INTO REMINDERS (Reminder) VALUES ('pending')");
    // The refusal has to come before the file is closed, since the pending row would be lost with
    // the connection.
    EXPECT_EQ(errorOf([&] { maintenance->CompactRepair(); }), dao::ERR_IN_TRANSACTION);
    EXPECT_EQ(db->ActiveTransactions(), 1);
    db->CommitTrans();
    EXPECT_EQ(db->ActiveTransactions(), 0);
    // The same call goes through once the transaction is committed, and the row written in it is
    // still there afterwards.
    maintenance->CompactRepair();
    EXPECT_EQ(db->CreateRecordset("SELECT * FROM REMINDERS", 5)->RecordCount(), 1);
}

// A failing compaction of a read-only data file leaves no copy behind; a working folder on
// another file system still compacts the file.
TEST_F(Component, CompactRepairCleansUpAndCrossesFileSystems)
{
    auto db = connect();
    auto maintenance = db.as<IwbnDBaseMaintenance>();
    db->setDBFolder(folder);
    // the copies take the data file's permissions; the compacted copy cannot be made
    QDir(folder).mkdir("~COPY2.DAT");
    // The first copy becomes read-only like its source, and it must be removed all the same when
    // the second copy fails.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
    EXPECT_NE(errorOf([&] { maintenance->CompactRepair(); }), 0);
    // Write access is needed again for the DELETE and the compaction further down.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QDir(folder).rmdir("~COPY2.DAT");
    EXPECT_FALSE(QFileInfo::exists(folder + "/~COPY.DAT"));

    // On Linux /dev/shm is normally a file system in memory, apart from the one that holds the
    // data folder.
    QTemporaryDir other(QStringLiteral("/dev/shm/qvcompactXXXXXX"));
    struct stat a {
    }, b{};
    // Equal device numbers mean one file system, where the crossing would not be tested. The skip
    // leaves the test here, after the clean-up checks above have run.
    if (!other.isValid() || ::stat(QFile::encodeName(folder).constData(), &a) != 0 ||
        ::stat(QFile::encodeName(other.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system for the working folder";
    db->ExecuteSQL("DELETE FROM PROJECT WHERE ProjectName = 'Beta'");
    db->setDBFolder(other.path());
    // A file cannot be renamed from one file system to another, so the compacted result has to
    // reach the data folder by copying its contents.
    maintenance->CompactRepair();
    EXPECT_EQ(db->CreateRecordset("SELECT * FROM PROJECT", 5)->RecordCount(), 2);
    // The working folder must hold no copies, and the data folder nothing besides the data file
    // itself.
    EXPECT_TRUE(QDir(other.path()).isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"QUORVALE.DAT"});
}

// A file written before dates were refused may hold '' in date columns: the open says so once,
// naming each table and its count, and the rows stay as they were.
TEST_F(Component, RowsWithAnEmptyDateAreReportedOnceAndKept)
{
    {
        // The block ends before connect() is called, so this handle no longer holds the file by
        // then.
        auto file = dao::Database::open(path);
        sqlite3* h = file->handle();
        // The statements go straight to SQLite, past the engine's own handling of dates. Alpha and
        // Beta get an empty Created and Gamma an empty LastUsed, so PROJECT has three such rows
        // spread over two columns.
        for (const char* sql : {"UPDATE PROJECT SET Created = '' WHERE ProjectName <> 'Gamma'",
                                "UPDATE PROJECT SET LastUsed = '' WHERE ProjectName = 'Gamma'",
                                "INSERT INTO REMINDERS (Reminder, CreatedOn) VALUES ('r', '')"})
            ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    {
        // Set up before connect(), because the box appears while the file is being opened.
        qvtest::ExpectMessageBox box(QMessageBox::Ok);
        auto db = connect();
        ASSERT_TRUE(box.seen());
        EXPECT_TRUE(box.text().contains("PROJECT: 3")) << box.text().toStdString();
        EXPECT_TRUE(box.text().contains("REMINDERS: 1")) << box.text().toStdString();
        // NOTES has no date column, so it must not be named.
        EXPECT_FALSE(box.text().contains("NOTES"));
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        // Opening the file reported the three rows but must not have changed or removed them.
        auto rs = db->CreateRecordset("SELECT COUNT(*) FROM PROJECT WHERE Created = '' OR LastUsed = ''", 5);
        EXPECT_EQ(rs->Fields()->Item(0)->Value().toInt(), 3);
    }
    // A file without such rows opens without a word (an unexpected box fails the test).
    {
        auto file = dao::Database::open(path);
        // One call runs both statements and empties the two tables that held empty dates.
        ASSERT_EQ(sqlite3_exec(file->handle(), "DELETE FROM PROJECT; DELETE FROM REMINDERS", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    EXPECT_TRUE(connect());
}
