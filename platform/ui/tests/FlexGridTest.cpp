// The grid control on real offscreen widgets: cells, selection events, mouse, keys, merging,
// scrolling a large grid and printing.
#include "ui/FlexGrid.h"
#include "ComErrors.h"
#include "MessageBoxes.h"
#include "TestEnv.h"
#include "com/ComError.h"

#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using ui::FlexGrid;

// Drives a FlexGrid through its public calls and simulated input, then checks its state, its
// signals and the pixels it paints. Events turns the grid's signals into a log, so that a test can
// compare order as well as content, and its switches let the handlers cancel a step or change a
// key. The fixture owns one grid per test; fill gives it known texts and shows it, which must come
// before click, because a click needs a laid-out widget. Pixel tests grab the grid and map cell
// positions from the row's viewport.
struct Events {
    QStringList log;
    bool cancelMouse = false;
    bool cancelSel = false;
    // Minus one leaves the key alone. Zero cannot mean that, since 0 is itself a replacement: it
    // makes the grid ignore the key.
    int replaceKey = -1;
    // The lambdas keep a pointer to this object and are connected without a context object, so the
    // connections last as long as the grid. The Events object must stay in place while the grid
    // can still raise signals.
    void attach(FlexGrid& g)
    {
        QObject::connect(&g, &FlexGrid::beforeMouseDown, [this](int, int, float, float, bool& cancel) {
            log << "BeforeMouseDown";
            cancel = cancelMouse;
        });
        QObject::connect(&g, &FlexGrid::mouseDown, [this](int, int, float, float) { log << "MouseDown"; });
        QObject::connect(&g, &FlexGrid::mouseUp, [this](int, int, float, float) { log << "MouseUp"; });
        QObject::connect(&g, &FlexGrid::dblClick, [this] { log << "DblClick"; });
        QObject::connect(&g, &FlexGrid::beforeSelChange, [this](int, int, int r, int c, bool& cancel) {
            log << QString("BeforeSel %1,%2").arg(r).arg(c);
            cancel = cancelSel;
        });
        // Logs the far end of the selection rather than the cursor: select(4, 2, 2, 0) is logged
        // as 2,0.
        QObject::connect(&g, &FlexGrid::afterSelChange,
                         [this](int, int, int r, int c) { log << QString("AfterSel %1,%2").arg(r).arg(c); });
        QObject::connect(&g, &FlexGrid::keyDown, [this](int& code, int) {
            log << QString("KeyDown %1").arg(code);
            if (replaceKey >= 0)
                code = replaceKey;
        });
    }
};

// A shown grid with one header row and `rows` data rows of three columns "r<row>c<col>".
class FlexGridTest : public qvtest::Test {
protected:
    // Builds row 0 as the header and rows 1 to `rows` as data, so rows() becomes rows + 1 and a
    // cell's text names its place. The columns come first because the header texts need them.
    void fill(int rows, int cols = 3)
    {
        grid.setRedraw(false);
        grid.setCols(cols);
        grid.setRows(1);
        grid.setFixedRows(1);
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(0, c, QString("H%1").arg(c));
        for (int r = 1; r <= rows; ++r) {
            QStringList cells;
            for (int c = 0; c < cols; ++c)
                cells << QString("r%1c%2").arg(r).arg(c);
            grid.addItem(cells.join('\t'));
        }
        grid.setRedraw(true);
        grid.resize(400, 300);
        grid.show();
        // Runs the pending show, layout and paint events, so that the cell rectangles are settled
        // before a test clicks or grabs.
        QApplication::processEvents();
    }
    void click(int row, int col, Qt::KeyboardModifiers mods = {})
    {
        // cellRect counts from the viewport that holds the row, and header and data rows can have
        // different ones, so the click must go to that same widget.
        QTest::mouseClick(grid.viewportOf(row), Qt::LeftButton, mods, grid.cellRect(row, col).center());
    }
    FlexGrid grid;
};

using qvtest::errorOf;

