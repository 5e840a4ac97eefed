// The grid browser through its interface: a real library, a real SQLite data file, a real
// offscreen list window driven by mouse and keys, and a host that records the events.
#include "ComErrors.h"
#include "DataFile.h"
#include "LocaleScope.h"
#include "MessageBoxes.h"
#include "QuorvaleBrowser.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "qvBrowser.h"
#include "ui/FlexGrid.h"
#include "vb/Collection.h"

#include <QApplication>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui::FlexGrid;

// Drives the browser's public interface against a SQLite table and a shown list window, then
// checks cell text, returned records, host events, error numbers and error frames. The fixture
// builds session, database, browser and host, and hooks the host before any test runs. A typical
// test defines columns, inserts rows and then calls Requery, in that order, because the fill needs
// the grid format and reads what table T holds at that moment. Clicks and keys go to the grid's
// own widgets, so the host's log shows events in the order a user would cause them.
struct Host : com::ComObject<IQuorvaleBrowserEvents> {
    QStringList log;
    // A negative value leaves the key alone; zero or more is written back through KeyCode, so 0
    // swallows the key.
    int16_t replaceKey = -1;
    // The call is logged before the throw, so a failing handler still leaves its entry.
    bool failSelChanged = false;
    void SelChanged(QString& ConsumerName) override
    {
        log << "SelChanged " + ConsumerName;
        if (failSelChanged)
            throw com::ComError(1234, "host", "host failed");
    }
    void DblClick(QString& ConsumerName) override { log << "DblClick " + ConsumerName; }
    void KeyDown(int16_t& KeyCode, int16_t&, QString& ConsumerName) override
    {
        // Logs the code as it arrived, before any replacement below.
        log << QString("KeyDown %1 %2").arg(KeyCode).arg(ConsumerName);
        if (replaceKey >= 0)
            KeyCode = replaceKey;
    }
};

// The defaults describe a plain visible column on a record's first line, so {"M", 2} is enough for
// one on the second line and {"C", 1, false, 0} for one of zero width.
struct Col {
    QString name;
    int level = 1;
    bool total = false;
    float width = 1500;
    int style = 0;
};

using qvtest::errorOf;

// Turns a 1-based record collection into "key=value" strings. Deeper-level values carry 255
// trailing blanks, which are trimmed and shown as "+pad": "m2" with its blanks becomes "M=m2+pad",
// and blanks alone become "M=+pad".
QStringList items(vb::Collection<QVariant> c)
{
    QStringList out;
    for (int32_t i = 1; i <= c.Count(); ++i)
        out << c.keyAt(i) + "=" + c.Item(i).toString().trimmed() +
                   (c.Item(i).toString().endsWith(QString(255, ' ')) ? "+pad" : "");
    return out;
}

