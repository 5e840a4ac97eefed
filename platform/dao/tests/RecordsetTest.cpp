// Recordsets over real data files: moves, counts, bookmarks, search, editing, streaming.
#include "DaoFixture.h"

#include "dao/Errors.h"
#include "vb/DateTime.h"
#include "xlsx/XlsxReader.h"

using dao::LockEdit;
using dao::RecordsetType;
using daotest::Test;

namespace {

// Drives recordsets over a database supplied by the fixture and checks the values, positions,
// counts and error codes that come back. The usual path is to fill a table through db->execute,
// open a recordset on a query, step, search or edit through it, and read the stored rows back with
// a separate query. errorOf runs a call and gives its error code for comparison. The expected IDs
// and counts need a PROJECT table that starts empty with its counter at 1, so no test may lean on
// rows left by another.
void seedProjects(dao::Database& db, int count)
{
    // The one argument fills both places, so row 2 is P2, last used on 2 March 2003. On an empty
    // table its ProjectID is also 2, which later checks rely on. The number is the day of the
    // month too, so count must not pass 31.
    for (int i = 1; i <= count; ++i)
        db.execute(QStringLiteral("INSERT INTO PROJECT (ProjectName, LastUsed) VALUES ('P%1', #3/%1/2003#)").arg(i));
}

} // namespace

// Both end flags being true together is how a caller recognises an empty result; a result with
// rows sets at most one of them at a time in these tests.
TEST_F(Test, EmptyResultIsAtBothEnds)
{
    auto rs = db->openRecordset("SELECT * FROM PROJECT");
    EXPECT_TRUE(rs->isEOF());
    EXPECT_TRUE(rs->isBOF());
    EXPECT_EQ(rs->recordCount(), 0);
    // With no current row, reading and moving fail with the same code, moveLast included, so
    // callers must test isEOF before either.
    EXPECT_EQ(errorOf([&] { rs->value(0); }), dao::ERR_NO_CURRENT_RECORD);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), dao::ERR_NO_CURRENT_RECORD);
    EXPECT_EQ(errorOf([&] { rs->moveLast(); }), dao::ERR_NO_CURRENT_RECORD);
}

TEST_F(Test, CountsMovesAndBookmarks)
{
    seedProjects(*db, 3);
    auto rs = db->openRecordset("SELECT ProjectName FROM PROJECT ORDER BY ProjectName");
    EXPECT_EQ(rs->recordCount(), 1); // rows visited so far, as the engine counts them
    rs->moveLast();
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(rs->value(0).toString(), "P3");
    // The mark is taken on P2. The next two moves go to P1 and then to the position before it,
    // where isBOF is true and isEOF stays false because rows exist.
    rs->movePrevious();
    const QByteArray mark = rs->bookmark();
    rs->movePrevious();
    rs->movePrevious();
    EXPECT_TRUE(rs->isBOF());
    EXPECT_FALSE(rs->isEOF());
    // Leaving the position before the first row lands on P1 and does not skip it.
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toString(), "P1");
    rs->setBookmark(mark);
    EXPECT_EQ(rs->value(0).toString(), "P2");
    // Bytes that did not come from bookmark() must raise an error and not move to some arbitrary
    // row.
    EXPECT_EQ(errorOf([&] { rs->setBookmark(QByteArray("junk")); }), dao::ERR_NOT_A_BOOKMARK);

    // There is no ORDER BY here. P1 to P3 sort alike by ID and by name, so P3 is expected last by
    // either path.
    auto stream = db->openRecordset("SELECT ProjectName FROM PROJECT", RecordsetType::Dynaset);
    int n = 0;
    for (; !stream->isEOF(); stream->moveNext())
        ++n;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(stream->recordCount(), 3);
    stream->movePrevious(); // gathers the keys after a forward read
    EXPECT_EQ(stream->value(0).toString(), "P3");
}