TEST_F(FlexGridTest, CellsRowsAndColumns)
{
    fill(3);
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(grid.textMatrix(2, 1), "r2c1");
    grid.addItem("a\tb", 1); // inserted; missing cells stay empty, extra ones are dropped
    // With no index the row goes to the end: four rows plus the inserted one make this row 5.
    grid.addItem("x\ty\tz\tdropped");
    EXPECT_EQ(grid.textMatrix(1, 0), "a");
    EXPECT_EQ(grid.textMatrix(1, 2), "");
    EXPECT_EQ(grid.textMatrix(2, 0), "r1c0");
    EXPECT_EQ(grid.textMatrix(5, 2), "z");
    grid.removeItem(1);
    EXPECT_EQ(grid.textMatrix(1, 0), "r1c0");

    grid.setColKey(2, "Total");
    grid.setColHidden(2, true);
    EXPECT_EQ(grid.colIndex("TOTAL"), 2);
    EXPECT_EQ(grid.colIndex("nothing"), -1);
    EXPECT_EQ(grid.textMatrix(3, 2), "r3c2"); // a hidden column keeps its texts
    grid.setColWidth(0, 1500);
    EXPECT_EQ(grid.colWidth(0), 1500);
    EXPECT_EQ(grid.cellRect(1, 0).width(), 100); // 15 twips a pixel
    grid.setRowHeight(0, 250);
    EXPECT_EQ(grid.rowHeight(0), 250);
    grid.setWidthTwips(3000);
    EXPECT_EQ(grid.width(), 200);
    EXPECT_EQ(grid.widthTwips(), 3000);

    grid.clear(FlexGrid::ClearScrollable, FlexGrid::ClearText);
    EXPECT_EQ(grid.textMatrix(0, 1), "H1");
    EXPECT_EQ(grid.textMatrix(1, 1), "");
    grid.setRows(grid.fixedRows()); // empties the list, headers stay
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.textMatrix(0, 0), "H0");

    // One row and three columns are left, so row 1 and column 3 are the first indexes past the
    // end. Reading, writing and removing all answer with the subscript error.
    EXPECT_EQ(errorOf([&] { grid.textMatrix(1, 0); }), com::ERR_SUBSCRIPT);
    EXPECT_EQ(errorOf([&] { grid.setTextMatrix(0, 3, "x"); }), com::ERR_SUBSCRIPT);
    EXPECT_EQ(errorOf([&] { grid.removeItem(-1); }), com::ERR_SUBSCRIPT);
    // With no rows left the fixed count falls to 0 and the cursor to -1, so callers must expect -1
    // from an empty grid.
    grid.setRows(0);
    grid.setCols(0);
    EXPECT_EQ(grid.fixedRows(), 0);
    EXPECT_EQ(grid.row(), -1);
}

// setCell takes one cell or a range given as first row, first column, last row, last column, both
// ends included. cell returns the format in effect: a cell without its own falls back to the
// column or the grid.
TEST_F(FlexGridTest, CellFormatsOverRangesReadBack)
{
    fill(4);
    const QColor grey(0x80, 0x80, 0x80);
    grid.setCell(FlexGrid::CellForeColor, 1, 0, 2, 2, grey);
    grid.setCell(FlexGrid::CellFontBold, 0, 0, 0, 2, true);
    grid.setCell(FlexGrid::CellFontName, 3, 1, "Small Fonts");
    grid.setCell(FlexGrid::CellAlignment, 3, 1, int(FlexGrid::AlignCenterCenter));
    EXPECT_EQ(grid.cell(FlexGrid::CellForeColor, 2, 2).value<QColor>(), grey);
    EXPECT_EQ(grid.cell(FlexGrid::CellForeColor, 3, 0).value<QColor>(), grid.foreColor());
    EXPECT_EQ(grid.cell(FlexGrid::CellBackColor, 0, 0).value<QColor>(), grid.backColorFixed());
    EXPECT_TRUE(grid.cell(FlexGrid::CellFontBold, 0, 1).toBool());
    EXPECT_FALSE(grid.cell(FlexGrid::CellFontBold, 1, 1).toBool());
    EXPECT_EQ(grid.cell(FlexGrid::CellFontName, 3, 1).toString(), "Small Fonts");
    EXPECT_EQ(grid.cell(FlexGrid::CellAlignment, 3, 1).toInt(), FlexGrid::AlignCenterCenter);
    grid.setColAlignment(0, FlexGrid::AlignRightCenter);
    EXPECT_EQ(grid.cell(FlexGrid::CellAlignment, 4, 0).toInt(), FlexGrid::AlignRightCenter);
    grid.setCell(FlexGrid::CellText, 4, 0, 4, 2, "same");
    EXPECT_EQ(grid.textMatrix(4, 2), "same");

    grid.clear(FlexGrid::ClearScrollable, FlexGrid::ClearFormatting);
    EXPECT_EQ(grid.cell(FlexGrid::CellForeColor, 2, 2).value<QColor>(), grid.foreColor());
    EXPECT_TRUE(grid.cell(FlexGrid::CellFontBold, 0, 1).toBool()); // fixed cells kept
    EXPECT_EQ(grid.textMatrix(4, 2), "same");

    // Borders go on the edges of the selection; painting a bordered grid must not fail.
    grid.select(1, 0, 2, 2);
    // Only the fifth argument asks for a line, on the bottom edge of the selection; Keep leaves
    // the other edges and the inner lines as they are.
    grid.cellBorder(QColor(Qt::red), FlexGrid::Keep, FlexGrid::Keep, FlexGrid::Keep, 1, FlexGrid::Keep, FlexGrid::Keep);
    QPixmap shot = grid.grab();
    const QRect r2 = grid.cellRect(2, 1);
    // The rectangle counts from the viewport while the grab covers the whole grid, so the point is
    // mapped before its pixel is read.
    const QPoint bottom = grid.viewportOf(2)->mapTo(&grid, QPoint(r2.center().x(), r2.bottom()));
    EXPECT_EQ(shot.toImage().pixelColor(bottom), QColor(Qt::red));
    const QRect r1 = grid.cellRect(1, 1);
    const QPoint inner = grid.viewportOf(1)->mapTo(&grid, QPoint(r1.center().x(), r1.bottom()));
    EXPECT_NE(shot.toImage().pixelColor(inner), QColor(Qt::red));
}

