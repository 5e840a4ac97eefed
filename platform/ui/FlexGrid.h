// FlexGrid: the grid control of the system's lists, month grid and tables of contents.
#pragma once

#include "Export.h"

#include <QColor>
#include <QFrame>
#include <QPixmap>
#include <QRect>
#include <QVariant>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QKeyEvent;
class QMouseEvent;

namespace ui {

class FlexGridModel;
class FlexGridView;
class FlexGridFixedModel;
class FlexGridTexts;

// Rows and columns are counted from 0, fixed rows and columns included. Widths, heights and
// mouse positions are in twips. Cell texts live in a model (FlexGridModel) shown by a
// QTableView; fixed rows stay in place while the rows below scroll. Bad indexes throw
// com::ComError (subscript out of range). The selection is the rectangle between the
// cursor cell (row, col) and the other corner (rowSel, colSel); setting row or col collapses
// it onto the cursor. Selection changes made by code raise the after-events too; the
// cancellable before-events come only for the user's mouse and keys.
class QV_PLATFORM_EXPORT FlexGrid : public QFrame {
    Q_OBJECT
    // The cursor cell's text, as checks read what a grid shows.
    Q_PROPERTY(QString text READ text)

public:
    enum Alignment {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignLeftBottom = 2,
        AlignCenterTop = 3,
        AlignCenterCenter = 4,
        AlignCenterBottom = 5,
        AlignRightTop = 6,
        AlignRightCenter = 7,
        AlignRightBottom = 8,
        AlignGeneral = 9, // numbers right, other texts left, vertically centred
    };
    enum SelectionMode { SelectionFree = 0, SelectionByRow = 1, SelectionByColumn = 2 };
    enum HighLight { HighlightNever = 0, HighlightAlways = 1, HighlightWithFocus = 2 };
    enum FocusRect { FocusRectNone = 0, FocusRectLight = 1, FocusRectHeavy = 2 };
    enum ScrollBars { ScrollBarNone = 0, ScrollBarHorizontal = 1, ScrollBarVertical = 2, ScrollBarBoth = 3 };
    enum Ellipsis { EllipsisNone = 0, EllipsisEnd = 1 };
    enum Redraw { RedrawNone = 0, RedrawDirect = 1, RedrawBuffered = 2 };
    // Free merges equal neighbouring texts of the columns with mergeCol and the rows with
    // mergeRow; FixedOnly merges only within fixed cells. Spill merges nothing: a left-aligned
    // text too long for its cell runs on into the empty cells to its right.
    enum MergeCells { MergeNever = 0, MergeFree = 1, MergeFixedOnly = 5, MergeSpill = 6 };
    enum ClearWhere { ClearEverywhere = 0, ClearScrollable = 1, ClearSelection = 2 };
    enum ClearWhat { ClearEverything = 0, ClearText = 1, ClearFormatting = 2, ClearData = 3 };
    // Cell properties for cell() and setCell() over a range.
    enum CellProperty {
        CellText,
        CellAlignment,
        CellBackColor, // invalid QColor: the grid's colour
        CellForeColor,
        CellFontName,
        CellFontSize, // points
        CellFontBold,
    };
    // Edge widths for cellBorder: a width in pixels, 0 removes the edge, Keep leaves it.
    static constexpr int Keep = -1;

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // --- shape
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int fixedCols() const { return fixedCols_; }
    void setFixedCols(int n);
    // Appends (index -1) or inserts a row; the text is split at TAB into cells from column 0.
    void addItem(const QString& item, int index = -1);
    void removeItem(int index);
    void clear(ClearWhere where = ClearEverywhere, ClearWhat what = ClearEverything);

    // --- cells
    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // One whole row of texts from column 0 (fast path for fills); missing cells become empty.
    void setRowTexts(int row, const QStringList& texts);
    QString text() const; // the cursor cell
    void setText(const QString& text);
    QVariant cell(CellProperty what, int row, int col) const;
    void setCell(CellProperty what, int row1, int col1, int row2, int col2, const QVariant& value);
    void setCell(CellProperty what, int row, int col, const QVariant& value)
    {
        setCell(what, row, col, row, col, value);
    }
    // Draws edges on the selection: left, top, right and bottom of the rectangle, and the lines
    // between its columns (vertical) and rows (horizontal).
    void cellBorder(const QColor& color, int left, int top, int right, int bottom, int vertical, int horizontal);
    void setCellBorder(int row1, int col1, int row2, int col2, const QColor& color, int left, int top, int right,
                       int bottom, int vertical, int horizontal);
    QVariant rowData(int row) const;
    void setRowData(int row, const QVariant& data);

