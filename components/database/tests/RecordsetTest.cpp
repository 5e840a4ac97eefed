// Recordsets, fields and field objects through their interfaces.
#include "DaoComponent.h"
#include "vb/DateTime.h"

using daotest::Component;

namespace {

// Drives recordsets, fields and field objects through the component's interfaces and checks
// values, cursor positions, error numbers and the procedure names left on the error stack. The
// tests connect through the fixture and build on the PROJECT rows Alpha, Beta and Gamma, which
// sort in that order by ProjectID. errorOf runs one call and gives back the number of the error it
// raised, while errors gathers the frames, so a test clears them before it compares procedure
// names. nameOf reads ProjectName from the current row and so shows where the cursor stands.
QString nameOf(const com::ComPtr<IwbnRecordset>& rs)
{
    return rs->Fields()->Item("ProjectName")->Value().toString();
}

} // namespace

TEST_F(Component, RecordsetTypesChooseKindAndLock)
{
    auto db = connect();
    // 1 and 5 are editable, 2 and 6 read-only, 3 and 7 forward-only and read-only
    for (int type : {1, 5, 0, 4}) {
        auto rs = db->CreateRecordset("SELECT * FROM PROJECT WHERE ProjectID = 1", type);
        rs->Edit();
        // Types 0 and 4 take the same edit as 1 and 5, so they must be editable too. Each pass
        // overwrites the last one's text; 4 comes last, hence "type 4" in the final check.
        rs->Fields()->Item("ProjectDesc")->setValue(QStringLiteral("type %1").arg(type));
        rs->Update();
    }
    for (int type : {2, 6, 3, 7}) {
        auto rs = db->CreateRecordset("SELECT * FROM PROJECT", type);
        // The refusal comes from Edit itself, before a field is touched.
        EXPECT_EQ(errorOf([&] { rs->Edit(); }), 3027) << type;
    }
    auto forward = db->CreateRecordset("SELECT * FROM PROJECT", 3);
    forward->MoveNext();
    EXPECT_EQ(errorOf([&] { forward->MovePrevious(); }), 3251);
    auto rs = db->CreateRecordset("SELECT ProjectDesc FROM PROJECT WHERE ProjectID = 1", 5);
    EXPECT_EQ(rs->Fields()->Item(0)->Value().toString(), "type 4");
}

TEST_F(Component, EmptyResultAndGuardedMoves)
{
    auto db = connect();
    auto rs = db->CreateRecordset("SELECT * FROM PROJECT WHERE ProjectID = 0", 5);
    // With no rows the cursor is past the end and before the start at once; the four moves below
    // must then do nothing and raise nothing.
    EXPECT_TRUE(rs->isEOF());
    EXPECT_TRUE(rs->isBOF());
    EXPECT_EQ(rs->RecordCount(), 0);
    rs->MoveFirst();
    rs->MoveNext();
    rs->MoveLast();
    rs->MovePrevious();
    EXPECT_TRUE(errors->frames().isEmpty());

    rs = db->CreateRecordset("SELECT * FROM PROJECT ORDER BY ProjectID", 5);
    rs->MovePrevious();
    EXPECT_TRUE(rs->isBOF());
    rs->MoveFirst(); // before the first row: nothing
    EXPECT_TRUE(rs->isBOF());
    // From before the first row only a step forward reaches a row again, here Alpha; MoveFirst
    // just above left the cursor where it was.
    rs->MoveNext();
    EXPECT_EQ(nameOf(rs), "Alpha");
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_TRUE(rs->isEOF());
    rs->MoveLast(); // past the last row: nothing
    EXPECT_TRUE(rs->isEOF());
}

TEST_F(Component, RecordCountMovesToTheLastRow)
{
    auto db = connect();
    auto rs = db->CreateRecordset("SELECT * FROM PROJECT ORDER BY ProjectID", 5);
    // Counting has a side effect: the cursor goes from Alpha to the last row, which the next line
    // sees as Gamma.
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(nameOf(rs), "Gamma");
    rs = db->CreateRecordset("SELECT * FROM PROJECT ORDER BY ProjectID", 5);
    while (!rs->isEOF())
        rs->MoveNext();
    // A cursor already past the end stays there; counting does not pull it back onto Gamma.
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_TRUE(rs->isEOF());
}