// A selection made by code is reported only afterwards, while a click asks beforeSelChange first.
// row and col are the cursor, where the selection starts; rowSel and colSel are its other end.
TEST_F(FlexGridTest, SelectionByCodeRaisesAfterEventsOnly)
{
    fill(5);
    Events ev;
    ev.attach(grid);
    grid.select(4, 2, 2, 0);
    int r1, c1, r2, c2;
    grid.getSelection(r1, c1, r2, c2);
    // getSelection puts the corners in order: cursor 4,2 and far end 2,0 come back as 2,0 to 4,2,
    // while row and rowSel keep the direction.
    EXPECT_EQ(QList<int>({r1, c1, r2, c2}), QList<int>({2, 0, 4, 2}));
    EXPECT_EQ(grid.row(), 4);
    EXPECT_EQ(grid.rowSel(), 2);
    EXPECT_EQ(ev.log, QStringList({"AfterSel 2,0"}));

    ev.log.clear();
    ev.cancelSel = true; // code is never refused
    grid.setRow(1);      // collapses the selection onto the cursor
    EXPECT_EQ(ev.log, QStringList({"AfterSel 1,2"}));
    ev.cancelSel = false;
    EXPECT_EQ(grid.rowSel(), 1);
    EXPECT_EQ(grid.colSel(), 2);
    EXPECT_TRUE(grid.isSelected(1, 2));
    EXPECT_FALSE(grid.isSelected(2, 2));
    ev.log.clear();
    grid.select(1, 2); // no change, no events
    EXPECT_TRUE(ev.log.isEmpty());

    // Removing rows keeps the cursor inside the grid.
    grid.select(5, 0);
    grid.setRows(3);
    EXPECT_EQ(grid.row(), 2);
}