    // --- columns
    QString colKey(int col) const;
    void setColKey(int col, const QString& key);
    // The column with this key (compared without regard to case), or -1.
    int colIndex(const QString& key) const;
    QVariant colData(int col) const;
    void setColData(int col, const QVariant& data);
    int colWidth(int col) const; // twips
    void setColWidth(int col, int twips);
    int colAlignment(int col) const;
    void setColAlignment(int col, int alignment);
    // Alignment of the column's fixed cells; -1 follows colAlignment.
    int fixedAlignment(int col) const;
    void setFixedAlignment(int col, int alignment);
    bool colHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool mergeCol(int col) const;
    void setMergeCol(int col, bool merge);
    bool mergeRow(int row) const;
    void setMergeRow(int row, bool merge);
    int mergeCells() const { return mergeCells_; }
    void setMergeCells(int mode);

    // --- rows
    int rowHeight(int row) const; // twips
    void setRowHeight(int row, int twips);
    int topRow() const;
    void setTopRow(int row);
    bool rowIsVisible(int row) const;
    void showCell(int row, int col);

    // --- selection
    int row() const { return row_; }
    void setRow(int row);
    int col() const { return col_; }
    void setCol(int col);
    int rowSel() const { return rowSel_; }
    void setRowSel(int row);
    int colSel() const { return colSel_; }
    void setColSel(int col);
    // Cursor at (row1, col1), other corner at (row2, col2).
    void select(int row1, int col1, int row2 = -1, int col2 = -1);
    // The selection as first row, first column, last row, last column.
    void getSelection(int& row1, int& col1, int& row2, int& col2) const;
    bool isSelected(int row, int col) const;
    int selectionMode() const { return selectionMode_; }
    void setSelectionMode(int mode) { selectionMode_ = mode; }
    bool allowSelection() const { return allowSelection_; }
    void setAllowSelection(bool allow) { allowSelection_ = allow; }
    // The cell under the mouse at the last mouse event; -1 beyond the last row or column.
    int mouseRow() const { return mouseRow_; }
    int mouseCol() const { return mouseCol_; }

    // --- look
    int redraw() const { return redraw_; }
    void setRedraw(int mode);
    void setRedraw(bool on) { setRedraw(on ? int(RedrawBuffered) : int(RedrawNone)); }
    QColor backColor() const { return backColor_; }
    void setBackColor(const QColor& c);
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& c);
    QColor backColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(const QColor& c);
    QColor foreColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(const QColor& c);
    QColor backColorSel() const { return backColorSel_; }
    void setBackColorSel(const QColor& c);
    QColor foreColorSel() const { return foreColorSel_; }
    void setForeColorSel(const QColor& c);
    // The area beyond the last row and column.
    QColor backColorBkg() const { return backColorBkg_; }
    void setBackColorBkg(const QColor& c);
    QColor backColorAlternate() const { return backColorAlternate_; }
    void setBackColorAlternate(const QColor& c);
    QColor gridColor() const { return gridColor_; }
    void setGridColor(const QColor& c);
    QColor gridColorFixed() const { return gridColorFixed_; }
    void setGridColorFixed(const QColor& c);
    QColor sheetBorder() const { return sheetBorder_; }
    void setSheetBorder(const QColor& c);
    int highLight() const { return highLight_; }
    void setHighLight(int mode);
    int focusRect() const { return focusRect_; }
    void setFocusRect(int mode);
    int scrollBars() const { return scrollBars_; }
    void setScrollBars(int mode);
    // The last shown column reaches the right edge of the cells' room, whatever the scroll bars
    // leave of it; its width is never less than its own.
    bool extendLastColumn() const { return extendLastCol_; }
    void setExtendLastCol(bool extend);
    int ellipsis() const { return ellipsis_; }
    void setEllipsis(int mode);
    // Picture drawn behind the cells; a null pixmap removes it.
    QPixmap picture() const { return picture_; }
    void setPicture(const QPixmap& picture);