// The criteria are matched without regard to case, both in the field name and in the text: 'p2'
// finds P2. Each findFirst searches from the start, not from the current row.
TEST_F(Test, FindFirstUsesJetCriteria)
{
    seedProjects(*db, 3);
    auto rs = db->openRecordset("SELECT * FROM PROJECT");
    rs->findFirst("PROJECTNAME = 'p2'");
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->value(rs->fieldIndex(QString("ProjectID"))).toInt(), 2);
    // Of the dates 1, 2 and 3 March only the last is later than 3/2/2003, so P3 is the one match.
    // The asterisk is the wildcard here, where SQL proper would use a percent sign.
    rs->findFirst("LastUsed > #3/2/2003# AND ProjectName LIKE 'P*'");
    EXPECT_EQ(rs->value(1).toString(), "P3");
    rs->findFirst("ProjectID=9");
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->value(1).toString(), "P3"); // no match leaves the position
}

TEST_F(Test, AddNewShowsTheCounterBeforeUpdate)
{
    seedProjects(*db, 2);
    db->execute("DELETE FROM PROJECT WHERE ProjectID = 2");
    // No row has ID -1, so this opens an empty recordset that still knows its columns and can take
    // new rows.
    auto rs = db->openRecordset("SELECT * FROM PROJECT WHERE ProjectID = -1", RecordsetType::Default);
    ASSERT_TRUE(rs->isUpdatable());
    rs->addNew();
    // The number is readable before update, so a caller can use it in related rows. IDs 1 and 2
    // were handed out and 2 was deleted, yet the next is 3.
    const int id = rs->value(0).toInt();
    EXPECT_EQ(id, 3); // counters are not reused
    rs->setValue(1, "New");
    rs->setValue(rs->fieldIndex(QString("Created")), vb::wallDate(QDate(2003, 5, 6), QTime(7, 8, 9)));
    // Both bad assignments fail in setValue itself, not later in update, and leave the open row
    // usable: the row is stored afterwards with the name New.
    EXPECT_EQ(errorOf([&] { rs->setValue(0, 99); }), dao::ERR_FIELD_NOT_UPDATABLE);
    EXPECT_EQ(errorOf([&] { rs->setValue(1, QString(30, 'x')); }), dao::ERR_FIELD_TOO_SMALL);
    rs->update();
    EXPECT_EQ(scalar("SELECT Created FROM PROJECT WHERE ProjectID = 3").toDateTime(),
              vb::wallDate(QDate(2003, 5, 6), QTime(7, 8, 9)));
    // A successful update closes the edit, so a second one has nothing to write and needs addNew
    // or edit first.
    EXPECT_EQ(errorOf([&] { rs->update(); }), dao::ERR_UPDATE_WITHOUT_EDIT);

    // a refused row keeps the edit open and the table unchanged
    rs->addNew();
    // The unique name index ignores case, so NEW collides with the New just stored. That also
    // shows the refused 30-character text had not replaced it.
    rs->setValue(1, "NEW");
    EXPECT_EQ(errorOf([&] { rs->update(); }), dao::ERR_DUPLICATE_KEY);
    // The failed update leaves the new row pending, and cancelUpdate drops it. The table then
    // holds P1 and New.
    rs->cancelUpdate();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT").toInt(), 2);
}

TEST_F(Test, NumbersAFieldCannotHoldAreRefusedAndTheRowStaysOpen)
{
    auto rs = db->openRecordset("SELECT * FROM SESSION WHERE SessionID = -1", RecordsetType::Dynaset);
    rs->addNew();
    const int day = rs->fieldIndex(QString("DayDate"));
    const int hours = rs->fieldIndex(QString("Hours"));
    const int project = rs->fieldIndex(QString("ProjectID"));
    // Each entry pairs a column with a value it cannot hold, given as a number or as text. The
    // text forms matter because "inf" and "nan" can parse as floating-point numbers and so slip
    // past a plain numeric conversion.
    const struct {
        int field;
        QVariant value;
    } refused[] = {
        {day, 1e300},
        {day, -1e300},
        {day, QString("inf")},
        {day, QString("nan")},
        {hours, 1e300},
        {hours, QString("nan")},
        {hours, QString("-inf")},
        {project, QString("nan")},
        {project, QString("inf")},
        {project, 1e300},
    };
    // One addNew covers the whole loop. If a refused value closed or spoiled the row, the valid
    // assignments after the loop would fail.
    for (const auto& c : refused)
        EXPECT_EQ(errorOf([&] { rs->setValue(c.field, c.value); }), dao::ERR_TYPE_CONVERSION)
            << rs->fieldName(c.field).toStdString() << " " << c.value.toString().toStdString();
    // Serials count days from 30 December 1899, and the fraction is the time of day. The row read
    // back below shows only the date.
    rs->setValue(day, 37622.5); // a date serial: 1 January 2003, noon
    rs->setValue(hours, 1.5);
    rs->setValue(project, 7);
    rs->setValue(rs->fieldIndex(QString("WeekNo")), "200301");
    rs->setValue(rs->fieldIndex(QString("WeekDay")), "Wed");
    rs->update();
    EXPECT_EQ(rows("SELECT DayDate, Hours, ProjectID FROM SESSION"), QStringList{"2003-01-01|1.5|7"});
}