// A press passes two gates, beforeMouseDown and then beforeSelChange. Refusing at either leaves
// the selection alone, yet mouseDown and mouseUp still follow, so their handlers cannot take them
// as proof that the cell was selected.
TEST_F(FlexGridTest, MouseSelectsAfterBeforeMouseDownAndTracksTheCell)
{
    fill(5);
    Events ev;
    ev.attach(grid);
    click(3, 1);
    EXPECT_EQ(ev.log, QStringList({"BeforeMouseDown", "BeforeSel 3,1", "AfterSel 3,1", "MouseDown", "MouseUp"}));
    EXPECT_EQ(grid.mouseRow(), 3);
    EXPECT_EQ(grid.mouseCol(), 1);

    ev.log.clear();
    ev.cancelSel = true;
    click(4, 1);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(ev.log, QStringList({"BeforeMouseDown", "BeforeSel 4,1", "MouseDown", "MouseUp"}));
    ev.cancelSel = false;

    ev.log.clear();
    ev.cancelSel = true;
    click(4, 1);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(ev.log, QStringList({"BeforeMouseDown", "BeforeSel 4,1", "MouseDown", "MouseUp"}));
    ev.cancelSel = false;

    ev.log.clear();
    // The log below has no BeforeSel, because a cancelled press never gets as far as asking for a
    // selection.
    ev.cancelMouse = true;
    click(4, 1);
    EXPECT_EQ(grid.row(), 3); // a cancelled press does not select
    EXPECT_EQ(ev.log, QStringList({"BeforeMouseDown", "MouseDown", "MouseUp"}));
    ev.cancelMouse = false;

    // Header row and below the last row do not select; below the last row is row -1.
    click(0, 1);
    EXPECT_EQ(grid.row(), 3);
    const QRect last = grid.cellRect(5, 0);
    // The point must lie past row 5 but still in the viewport, which works because six rows leave
    // space free in a 300 pixel grid.
    QTest::mouseClick(grid.viewportOf(5), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(grid.mouseRow(), -1);
    EXPECT_EQ(grid.row(), 3);

    // Shift extends; whole rows in row mode; a double click raises DblClick.
    click(5, 2, Qt::ShiftModifier);
    EXPECT_EQ(grid.row(), 3);
    EXPECT_EQ(grid.rowSel(), 5);
    grid.setSelectionMode(FlexGrid::SelectionByRow);
    click(2, 1);
    EXPECT_EQ(QList<int>({grid.row(), grid.col(), grid.rowSel(), grid.colSel()}), QList<int>({2, 0, 2, 2}));
    ev.log.clear();
    QTest::mouseDClick(grid.viewportOf(4), Qt::LeftButton, {}, grid.cellRect(4, 1).center());
    EXPECT_TRUE(ev.log.contains("DblClick"));
    EXPECT_EQ(grid.mouseRow(), 4);
}

// keyDown comes before the grid acts and passes the code by reference; the grid then moves by
// whatever code the handler left there, and 0 means no move.
TEST_F(FlexGridTest, KeysMoveUnlessTheHandlerTakesTheKey)
{
    fill(30);
    grid.setSelectionMode(FlexGrid::SelectionByRow);
    grid.select(1, 0, 1, 2);
    grid.setFocus();
    Events ev;
    ev.attach(grid);
    QWidget* keys = grid.focusProxy();
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(grid.colSel(), 2); // row mode keeps the whole row
    // Handlers see Windows virtual key codes, not Qt's: Down is 40.
    EXPECT_EQ(ev.log.first(), "KeyDown 40");
    QTest::keyClick(keys, Qt::Key_Up);
    QTest::keyClick(keys, Qt::Key_Up); // stays on the first scrollable row
    EXPECT_EQ(grid.row(), 1);

    ev.replaceKey = 0;
    QTest::keyClick(keys, Qt::Key_Down);
    EXPECT_EQ(grid.row(), 1);
    ev.replaceKey = 40; // a handler may hand the grid another key
    // Page Up could not move the cursor from row 1, so arriving on row 2 shows that the replaced
    // code, Down, was used.
    QTest::keyClick(keys, Qt::Key_PageUp);
    EXPECT_EQ(grid.row(), 2);
    ev.replaceKey = -1;

    QTest::keyClick(keys, Qt::Key_PageDown);
    EXPECT_GT(grid.row(), 3);
    EXPECT_TRUE(grid.rowIsVisible(grid.row()));
    QTest::keyClick(keys, Qt::Key_End);
    EXPECT_EQ(grid.row(), 30);
    EXPECT_TRUE(grid.rowIsVisible(30));
    EXPECT_FALSE(grid.rowIsVisible(1));
    EXPECT_TRUE(grid.rowIsVisible(0)); // the header stays
    QTest::keyClick(keys, Qt::Key_Home);
    EXPECT_EQ(grid.row(), 1);

    int typed = 0;
    QObject::connect(&grid, &FlexGrid::keyPress, [&](int& a) { typed = a; });
    QTest::keyClick(keys, Qt::Key_A);
    EXPECT_EQ(typed, 'a');
}

// Sets the row count once and fills the rows in place instead of adding 100000 of them one by one,
// with drawing off until the texts are set.
TEST_F(FlexGridTest, LargeGridFillsWithDrawingOffAndScrolls)
{
    grid.resize(400, 300);
    grid.show();
    grid.setCols(4);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setRedraw(false);
    const int n = 100000;
    grid.setRows(n + 1);
    for (int r = 1; r <= n; ++r)
        grid.setRowTexts(r, {QString::number(r), "a", "b", "c"});
    grid.setRedraw(true);
    QApplication::processEvents();
    EXPECT_EQ(grid.rows(), n + 1);
    grid.showCell(90000, 0);
    EXPECT_TRUE(grid.rowIsVisible(90000));
    // A 300 pixel view holds far fewer than 10000 rows, so with row 90000 visible the top row must
    // lie beyond 80000.
    EXPECT_GT(grid.topRow(), 80000);
    grid.setTopRow(50000);
    EXPECT_EQ(grid.topRow(), 50000);
    EXPECT_EQ(grid.textMatrix(50000, 0), "50000");
}

// Merging needs both the mode and the mark on the column. It shows in cellRect, where the first
// cell of a run reports the height of the whole run.
TEST_F(FlexGridTest, EqualNeighboursMergeDownMarkedColumns)
{
    fill(4);
    grid.setTextMatrix(1, 0, "22");
    grid.setTextMatrix(2, 0, "22");
    grid.setTextMatrix(1, 1, "5");
    grid.setTextMatrix(2, 1, "5");
    grid.setMergeCol(0, true);
    grid.setMergeCells(FlexGrid::MergeFree);
    QApplication::processEvents();
    // Rows 3 and 4 hold different texts, so row 3 gives the height of a single row.
    const int h = grid.cellRect(3, 0).height();
    EXPECT_EQ(grid.cellRect(1, 0).height(), 2 * h);
    EXPECT_EQ(grid.cellRect(1, 1).height(), h); // not marked for merging
    grid.setTextMatrix(2, 0, "23");
    QApplication::processEvents();
    EXPECT_EQ(grid.cellRect(1, 0).height(), h);
}

// Spilling: a long left-aligned text runs on into the empty cells to its right and stops at a
// filled one; a centred text stays in its cell, and without spilling every text does.
TEST_F(FlexGridTest, SpillRunsALeftTextOnThroughEmptyCellsOnly)
{
    fill(4);
    const QString longText(30, 'W');
    for (int r = 1; r <= 3; ++r) {
        grid.setTextMatrix(r, 0, longText);
        grid.setTextMatrix(r, 1, "");
    }
    // Row 1 now has two empty cells after the long text; rows 2 and 3 have one and then an x.
    // Centred row 2 shows both the text that does not spill and an x that nothing has drawn over.
    grid.setTextMatrix(1, 2, "");
    grid.setTextMatrix(2, 2, "x");
    grid.setTextMatrix(3, 2, "x");
    grid.setCell(FlexGrid::CellAlignment, 2, 0, FlexGrid::AlignCenterCenter);
    grid.select(4, 2);
    // The pixels of a cell that are not its background: the text drawn in it.
    const auto ink = [this](int row, int col) {
        const QImage shot = grid.grab().toImage();
        // Trims the edges of the cell, so that grid lines, which lie on its right and bottom
        // pixel, are not counted as text.
        const QRect cell = grid.cellRect(row, col).adjusted(1, 1, -2, -2);
        const QPoint at = grid.viewportOf(row)->mapTo(&grid, cell.topLeft());
        const QColor back = shot.pixelColor(at);
        int n = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                n += shot.pixelColor(at + QPoint(x, y)) != back;
        return n;
    };
    QApplication::processEvents();
    // The same cell without spilling: only against this zero do the counts below show that
    // spilling put the ink there.
    EXPECT_EQ(ink(1, 1), 0);
    grid.setMergeCells(FlexGrid::MergeSpill);
    QApplication::processEvents();
    EXPECT_GT(ink(1, 1), 0);
    EXPECT_GT(ink(1, 2), 0);
    EXPECT_EQ(ink(2, 1), 0);                                             // centred
    EXPECT_GT(ink(3, 1), 0);                                             // into the empty cell...
    EXPECT_EQ(ink(3, 2), ink(2, 2));                                     // ...but not over the filled one after it
    EXPECT_EQ(grid.cellRect(1, 0).width(), grid.cellRect(1, 1).width()); // nothing merged
}

TEST_F(FlexGridTest, PrintsAllRowsOverPagesAndHonoursCancel)
{
    fill(300);
    const QString pdf = env.path("grid.pdf");
    {
        // The inner block destroys the writer, which finishes the PDF, before the file is opened
        // for reading.
        QPdfWriter writer(pdf);
        grid.print(writer, "List");
    }
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The page tree of a PDF holds its page count under this name. Latin-1 turns each byte into
    // one character, so binary parts do not upset the search.
    const auto pages = QRegularExpression("/Count (\\d+)").match(QString::fromLatin1(bytes));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_GT(pages.captured(1).toInt(), 1);

    // Set up before printGrid, which waits for the dialog to be answered. Rejecting it must make
    // printGrid return false.
    qvtest::ExpectDialog dialog([](QDialog* d) { d->reject(); });
    EXPECT_FALSE(grid.printGrid("List", true));
    EXPECT_TRUE(dialog.seen());
}

} // namespace