// Googletest builds a new one for each test, so table T, the logs and the error frames start out
// empty every time.
class BrowserTest : public qvtest::Test {
protected:
    BrowserTest()
    {
        session = com::make<qvtest::TestSession>();
        test = static_cast<qvtest::TestSession*>(session.get());
        daoErrors = com::make<qvtest::TestErrorStack>();
        db = qvtest::DataFile(env.dataFolder(), {QStringLiteral("CREATE TABLE T (A VARCHAR(50), B VARCHAR(50), M "
                                                                "VARCHAR(50), C VARCHAR(50), H DOUBLE)")})
                 .openFor(*test, daoErrors);
        // Colours are packed blue, green, red from the high byte down: 0x00FF8080 is red 0x80,
        // green 0x80, blue 0xFF, which is what the selection colour is compared with later.
        session->setSysColor(SYSCOLOR_HIGHLIGHT, 0x00FF8080);
        session->setSysColor(SYSCOLOR_HEADINGS, 0x00C0C0C0);
        browser = com::CreateObject<IQuorvaleBrowser>(QStringLiteral("qvBrowser.CServer"));
        host = com::make<Host>();
        hostImpl = static_cast<Host*>(host.get());
        // The name given here comes back with each event, hence the "SESSIONS" at the end of the
        // log entries.
        browser->HookEvents(host, "SESSIONS");
        window = browser->FormHandle();
        window->resize(500, 300);
        window->show();
        grid = window->findChild<FlexGrid*>("VS2");
    }
    ~BrowserTest() override
    {
        // Members are destroyed only after this body, so the browser goes and pending events run
        // while the session, host and database still exist.
        browser = nullptr;
        QApplication::processEvents();
    }
    // Drops the earlier format first, so that a test can call this a second time with other
    // columns. SetGridFormat comes last because it works on the columns created before it.
    void define(const QList<Col>& cols, bool addNew)
    {
        browser->DestroyGridFormat();
        for (const auto& c : cols)
            browser->CreateCol(c.name, c.width, "", 1, c.style, "", 0, c.level, true, c.total, 2);
        browser->SetGridFormat(session, addNew, false, false, false);
    }
    void insert(const QString& values) { db->ExecuteSQL("INSERT INTO T VALUES (" + values + ")"); }
    // Takes a grid row, not a record number: row 0 is the header, and a two-line record answers on
    // either of its rows. The point is computed for the same viewport that receives the event.
    void click(int row)
    {
        QTest::mouseClick(grid->viewportOf(row), Qt::LeftButton, {}, grid->cellRect(row, 0).center());
    }
    // Keyboard input belongs to the grid's focus proxy, so the key is sent there and not to the
    // grid.
    void key(Qt::Key k) { QTest::keyClick(grid->focusProxy(), k); }
    // Together with selBottom this gives the rows of the selected record, for example 5 and 6 for
    // the second two-line record.
    int selTop()
    {
        int r1, c1, r2, c2;
        grid->getSelection(r1, c1, r2, c2);
        return r1;
    }
    int selBottom()
    {
        int r1, c1, r2, c2;
        grid->getSelection(r1, c1, r2, c2);
        return r2;
    }

    com::ComPtr<IQuorvaleGlobalSession> session;
    // Plain pointer into the object that session keeps alive; hostImpl stands in the same relation
    // to host.
    qvtest::TestSession* test;
    com::ComPtr<qvtest::TestErrorStack> daoErrors;
    com::ComPtr<IwbnDatabase> db;
    com::ComPtr<IQuorvaleBrowser> browser;
    com::ComPtr<IQuorvaleBrowserEvents> host;
    Host* hostImpl;
    // Not owned here: the window is deleted after the last browser reference goes, and the grid,
    // being its child, goes with it.
    QWidget* window;
    FlexGrid* grid;
};

TEST_F(BrowserTest, ReportWithoutSessionPassesTheErrorToTheCaller)
{
    // Passing a null session leaves the browser with nowhere to report, yet the next error must
    // still reach the caller with its number and text.
    browser->SetGridFormat(nullptr, false, false, false, false);
    QString text;
    EXPECT_EQ(errorOf([&] { browser->CreateCol("RNUM", 100, "", 1, 0, "", 0, 1, true, false, 1); }, &text),
              com::SYSTEM_ERROR);
    EXPECT_EQ(text, "COLUMN NAME CANNOT BE 'RNUM' SINCE IT USED TO RETURN THE SELECTED ROW NUMBER!");
}