TEST_F(Test, EditAndDeleteTheCurrentRow)
{
    seedProjects(*db, 3);
    auto rs = db->openRecordset("SELECT ProjectName, ProjectDesc, ProjectID FROM PROJECT ORDER BY ProjectID",
                                RecordsetType::Dynaset);
    rs->moveNext();
    rs->edit();
    rs->setValue(1, "second");
    // A null is accepted on assignment and refused only by update, since the required rule is
    // checked on the whole row. The edit stays open and keeps "second", so correcting the name
    // alone is enough to save both values.
    rs->setValue(0, QVariant::fromValue(nullptr));
    EXPECT_EQ(errorOf([&] { rs->update(); }), dao::ERR_REQUIRED_NULL);
    rs->setValue(0, "P2b");
    rs->update();
    EXPECT_EQ(rs->value(1).toString(), "second");
    EXPECT_EQ(rows("SELECT ProjectName, ProjectDesc FROM PROJECT WHERE ProjectID = 2"), QStringList{"P2b|second"});
    rs->deleteCurrent();
    // Deleting does not move on by itself. The recordset stays on the deleted row, which can no
    // longer be read, until a move leaves it.
    EXPECT_EQ(errorOf([&] { rs->value(0); }), dao::ERR_RECORD_DELETED);
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toString(), "P3");
    rs->movePrevious();
    EXPECT_EQ(rs->value(0).toString(), "P1"); // the deleted row is skipped
    // All three rows were visited, and the deleted one is taken off the count.
    EXPECT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT").toInt(), 2);

    auto readOnly = db->openRecordset("SELECT * FROM PROJECT", RecordsetType::Dynaset, LockEdit::ReadOnly);
    EXPECT_EQ(errorOf([&] { readOnly->edit(); }), dao::ERR_READ_ONLY);
    // The query draws on two tables, so there is no single table row for an edit to write to.
    auto joined = db->openRecordset("SELECT P.ProjectName FROM PROJECT P, ACTIVITY A");
    EXPECT_FALSE(joined->isUpdatable());
}

// Rows added on a dynaset still streaming join its end once, whatever its order, and the
// current row stays; one added at the end of the stream leaves it there, and one rolled back
// is not visited.
TEST_F(Test, RowsAddedWhileStreamingJoinTheEnd)
{
    seedProjects(*db, 3);
    const QString sql = "SELECT * FROM PROJECT ORDER BY ProjectName";
    // Column 1 of SELECT * is ProjectName. The helper does not restore the position afterwards,
    // because update itself must leave the current row where it was.
    auto add = [](dao::Recordset& rs, const QString& name) {
        rs.addNew();
        rs.setValue(1, name);
        rs.update();
    };
    // Reads from the current row onward and leaves the recordset at its end, which the later
    // movePrevious calls depend on.
    auto rest = [](dao::Recordset& rs) {
        QStringList seen;
        for (; !rs.isEOF(); rs.moveNext())
            seen << rs.value(1).toString();
        return seen;
    };
    auto rs = db->openRecordset(sql, RecordsetType::Dynaset);
    add(*rs, "A0");
    add(*rs, "P9");
    EXPECT_EQ(rs->value(1).toString(), "P1");
    // The count already covers the three queried rows and the two added ones, although only P1 has
    // been visited.
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(rest(*rs), (QStringList{"P1", "P2", "P3", "A0", "P9"}));
    rs->movePrevious();
    // The mark is on P9, a row that was not in the query's result at opening, so added rows must
    // have working bookmarks too.
    const QByteArray mark = rs->bookmark();
    rs->moveFirst();
    rs->setBookmark(mark);
    EXPECT_EQ(rs->value(1).toString(), "P9");

    auto atEnd = db->openRecordset(sql, RecordsetType::Dynaset);
    EXPECT_EQ(rest(*atEnd).size(), 5);
    add(*atEnd, "A1");
    EXPECT_TRUE(atEnd->isEOF());
    // By name A1 would sort just after A0, but it was added after the read and so stands last.
    atEnd->movePrevious();
    EXPECT_EQ(atEnd->value(1).toString(), "A1");

    auto undone = db->openRecordset(sql, RecordsetType::Dynaset);
    // The recordset is opened before the transaction, so the rollback must take A2 out of a list
    // that outlives it. A0, A1 and P9 now appear in name order because this query ran after they
    // were stored.
    db->beginTrans();
    add(*undone, "A2");
    db->rollback();
    EXPECT_EQ(rest(*undone), (QStringList{"A0", "A1", "P1", "P2", "P3", "P9"}));
}