// A painted grid keeps its cells' laid-out texts: after each change it must look exactly as a
// grid shown for the first time in the same state.
TEST_F(FlexGridTest, PaintedGridFollowsChangedTextFontColourAndWidth)
{
    const auto fill = [](FlexGrid& g) {
        g.setCols(3);
        g.setRows(1);
        g.setFixedRows(1);
        g.addItem("Project alpha\t12.5\tÜberstunden");
        g.addItem("23:56\t\tlast");
        g.setEllipsis(FlexGrid::EllipsisEnd);
        g.setFocusRect(FlexGrid::FocusRectNone); // which of the two grids has the focus is no matter here
        g.resize(400, 120);
    };
    // The order matters: the changes add up, so each one is tested with the earlier ones still in
    // force.
    const std::vector<std::pair<const char*, std::function<void(FlexGrid&)>>> changes = {
        {"text", [](FlexGrid& g) { g.setTextMatrix(1, 0, "Pro b"); }},
        {"bold", [](FlexGrid& g) { g.setCell(FlexGrid::CellFontBold, 1, 0, 2, 2, true); }},
        {"size", [](FlexGrid& g) { g.setCell(FlexGrid::CellFontSize, 2, 0, 8.0); }},
        {"colour", [](FlexGrid& g) { g.setCell(FlexGrid::CellForeColor, 1, 1, QColor(Qt::red)); }},
        {"narrow", [](FlexGrid& g) { g.setColWidth(0, 500); }},
        {"alignment", [](FlexGrid& g) { g.setCell(FlexGrid::CellAlignment, 1, 1, int(FlexGrid::AlignLeftTop)); }},
        {"grid font",
         [](FlexGrid& g) {
             QFont f = g.font();
             f.setPointSize(f.pointSize() + 3);
             g.setFont(f);
         }},
    };
    FlexGrid painted;
    fill(painted);
    painted.show();
    QApplication::processEvents();
    QImage before = painted.grab().toImage();
    std::vector<std::function<void(FlexGrid&)>> done;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change(painted);
        done.push_back(change);
        QApplication::processEvents();
        const QImage after = painted.grab().toImage();
        // A change that left the picture as it was would make the comparison with the fresh grid
        // worthless.
        EXPECT_NE(after, before);
        // The new grid gets the changes so far before it is first shown, so it has no earlier
        // painting to reuse. A difference would mean the painted grid kept an outdated layout.
        FlexGrid fresh;
        fill(fresh);
        for (const auto& c : done)
            c(fresh);
        fresh.show();
        QApplication::processEvents();
        EXPECT_EQ(fresh.grab().toImage(), after);
        before = after;
    }
}