TEST_F(BrowserTest, LevelsPackDeeperValuesIntoTheRecordsNextLine)
{
    define({{"A"}, {"B"}, {"M", 2}, {"C", 1, false, 0}}, false);
    insert("'a1', 'b1', 'm1', 'c1', 0");
    insert("'a2', 'b2', 'm2', 'c2', 0");
    browser->Requery(session, "SELECT A, B, M, C FROM T ORDER BY A");
    EXPECT_EQ(browser->RowCount(), 2);
    // One header row plus two records of two lines each: 1 + 2 * 2 = 5.
    EXPECT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->textMatrix(0, 0), "A"); // the key stands in for an empty caption
    // Format columns count A, B, M, C as 0 to 3, so 2 is M's column and 3 is C's. Values are
    // packed from the left on each line regardless of that, which is why "c2" is read from column
    // 2 below.
    EXPECT_TRUE(grid->colHidden(2));
    EXPECT_EQ(grid->colWidth(3), 0);
    EXPECT_EQ(grid->cell(FlexGrid::CellAlignment, 1, 0).toInt(), FlexGrid::AlignLeftCenter);
    EXPECT_EQ(grid->fixedAlignment(0), FlexGrid::AlignCenterCenter);
    // Row 1 holds A, B, C from the left; M and its padding open row 2.
    EXPECT_EQ(QStringList({grid->textMatrix(3, 0), grid->textMatrix(3, 1), grid->textMatrix(3, 2)}),
              QStringList({"a2", "b2", "c2"}));
    EXPECT_EQ(grid->textMatrix(3, 3), "");
    EXPECT_EQ(grid->textMatrix(4, 0), "m2" + QString(255, ' '));
    // RowData counts records from 0, so 1 is the record in grid rows 3 and 4. The values come back
    // in the order the columns were defined, with M before C, although M lies on the later line.
    EXPECT_EQ(items(browser->RowData(1)), QStringList({"A=a2", "B=b2", "M=m2+pad", "C=c2", "RNUM=1"}));
    // Requery has selected the first record without any click.
    EXPECT_EQ(items(browser->SelectedRow()), QStringList({"A=a1", "B=b1", "M=m1+pad", "C=c1", "RNUM=0"}));
    EXPECT_EQ(selTop(), 1);
    EXPECT_EQ(selBottom(), 2);
    EXPECT_EQ(grid->backColorSel(), QColor(0x80, 0x80, 0xFF));
    EXPECT_EQ(grid->foreColorSel(), QColor(Qt::black)); // readable on a light highlight
    EXPECT_EQ(grid->backColorFixed(), QColor(0xC0, 0xC0, 0xC0));
    // Two records have the numbers 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(errorOf([&] { browser->RowData(2); }), com::ERR_SUBSCRIPT);

    // The add-new record: empty, with the deepest level's padding in its last line.
    define({{"A"}, {"B"}, {"M", 2}, {"C"}}, true);
    browser->Requery(session, "SELECT A, B, M, C FROM T ORDER BY A");
    // Two records from the table plus the add-new record.
    EXPECT_EQ(browser->RowCount(), 3);
    browser->HighlightAddNewRow();
    // The add-new record has number 2, so its first line is 1 + 2 * 2 = 5.
    EXPECT_EQ(selTop(), 5);
    EXPECT_EQ(items(browser->SelectedRow()), QStringList({"A=", "B=", "M=+pad", "C=", "RNUM=2"}));
}

// A record's deeper line (a session's details) shows whole across its row, not cut off at the
// edge of the first column.
TEST_F(BrowserTest, TheDeeperLineRunsOnAcrossItsRow)
{
    // A is narrow and B is empty in the row inserted below, so anything drawn in column 1 of the
    // second line must be M's text running on from column 0.
    define({{"A", 1, false, 600}, {"B", 1, false, 2500}, {"M", 2}}, false);
    insert("'a', '', 'Details that are longer than the first column', 'c', 0");
    browser->Requery(session, "SELECT A, B, M FROM T");
    QApplication::processEvents();
    const QImage shot = grid->grab().toImage();
    // Pulled in by a pixel or two on each side, to keep the grid lines from counting as text.
    const QRect cell = grid->cellRect(2, 1).adjusted(1, 1, -2, -2);
    // The cell rectangle is relative to its viewport while the picture shows the whole grid, so
    // the corner is mapped before pixels are read.
    const QPoint at = grid->viewportOf(2)->mapTo(grid, cell.topLeft());
    int ink = 0;
    // Counts the pixels that differ from the cell's inner top-left corner, which serves as the
    // background colour.
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            ink += shot.pixelColor(at + QPoint(x, y)) != shot.pixelColor(at);
    EXPECT_GT(ink, 0);
}