TEST_F(Test, ForwardOnlyStreamsAndRefusesBackwardMoves)
{
    seedProjects(*db, 3);
    auto rs = db->openRecordset("SELECT ProjectName FROM PROJECT", RecordsetType::ForwardOnly, LockEdit::ReadOnly);
    rs->moveFirst(); // already on the first row
    rs->moveNext();
    // The refused calls do not disturb the stream: from the second row, two more moves reach the
    // third row and then the end.
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), dao::ERR_NOT_SUPPORTED);
    EXPECT_EQ(errorOf([&] { rs->bookmark(); }), dao::ERR_NOT_SUPPORTED);
    rs->moveNext();
    rs->moveNext();
    EXPECT_TRUE(rs->isEOF());
    EXPECT_EQ(rs->recordCount(), 3);
}

TEST_F(Test, StreamingDynasetSeesWritesAndLetsTransactionsEnd)
{
    seedProjects(*db, 3);
    // Ordering by ID keeps row 3 last when its name changes, so the rename can only affect the
    // value seen and not the order.
    auto rs = db->openRecordset("SELECT ProjectName FROM PROJECT ORDER BY ProjectID", RecordsetType::Dynaset);
    db->beginTrans();
    db->execute("UPDATE PROJECT SET ProjectName = 'changed' WHERE ProjectID = 3");
    db->commitTrans();
    // The first row is current and the third has not been reached. The write made in between must
    // show when the recordset gets there.
    rs->moveNext();
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toString(), "changed");
    // The recordset is still open here. Its pending read must not block the rollback, which brings
    // the deleted row back.
    db->beginTrans();
    db->execute("DELETE FROM PROJECT WHERE ProjectID = 1");
    db->rollback();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT").toInt(), 3);
    // After close, moves fail as on an invalid object, but the query text can still be asked for.
    rs->close();
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), dao::ERR_OBJECT_INVALID);
    EXPECT_EQ(rs->sql(), "SELECT ProjectName FROM PROJECT ORDER BY ProjectID");
}

TEST_F(Test, FieldSizesAndTypes)
{
    db->execute("CREATE TABLE NOTES (NoteID COUNTER, Body MEMO, Flag YESNO, Small SMALLINT, Amount REAL)");
    db->execute("INSERT INTO NOTES (Body, Small, Amount) VALUES ('twelve chars', 7, 1.25)");
    auto rs = db->openRecordset("SELECT * FROM NOTES");
    EXPECT_EQ(rs->fieldType(1), dao::FieldType::Memo);
    // The size of a memo value is its own length, 12 for "twelve chars", while fieldSize below
    // gives the column's fixed width, 2 bytes for a SMALLINT.
    EXPECT_EQ(rs->valueSize(1), 12);
    // Flag is absent from the INSERT and still reads with the type Bool.
    EXPECT_EQ(rs->value(2).typeId(), QMetaType::Bool);
    EXPECT_EQ(rs->fieldSize(3), 2);
    EXPECT_EQ(rs->value(3).typeId(), QMetaType::Short);
    EXPECT_EQ(rs->value(4).typeId(), QMetaType::Float);
    EXPECT_EQ(errorOf([&] { rs->fieldIndex(QString("Nope")); }), dao::ERR_FIELD_NOT_FOUND);
    EXPECT_EQ(rs->fieldIndex(QString("body")), 1);
}