    // The control's own size in twips, as the forms lay it out.
    int widthTwips() const;
    void setWidthTwips(int twips);
    int heightTwips() const;
    void setHeightTwips(int twips);

    // --- printing
    // Shows the platform's print dialog (when showDialog) and prints every row, the fixed
    // rows repeated on each page. Returns false when the user cancelled.
    bool printGrid(const QString& docName = QString(), bool showDialog = true);
    // Prints onto a device set up by the caller (a QPrinter or a QPdfWriter).
    void print(QPagedPaintDevice& device, const QString& docName = QString());

    // The widget that shows a row (the fixed rows' or the scrolling rows'), and a cell's
    // rectangle in that widget's coordinates: where a click on the cell lands.
    QWidget* viewportOf(int row) const;
    QRect cellRect(int row, int col) const;

signals:
    // Direct signals: by-reference parameters carry the handler's answer back.
    void beforeMouseDown(int button, int shift, float x, float y, bool& cancel);
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    void click();
    void dblClick();
    void beforeSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel, bool& cancel);
    void afterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel);
    void beforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool& cancel);
    void afterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    // keyCode set to 0 stops the grid's own handling of the key.
    void keyDown(int& keyCode, int shift);
    void keyPress(int& keyAscii);
    void keyUp(int& keyCode, int shift);
    void gotFocus();
    void lostFocus();

private:
    friend class FlexGridView;
    friend class FlexGridDelegate;

    void checkRow(int row) const;
    void checkCol(int col) const;
    void checkCell(int row, int col) const;
    // Applies a new selection with its events; false when a handler cancelled it. Only the
    // user's moves ask first: a list's own selections are never refused by its handlers.
    bool changeSelection(int row, int col, int rowSel, int colSel, bool byUser = false);
    void clampSelection();
    void structureChanged(); // rows or columns changed: refresh the views when drawing is on
    void contentChanged();   // texts or formats changed
    void syncViews();
    void scheduleSpans();
    void applySpans();
    void updateFixedGeometry();
    void extendLastCol();
    void applyLook();
    int pageRows() const;
    bool moveByKey(int keyCode, int shift);

    // Input from the views (the fixed rows' view reports rows as they are).
    void viewMousePress(FlexGridView* view, QMouseEvent* e);
    void viewMouseMove(FlexGridView* view, QMouseEvent* e);
    void viewMouseRelease(FlexGridView* view, QMouseEvent* e);
    void viewMouseDoubleClick(FlexGridView* view, QMouseEvent* e);
    void viewKeyPress(QKeyEvent* e);
    void viewKeyRelease(QKeyEvent* e);
    void trackMouse(FlexGridView* view, const QPoint& pos);
    void paintCell(QPainter& p, const QRect& rect, int row, int col, bool printing, bool focused) const;
    void drawCellText(QPainter& p, const QRect& rect, int flags, const QString& text, bool elide, bool printing) const;
    int defaultRowPixels() const;
    int rowPixels(int row) const;
    int colPixels(int col) const;
    int firstVisibleCol() const;

    FlexGridModel* model_;
    FlexGridFixedModel* fixedModel_; // the same store, fixed rows only
    FlexGridView* view_;
    FlexGridView* fixedView_;

    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int row_ = -1, col_ = -1, rowSel_ = -1, colSel_ = -1;
    int selectionMode_ = SelectionFree;
    bool allowSelection_ = true;
    int mouseRow_ = -1, mouseCol_ = -1;
    bool dragging_ = false;
    int redraw_ = RedrawBuffered;
    bool structurePending_ = false;
    bool spansPending_ = false;
    int mergeCells_ = MergeNever;
    int hiddenFixedRows_ = 0;
    int pendingShowRow_ = -1, pendingShowCol_ = -1;

    QColor backColor_, foreColor_, backColorFixed_, foreColorFixed_, backColorSel_, foreColorSel_;
    QColor backColorBkg_, backColorAlternate_, gridColor_, gridColorFixed_, sheetBorder_;
    int highLight_ = HighlightAlways;
    int focusRect_ = FocusRectLight;
    int scrollBars_ = ScrollBarBoth;
    int ellipsis_ = EllipsisNone;
    bool extendLastCol_ = false;
    QPixmap picture_;
    mutable std::unique_ptr<FlexGridTexts> texts_; // the laid-out texts of the cells painted
};

} // namespace ui