TEST_F(Component, FieldsBookmarksAndSearch)
{
    auto db = connect();
    auto rs = db->CreateRecordset("SELECT * FROM PROJECT ORDER BY ProjectID", 5);
    auto fields = rs->Fields();
    EXPECT_TRUE(fields.sameObject(rs->Fields()));
    EXPECT_EQ(fields->Count(), 6);
    EXPECT_EQ(fields->Item("PROJECTNAME")->FieldName(), "ProjectName");
    // Positions count from 0, so 1 is the second column; names are matched whatever their case.
    EXPECT_EQ(fields->Item(1)->Value(), fields->Item("projectname")->Value());
    EXPECT_EQ(fields->Item("ProjectName")->FieldSize(), 25);
    // A Null in the row arrives as a variant holding nullptr, not as an invalid variant.
    EXPECT_EQ(fields->Item("ExpiresOn")->Value().typeId(), QMetaType::Nullptr);
    errors->clearFrames();
    EXPECT_EQ(errorOf([&] { fields->Item("Nope"); }), 3265);
    EXPECT_EQ(errors->procedures(), QStringList{"IwbnRecordsetFields_Item"});

    rs->MoveNext();
    // Taken on Beta; the move to Gamma in between proves that setting the bookmark really moves
    // the cursor back.
    const QVariant mark = rs->Bookmark();
    EXPECT_EQ(mark.typeId(), QMetaType::QByteArray);
    rs->MoveLast();
    rs->setBookmark(mark);
    EXPECT_EQ(nameOf(rs), "Beta");
    // Text in a search condition compares without regard to case, so 'GAMMA' finds Gamma.
    rs->FindFirst("ProjectName = 'GAMMA'");
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(nameOf(rs), "Gamma");
    rs->FindFirst("ProjectID > 10");
    EXPECT_TRUE(rs->NoMatch());

    auto memo = db->CreateRecordset("SELECT Body FROM NOTES", 5);
    EXPECT_EQ(memo->Fields()->Item(0)->FieldSize(), 18);
}

TEST_F(Component, FieldObjectsFollowTheCurrentRow)
{
    auto db = connect();
    auto rs = db->CreateRecordset("SELECT * FROM PROJECT ORDER BY ProjectID", 5);
    auto fields = rs->Fields();
    auto held = fields->Item("ProjectName");
    EXPECT_EQ(held->Value().toString(), "Alpha");
    rs->MoveNext();
    EXPECT_EQ(held->Value().toString(), "Beta");
    auto again = fields->Item("ProjectName");
    EXPECT_FALSE(again.sameObject(held)); // a field object of its own while the first is held
    EXPECT_EQ(again->Value().toString(), "Beta");
    // Both held objects are let go, so the loop below covers lookups made while no earlier field
    // object for the column is alive.
    held = nullptr;
    again = nullptr;
    // asked again row after row, by name and by position, each shows the row it is asked on
    QStringList seen;
    for (rs->MoveFirst(); !rs->isEOF(); rs->MoveNext())
        seen << fields->Item("projectname")->Value().toString() + "/" + fields->Item(1)->Value().toString();
    EXPECT_EQ(seen, (QStringList{"Alpha/Alpha", "Beta/Beta", "Gamma/Gamma"}));
    rs->MoveFirst();
    rs->Edit();
    fields->Item(1)->setValue(QStringLiteral("Alef"));
    // The pending value shows through another lookup of the same column before Update has written
    // it.
    EXPECT_EQ(fields->Item("ProjectName")->Value().toString(), "Alef");
    rs->Update();

    rs->CloseRecordset();
    errors->clearFrames();
    EXPECT_EQ(errorOf([&] { fields->Item("ProjectName"); }), 3420); // a name asked before
    EXPECT_EQ(errorOf([&] { fields->Item(1); }), 3420);
    EXPECT_EQ(errors->procedures(), (QStringList{"IwbnRecordsetFields_Item", "IwbnRecordsetFields_Item"}));
}