TEST_F(BrowserTest, RequeryTotalsInSinglePrecisionAndEmptyResults)
{
    define({{"A"}, {"H", 1, true}}, true);
    for (int i = 0; i < 10; ++i)
        insert(QString("'x%1', '', '', '', 0.1").arg(i));
    insert("'null', '', '', '', NULL"); // counts as 0 instead of stopping the fill
    browser->Requery(session, "SELECT A, H FROM T ORDER BY A");
    // Ten additions of 0.1f in single precision, not the literal 1: rounding builds up at each
    // step, and the exact comparison holds only if the browser adds in the same precision.
    float expected = 0;
    for (int i = 0; i < 10; ++i)
        expected += 0.1f;
    EXPECT_EQ(browser->ColTotal(1), expected);
    // A was not defined as a total column, so its total reads 0 and is no error; only an index
    // past the last column is.
    EXPECT_EQ(browser->ColTotal(0), 0.0f);
    // Ten numbered rows, the row with NULL and the add-new record.
    EXPECT_EQ(browser->RowCount(), 12);
    EXPECT_EQ(errorOf([&] { browser->ColTotal(2); }), com::ERR_SUBSCRIPT);
    // One event for the whole fill, not one for each record.
    EXPECT_EQ(hostImpl->log, QStringList({"SelChanged SESSIONS"}));

    // An empty result: the add-new record alone, selected, and SelChanged all the same.
    hostImpl->log.clear();
    browser->Requery(session, "SELECT A, H FROM T WHERE A = 'none'");
    EXPECT_EQ(browser->RowCount(), 1);
    // With no data the add-new record is record 0.
    EXPECT_EQ(items(browser->SelectedRow()), QStringList({"A=", "H=", "RNUM=0"}));
    EXPECT_EQ(browser->ColTotal(1), 0.0f);
    EXPECT_EQ(hostImpl->log, QStringList({"SelChanged SESSIONS"}));
    define({{"A"}, {"H", 1, true}}, false);
    browser->Requery(session, "SELECT A, H FROM T WHERE A = 'none'");
    EXPECT_EQ(browser->RowCount(), 0);
    EXPECT_EQ(items(browser->SelectedRow()), QStringList({"A=", "H=", "RNUM=-1"})); // no record selected
}

TEST_F(BrowserTest, FailedFillRestoresDrawingAndReportsBothFrames)
{
    define({{"A"}, {"B", 1, true}}, false);
    insert("'a', '1', '', '', 0");
    // B is a total column, so this text has to be turned into a number and the fill stops here
    // with a type mismatch.
    insert("'b', 'not a number', '', '', 0");
    test->errors().clearFrames();
    EXPECT_EQ(errorOf([&] { browser->Requery(session, "SELECT A, B FROM T ORDER BY A"); }), com::ERR_TYPE_MISMATCH);
    // Frames are recorded from the inside out: the list's Requery first, then the public class's
    // method that called it.
    EXPECT_EQ(test->errors().procedures(), QStringList({"Requery", "IQuorvaleBrowser_Requery"}));
    EXPECT_EQ(test->frames().first().module, "flxBrowserList");
    EXPECT_EQ(test->frames().first().component, "qvBrowser");
    EXPECT_EQ(test->frames().first().version, "1.2.7");
    EXPECT_EQ(test->frames().last().module, "CServer");
    EXPECT_NE(grid->redraw(), FlexGrid::RedrawNone);

    // The list is not left busy: the user's click on the record filled so far reports.
    hostImpl->log.clear();
    // Row 2 is the record whose B failed. Its A was already in place, so it can be selected and
    // read.
    click(2);
    EXPECT_EQ(hostImpl->log, QStringList({"SelChanged SESSIONS"}));
    EXPECT_EQ(items(browser->SelectedRow()).first(), "A=b");

    // Requery without SetGridFormat fails; so does a bad query, reported through the session.
    auto fresh = com::CreateObject<IQuorvaleBrowser>(QStringLiteral("qvBrowser.CServer"));
    fresh->CreateCol("A", 100, "", 1, 0, "", 0, 1, true, false, 1);
    EXPECT_EQ(errorOf([&] { fresh->Requery(session, "SELECT A FROM T"); }), com::ERR_SUBSCRIPT);
    // The number comes from the database layer, so the test asks only for some error.
    EXPECT_NE(errorOf([&] { browser->Requery(session, "SELECT nothing FROM nowhere"); }), 0);
}