TEST_F(Test, PendingReadsSurviveSchemaChangesAndTheirRollback)
{
    seedProjects(*db, 3);
    auto dynaset = db->openRecordset("SELECT ProjectName FROM PROJECT ORDER BY ProjectID", RecordsetType::Dynaset);
    auto forward = db->openRecordset("SELECT ProjectName FROM PROJECT ORDER BY ProjectID", RecordsetType::ForwardOnly,
                                     LockEdit::ReadOnly);
    // The two recordsets stand on different rows, P1 and P2, so each must resume from its own
    // position after the schema changes.
    forward->moveNext();
    db->beginTrans();
    db->execute("DROP TABLE REMINDERS"); // SQLite drops nothing under a pending read
    db->execute("ALTER TABLE PROJECT ADD COLUMN Extra VARCHAR(5)");
    db->rollback();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM REMINDERS").toInt(), 0);
    dynaset->moveNext();
    EXPECT_EQ(dynaset->value(0).toString(), "P2");
    forward->moveNext();
    EXPECT_EQ(forward->value(0).toString(), "P3");
    forward->moveNext();
    EXPECT_TRUE(forward->isEOF());
    EXPECT_EQ(forward->recordCount(), 3);
    // Coming through the schema change must not turn a forward-only recordset into one that can
    // move back.
    EXPECT_EQ(errorOf([&] { forward->movePrevious(); }), dao::ERR_NOT_SUPPORTED);
}

TEST_F(Test, KeptStatementsFollowSchemaChanges)
{
    seedProjects(*db, 1);
    const QString all = "SELECT * FROM PROJECT";
    // PROJECT starts with six columns. The same query text is reopened after each schema change
    // below, so a statement prepared for the old columns would show as a wrong fieldCount.
    EXPECT_EQ(db->openRecordset(all)->fieldCount(), 6);
    db->execute("ALTER TABLE PROJECT ADD COLUMN Extra VARCHAR(5)");
    auto rs = db->openRecordset(all);
    EXPECT_EQ(rs->fieldCount(), 7);
    EXPECT_EQ(rs->fieldName(6), "Extra");
    // Releases the recordset so that none is open on PROJECT when the column is dropped. The
    // unnamed ones in the checks end with their own statements.
    rs.reset();
    db->beginTrans();
    db->execute("ALTER TABLE PROJECT DROP COLUMN Extra");
    EXPECT_EQ(db->openRecordset(all)->fieldCount(), 6);
    // The rollback brings the seventh column back, so the count must follow an undone change as
    // well as a made one.
    db->rollback();
    EXPECT_EQ(db->openRecordset(all)->fieldCount(), 7);
    // two recordsets of one text each have their own statement
    auto a = db->openRecordset(all);
    auto b = db->openRecordset(all);
    // There is one row, so a single move takes b to its end. If both shared a statement, a would
    // be moved along with it.
    b->moveNext();
    EXPECT_FALSE(a->isEOF());
    EXPECT_TRUE(b->isEOF());
}

