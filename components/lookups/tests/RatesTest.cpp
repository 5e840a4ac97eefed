// The rates: the rate-table editor and its chain of periods, the rate editor and its one
// default rate, and the rates page in a small administration host, on real offscreen windows
// over a real data file with the system's schema and seed rows.
#include "LookupsFixture.h"
#include "TimeZone.h"
#include "ZoneCases.h"
#include "ui/CommandButtonX.h"
#include "ui/DatePicker.h"
#include "ui/FlexGrid.h"
#include "ui/WindowHandles.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <deque>
#include <memory>

namespace {

using qvSessionLookups::ICRate;
using qvSessionLookups::ICRateTable;
using qvtest::AdminHost;
using qvtest::LookupsTest;

// The starting point of the period tests and the state a refused save must leave: table 1 covers
// 2002, and table 2 runs from 2003 without an end.
const QStringList SEEDED_CHAIN = {"1:2002-01-01..2002-12-31", "2:2003-01-01..open"};

// Expected dates are put through the named format and not written out, so the tests assume no
// fixed order of day, month and year.
QString shortDate(int y, int m, int d)
{
    return vb::Format(QVariant(vb::wallDate(QDate(y, m, d), QTime(0, 0))), "Short Date");
}

void click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// A missing child is reported with its name, and null is returned. EXPECT does not end the test,
// so the name appears in the output ahead of whatever follows from the null pointer.
template <class W> W* child(QWidget* w, const char* name)
{
    W* c = w->findChild<W*>(name);
    EXPECT_TRUE(c) << name;
    return c;
}

// Message boxes expected in turn, each answered as given; each must come.
struct Boxes {
    // The expectations are held by pointer so that they stay at one address while others are
    // added. They live until the Boxes object goes out of scope, which must be after the click
    // that raises the message boxes.
    std::deque<std::unique_ptr<qvtest::ExpectMessageBox>> expected;
    void add(QMessageBox::StandardButton answer, const QString& contains)
    {
        expected.push_back(std::make_unique<qvtest::ExpectMessageBox>(answer, contains));
    }
};

class RatesTest : public LookupsTest {
protected:
    // The editors reach the session the component was last given.
    RatesTest() { server.as<IQuorvaleAdminPageSupplier>()->GetQuorvaleAdminPageObject(session, 0); }
    // The chain as "number:start..expiry" in start order.
    QStringList chain()
    {
        // The order is by start and not by number, and the two can differ: a table added before
        // all the others is listed first with the highest number, as in
        // "3:2001-06-01..2001-12-31". A null expiry is written as open.
        QStringList out;
        auto rs =
            db->CreateRecordset("SELECT TableNumber, StartDate, ExpiryDate FROM RATE_TABLES ORDER BY StartDate", 5);
        while (!rs->isEOF()) {
            auto f = rs->Fields();
            const QVariant expiry = f->Item(2)->Value();
            out << QString("%1:%2..%3")
                       .arg(f->Item(0)->Value().toInt())
                       .arg(f->Item(1)->Value().toDate().toString(Qt::ISODate))
                       .arg(expiry.isNull() ? QString("open") : expiry.toDate().toString(Qt::ISODate));
            rs->MoveNext();
        }
        return out;
    }
    // Every period ends the day before the next begins; only the last is open.
    bool chainIsWhole()
    {
        // Walks the periods in start order with the expiry of the one before in hand. 2002-12-31
        // plus one day is 2003-01-01, so the seeds pass; a gap or an overlap of one day fails.
        QDate lastExpiry;
        bool first = true, open = false;
        auto rs = db->CreateRecordset("SELECT StartDate, ExpiryDate FROM RATE_TABLES ORDER BY StartDate", 5);
        while (!rs->isEOF()) {
            const QDate start = rs->Fields()->Item(0)->Value().toDate();
            const QVariant expiry = rs->Fields()->Item(1)->Value();
            // A period that follows an open one is wrong whatever its start. Testing this first
            // also means that the invalid date taken from a null expiry is not compared.
            if (open || (!first && lastExpiry.addDays(1) != start))
                return false;
            open = expiry.isNull();
            lastExpiry = expiry.toDate();
            first = false;
            rs->MoveNext();
        }
        // Without any table first is still true and the chain counts as whole. Otherwise the last
        // period has to be the open one.
        return first || open;
    }
    // Gives the first column of the statement as texts, in the order of the rows. A null is
    // written as <null> so that it differs from an empty string, a difference the tests of new and
    // copied rates depend on.
    QStringList column(const QString& sql)
    {
        QStringList out;
        auto rs = db->CreateRecordset(sql, 5);
        while (!rs->isEOF()) {
            const QVariant v = rs->Fields()->Item(0)->Value();
            out << (v.isNull() ? QString("<null>") : v.toString());
            rs->MoveNext();
        }
        return out;
    }
    // The statements run in the order given. Where tables are removed, sessions let go of their
    // rates first, then the rates go, then the tables, so that no row points at one already
    // deleted.
    void run(const QStringList& statements)
    {
        for (const QString& sql : statements)
            db->ExecuteSQL(sql);
    }
    // Every call makes a new editor, so the ItemID and IsCancelled of an earlier one cannot carry
    // over. It takes no session here, because the constructor of this class has already handed one
    // to the component.
    com::ComPtr<ICRateTable> newRateTableEditor()
    {
        return com::CreateObject<ICRateTable>(QStringLiteral("qvSessionLookups.CRateTable"));
    }
};

// ---------------------------------------------------------------- the chain of periods

TEST_F(RatesTest, TheChainStaysWholeWhenATableIsAddedOrItsStartMoves)
{
    using B = QMessageBox::StandardButton;
    // This is just the beginning of the message. Cases that know the proposed day add it with its
    // full stop, and the declined case is content with the beginning.
    const QString proposal = "After further analysis the earliest Start Date that can be used is ";
    const QString clash = "The Start Date clashes with an existing Rate-Table!";
    struct Box {
        QString contains;
        B answer;
    };
    // The dates follow from the seeded sessions. A start on 2003-03-01 falls among those of table
    // 2, so 2003-04-01 is proposed. With a session of table 1 added on 2002-12-31, the next free
    // day would be 2003-01-01, which is the start of table 2, and the clash message comes in place
    // of a proposal.
    struct Case {
        const char* name;
        QStringList setup;
        int32_t edit; // 0: a new table
        QDate start;
        std::vector<Box> boxes;
        // An empty list does double duty: it means that the save is refused, that the window stays
        // open and that the seeded chain is unchanged.
        QStringList after; // empty: nothing saved
    } cases[] = {
        {"new before every table",
         {},
         0,
         {2001, 6, 1},
         {},
         {"3:2001-06-01..2001-12-31", "1:2002-01-01..2002-12-31", "2:2003-01-01..open"}},
        {"new inside the first period",
         {},
         0,
         {2002, 12, 31},
         {},
         {"1:2002-01-01..2002-12-30", "3:2002-12-31..2002-12-31", "2:2003-01-01..open"}},
        {"new inside the open period",
         {},
         0,
         {2003, 6, 1},
         {},
         {"1:2002-01-01..2002-12-31", "2:2003-01-01..2003-05-31", "3:2003-06-01..open"}},
        {"new before sessions of the period, the proposal taken",
         {},
         0,
         {2003, 3, 1},
         {{proposal + shortDate(2003, 4, 1) + ".", B::Ok}},
         {"1:2002-01-01..2002-12-31", "2:2003-01-01..2003-03-31", "3:2003-04-01..open"}},
        {"new before sessions of the period, the proposal declined", {}, 0, {2003, 3, 1}, {{proposal, B::Cancel}}, {}},
        {"new on another table's start", {}, 0, {2003, 1, 1}, {{clash, B::Ok}}, {}},
        // No day after the preceding table's sessions keeps the chain: none is offered.
        {"new whose start after the preceding table's sessions is another table's start",
         {"INSERT INTO SESSION (DayDate, WeekNo, WeekDay, RateID) VALUES (#12/31/2002#, '200253', 'Tue', 1)"},
         0,
         {2002, 12, 1},
         {{clash, B::Ok}},
         {}},
        {"new whose start after the preceding table's sessions lies in the following period",
         {"INSERT INTO SESSION (DayDate, WeekNo, WeekDay, RateID) VALUES (#2/10/2003#, '200307', 'Mon', 1)"},
         0,
         {2002, 6, 1},
         {{clash, B::Ok}},
         {}},
        {"start of the open table moved later",
         {},
         2,
         {2003, 2, 1},
         {},
         {"1:2002-01-01..2003-01-31", "2:2003-02-01..open"}},
        {"start moved past the table's first session",
         {},
         2,
         {2003, 3, 1},
         {{"The Start Date cannot be set past " + shortDate(2003, 2, 28) + " because", B::Ok}},
         {}},
        {"start moved past the table's expiry", {}, 1, {2003, 2, 1}, {{"*after* the Expiry Date", B::Ok}}, {}},
        {"start moved onto the table's expiry", {}, 1, {2002, 12, 31}, {{"cannot be the same", B::Ok}}, {}},
        {"start moved back before the preceding table's start", {}, 2, {2001, 6, 1}, {{clash, B::Ok}}, {}},
        {"start moved back into the preceding period, the proposal taken",
         {},
         2,
         {2002, 6, 1},
         {{proposal + shortDate(2002, 12, 31) + ".", B::Ok}},
         {"1:2002-01-01..2002-12-30", "2:2002-12-31..open"}},
        {"start moved back into a preceding period without sessions",
         {"UPDATE SESSION SET RATEID = NULL WHERE SESSIONID = 6"},
         2,
         {2002, 7, 1},
         {},
         {"1:2002-01-01..2002-06-30", "2:2002-07-01..open"}},
        {"start of the first table moved earlier",
         {},
         1,
         {2001, 1, 1},
         {},
         {"1:2001-01-01..2002-12-31", "2:2003-01-01..open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A transaction inside the fixture's one, so that each case can be undone without losing
        // the seeds. The level is kept to show later that the editor closed every transaction it
        // opened itself.
        const uint8_t level = db->BeginTrans();
        run(c.setup);
        // The setup has already run, so the editor meets the changed sessions when it works out
        // whether the start can be used.
        auto editor = newRateTableEditor();
        qvtest::withDialog([&] { c.edit ? editor->EditItem(c.edit) : editor->NewItem(); },
                           [&](QDialog* d) {
                               child<ui::DatePicker>(d, "dtStarts")->setValue(c.start);
                               // The expectations must be in place before Save is clicked, since
                               // the click returns only after the message boxes are answered. The
                               // object dies at the end of this lambda, after the checks.
                               Boxes boxes;
                               for (const Box& b : c.boxes)
                                   boxes.add(b.answer, b.contains);
                               click(child<ui::CommandButtonX>(d, "cmdSave"));
                               // Refused: the window stays with the user's date.
                               EXPECT_EQ(d->isVisible(), c.after.isEmpty());
                               if (d->isVisible()) {
                                   // The refused or declined date is still in the picker: a
                                   // proposal that was not taken must not replace the user's own.
                                   EXPECT_EQ(child<ui::DatePicker>(d, "dtStarts")->value().date(), c.start);
                               }
                           },
                           [](QDialog* d) { click(child<ui::CommandButtonX>(d, "cmdCancel")); });
        // A window still open is cancelled by the last callback, so a refused save ends as a
        // cancelled editor and a successful one does not.
        EXPECT_EQ(editor->IsCancelled(), c.after.isEmpty());
        EXPECT_EQ(chain(), c.after.isEmpty() ? SEEDED_CHAIN : c.after);
        // Checked in addition to the exact list, and for refused cases too: a save that stopped
        // halfway could leave the preceding table with a shortened period.
        EXPECT_TRUE(chainIsWhole());
        EXPECT_EQ(db->ActiveTransactions(), level);
        EXPECT_TRUE(test->frames().isEmpty());
        // Takes back the setup rows and the saved table together, so the next case starts from the
        // seeds.
        db->RollBack();
    }
}

TEST_F(RatesTest, AnUnchangedStartSavesTheCommentsOnly)
{
    auto editor = newRateTableEditor();
    qvtest::withDialog([&] { editor->EditItem(1); },
                       [&](QDialog* d) {
                           EXPECT_EQ(d->windowTitle(), "RATE TABLE #1");
                           EXPECT_EQ(child<QLabel>(d, "lblExpires")->text(), shortDate(2002, 12, 31));
                           // The offer to copy rates belongs to a new table. A table opened for
                           // editing has rates of its own, so the box is hidden.
                           EXPECT_FALSE(child<QCheckBox>(d, "chkCopy")->isVisible());
                           auto* comments = child<QPlainTextEdit>(d, "txtComments");
                           EXPECT_EQ(comments->toPlainText(), "2002 rates");
                           // The text is set to 300 characters and must be cut to 255 at once,
                           // before the save. The accented letter shows that characters are
                           // counted and not bytes.
                           comments->setPlainText(QString(300, QChar(u'é')));
                           EXPECT_EQ(comments->toPlainText().size(), 255);
                           click(child<ui::CommandButtonX>(d, "cmdSave"));
                       },
                       [](QDialog*) {});
    EXPECT_FALSE(editor->IsCancelled());
    EXPECT_EQ(editor->ItemID(), 1);
    EXPECT_EQ(value("SELECT Comments FROM RATE_TABLES WHERE RateTableID = 1").toString(), QString(255, QChar(u'é')));
    // The start was not touched, so the periods must come through the save unchanged, including
    // the expiry of this table.
    EXPECT_EQ(chain(), SEEDED_CHAIN);
}

TEST_F(RatesTest, ANewTableGetsFifteenEmptyRatesOrACopyOfTheOfferedTablesRates)
{
    struct Case {
        const char* name;
        // With this set the case begins without any table, so the new one gets number 1 and
        // nothing can be copied although a source is passed.
        bool emptyData;
        QVariant source;
        bool tick;
        // An empty caption means that the copy box must be hidden. This holds both when there is
        // no table at all and when the source is a number that no table has, such as 9.
        QString number, copyCaption;
        // An empty list of names stands for fresh rates, whose names must all be null. The copied
        // rates keep what the source has, and there the third name is an empty string and not
        // null.
        QStringList codes, names, defaults;
    } cases[] = {
        {"no table at all, a source passed",
         true,
         2,
         false,
         "1",
         "",
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O"},
         {},
         {}},
        {"a copy offered and left",
         false,
         2,
         false,
         "3",
         "Duplicate the Rates from Rate Table #2",
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O"},
         {},
         {}},
        {"a copy offered and taken",
         false,
         2,
         true,
         "3",
         "Duplicate the Rates from Rate Table #2",
         {"A", "B", "C"},
         {"Standard", "Overtime", ""},
         {"true", "false", "false"}},
        {"a source that is no table",
         false,
         9,
         false,
         "3",
         "",
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O"},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->BeginTrans();
        if (c.emptyData)
            run({"UPDATE SESSION SET RATEID = NULL", "DELETE FROM RATES", "DELETE FROM RATE_TABLES"});
        auto editor = newRateTableEditor();
        qvtest::withDialog([&] { editor->NewItem(c.source); },
                           [&](QDialog* d) {
                               EXPECT_EQ(d->windowTitle(), "RATE TABLE #" + c.number);
                               auto* copy = child<QCheckBox>(d, "chkCopy");
                               EXPECT_EQ(copy->isVisible(), !c.copyCaption.isEmpty());
                               if (copy->isVisible()) {
                                   EXPECT_EQ(copy->text(), c.copyCaption);
                               }
                               // A new table opens with today as its start. The test then moves it
                               // to 2010-01-01, past the seeded sessions, so no message box comes
                               // between the click and the save.
                               EXPECT_EQ(child<ui::DatePicker>(d, "dtStarts")->value().date(), QDate::currentDate());
                               child<ui::DatePicker>(d, "dtStarts")->setValue(QDate(2010, 1, 1));
                               if (c.tick)
                                   QTest::mouseClick(copy, Qt::LeftButton, {}, QPoint(6, copy->height() / 2));
                               click(child<ui::CommandButtonX>(d, "cmdSave"));
                           },
                           [](QDialog*) {});
        const int32_t id = editor->ItemID();
        // The statements below are built from this number. Without a saved table they would look
        // for rates that cannot exist, so the test stops here.
        ASSERT_GT(id, 0);
        const QString of = QString(" FROM RATES WHERE RateTableID = %1 ORDER BY RateCode").arg(id);
        EXPECT_EQ(column("SELECT RateCode" + of), c.codes);
        // The taken copy is compared by name and default flag as well: the new table's first rate
        // is a default like its source, so a copy can leave more than one rate with the flag.
        if (!c.names.isEmpty()) {
            EXPECT_EQ(column("SELECT RateName" + of), c.names);
            EXPECT_EQ(column("SELECT DefaultRate" + of), c.defaults);
        } else {
            // Builds a list of as many <null> entries as there are codes, 15 for the fresh tables,
            // and so checks that not one of them has a name.
            EXPECT_EQ(column("SELECT RateName" + of), QStringList(c.codes.size(), "<null>"));
        }
        EXPECT_EQ(value(QString("SELECT TableNumber FROM RATE_TABLES WHERE RateTableID = %1").arg(id)).toString(),
                  c.number);
        // The new start of 2010-01-01 closes the open period before it, or stands alone where the
        // data was emptied. Both must pass as a whole chain.
        EXPECT_TRUE(chainIsWhole());
        db->RollBack();
    }
}

// The data file, failing every statement that holds a given text.
class FailingDatabase : public com::ComObject<IwbnDatabase> {
public:
    explicit FailingDatabase(com::ComPtr<IwbnDatabase> real) : real_(std::move(real)) {}
    // Case and blanks count in the comparison. While this is empty nothing fails, so a test can
    // switch the failure on and off while an editor is open.
    QString failOn;

    void setUID(const QString& RHS) override { real_->setUID(RHS); }
    QString UID() override { return real_->UID(); }
    void setDBFolder(const QString& RHS) override { real_->setDBFolder(RHS); }
    QString DBFolder() override { return real_->DBFolder(); }
    uint8_t ActiveTransactions() override { return real_->ActiveTransactions(); }
    QString ProviderVersion() override { return real_->ProviderVersion(); }
    QString ParseSQLData(const QString& s) override { return real_->ParseSQLData(s); }
    void UpdateSchema(const com::ComPtr<DDLObject>& obj) override { real_->UpdateSchema(obj); }
    QString SQLAppendWhereClause(const QString& s, const QString& w) override
    {
        return real_->SQLAppendWhereClause(s, w);
    }
    // The check comes before the call, so a statement meant to fail does not reach the data file
    // and leaves no trace of its own there.
    void ExecuteSQL(const QString& inSQL) override
    {
        check(inSQL);
        real_->ExecuteSQL(inSQL);
    }
    // The three transaction calls go straight to the real database. A test that holds the real one
    // therefore sees the level and the rows that the component leaves behind.
    uint8_t BeginTrans() override { return real_->BeginTrans(); }
    void CommitTrans() override { real_->CommitTrans(); }
    void RollBack() override { real_->RollBack(); }
    QString WildCardChar() override { return real_->WildCardChar(); }
    // Statements that open a recordset are checked too. The failure used below is one of these:
    // the text it looks for is a SELECT.
    com::ComPtr<IwbnRecordset> CreateRecordset(const QString& inSQL, int32_t type) override
    {
        check(inSQL);
        return real_->CreateRecordset(inSQL, type);
    }

private:
    void check(const QString& sql)
    {
        if (!failOn.isEmpty() && sql.contains(failOn))
            throw com::ComError(3027, "DAO.Database", "Cannot update. Database or object is read-only.");
    }
    // Shares the database with the fixture and does not copy it, so both sides work in the same
    // transaction.
    com::ComPtr<IwbnDatabase> real_;
};

TEST_F(RatesTest, ASaveThatFailsHalfwayLeavesNothingAndCanBeSavedAgain)
{
    // The preceding table's expiry and the new row are written before the rates fail.
    auto failing = com::make<FailingDatabase>(db);
    // The blank after RATES matters: with it the text does not match a statement on RATE_TABLES,
    // and the save gets as far as the rates before it fails.
    failing->failOn = " SELECT * FROM RATES ";
    // The session gets the wrapper before the editor is used, so the statements of the editor pass
    // through the check. The test itself goes on asking the real database.
    test->setSysDB(failing);
    auto editor = newRateTableEditor();
    qvtest::withDialog([&] { editor->NewItem(); },
                       [&](QDialog* d) {
                           child<ui::DatePicker>(d, "dtStarts")->setValue(QDate(2003, 6, 1));
                           click(child<ui::CommandButtonX>(d, "cmdSave"));
                           EXPECT_TRUE(d->isVisible());
                           // Looked at while the window is still open, so the restored chain is
                           // due to the editor undoing its own work and not to a rollback by the
                           // test.
                           EXPECT_EQ(chain(), SEEDED_CHAIN);
                           // The editor has closed its inner transaction and left the host's
                           // alone: level 1 is the one the fixture opened.
                           EXPECT_EQ(db->ActiveTransactions(), 1);
                           // The same window is saved a second time without new input. This works
                           // only if the failed attempt left the editor's own state fit for
                           // another save.
                           failing->failOn.clear();
                           click(child<ui::CommandButtonX>(d, "cmdSave"));
                       },
                       [](QDialog* d) { click(child<ui::CommandButtonX>(d, "cmdCancel")); });
    // One entry per level for the first click and none for the second. The outermost frame is the
    // click handler, so the error was reported there and not passed on to the test.
    EXPECT_EQ(test->errors().procedures(), QStringList({"SaveItem", "cmdSave_Click"}));
    EXPECT_EQ(test->frames().last().raiseType, RAISE_OUTERMOST);
    EXPECT_FALSE(editor->IsCancelled());
    // The failed attempt must not use up a number: the table saved at the second click is 3, next
    // after the two seeds.
    EXPECT_EQ(editor->ItemID(), 3);
    EXPECT_EQ(chain(), QStringList({"1:2002-01-01..2002-12-31", "2:2003-01-01..2003-05-31", "3:2003-06-01..open"}));
    EXPECT_EQ(count("RATES WHERE RateTableID = 3"), 15);
    EXPECT_EQ(db->ActiveTransactions(), 1);
}

TEST_F(RatesTest, ATableThatIsGoneIsNotOpened)
{
    auto editor = newRateTableEditor();
    EXPECT_EQ(qvtest::errorOf([&] { editor->EditItem(99); }), com::SYSTEM_ERROR);
    // The same procedure name is recorded at two levels, so the list has it twice. Frame 0 is the
    // inner one, where the missing row was noticed.
    EXPECT_EQ(test->errors().procedures(), QStringList({"EditItem", "EditItem"}));
    EXPECT_EQ(test->frames().at(0).description, "RECORD EXPECTED BUT NOT FOUND!");
}

// Save and Cancel are the only ways out of every editor: both must show whole.
TEST_F(RatesTest, EveryEditorShowsItsSaveAndCancelWhole)
{
    // The three editors are made here and not inside the lambdas, which hold them by reference and
    // run later in the loop.
    auto project = server->GetProjectDialog(session);
    auto rateTable = newRateTableEditor();
    auto rate = com::CreateObject<ICRate>(QStringLiteral("qvSessionLookups.CRate"));
    const struct {
        const char* name;
        std::function<void()> open;
    } editors[] = {
        {"project", [&] { project->NewItem("Omega"); }},
        {"rate table", [&] { rateTable->NewItem(); }},
        {"rate", [&] { rate->EditItem(1); }},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.name);
        qvtest::withDialog(
            e.open,
            [&](QDialog* d) {
                for (const char* name : {"cmdSave", "cmdCancel"}) {
                    auto* b = child<ui::CommandButtonX>(d, name);
                    // The button's corner is mapped into the dialog's coordinates because it may
                    // sit inside another container. The whole rectangle has to lie within the
                    // window, so a button cut off by a few pixels fails.
                    const QRect shown(b->mapTo(d, QPoint(0, 0)), b->size());
                    EXPECT_TRUE(d->rect().contains(shown)) << name;
                }
            },
            [](QDialog* d) { click(child<ui::CommandButtonX>(d, "cmdCancel")); });
    }
}
// ---------------------------------------------------------------- the rate editor

TEST_F(RatesTest, TheDefaultRateIsOneOverEveryTableOrNone)
{
    // Rates 1 and 3 are the seeded defaults, one in each table. Checking rate 4 takes the flag
    // from both and leaves 4 alone; unchecking rate 3 clears rate 1 as well and leaves none. With
    // no net change to the box, 1 and 3 both stay.
    struct Case {
        const char* name;
        int32_t rate;
        int ticks;
        QString typed;        // appended to the name
        QStringList defaults; // RateIDs with the flag afterwards
        QString nameAfter;
    } cases[] = {
        {"checked on a rate of the other table", 4, 1, "", {"4"}, "Overtime"},
        {"unchecked on a default rate", 3, 1, "", {}, "Standard"},
        {"checked and unchecked again", 4, 2, " ", {"1", "3"}, "Overtime "},
        {"only the name changed on a default rate", 1, 0, "!", {"1", "3"}, "Standard!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->BeginTrans();
        auto editor = com::CreateObject<ICRate>(QStringLiteral("qvSessionLookups.CRate"));
        qvtest::withDialog([&] { editor->EditItem(c.rate); },
                           [&](QDialog* d) {
                               auto* name = child<QLineEdit>(d, "txtRateName");
                               auto* save = child<ui::CommandButtonX>(d, "cmdSave");
                               auto* box = child<QCheckBox>(d, "chkDefault");
                               EXPECT_FALSE(save->isEnabled());
                               // The box is clicked on its square, 6 pixels from the left at half
                               // its height. Two ticks bring it back to where it was, and the save
                               // must then leave the flags of the other rates alone.
                               for (int i = 0; i < c.ticks; ++i)
                                   QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                               name->setFocus();
                               QTest::keyClick(name, Qt::Key_End);
                               // With nothing to append, an x is typed and taken away again. Every
                               // case so passes through an edit of the name box, and these two end
                               // with the name they began with.
                               QTest::keyClicks(name, c.typed.isEmpty() ? "x" : c.typed);
                               if (c.typed.isEmpty())
                                   QTest::keyClick(name, Qt::Key_Backspace);
                               EXPECT_TRUE(save->isEnabled());
                               click(save);
                           },
                           [](QDialog* d) { click(child<ui::CommandButtonX>(d, "cmdCancel")); });
        EXPECT_FALSE(editor->IsCancelled());
        // Reads the flags over all the tables and not just the edited rate's own, as the flag can
        // be lost in a table that was not open.
        EXPECT_EQ(column("SELECT RateID FROM RATES WHERE DefaultRate = True ORDER BY RateID"), c.defaults);
        // A blank at the end of the name is stored here, as "Overtime " shows. Rate names are not
        // trimmed on saving the way project names are.
        EXPECT_EQ(value(QString("SELECT RateName FROM RATES WHERE RateID = %1").arg(c.rate)).toString(), c.nameAfter);
        db->RollBack();
    }
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(RatesTest, AnEmptyRateWaitsForANameThatIsNotBlankAndCancelWritesNothing)
{
    auto editor = com::CreateObject<ICRate>(QStringLiteral("qvSessionLookups.CRate"));
    // On a rate this call opens no window, so it stands outside withDialog. The text passed must
    // not turn up in the edit that follows.
    editor->NewItem("ignored");
    qvtest::withDialog([&] { editor->EditItem(5); },
                       [&](QDialog* d) {
                           EXPECT_EQ(d->windowTitle(), "RATE 'C' in Table #2");
                           auto* name = child<QLineEdit>(d, "txtRateName");
                           auto* save = child<ui::CommandButtonX>(d, "cmdSave");
                           auto* box = child<QCheckBox>(d, "chkDefault");
                           EXPECT_EQ(name->text(), "");
                           EXPECT_FALSE(box->isChecked());
                           QTest::keyClicks(name, "   ");
                           // A ticked box is a change, but Save stays disabled as long as the name
                           // is made of blanks. The letters typed next are what enable it.
                           QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                           EXPECT_FALSE(save->isEnabled());
                           QTest::keyClicks(name, "Nuit ");
                           EXPECT_TRUE(save->isEnabled());
                           click(child<ui::CommandButtonX>(d, "cmdCancel"));
                       },
                       [](QDialog*) {});
    EXPECT_TRUE(editor->IsCancelled());
    EXPECT_EQ(value("SELECT RateName FROM RATES WHERE RateID = 5").toString(), "");
    // The default box was still ticked when Cancel was clicked. The flags of rates 1 and 3 must
    // not have been cleared in advance.
    EXPECT_EQ(column("SELECT RateID FROM RATES WHERE DefaultRate = True ORDER BY RateID"), QStringList({"1", "3"}));
    EXPECT_EQ(qvtest::errorOf([&] { editor->EditItem(99); }), com::SYSTEM_ERROR);
    EXPECT_EQ(test->frames().at(0).description, "RECORD EXPECTED BUT NOT FOUND!");
}

// ---------------------------------------------------------------- the rates page in a host

class RatesPageTest : public RatesTest {
protected:
    ~RatesPageTest() override { unload(); }
    void unload()
    {
        // Releases the page while the panel that its window is docked in still exists. The tests
        // also call this before a rollback, so that no page is left showing rows that are being
        // undone.
        page = nullptr;
        QApplication::processEvents();
    }
    // Loads page 3 as the host does and docks its window in the host's panel.
    void load()
    {
        host = com::make<AdminHost, IQuorvaleAdminPageEvents>();
        hostImpl = static_cast<AdminHost*>(host.get());
        page = server.as<IQuorvaleAdminPageSupplier>()->GetQuorvaleAdminPageObject(session, 3);
        ASSERT_TRUE(page);
        // Hooking comes before the setup, and the window is taken after both, in the same order as
        // for the other pages.
        page->HookEvents(host);
        page->SetupPage();
        QWidget* w = page->hWnd();
        panel.resize(700, 560);
        ui::embedWindow(&panel, w);
        w->setGeometry(0, 1, panel.width(), panel.height());
        w->show();
        panel.show();
        page->SetFocus();
        // The two grids are told apart by the panel that holds them: the tables are in the first
        // and the rates in the second.
        tables = child<QWidget>(w, "picPanel_0")->findChild<ui::FlexGrid*>();
        rates = child<QWidget>(w, "picPanel_1")->findChild<ui::FlexGrid*>();
        ASSERT_TRUE(tables && rates);
    }
    // The records under the heading row, their visible columns joined by "|".
    QStringList list(ui::FlexGrid* grid, int columns = 4) const
    {
        // The four columns read by default leave out the row's number, which column 4 holds. An
        // empty cell still gives its separator, so a rate with a code alone reads "|C||".
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r) {
            QStringList cells;
            for (int col = 0; col < columns; ++col)
                cells << grid->textMatrix(r, col).trimmed();
            out << cells.join("|");
        }
        return out;
    }
    // Finds a row by the number in column 4, which does not change when the list is sorted or read
    // again. The answer is a grid row, from 1 on because row 0 is the heading, or -1.
    int recordWithID(ui::FlexGrid* grid, int32_t id) const
    {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 4).trimmed() == QString::number(id))
                return r;
        return -1;
    }
    void select(ui::FlexGrid* grid, int32_t id)
    {
        const int row = recordWithID(grid, id);
        // A missing row gives -1, and the heading row 0 cannot be the answer either, so anything
        // not above 0 stops here before a click lands on the wrong place.
        ASSERT_GT(row, 0) << id;
        QTest::mouseClick(grid->viewportOf(row), Qt::LeftButton, {}, grid->cellRect(row, 1).center());
    }
    void doubleClick(ui::FlexGrid* grid, int32_t id)
    {
        // The row is looked up again after the first click, so the double click is aimed at where
        // it stands once the selection has been handled.
        select(grid, id);
        const int row = recordWithID(grid, id);
        QTest::mouseDClick(grid->viewportOf(row), Qt::LeftButton, {}, grid->cellRect(row, 1).center());
    }
    ui::CommandButtonX* button(const char* name) { return child<ui::CommandButtonX>(page->hWnd(), name); }
    void press(const char* name) { click(button(name)); }
    // Delete of the selected rate table, confirmed.
    void deleteSelected(const QString& refusal = QString())
    {
        // Both expectations are set up before the button is pressed, as the press returns after
        // the last message box is closed. The question comes first and is answered with Yes, and
        // the refusal follows when one is expected.
        qvtest::ExpectMessageBox confirm(QMessageBox::Yes, "This will also remove all related Rates.\n\nAre you sure?");
        std::unique_ptr<qvtest::ExpectMessageBox> refused;
        if (!refusal.isEmpty())
            refused = std::make_unique<qvtest::ExpectMessageBox>(QMessageBox::Ok, refusal);
        press("cmdDeleteRateTable");
        EXPECT_EQ(confirm.title(), "DELETE RATE TABLE");
        EXPECT_EQ(confirm.icon(), QMessageBox::Question);
        if (refused) {
            EXPECT_EQ(refused->title(), "Quorvale Lists");
        }
    }

    com::ComPtr<IQuorvaleAdminPageEvents> host;
    AdminHost* hostImpl = nullptr;
    com::ComPtr<IQuorvaleAdminPage> page;
    QWidget panel;
    ui::FlexGrid* tables = nullptr;
    ui::FlexGrid* rates = nullptr;
};

// Three tables no session uses: 2002, 2003 and 2004.
const QStringList THREE_FREE_TABLES = {
    "UPDATE SESSION SET RATEID = NULL",
    "UPDATE RATE_TABLES SET ExpiryDate = #12/31/2003# WHERE RateTableID = 2",
    "INSERT INTO RATE_TABLES (RateTableID, TableNumber, StartDate, ExpiryDate, Comments) "
    "VALUES (3, 3, #1/1/2004#, Null, '2004 rates')",
    "INSERT INTO RATES (RateID, RateCode, RateTableID, RateName, RateDesc, DefaultRate) "
    "VALUES (10, 'A', 3, 'Standard', '', False)",
};

TEST_F(RatesPageTest, TheListsShowTheTablesNewestFirstAndTheRatesOfTheSelectedOne)
{
    auto before = server.as<IQuorvaleAdminPageSupplier>()->GetQuorvaleAdminPageObject(session, 3);
    ASSERT_TRUE(before.as<qvSessionLookups::ICAdminRates>());
    EXPECT_TRUE(before.as<IQuorvaleExports>()->ExportMenu().isEmpty());
    EXPECT_EQ(before.as<IQuorvaleExports>()->ExportSQL(1), "");
    before->SetFocus(); // nothing to focus yet
    // Let go before the page under test is loaded, so that two pages are not in use at the same
    // time.
    before = nullptr;

    load();
    // The later start comes first. The third part is the expiry, which stays empty for the open
    // table.
    EXPECT_EQ(list(tables),
              QStringList({"2|" + shortDate(2003, 1, 1) + "||2003 rates",
                           "1|" + shortDate(2002, 1, 1) + "|" + shortDate(2002, 12, 31) + "|2002 rates"}));
    // The exclamation mark in the first column stands for the default rate. These are the rates of
    // table 2, so the newest table is the one selected on loading.
    EXPECT_EQ(list(rates), QStringList({"!|A|Standard|Normal hours", "|B|Overtime|Evenings", "|C||"}));
    EXPECT_TRUE(button("cmdNewRateTable")->isEnabled());
    EXPECT_TRUE(button("cmdEditRateTable")->isEnabled());
    EXPECT_TRUE(button("cmdDeleteRateTable")->isEnabled());
    EXPECT_TRUE(button("cmdEditRate")->isEnabled());
    EXPECT_EQ(button("cmdClearRate")->caption(), "Clear");
    EXPECT_FALSE(page->CanClose());
    EXPECT_TRUE(page->SaveSettings());
    EXPECT_EQ(page->PageCaption(), "");

    // Rate 5 is the one with a code and nothing else.
    select(rates, 5); // no name: nothing to clear
    EXPECT_FALSE(button("cmdClearRate")->isEnabled());
    select(rates, 4);
    EXPECT_TRUE(button("cmdClearRate")->isEnabled());
    select(tables, 1);
    // Selecting a table fills the second list anew: table 1 has two rates where table 2 has three.
    EXPECT_EQ(list(rates), QStringList({"!|A|Standard|Normal hours", "|B|Overtime|"}));

    auto exports = page.as<IQuorvaleExports>();
    EXPECT_EQ(exports->ExportMenu(), QStringList({"Selected Rate Table", "All Rate Tables"}));
    auto selected = db->CreateRecordset(exports->ExportSQL(1), 5);
    // The first export follows the selection. Table 1 was clicked above, so its two rates are the
    // rows.
    EXPECT_EQ(selected->RecordCount(), 2);
    auto all = db->CreateRecordset(exports->ExportSQL(2), 5);
    QStringList names;
    for (int i = 0; i < all->Fields()->Count(); ++i)
        names << all->Fields()->Item(i)->FieldName();
    EXPECT_EQ(names, QStringList({"Rate Table", "Starts", "Expires", "Comments", "Rate", "Name", "Description"}));
    // The second export covers both tables whatever is selected: 2 rates and 3 rates make 5 rows.
    EXPECT_EQ(all->RecordCount(), 5);
    // A number outside the menu gives the export of all the tables and not that of the selected
    // one.
    EXPECT_EQ(exports->ExportSQL(7), exports->ExportSQL(2));
    EXPECT_FALSE(page->IsDirty());
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(RatesPageTest, DeletingATableGivesItsPeriodToTheOneBeforeAndNumbersTheRestAgain)
{
    run(THREE_FREE_TABLES);
    // Deleting the first table leaves its time uncovered, since there is no table before it to
    // take it over. A middle one passes its expiry to its predecessor, so table 1 then runs to
    // 2003-12-31. After the last one goes, the table before it becomes open.
    struct Case {
        const char* name;
        int32_t id;
        QStringList after;
    } cases[] = {
        {"the first", 1, {"1:2003-01-01..2003-12-31", "2:2004-01-01..open"}},
        {"a middle one", 2, {"1:2002-01-01..2003-12-31", "2:2004-01-01..open"}},
        {"the last", 3, {"1:2002-01-01..2002-12-31", "2:2003-01-01..open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t level = db->BeginTrans();
        // The page is loaded after the transaction begins and unloaded before it is rolled back,
        // so the lists it shows belong to this case alone.
        load();
        select(tables, c.id);
        deleteSelected();
        EXPECT_EQ(chain(), c.after);
        EXPECT_TRUE(chainIsWhole());
        // The rates of the table go with it, as the question had announced.
        EXPECT_EQ(count(QString("RATES WHERE RateTableID = %1").arg(c.id)), 0);
        EXPECT_EQ(tables->rows() - 1, 2);
        // Looked up by number in column 4, since the table numbers have moved up: after the first
        // is deleted, another table carries number 1.
        EXPECT_EQ(recordWithID(tables, c.id), -1);
        EXPECT_FALSE(list(rates).isEmpty());
        // Deleting a table, its rates and renumbering the rest is one change for the host, not
        // several.
        EXPECT_EQ(hostImpl->changes, 1);
        EXPECT_TRUE(page->IsDirty());
        EXPECT_EQ(db->ActiveTransactions(), level);
        unload();
        db->RollBack();
    }
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(RatesPageTest, ATableIsKeptWhileItOrATableMadeAfterItIsUsed)
{
    const QString reasonHead = "This Rate-Table can not be deleted for the following reason(s) - \n\n";
    // The rule goes by the order in which tables were made, not by their dates. Renumbering
    // touches the tables with a higher number, and sessions refer to a rate by code and table
    // number.
    const QString subsequent = "A subsequent Rate Table has been associated with one or more Sessions.";
    const QString tableMadeLaterStartingEarlier = "INSERT INTO RATE_TABLES (RateTableID, TableNumber, StartDate, "
                                                  "ExpiryDate) VALUES (3, 3, #6/1/2001#, #12/31/2001#)";
    const QString rateOfThatTable =
        "INSERT INTO RATES (RateID, RateCode, RateTableID, RateName, DefaultRate) VALUES (10, 'A', 3, 'Old', False)";
    // Session 6 is the one that uses table 1, so setting its rate to null frees that table and
    // leaves table 2 in use. Several of the cases are built on this.
    struct Case {
        const char* name;
        QStringList setup;
        int32_t id;
        QString refusal; // empty: deleted
        QStringList after;
    } cases[] = {
        {"used itself", {}, 2, reasonHead + "This Rate-Table has been used in 6 session(s).", SEEDED_CHAIN},
        {"a table made later, that starts later, is used",
         {"UPDATE SESSION SET RATEID = NULL WHERE SESSIONID = 6"},
         1,
         reasonHead + subsequent,
         SEEDED_CHAIN},
        // Its number would drop from 3 to 2 and its sessions' band from "A.3" to "A.2".
        {"a table made later that starts earlier is used",
         {"UPDATE SESSION SET RATEID = NULL", tableMadeLaterStartingEarlier, rateOfThatTable,
          "UPDATE SESSION SET RATEID = 10 WHERE SESSIONID = 6"},
         2,
         reasonHead + subsequent,
         {"3:2001-06-01..2001-12-31", "1:2002-01-01..2002-12-31", "2:2003-01-01..open"}},
        // Numbers up to the deleted one stay, so do the bands of the used table's sessions.
        {"only a table made earlier that starts later is used",
         {"UPDATE SESSION SET RATEID = NULL WHERE SESSIONID = 6", tableMadeLaterStartingEarlier, rateOfThatTable},
         3,
         "",
         {"1:2002-01-01..2002-12-31", "2:2003-01-01..open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t level = db->BeginTrans();
        // The rows must be in place before the page is loaded, because the list that is clicked
        // next is read on loading.
        run(c.setup);
        load();
        select(tables, c.id);
        // Kept to compare with after a refusal: the list must be the same in content and in order.
        const QStringList shown = list(tables);
        // Even a table that will be refused is first asked about, so the confirmation is expected
        // in every case.
        deleteSelected(c.refusal);
        EXPECT_EQ(chain(), c.after);
        EXPECT_EQ(db->ActiveTransactions(), level);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(list(tables), shown);
            EXPECT_EQ(hostImpl->changes, 0);
            EXPECT_FALSE(page->IsDirty());
        }
        unload();
        db->RollBack();
    }

    // No is no delete.
    load();
    {
        qvtest::ExpectMessageBox confirm(QMessageBox::No);
        // Nothing was clicked since loading, so the button acts on the table selected by default.
        // One expectation suffices, because after a No neither a refusal nor a delete may follow.
        press("cmdDeleteRateTable");
    }
    EXPECT_EQ(chain(), SEEDED_CHAIN);
    EXPECT_EQ(db->ActiveTransactions(), 1);
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(RatesPageTest, ADeleteIsUndoneWithTheHostsRollback)
{
    // The tables as stored before the host opens its transaction.
    db->RollBack();
    // Run outside any transaction, so these rows are stored at once. The rollback at the end can
    // then undo the delete without taking the three tables with it.
    run(THREE_FREE_TABLES);
    db->BeginTrans();
    load();
    select(tables, 2);
    deleteSelected();
    ASSERT_EQ(chain(), QStringList({"1:2002-01-01..2003-12-31", "2:2004-01-01..open"}));
    unload();
    // One rollback must restore all that the delete touched: the table, its rates, the expiry of
    // the table before it and the number of the one after it.
    db->RollBack();
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(chain(), QStringList({"1:2002-01-01..2002-12-31", "2:2003-01-01..2003-12-31", "3:2004-01-01..open"}));
    // Table 2 has its three rates back, so the rates were deleted inside the host's transaction as
    // well.
    EXPECT_EQ(count("RATES WHERE RateTableID = 2"), 3);
}

TEST_F(RatesPageTest, ARateSessionsUseIsNotClearedAndAFreeOneKeepsOnlyItsCode)
{
    // Table 1 is free from here on, while table 2 stays in use. The test needs one rate that is
    // refused and one that can be cleared.
    run({"UPDATE SESSION SET RATEID = NULL WHERE SESSIONID = 6"});
    load();
    select(tables, 2);
    select(rates, 5);
    {
        // A rate without a name has Clear disabled; the refusal comes for a used one.
        run({"UPDATE RATES SET RateName = 'Night' WHERE RateID = 5"});
        // The name was written behind the page's back, so the page is set up again to read it. The
        // selection has to be made anew afterwards, first the table and then its rate.
        page->SetupPage();
        select(tables, 2);
        select(rates, 5);
        qvtest::ExpectMessageBox box(QMessageBox::Ok,
                                     "This Rate can not be deleted because...\n\nThis Rate has been allocated to 1 "
                                     "session(s).");
        press("cmdClearRate");
        EXPECT_EQ(box.title(), "Quorvale Lists");
    }
    // A refused clear leaves the name, and the host hears nothing.
    EXPECT_EQ(value("SELECT RateName FROM RATES WHERE RateID = 5").toString(), "Night");
    EXPECT_EQ(hostImpl->changes, 0);
    EXPECT_FALSE(page->IsDirty());

    select(tables, 1);
    select(rates, 1);
    press("cmdClearRate");
    // The mark, the name and the description are gone, but the row with its code stays. The button
    // is then disabled, as there is no name left to clear.
    EXPECT_EQ(list(rates).first(), "|A||");
    EXPECT_FALSE(button("cmdClearRate")->isEnabled());
    // The conditions make sure it is the same row that was emptied: number, code and table are as
    // before, and the default flag has been taken away.
    EXPECT_EQ(value("SELECT COUNT(*) FROM RATES WHERE RateID = 1 AND RateCode = 'A' AND RateTableID = 1 AND "
                    "DefaultRate = False"),
              1);
    EXPECT_EQ(hostImpl->changes, 1);
    EXPECT_TRUE(page->IsDirty());
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(RatesPageTest, TheEditorsOpenFromThePageAndTheListsFollow)
{
    load();
    // A new table offers the selected table's rates.
    qvtest::withDialog([&] { press("cmdNewRateTable"); },
                       [&](QDialog* d) {
                           EXPECT_EQ(d->windowTitle(), "RATE TABLE #3");
                           EXPECT_EQ(child<QCheckBox>(d, "chkCopy")->text(), "Duplicate the Rates from Rate Table #2");
                           // This start lies in the open period after its sessions, so the save
                           // goes through without a message box.
                           child<ui::DatePicker>(d, "dtStarts")->setValue(QDate(2004, 1, 1));
                           click(child<ui::CommandButtonX>(d, "cmdSave"));
                       },
                       [](QDialog*) {});
    EXPECT_EQ(list(tables).first(), "3|" + shortDate(2004, 1, 1) + "||");
    // The copy box was left unticked, so the new table has the 15 empty rates. The rates list
    // already shows them, which means that the new table was selected after the save.
    EXPECT_EQ(list(rates).size(), 15);
    EXPECT_EQ(hostImpl->changes, 1);

    // A cancelled editor changes nothing.
    qvtest::withDialog([&] { doubleClick(tables, 1); },
                       [&](QDialog* d) { click(child<ui::CommandButtonX>(d, "cmdCancel")); }, [](QDialog*) {});
    // Still 1 from the new table: opening an editor and cancelling it is no change.
    EXPECT_EQ(hostImpl->changes, 1);

    // Only the edited row is read again.
    qvtest::withDialog([&] { doubleClick(tables, 1); },
                       [&](QDialog* d) {
                           EXPECT_EQ(d->windowTitle(), "RATE TABLE #1");
                           child<QPlainTextEdit>(d, "txtComments")->setPlainText("Zwei tausend zwei");
                           click(child<ui::CommandButtonX>(d, "cmdSave"));
                       },
                       [](QDialog*) {});
    // The row is searched for by its number once more, so the check holds wherever the table
    // stands after the update.
    EXPECT_EQ(tables->textMatrix(recordWithID(tables, 1), 3).trimmed(), "Zwei tausend zwei");
    EXPECT_EQ(hostImpl->changes, 2);

    // The edits above selected table 1. Rate 4 belongs to table 2, so that table has to be
    // selected before its rate can be found in the list.
    select(tables, 2);
    qvtest::withDialog([&] { doubleClick(rates, 4); },
                       [&](QDialog* d) {
                           EXPECT_EQ(d->windowTitle(), "RATE 'B' in Table #2");
                           auto* name = child<QLineEdit>(d, "txtRateName");
                           name->setFocus();
                           QTest::keyClick(name, Qt::Key_End);
                           QTest::keyClicks(name, " late");
                           click(child<ui::CommandButtonX>(d, "cmdSave"));
                       },
                       [](QDialog*) {});
    EXPECT_EQ(list(rates).at(1), "|B|Overtime late|Evenings");
    // The list is read again, and the edited rate stays selected.
    int top, left, bottom, right;
    // The selection comes back as the corners of a block. Top and bottom are the same row when a
    // single record is selected, and that row must be the edited rate.
    rates->getSelection(top, left, bottom, right);
    EXPECT_EQ(top, recordWithID(rates, 4));
    EXPECT_EQ(bottom, top);
    // The new table, the comment and the rate name make three saves and three messages to the
    // host; the cancelled editor added none.
    EXPECT_EQ(hostImpl->changes, 3);
    EXPECT_TRUE(page->IsDirty());
    EXPECT_FALSE(hostImpl->restart);
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(RatesPageTest, WithoutTablesThereIsNothingToEditAndTheSelectedExportHasNoRows)
{
    // Sessions first, then rates, then tables, so that nothing refers to a row that has been
    // removed.
    run({"UPDATE SESSION SET RATEID = NULL", "DELETE FROM RATES", "DELETE FROM RATE_TABLES"});
    load();
    EXPECT_TRUE(list(tables).isEmpty());
    EXPECT_TRUE(list(rates).isEmpty());
    // With both lists empty there is no selection to act on, so the buttons that need one must be
    // off; New is still used below.
    EXPECT_FALSE(button("cmdEditRateTable")->isEnabled());
    EXPECT_FALSE(button("cmdDeleteRateTable")->isEnabled());
    EXPECT_FALSE(button("cmdEditRate")->isEnabled());
    auto exports = page.as<IQuorvaleExports>();
    // Without a selected table the statement must still be one that runs, and simply find no rows.
    EXPECT_TRUE(db->CreateRecordset(exports->ExportSQL(1), 5)->isEOF());
    qvtest::withDialog([&] { press("cmdNewRateTable"); },
                       [&](QDialog* d) {
                           EXPECT_EQ(d->windowTitle(), "RATE TABLE #1");
                           // No table is selected, so there is nothing to offer a copy of and the
                           // box is hidden.
                           EXPECT_FALSE(child<QCheckBox>(d, "chkCopy")->isVisible());
                           click(child<ui::CommandButtonX>(d, "cmdSave"));
                       },
                       [](QDialog*) {});
    EXPECT_EQ(list(tables).size(), 1);
    EXPECT_EQ(list(rates).size(), 15);
    // The buttons follow the list: as soon as the first table exists it is selected, and it can be
    // deleted again.
    EXPECT_TRUE(button("cmdDeleteRateTable")->isEnabled());
    EXPECT_TRUE(test->frames().isEmpty());
}

} // namespace

// A table starting on a day some zone's clocks jump on is stored from that day, the one before
// it expires the day before, and it opens again with its day.
TEST_F(RatesTest, ATableStartingOnADayClocksJumpKeepsItsDay)
{
    for (const auto& c : qvtest::zoneCases()) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day.toString("yyyy-MM-dd").toStdString());
        // The object is given a name so that it lives through the whole pass. The editors, the
        // stored dates and the expected ones are then all handled in the same zone.
        const qvtest::TimeZone zone(c.zone);
        // If the zone did not take effect the pass would prove nothing, so it stops with a message
        // of its own.
        ASSERT_TRUE(qvtest::inForce(c)) << "the zone is not in force";
        const uint8_t level = db->BeginTrans();
        auto editor = newRateTableEditor();
        qvtest::withDialog([&] { editor->NewItem(); },
                           [&](QDialog* d) {
                               child<ui::DatePicker>(d, "dtStarts")->setValue(c.day);
                               click(child<ui::CommandButtonX>(d, "cmdSave"));
                           },
                           [](QDialog*) {});
        // The number of the saved table is needed to open it again below, so a cancelled editor
        // ends the test.
        ASSERT_FALSE(editor->IsCancelled());
        const QString day = c.day.toString("yyyy-MM-dd");
        // The new table comes last and table 2 expires the day before it, so a date that slipped
        // by an hour over midnight would show as a wrong day in one of the two places.
        EXPECT_EQ(chain(),
                  (QStringList{"1:2002-01-01..2002-12-31", "2:2003-01-01.." + c.day.addDays(-1).toString("yyyy-MM-dd"),
                               "3:" + day + "..open"}));
        EXPECT_TRUE(chainIsWhole());
        const int32_t id = editor->ItemID();
        // A second editor reads the table from the data file and cannot answer from what the first
        // one still has in memory.
        auto again = newRateTableEditor();
        qvtest::withDialog([&] { again->EditItem(id); },
                           [&](QDialog* d) {
                               // The date is compared with its time and not just by its day, so a
                               // start moved by the jump of the clocks would be noticed even if it
                               // stayed on the same day.
                               EXPECT_EQ(child<ui::DatePicker>(d, "dtStarts")->value(), vb::wallDate(c.day));
                               click(child<ui::CommandButtonX>(d, "cmdCancel"));
                           },
                           [](QDialog*) {});
        EXPECT_TRUE(test->frames().isEmpty());
        EXPECT_EQ(db->ActiveTransactions(), level);
        db->RollBack();
    }
}