TEST_F(BrowserTest, RefreshAndDeleteKeepTotalsTrueInACommaLocale)
{
    // In force for the whole test, so numbers are both written to cells and read back with a
    // decimal comma.
    qvtest::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    define({{"A"}, {"H", 1, true, 1000}}, true);
    insert("'a', '', '', '', 1.5");
    insert("'b', '', '', '', 2.25");
    insert("'c', '', '', '', 4");
    browser->Requery(session, "SELECT A, H FROM T ORDER BY A");
    EXPECT_EQ(grid->textMatrix(2, 1), "2,25");
    // 1.5 + 2.25 + 4 = 7.75. These values are exact in binary, so the totals can be compared
    // without a tolerance.
    EXPECT_EQ(browser->ColTotal(1), 7.75f);

    click(2);
    db->ExecuteSQL("UPDATE T SET H = 3.5 WHERE A = 'b'");
    browser->RefreshSelectedRow("SELECT A, H FROM T WHERE A = 'b'");
    EXPECT_EQ(grid->textMatrix(2, 1), "3,5");
    // The old value goes out and the new one in: 7.75 - 2.25 + 3.5 = 9.
    EXPECT_EQ(browser->ColTotal(1), 9.0f);

    QString text;
    // The condition matches a and c. The refresh must refuse before it touches the selected row,
    // which the unchanged "3,5" confirms.
    EXPECT_EQ(errorOf([&] { browser->RefreshSelectedRow("SELECT A, H FROM T WHERE A <> 'b'"); }, &text),
              com::SYSTEM_ERROR);
    EXPECT_EQ(text, "ONE RECORD EXPECTED BUT 2 FOUND!");
    EXPECT_EQ(grid->textMatrix(2, 1), "3,5");

    browser->DeleteSelectedRow();
    // Records a and c remain, with the add-new record after them.
    EXPECT_EQ(browser->RowCount(), 3);
    EXPECT_EQ(grid->textMatrix(2, 0), "c");
    // 9 - 3.5 = 5.5: the deleted record's value leaves the total as well.
    EXPECT_EQ(browser->ColTotal(1), 5.5f);

    // The header is never rewritten as a record.
    grid->select(0, 0, 0, 1);
    EXPECT_EQ(errorOf([&] { browser->RefreshSelectedRow("SELECT A, H FROM T WHERE A = 'a'"); }, &text),
              com::SYSTEM_ERROR);
    EXPECT_EQ(text, "ONLY ONE SELECTED ROW EXPECTED BUT NOT FOUND!");
    EXPECT_EQ(grid->textMatrix(0, 0), "A");
}