TEST_F(Component, RequeryAndSQLReopen)
{
    auto db = connect();
    auto rs = db->CreateRecordset("SELECT * FROM PROJECT ORDER BY ProjectID", 5);
    auto fields = rs->Fields();
    auto oldField = fields->Item("ProjectName");
    rs->MoveNext();
    // The cursor stood on Beta; running the query again puts it on the first row and replaces the
    // Fields collection, so collections and fields fetched earlier must be fetched anew.
    rs->Requery("");
    EXPECT_EQ(nameOf(rs), "Alpha");
    EXPECT_FALSE(fields.sameObject(rs->Fields()));
    EXPECT_EQ(errorOf([&] { oldField->Value(); }), 3420); // it kept the engine recordset of its time

    rs->Requery("SELECT ProjectName AS [Proj. Name] FROM PROJECT");
    EXPECT_EQ(rs->SQL(), "SELECT ProjectName AS [Proj. Name] FROM PROJECT"); // uncleaned
    EXPECT_EQ(rs->Fields()->Item(0)->FieldName(), "Proj. Name");
    // Setting the text also runs it: the next line reads row 3 without a Requery.
    rs->setSQL("SELECT * FROM PROJECT WHERE ProjectID = 3");
    EXPECT_EQ(nameOf(rs), "Gamma");

    errors->clearFrames();
    EXPECT_EQ(errorOf([&] { rs->Requery("SELECT * FROM NOSUCH"); }), 3078);
    ASSERT_EQ(errors->procedures(), (QStringList{"CreateRecordset", "IwbnRecordset_Requery"}));
    EXPECT_EQ(errors->frames()[0].line, 108);
    EXPECT_EQ(errors->frames()[0].diagnostics, QStringList{"SELECT * FROM NOSUCH"});
    errors->clearFrames();
    EXPECT_EQ(errorOf([&] { db->CreateRecordset(" SELECT * FROM NOSUCH ", 1); }), 3078);
    ASSERT_EQ(errors->procedures(), (QStringList{"CreateRecordset", "IwbnDatabase_CreateRecordset"}));
    EXPECT_EQ(errors->frames()[0].line, 106);
    EXPECT_EQ(errors->frames()[0].diagnostics, QStringList{"SELECT * FROM NOSUCH"});
    // The outer frame keeps the caller's text with its blanks, while the inner one above shows the
    // trimmed text that was run.
    EXPECT_EQ(errors->frames()[1].diagnostics, QStringList{" SELECT * FROM NOSUCH "});
}

TEST_F(Component, AddNewEditDeleteThroughFields)
{
    auto db = connect();
    // A condition that matches no row still gives an editable recordset with all columns, enough
    // for adding rows.
    auto rs = db->CreateRecordset("SELECT * FROM PROJECT WHERE ProjectID = -1", 1);
    rs->AddNew();
    EXPECT_EQ(rs->Fields()->Item("ProjectID")->Value().toInt(), 4); // known before Update
    rs->Fields()->Item("ProjectName")->setValue(QStringLiteral("Delta"));
    rs->Fields()->Item("Created")->setValue(vb::wallDate(QDate(2003, 3, 1), QTime(9, 30)));
    rs->Update();
    rs->AddNew();
    // Differs from the existing Alpha only in case and still counts as a duplicate; the error
    // comes at Update, not when the value is set.
    rs->Fields()->Item("ProjectName")->setValue(QStringLiteral("ALPHA"));
    errors->clearFrames();
    EXPECT_EQ(errorOf([&] { rs->Update(); }), 3022);
    EXPECT_EQ(errors->procedures(), QStringList{"IwbnRecordset_Update"});
    // Update without a preceding Edit or AddNew is an error of its own.
    EXPECT_EQ(errorOf([&] { db->CreateRecordset("SELECT * FROM PROJECT", 5)->Update(); }), 3020);

    auto check = db->CreateRecordset("SELECT * FROM PROJECT WHERE ProjectName = 'delta'", 5);
    EXPECT_EQ(check->Fields()->Item("Created")->Value().toDateTime(), vb::wallDate(QDate(2003, 3, 1), QTime(9, 30)));
    check->Edit();
    check->Fields()->Item("ProjectDesc")->setValue(QVariant::fromValue(nullptr));
    check->Update();
    check->Delete();
    // Three again: Delta was added and deleted, and the refused ALPHA never reached the table.
    EXPECT_EQ(db->CreateRecordset("SELECT * FROM PROJECT", 5)->RecordCount(), 3);

    check->CloseRecordset();
    EXPECT_EQ(errorOf([&] { check->isEOF(); }), 3420);
    // The query text can still be read after closing, unlike the cursor state.
    EXPECT_EQ(check->SQL(), "SELECT * FROM PROJECT WHERE ProjectName = 'delta'");
}

TEST_F(Component, RecordsetsKeepTheFileOpenAfterTheDatabaseGoes)
{
    auto db = connect();
    auto rs = db->CreateRecordset("SELECT * FROM PROJECT ORDER BY ProjectID", 5);
    db = nullptr;
    rs->MoveNext();
    EXPECT_EQ(nameOf(rs), "Beta");
    // The recordset alone still holds the file, so a second connection is refused until the
    // recordset is released below.
    EXPECT_EQ(errorOf([&] { connect(); }), 3045);
    rs = nullptr;
    EXPECT_TRUE(connect());
}