TEST_F(Test, RepeatedTextsReadBackAsStored)
{
    // More distinct short texts of every length than the reader keeps, repeating, beside texts
    // that never repeat, long ones and an expression: every row must give its own value,
    // streamed or gathered.
    constexpr int ROWS = 3000;
    db->execute("CREATE TABLE NOTES (NoteID COUNTER, Code VARCHAR(60), Tag VARCHAR(20), Body MEMO, At TIMESTAMP)");
    QStringList codes;
    // Gives 181 different times from 00:00 to 03:00 on day zero of the date serials. For i = 26,
    // 182 % 181 is 1, hence 00:01.
    auto timeOf = [](int i) { return vb::wallDate(QDate(1899, 12, 30), QTime(0, 0).addSecs(60 * (i * 7 % 181))); };
    // Lengths run from 60 to 64 and letters from a to z. For i = 27 the body is 62 times the
    // letter b.
    auto bodyOf = [](int i) { return QString(60 + i % 5, QChar('a' + i % 26)); };
    db->beginTrans(); // one commit, not one flush per row
    for (int i = 0; i < ROWS; ++i) {
        // 3 and 700 share no factor, so k takes 700 different values before repeating. Row 1 has k
        // = 3 and the code "3xxx", and row 701 has it again. Every third row is "same", and the
        // longest code is 47 characters, within the column's 60.
        const int k = i * 3 % 700;
        const QString code = i % 3 == 0 ? QStringLiteral("same") : QString::number(k) + QString(k % 45, QChar('x'));
        codes << code;
        db->execute(QStringLiteral("INSERT INTO NOTES (Code, Tag, Body, At) VALUES ('%1', 't%2', '%3', #%4#)")
                        .arg(code)
                        .arg(i)
                        .arg(bodyOf(i), timeOf(i).toString("M/d/yyyy HH:mm:ss")));
    }
    db->commitTrans();
    for (auto type : {RecordsetType::Dynaset, RecordsetType::ForwardOnly}) {
        // NoteID is unique and part of the GROUP BY, so every group is one row and Max(At) must
        // equal At. This checks that a computed date comes back as a date, like the stored one.
        auto rs = db->openRecordset("SELECT Code, Body, Code & '!' AS Marked, At, Max(At) AS Latest, Tag FROM NOTES "
                                    "GROUP BY NoteID, Code, Tag, Body, At ORDER BY NoteID",
                                    type, LockEdit::ReadOnly);
        // These checks stop the test at the first wrong row, as one slip would otherwise be
        // reported for thousands of rows. The last moveNext leads to the end tested below.
        for (int i = 0; i < ROWS; ++i, rs->moveNext()) {
            ASSERT_FALSE(rs->isEOF());
            ASSERT_EQ(rs->value(0).toString(), codes[i]) << i;
            ASSERT_EQ(rs->value(1).toString(), bodyOf(i)) << i;
            ASSERT_EQ(rs->value(2).toString(), codes[i] + '!') << i;
            ASSERT_EQ(rs->value(3).toDateTime(), timeOf(i)) << i;
            ASSERT_EQ(rs->value(4).toDateTime(), timeOf(i)) << i;
            ASSERT_EQ(rs->value(5).toString(), QStringLiteral("t%1").arg(i)) << i;
        }
        EXPECT_TRUE(rs->isEOF());
    }
    // The last two codes differ, 597 with twelve x and 594 with nine, so a value carried over from
    // the neighbouring row would be noticed.
    auto rs = db->openRecordset("SELECT Code FROM NOTES ORDER BY NoteID");
    rs->moveLast();
    EXPECT_EQ(rs->value(0).toString(), codes.last());
    rs->movePrevious();
    EXPECT_EQ(rs->value(0).toString(), codes[ROWS - 2]);
}

// A text that begins with U+FEFF keeps it, however it was stored and however it is read: through
// a recordset, streamed or gathered, through the engine's text functions and into a workbook.
TEST_F(Test, ALeadingByteOrderMarkIsPartOfTheText)
{
    const QChar bom(0xFEFF);
    // The mark stands alone, before text, doubled, at the end and before something that looks like
    // a date. The doubled one shows whether a reader strips just the first.
    const QStringList texts{QString(bom), bom + QStringLiteral("abc"), QString(2, bom) + "x",
                            QStringLiteral("ab") + bom, bom + QStringLiteral("2024-01-05")};
    db->execute("CREATE TABLE NOTES (NoteID INTEGER, Body VARCHAR(40), Memo MEMO)");
    for (int i = 0; i < texts.size(); ++i) {
        // one as a literal of the statement, one through an edited recordset
        db->execute(QStringLiteral("INSERT INTO NOTES (NoteID, Body) VALUES (%1, '%2')").arg(i).arg(texts[i]));
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM NOTES WHERE NoteID = %1").arg(i));
        rs->edit();
        rs->setValue(2, texts[i]);
        rs->update();
    }
    for (auto type : {RecordsetType::Dynaset, RecordsetType::ForwardOnly}) {
        // Body is 40 wide, so Left(Body, 40) cuts nothing, and joining an empty text adds nothing.
        // All four columns must therefore equal the original text.
        auto rs = db->openRecordset("SELECT Body, Memo, Left(Body, 40) AS Cut, Body & '' AS Joined FROM NOTES "
                                    "ORDER BY NoteID",
                                    type, LockEdit::ReadOnly);
        for (const QString& text : texts) {
            ASSERT_FALSE(rs->isEOF());
            for (int f = 0; f < 4; ++f)
                EXPECT_EQ(rs->value(f).toString(), text) << f;
            rs->moveNext();
        }
    }
    // Only the mark followed by abc matches. The doubled mark has a second mark where the a should
    // be, and "ab" does not begin with one.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Count(*) FROM NOTES WHERE Body LIKE '") + bom + "a*'").toInt(), 1);
    const QString book = env.path("notes.xlsx");
    db->execute("SELECT Body INTO [Excel 12.0 Xml; database=" + book + "].[Notes] FROM NOTES ORDER BY NoteID");
    // The exported sheet starts with a row of column names, followed by the texts in NoteID order.
    QList<QStringList> expected{{"Body"}};
    for (const QString& text : texts)
        expected << QStringList{text};
    EXPECT_EQ(xlsx::readXlsxSheet(book, "Notes"), expected);
}