TEST_F(BrowserTest, MouseAndKeysSelectWholeRecords)
{
    // With two lines to a record, record n, counted from 1, fills rows 2n - 1 and 2n; the
    // thirtieth is in rows 59 and 60.
    define({{"A"}, {"M", 2}}, false);
    // Padded to two digits, so that ordering by text gives the numeric order.
    for (int i = 1; i <= 30; ++i)
        insert(QString("'%1', '', 'm%1', '', 0").arg(i, 2, 10, QChar('0')));
    browser->Requery(session, "SELECT A, M FROM T ORDER BY A");
    hostImpl->log.clear();

    click(6); // the second line of record 2
    EXPECT_EQ(QList<int>({selTop(), selBottom()}), QList<int>({5, 6}));
    EXPECT_EQ(hostImpl->log, QStringList({"SelChanged SESSIONS"}));
    click(5); // inside the selection: nothing
    click(6);
    EXPECT_EQ(hostImpl->log.size(), 1);

    key(Qt::Key_Down);
    EXPECT_EQ(QList<int>({selTop(), selBottom()}), QList<int>({7, 8}));
    key(Qt::Key_Up);
    EXPECT_EQ(QList<int>({selTop(), selBottom()}), QList<int>({5, 6}));
    // Less than a page lies above record 2, so the selection stops at the first record.
    key(Qt::Key_PageUp);
    EXPECT_EQ(QList<int>({selTop(), selBottom()}), QList<int>({1, 2}));
    EXPECT_EQ(items(browser->SelectedRow()).first(), "A=01");
    hostImpl->log.clear();
    // With the first record selected, none of these keys has anywhere to go, and each must be used
    // up without an event.
    key(Qt::Key_Up);
    key(Qt::Key_PageUp);
    key(Qt::Key_Left);
    key(Qt::Key_Right);
    key(Qt::Key_Home);
    EXPECT_EQ(selTop(), 1);
    EXPECT_TRUE(hostImpl->log.isEmpty()); // the list's own keys never reach the host

    key(Qt::Key_End); // passed on, then the grid moves to the last record
    EXPECT_EQ(hostImpl->log.first(), "KeyDown 35 SESSIONS");
    EXPECT_EQ(QList<int>({selTop(), selBottom()}), QList<int>({59, 60}));
    EXPECT_TRUE(grid->rowIsVisible(60));
    key(Qt::Key_Down); // at the last record
    EXPECT_EQ(selTop(), 59);

    // Puts the selection back on record 1 directly in the grid; the log is cleared afterwards so
    // that it holds only what the next key causes.
    grid->select(1, 0, 2, 1);
    hostImpl->log.clear();
    hostImpl->replaceKey = 0; // the host keeps the grid from moving
    key(Qt::Key_End);
    EXPECT_EQ(hostImpl->log, QStringList({"KeyDown 35 SESSIONS"}));
    EXPECT_EQ(selTop(), 1);
    hostImpl->replaceKey = -1;
    // How far a page reaches depends on row and window height, so the checks below ask only for a
    // later, whole record.
    key(Qt::Key_PageDown);
    EXPECT_GT(selTop(), 1);
    EXPECT_EQ(selBottom() - selTop(), 1);
    // First lines lie on odd rows: 1, 3, 5 and so on.
    EXPECT_EQ(selTop() % 2, 1); // a whole record

    // Deleting a two-line record takes both lines.
    const int before = browser->RowCount();
    browser->DeleteSelectedRow();
    EXPECT_EQ(browser->RowCount(), before - 1);
}

TEST_F(BrowserTest, DoubleClicksAndSecondHookEvents)
{
    define({{"A"}}, false);
    insert("'a', '', '', '', 0");
    insert("'b', '', '', '', 0");
    browser->Requery(session, "SELECT A FROM T ORDER BY A");
    hostImpl->log.clear();
    // The header is not a record, so a double click there gives neither event.
    QTest::mouseDClick(grid->viewportOf(0), Qt::LeftButton, {}, grid->cellRect(0, 0).center());
    EXPECT_TRUE(hostImpl->log.isEmpty());

    // Below the last record: the last record is selected, then the double click is reported.
    const QRect last = grid->cellRect(2, 0);
    // Aims 30 pixels below the last row. Record 1 is still selected from Requery, so the selection
    // moves first and SelChanged comes ahead of DblClick.
    QTest::mouseDClick(grid->viewportOf(2), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 30));
    EXPECT_EQ(hostImpl->log, QStringList({"SelChanged SESSIONS", "DblClick SESSIONS"}));
    EXPECT_EQ(selTop(), 2);

    auto other = com::make<Host>();
    browser->HookEvents(other, "SEARCH");
    click(1);
    EXPECT_EQ(static_cast<Host*>(other.get())->log, QStringList({"SelChanged SEARCH"}));
    // Still the two entries from the double click: the second HookEvents replaces the first host
    // and does not add to it.
    EXPECT_EQ(hostImpl->log.size(), 2);

    // The window goes with the last reference to its browser.
    QPointer<QWidget> shown = window;
    browser = nullptr;
    // Deferred deletions wait for an event loop, and none runs here, so they are delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