// The lines between the cells: the grid colour on each cell's right and bottom pixel, the
// fixed rows' own colour under the header.
TEST_F(FlexGridTest, GridLinesEdgeEveryCell)
{
    fill(3);
    grid.setGridColor(QColor(Qt::blue));
    grid.setGridColorFixed(QColor(Qt::green));
    QApplication::processEvents();
    const QImage shot = grid.grab().toImage();
    const auto at = [&](int row, int col, auto corner) {
        const QRect r = grid.cellRect(row, col);
        return shot.pixelColor(grid.viewportOf(row)->mapTo(&grid, corner(r)));
    };
    // QRect::right() is left + width - 1, the last pixel inside the rectangle, which is where the
    // line lies; bottom() works the same way.
    const auto right = [](const QRect& r) { return QPoint(r.right(), r.center().y()); };
    const auto bottom = [](const QRect& r) { return QPoint(r.center().x(), r.bottom()); };
    EXPECT_EQ(at(2, 1, right), QColor(Qt::blue));
    EXPECT_EQ(at(2, 1, bottom), QColor(Qt::blue));
    EXPECT_EQ(at(0, 0, bottom), QColor(Qt::green));
    EXPECT_NE(at(2, 1, [](const QRect& r) { return r.center(); }), QColor(Qt::blue));
}