// The current row is a row key: a delete or insert ahead of it on the connection moves no edit
// onto another row, and a row deleted meanwhile is reported as deleted.
TEST_F(Test, EditStandsOnTheRowWhateverTheConnectionDidMeanwhile)
{
    for (const char* name : {"a", "b", "c", "d"})
        db->execute(QStringLiteral("INSERT INTO PROJECT (ProjectName) VALUES ('%1')").arg(QLatin1String(name)));
    auto rs = db->openRecordset("SELECT * FROM PROJECT ORDER BY ProjectName", RecordsetType::Dynaset);
    rs->moveNext();
    ASSERT_EQ(rs->value(1).toString(), "b");
    db->execute("DELETE FROM PROJECT WHERE ProjectName = 'a'");
    // "0 first" sorts ahead of b and takes the place a had. An edit that went by position, or by
    // rerunning the query, could miss b.
    db->execute("INSERT INTO PROJECT (ProjectName) VALUES ('0 first')");
    rs->edit();
    rs->setValue(1, "b2");
    rs->update();
    EXPECT_EQ(rows("SELECT ProjectName FROM PROJECT ORDER BY ProjectID"), (QStringList{"b2", "c", "d", "0 first"}));
    EXPECT_EQ(rs->value(1).toString(), "b2");

    db->execute("DELETE FROM PROJECT WHERE ProjectName = 'b2'");
    // The position survives the loss of its row: edit is refused, but moveNext still goes on to c.
    EXPECT_EQ(errorOf([&] { rs->edit(); }), dao::ERR_RECORD_DELETED);
    rs->moveNext();
    EXPECT_EQ(rs->value(1).toString(), "c");
    // Here the row vanishes after edit has begun. Assigning still works, and update must report
    // the loss and not insert c2 as a new row.
    rs->edit();
    db->execute("DELETE FROM PROJECT WHERE ProjectName = 'c'");
    rs->setValue(1, "c2");
    EXPECT_EQ(errorOf([&] { rs->update(); }), dao::ERR_RECORD_DELETED);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT WHERE ProjectName = 'c2'").toInt(), 0);
}

// A read visits each row of its result once, in the order it had when opened, whatever the
// loop writes meanwhile; values of a keyed dynaset are read at the visit.
TEST_F(Test, ReadLoopThatChangesItsRowsEnds)
{
    db->execute("CREATE TABLE NUMS (NumID COUNTER, N INTEGER)");
    db->execute("CREATE INDEX idxN ON NUMS (N)"); // the read walks the index as the loop changes it
    for (int n : {1, 2, 3})
        db->execute(QStringLiteral("INSERT INTO NUMS (N) VALUES (%1)").arg(n));
    for (RecordsetType type : {RecordsetType::Dynaset, RecordsetType::ForwardOnly}) {
        auto rs = db->openRecordset("SELECT NumID, N FROM NUMS ORDER BY N", type);
        QStringList seen;
        // Adding 10 moves a row further along the index, where a live read would meet it again.
        // The limit of ten visits keeps such a failure from looping for ever, and the isEOF check
        // tells a real end from the limit.
        for (int visits = 0; !rs->isEOF() && visits < 10; ++visits, rs->moveNext()) {
            seen << rs->value(1).toString();
            db->execute(QStringLiteral("UPDATE NUMS SET N = N + 10 WHERE NumID = %1").arg(rs->value(0).toInt()));
        }
        EXPECT_TRUE(rs->isEOF());
        EXPECT_EQ(seen.size(), 3);
    }
    // Each of the two passes adds 10 once to each row: 1 becomes 11 and then 21.
    EXPECT_EQ(rows("SELECT N FROM NUMS ORDER BY NumID"), (QStringList{"21", "22", "23"}));
}