TEST_F(BrowserTest, PrintGridOffersThePrintDialog)
{
    define({{"A"}}, false);
    insert("'a', '', '', '', 0");
    browser->Requery(session, "SELECT A FROM T");
    // Has to be in place before PrintGrid, because the dialog opens and is answered inside that
    // call.
    qvtest::ExpectDialog dialog([](QDialog* d) { d->reject(); });
    browser->PrintGrid(); // cancelled: nothing printed, no error
    EXPECT_TRUE(dialog.seen());
}

TEST_F(BrowserTest, HostErrorsEndInTheGridHandlerButReachRequerysCaller)
{
    define({{"A"}}, false);
    insert("'a', '', '', '', 0");
    insert("'b', '', '', '', 0");
    hostImpl->failSelChanged = true;
    test->errors().clearFrames();
    // Requery has a caller, so the host's own error number travels all the way out to it.
    EXPECT_EQ(errorOf([&] { browser->Requery(session, "SELECT A FROM T ORDER BY A"); }), 1234);
    EXPECT_EQ(test->errors().procedures(),
              QStringList({"oBrowserList_SelChanged", "Requery", "IQuorvaleBrowser_Requery"}));
    test->errors().clearFrames();
    click(2);
    // A click has no caller to take the error, so the chain ends in the grid's event handler,
    // whose frame is marked outermost.
    EXPECT_EQ(test->errors().procedures(), QStringList({"oBrowserList_SelChanged", "VS2_AfterSelChange"}));
    EXPECT_EQ(test->frames().last().raiseType, RAISE_OUTERMOST);
    // The selection had already moved when the host failed, and it stays moved.
    EXPECT_EQ(selTop(), 2);
}

TEST_F(BrowserTest, ColumnRulesReservedNameAndSixteenBitValues)
{
    define({}, false);
    QString text;
    test->errors().clearFrames();
    EXPECT_EQ(errorOf([&] { browser->CreateCol("RNUM", 100, "", 1, 0, "", 0, 1, true, false, 1); }, &text),
              com::SYSTEM_ERROR);
    EXPECT_EQ(text, "COLUMN NAME CANNOT BE 'RNUM' SINCE IT USED TO RETURN THE SELECTED ROW NUMBER!");
    EXPECT_EQ(test->errors().procedures(), QStringList({"CreateCol", "IQuorvaleBrowser_CreateCol"}));
    // 40000 does not fit a signed 16-bit value, whose limit is 32767.
    EXPECT_EQ(errorOf([&] { browser->CreateCol("A", 100, "", 1, 40000, "", 0, 1, true, false, 1); }),
              com::ERR_OVERFLOW);
    // Levels start at 1, so 0 is refused.
    EXPECT_EQ(errorOf([&] { browser->CreateCol("A", 100, "", 1, 0, "", 0, 0, true, false, 1); }),
              com::ERR_INVALID_CALL);

    // Accepted in lower case, but a record then holds the key twice.
    browser->CreateCol("rnum", 100, "Number", 3, 2, "", 0, 1, true, false, 1);
    browser->SetGridFormat(session, false, true, false, true);
    insert("'7', '', '', '', 0");
    // The query's field is called A and the column rnum: the fill does not need the names to
    // match.
    browser->Requery(session, "SELECT A FROM T");
    EXPECT_EQ(grid->textMatrix(0, 0), "Number");
    EXPECT_EQ(grid->cell(FlexGrid::CellAlignment, 1, 0).toInt(), FlexGrid::AlignRightCenter);
    EXPECT_TRUE(grid->cell(FlexGrid::CellFontBold, 1, 0).toBool());
    EXPECT_EQ(grid->rowHeight(0), 250);
    EXPECT_EQ(grid->highLight(), FlexGrid::HighlightWithFocus);
    // Collection keys ignore case, so "rnum" clashes with the RNUM entry added to each record. The
    // failure comes when the record is read, not when the column is created.
    EXPECT_EQ(errorOf([&] { browser->SelectedRow(); }), com::ERR_DUPLICATE_KEY);
}

} // namespace