// Each AddNew takes a COUNTER value of its own, and the value shown is the value stored.
TEST_F(Test, RecordsetsAddingAtOnceGetCountersOfTheirOwn)
{
    auto one = db->openRecordset("SELECT * FROM PROJECT", RecordsetType::Dynaset);
    auto two = db->openRecordset("SELECT * FROM PROJECT", RecordsetType::Dynaset);
    one->addNew();
    two->addNew();
    const int first = one->value(0).toInt();
    const int second = two->value(0).toInt();
    EXPECT_NE(first, second);
    // This insert comes while both new rows are still pending, so it must take a third number and
    // not one already shown.
    db->execute("INSERT INTO PROJECT (ProjectName) VALUES ('between')");
    one->setValue(1, "one");
    two->setValue(1, "two");
    // Saving in the opposite order to addNew shows that numbers are fixed at addNew and not given
    // out on update.
    two->update();
    one->update();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ProjectName FROM PROJECT WHERE ProjectID = %1").arg(first)).toString(),
              "one");
    EXPECT_EQ(scalar(QStringLiteral("SELECT ProjectName FROM PROJECT WHERE ProjectID = %1").arg(second)).toString(),
              "two");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PROJECT").toInt(), 3);
}

// A query's date literals are parameters of its kept translation and statement: the same text
// for another day reads that day, a "#" inside a text or name stays as written, and a literal
// that is no date still fails as before.
TEST_F(Test, QueriesOfAnotherDayReadThatDay)
{
    seedProjects(*db, 5);
    // The name looks like a date literal for the 2nd, while the row's real date is the 3rd.
    // Mistaking the quoted text for a date would change which queries find it.
    db->execute("INSERT INTO PROJECT (ProjectName, LastUsed) VALUES ('#3/2/2003#', #3/3/2003#)");
    // Only the day differs between calls, so later calls can reuse what the first one prepared.
    // The quoted '#3/1/2003#' beside it must stay text, or P1 would not come back as expected.
    auto on = [&](const QString& day) {
        return rows("SELECT ProjectName FROM PROJECT WHERE LastUsed = #" + day +
                    "# AND ProjectName <> '#3/1/2003#' ORDER BY ProjectID");
    };
    EXPECT_EQ(on("3/1/2003"), QStringList{"P1"});
    EXPECT_EQ(on("3/3/2003"), (QStringList{"P3", "#3/2/2003#"}));
    // A literal in year-month-day order names the same day as 3/5/2003.
    EXPECT_EQ(on("2003-03-05"), QStringList{"P5"});
    EXPECT_EQ(on("3/9/2003"), QStringList{});
    EXPECT_EQ(rows("SELECT ProjectName FROM PROJECT WHERE LastUsed BETWEEN #3/2/2003# AND #3/4/2003# "
                   "AND ProjectName = '#3/2/2003#'"),
              QStringList{"#3/2/2003#"});
    // Two literals must be filled in their written order, and the plain 1 in ORDER BY must still
    // mean the first column.
    EXPECT_EQ(rows("SELECT ProjectName FROM PROJECT WHERE LastUsed BETWEEN #3/4/2003# AND #3/5/2003# "
                   "AND ProjectName <> '#3/2/2003#' ORDER BY 1"),
              (QStringList{"P4", "P5"}));
    EXPECT_EQ(rows("SELECT [ProjectName] FROM PROJECT WHERE Year(LastUsed) = 2003 AND LastUsed < #3/2/2003#"),
              QStringList{"P1"});
    EXPECT_EQ(errorOf([&] { on("13/45/2003"); }), dao::ERR_SYNTAX_QUERY);
}
