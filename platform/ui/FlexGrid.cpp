// FlexGrid: the grid control of the system's lists, month grid and tables of contents.
#include "ui/FlexGrid.h"

#include "com/ComError.h"
#include "ui/FlexGridModel.h"
#include "ui/KeyCodes.h"
#include "vb/Colors.h"
#include "vb/Screen.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ui {

namespace {

// Shows a table of texts from a shared model in two table views: one scrolls, the other lies over
// its top margin and holds the fixed rows. Both views pass mouse and key events back to the grid,
// which keeps the cursor and selection itself, and both draw through one delegate that calls the
// grid's cell painter; printing uses that painter too. A change goes into the model first and then
// leads to a repaint or, when the shape changed, to a rebuild of the views. With redraw off the
// rebuild waits until redraw is turned on again, so long fills cost one refresh. Sizes are stored
// in twips and turned into pixels where they are used.
constexpr int defaultColTwips = 975;

// Turns a grid alignment into Qt's flags. The nine named values map directly; another value aligns
// by content, numbers to the right and other text to the left, both centred vertically. Painting
// and the spill test both rely on this, so a number under such an alignment does not count as
// left-aligned.
Qt::Alignment qtAlignment(int flex, const QString& text)
{
    switch (flex) {
    case FlexGrid::AlignLeftTop:
        return Qt::AlignLeft | Qt::AlignTop;
    case FlexGrid::AlignLeftCenter:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case FlexGrid::AlignLeftBottom:
        return Qt::AlignLeft | Qt::AlignBottom;
    case FlexGrid::AlignCenterTop:
        return Qt::AlignHCenter | Qt::AlignTop;
    case FlexGrid::AlignCenterCenter:
        return Qt::AlignCenter;
    case FlexGrid::AlignCenterBottom:
        return Qt::AlignHCenter | Qt::AlignBottom;
    case FlexGrid::AlignRightTop:
        return Qt::AlignRight | Qt::AlignTop;
    case FlexGrid::AlignRightCenter:
        return Qt::AlignRight | Qt::AlignVCenter;
    case FlexGrid::AlignRightBottom:
        return Qt::AlignRight | Qt::AlignBottom;
    default: {
        bool number = false;
        text.trimmed().toDouble(&number);
        // The first try reads the C locale's form, the second the user's. "1.5" passes at once,
        // "1,5" only where the user's locale has a decimal comma. An empty text passes neither and
        // goes to the left.
        if (!number)
            QLocale().toDouble(text.trimmed(), &number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}

} // namespace

// The cells' texts laid out once and drawn again from their layouts while the text, the font,
// the alignment and, for an elided text, the room for it stay the same: shaping the texts is
// most of a grid's paint, and a list or a month is painted again and again unchanged.
class FlexGridTexts {
public:
    // What makes two laid-out texts interchangeable. A field added here must go into the
    // comparison and the hash as well, or a cell could be drawn from another cell's layout.
    struct Key {
        QString text;
        QFont font;
        int flags;
        int width; // the room for the text where it is elided, else -1
        bool operator==(const Key& o) const
        {
            // The two integers are compared first because they are cheap; the text and font are
            // looked at when those agree.
            return flags == o.flags && width == o.width && text == o.text && font == o.font;
        }
    };
    // Must cover no field that the comparison leaves out, since equal keys have to give equal
    // hashes. As a friend it is found by QHash through the key's type.
    friend size_t qHash(const Key& k, size_t seed = 0) { return qHashMulti(seed, k.text, k.font, k.flags, k.width); }

    // The layout of `key`, made when missing; all are dropped once there are many.
    const QTextLayout& layout(const Key& key)
    {
        // The returned reference points at a heap object, so it survives a rehash of the table,
        // but not the clearing below. A caller should finish drawing with it before asking for the
        // next layout.
        auto it = layouts_.constFind(key);
        if (it != layouts_.constEnd())
            return **it;
        // Clearing comes before the insertion, so the table holds 2000 layouts at most. Dropping
        // all of them needs no record of use; what is still on screen is laid out again at the
        // next paint.
        if (layouts_.size() >= 2000)
            layouts_.clear();
        const QString shown =
            key.width >= 0 ? QFontMetrics(key.font).elidedText(key.text, Qt::ElideRight, key.width) : key.text;
        auto layout = std::make_shared<QTextLayout>(shown, key.font);
        QTextOption option;
        // The direction is fixed rather than taken from the text, which fits the caller: it sends
        // painters with a right-to-left direction another way.
        option.setTextDirection(Qt::LeftToRight);
        layout->setTextOption(option);
        // Without this QTextLayout throws most of its shaping away at endLayout, and each draw
        // would shape the text again, which is the work this store exists to save.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000); // one line, never wrapped
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        layouts_.insert(key, layout);
        return *layout;
    }

private:
    // Held by shared pointer because a QTextLayout cannot be copied, while QHash needs values that
    // can.
    QHash<Key, std::shared_ptr<QTextLayout>> layouts_;
};

// The QTableView that shows the cells; all input goes to the grid, which keeps the
// selection itself.
class FlexGridView : public QTableView {
public:
    // The hidden headers still hold the row and column sizes. Fixed resize mode leaves those sizes
    // to the grid, and the base's selection, editing, tab moves and auto scroll are off because
    // the grid does or leaves out these things itself.
    explicit FlexGridView(FlexGrid* grid, QWidget* parent) : QTableView(parent), grid_(grid)
    {
        horizontalHeader()->hide();
        verticalHeader()->hide();
        // Lets a column be set to a width of 0, which the grid treats like a hidden one when it
        // looks for visible columns.
        horizontalHeader()->setMinimumSectionSize(0);
        verticalHeader()->setMinimumSectionSize(1);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        setShowGrid(false);
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTabKeyNavigation(false);
        setWordWrap(false);
        setCornerButtonEnabled(false);
        setFrameShape(QFrame::NoFrame);
        // Rows scroll as whole items, so the row at the top edge starts there; topRow and
        // setTopRow build on that.
        setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        // With pixel steps in both views the scroll value of one can be copied to the other and
        // the columns line up.
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setAutoScroll(false);
        viewport()->setMouseTracking(true); // mouseMove is raised with no button held too
    }
    // Opens a strip above the scrolling cells into which the grid lays the view of the fixed rows.
    // The wrapper is needed because setViewportMargins is protected in the base.
    void setTopMargin(int px) { setViewportMargins(0, px, 0, 0); }
    // The grid is going: nothing reaches it any more (focus leaves while children die).
    void detach() { grid_ = nullptr; }

protected:
    // The base handler is left out here and in the other mouse and key handlers, so that
    // QTableView does not move a current index of its own beside the grid's cursor.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (grid_)
            grid_->viewMousePress(this, e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (grid_)
            grid_->viewMouseMove(this, e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (grid_)
            grid_->viewMouseRelease(this, e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (grid_)
            grid_->viewMouseDoubleClick(this, e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (grid_)
            grid_->viewKeyPress(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        if (grid_)
            grid_->viewKeyRelease(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        // Goes past QAbstractItemView's handler, which would pick a current cell on focus. The
        // viewport is repainted because the highlight and the focus rectangle can depend on the
        // focus.
        QAbstractScrollArea::focusInEvent(e);
        viewport()->update();
        if (grid_)
            emit grid_->gotFocus();
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QAbstractScrollArea::focusOutEvent(e);
        viewport()->update();
        if (grid_)
            emit grid_->lostFocus();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QTableView::resizeEvent(e);
        // Limited to the scrolling view: updateFixedGeometry resizes the fixed view, whose own
        // resize event must not start the same work again.
        if (grid_ && this == grid_->view_)
            grid_->updateFixedGeometry();
    }
    // The room for the cells changes with the scroll bars too, not only with the grid.
    bool viewportEvent(QEvent* e) override
    {
        // The base handles the resize first, since extendLastCol reads the viewport's width and
        // scrolls nothing itself.
        const bool done = QTableView::viewportEvent(e);
        if (e->type() == QEvent::Resize && grid_ && this == grid_->view_)
            grid_->extendLastCol();
        return done;
    }

private:
    // Not owned; null once detach has been called, which is why the handlers test it.
    FlexGrid* grid_;
};

// Paints each cell from the store: colours, fonts, alignment, lines, borders, selection.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The store can be smaller than the shape a view was last told of, until the model is
        // published again. Such an index has no cell to read, so nothing is drawn for it.
        if (index.row() >= grid_->model_->rows() || index.column() >= grid_->model_->cols())
            return;
        // The focus is asked of the scrolling view for both views, because the fixed one never
        // takes it.
        grid_->paintCell(*p, option.rect, index.row(), index.column(), false, grid_->view_->hasFocus());
    }

private:
    FlexGrid* grid_;
};

// The order matters: the fixed model is built on the main model, and the fixed view is made a
// child of the scrolling view so that it can lie in that view's top margin. The look and the first
// sync come last, when both views have their models and the colours are set.
FlexGrid::FlexGrid(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    model_ = new FlexGridModel(this);
    fixedModel_ = new FlexGridFixedModel(model_, this);
    view_ = new FlexGridView(this, this);
    fixedView_ = new FlexGridView(this, view_);
    fixedView_->setFocusPolicy(Qt::NoFocus);
    fixedView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixedView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setModel(model_);
    fixedView_->setModel(fixedModel_);
    auto* delegate = new FlexGridDelegate(this);
    view_->setItemDelegate(delegate);
    fixedView_->setItemDelegate(delegate);
    setFocusProxy(view_);
    // One direction is enough: the fixed view shows no scroll bars and takes no input that would
    // scroll it.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, fixedView_->horizontalScrollBar(),
            &QScrollBar::setValue);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    backColor_ = vb::toQColor(vb::vbWindowBackground);
    foreColor_ = vb::toQColor(vb::vbWindowText);
    backColorFixed_ = vb::toQColor(vb::vbButtonFace);
    foreColorFixed_ = vb::toQColor(vb::vbButtonText);
    backColorSel_ = vb::toQColor(vb::vbHighlight);
    foreColorSel_ = vb::toQColor(vb::vbHighlightText);
    backColorBkg_ = vb::toQColor(0x808080);
    gridColor_ = vb::toQColor(0xC0C0C0);
    gridColorFixed_ = vb::toQColor(0x808080);
    sheetBorder_ = vb::toQColor(vb::vbBlack);
    applyLook();
    syncViews();
}

FlexGrid::~FlexGrid()
{
    // The views are child widgets and die in the base destructor, after the grid's own members are
    // gone. Cutting the link here keeps a late focus or resize event from calling into them.
    view_->detach();
    fixedView_->detach();
}

// ---------------------------------------------------------------- checks and refreshing

void FlexGrid::checkRow(int row) const
{
    // Valid rows run from 0 to rows() - 1, so a grid without rows rejects each number. The public
    // methods call this before they index the model.
    if (row < 0 || row >= model_->rows())
        throw com::ComError(com::ERR_SUBSCRIPT, QStringLiteral("FlexGrid"));
}

void FlexGrid::checkCol(int col) const
{
    if (col < 0 || col >= model_->cols())
        throw com::ComError(com::ERR_SUBSCRIPT, QStringLiteral("FlexGrid"));
}

void FlexGrid::checkCell(int row, int col) const
{
    checkRow(row);
    checkCol(col);
}

// The height of a row that has none of its own: a font 15 pixels high gives rows of 19. It follows
// the grid's font, not a cell's.
int FlexGrid::defaultRowPixels() const
{
    return fontMetrics().height() + 4;
}

// A negative stored height means the default; 0 is a height of its own and stays 0.
int FlexGrid::rowPixels(int row) const
{
    const int h = model_->rowInfo(row).height;
    return h >= 0 ? vb::twipsToPixelsY(h) : defaultRowPixels();
}

int FlexGrid::colPixels(int col) const
{
    const int w = model_->column(col).width;
    return vb::twipsToPixelsX(w >= 0 ? w : defaultColTwips);
}

// Scrolling to a cell in a hidden column does nothing in QTableView, and its rectangle is empty.
// Methods that care about the row alone therefore go through this column. The answer is 0 when no
// column is visible.
int FlexGrid::firstVisibleCol() const
{
    for (int c = 0; c < model_->cols(); ++c)
        if (!model_->column(c).hidden && colPixels(c) > 0)
            return c;
    return 0;
}

// To be called after the row, column or fixed counts have changed. The cursor is clamped first, so
// that the painting and scrolling that follow meet valid cells. With redraw off the pending flag
// stays set and setRedraw does the sync.
void FlexGrid::structureChanged()
{
    clampSelection();
    structurePending_ = true;
    if (redraw_ != RedrawNone)
        syncViews();
}

// With redraw off nothing has to be remembered, because setRedraw calls this again when it is
// turned on. Merged runs depend on the texts, so a change of content can change them too.
void FlexGrid::contentChanged()
{
    if (redraw_ == RedrawNone)
        return;
    view_->viewport()->update();
    fixedView_->viewport()->update();
    if (mergeCells_ != MergeNever)
        scheduleSpans();
}

// Tells both views the present shape and re-applies the sizes a reset forgets.
void FlexGrid::syncViews()
{
    // The model is published only when its shape differs from what the views know; the steps below
    // run each time and so also serve changes of size or look.
    if (structurePending_ || !model_->inSync()) {
        model_->publish();
        structurePending_ = false;
    }
    // Follows the main model's publishing, because the fixed model is built on it and must offer
    // rows that exist there.
    fixedModel_->setFixedRows(fixedRows_);
    fixedModel_->publish();
    view_->verticalHeader()->setDefaultSectionSize(defaultRowPixels());
    fixedView_->verticalHeader()->setDefaultSectionSize(defaultRowPixels());
    for (int c = 0; c < model_->cols(); ++c) {
        const auto& col = model_->column(c);
        for (auto* v : {view_, fixedView_}) {
            v->setColumnWidth(c, colPixels(c));
            v->setColumnHidden(c, col.hidden);
        }
    }
    for (int r = 0; r < model_->rows(); ++r) {
        // Rows without a height of their own take the default section size set above, so the loop
        // leaves them out.
        if (model_->rowInfo(r).height >= 0) {
            view_->setRowHeight(r, rowPixels(r));
            if (r < fixedRows_)
                fixedView_->setRowHeight(r, rowPixels(r));
        }
    }
    // The fixed rows show in the view at the top; the scrolling view leaves them out.
    const int hide = std::min(std::max(hiddenFixedRows_, fixedRows_), model_->rows());
    // Runs over the old and the new fixed rows, so rows that are no longer fixed come back. When
    // the count falls from 2 to 1, row 0 stays hidden in the scrolling view and row 1 is shown
    // again.
    for (int r = 0; r < hide; ++r)
        view_->setRowHidden(r, r < fixedRows_);
    hiddenFixedRows_ = std::min(fixedRows_, model_->rows());
    updateFixedGeometry();
    if (mergeCells_ != MergeNever || spansPending_)
        applySpans();
    if (pendingShowRow_ >= 0) {
        // The request is copied and cleared before the call, so that it is carried out once and
        // showCell may store a new one. A row that has gone since then is dropped, and a column
        // past the end becomes the last.
        const int r = pendingShowRow_, c = pendingShowCol_;
        pendingShowRow_ = pendingShowCol_ = -1;
        if (r < model_->rows())
            showCell(r, std::min(c, model_->cols() - 1));
    }
    // Has to follow the column loop, which has just set the last column back to its stored width.
    extendLastCol();
    view_->viewport()->update();
    fixedView_->viewport()->update();
}

void FlexGrid::extendLastCol()
{
    if (!extendLastCol_)
        return;
    // Each time another visible column turns up, the one before it joins the sum of the others.
    // Widths 50, 70 and 60 in a viewport of 300 give others = 120, so the last column becomes 180
    // wide. In a viewport of 150 only 30 would be left, and it keeps its 60. The stored width is
    // not touched.
    int last = -1, others = 0;
    for (int c = 0; c < model_->cols(); ++c)
        if (!model_->column(c).hidden && colPixels(c) > 0) {
            if (last >= 0)
                others += colPixels(last);
            last = c;
        }
    if (last < 0)
        return;
    const int width = std::max(colPixels(last), view_->viewport()->width() - others);
    view_->setColumnWidth(last, width);
    // Both views need the same width, or the fixed rows would not line up with the cells below.
    fixedView_->setColumnWidth(last, width);
}

void FlexGrid::setExtendLastCol(bool extend)
{
    extendLastCol_ = extend;
    // A whole sync, because switching the stretch off must give the last column its stored width
    // back.
    syncViews();
}

void FlexGrid::updateFixedGeometry()
{
    int h = 0;
    for (int r = 0; r < std::min(fixedRows_, model_->rows()); ++r)
        h += rowPixels(r);
    // The margin is set before the viewport's place is read, since it moves the viewport down. Two
    // fixed rows of 19 pixels give a margin of 38; the cells then start at 38 and the fixed view
    // covers the 38 pixels above.
    view_->setTopMargin(h);
    const QRect vp = view_->viewport()->geometry();
    fixedView_->setGeometry(vp.left(), vp.top() - h, vp.width(), h);
    fixedView_->setVisible(h > 0);
    // The connection made in the constructor passes on changes alone. A new width can change the
    // scroll range, so the value is copied once more.
    fixedView_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value());
}

// Collects the work: a loop that sets a thousand texts asks for merging a thousand times, yet
// applySpans runs once when control returns to the event loop. The grid is the timer's context, so
// nothing is called after its end.
void FlexGrid::scheduleSpans()
{
    if (spansPending_)
        return;
    spansPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // A sync in between may have merged already and cleared the flag.
        if (spansPending_ && redraw_ != RedrawNone)
            applySpans();
    });
}

// Merges equal neighbouring texts: down the columns marked for it, along the rows marked.
void FlexGrid::applySpans()
{
    spansPending_ = false;
    // Old spans go in each mode, so that switching merging off takes them away. Spilling needs no
    // spans either, as paintCell draws it.
    view_->clearSpans();
    fixedView_->clearSpans();
    if (mergeCells_ == MergeNever || mergeCells_ == MergeSpill || !model_->inSync())
        return;
    const int rows = model_->rows(), cols = model_->cols();
    const bool fixedOnly = mergeCells_ == MergeFixedOnly;
    // Marks the cells taken by a merge down a column, so that the pass along the rows neither
    // starts nor continues in them and no two spans overlap. The size is computed in size_t, where
    // a large grid does not overflow an int.
    std::vector<uint8_t> used(size_t(rows) * size_t(cols), 0);
    for (int c = 0; c < cols; ++c) {
        // In the fixed-only mode a scrollable column can merge only within fixed rows; without any
        // there is nothing to find in it.
        if (!model_->column(c).merge || (fixedOnly && c >= fixedCols_ && fixedRows_ == 0))
            continue;
        int r = 0;
        while (r < rows) {
            int end = r;
            const QString& t = model_->text(r, c);
            const bool inFixed = r < fixedRows_;
            // A run ends at the border of the fixed rows, because the two sides are shown by
            // different views. With one fixed row and the texts A, A, A, B, row 0 stays alone and
            // rows 1 and 2 become one span. Empty cells do not merge.
            while (end + 1 < rows && !t.isEmpty() && model_->text(end + 1, c) == t && (end + 1 < fixedRows_) == inFixed)
                ++end;
            const bool allowed = !fixedOnly || inFixed || c < fixedCols_;
            if (end > r && allowed) {
                (inFixed ? fixedView_ : view_)->setSpan(r, c, end - r + 1, 1);
                for (int k = r; k <= end; ++k)
                    used[size_t(k) * size_t(cols) + size_t(c)] = 1;
            }
            r = end + 1;
        }
    }
    for (int r = 0; r < rows; ++r) {
        if (!model_->rowInfo(r).merge)
            continue;
        const bool inFixed = r < fixedRows_;
        int c = 0;
        while (c < cols) {
            int end = c;
            const QString& t = model_->text(r, c);
            // A cell already inside a column span is stepped over as a run of one, which gets no
            // span.
            if (!used[size_t(r) * size_t(cols) + size_t(c)])
                while (end + 1 < cols && !t.isEmpty() && model_->text(r, end + 1) == t &&
                       !used[size_t(r) * size_t(cols) + size_t(end + 1)])
                    ++end;
            const bool allowed = !fixedOnly || inFixed || c < fixedCols_;
            if (end > c && allowed)
                (inFixed ? fixedView_ : view_)->setSpan(r, c, 1, end - c + 1);
            c = end + 1;
        }
    }
}

// Hands the views what they keep themselves, the background and the scroll bar policies, and
// repaints. The other colours are read from the grid at each paint, so for them the repaint alone
// does the work.
void FlexGrid::applyLook()
{
    for (auto* v : {view_, fixedView_}) {
        QPalette p = v->palette();
        p.setColor(QPalette::Base, backColorBkg_);
        // Replaces the plain background; paintCell then leaves ordinary cells unfilled so that the
        // picture shows through.
        if (!picture_.isNull())
            p.setBrush(QPalette::Base, QBrush(picture_));
        v->setPalette(p);
        v->viewport()->update();
    }
    const bool h = scrollBars_ == ScrollBarHorizontal || scrollBars_ == ScrollBarBoth;
    const bool v = scrollBars_ == ScrollBarVertical || scrollBars_ == ScrollBarBoth;
    view_->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ---------------------------------------------------------------- shape

int FlexGrid::rows() const
{
    return model_->rows();
}

int FlexGrid::cols() const
{
    return model_->cols();
}

void FlexGrid::setRows(int rows)
{
    // A negative count is taken as 0. The fixed count is cut to the new number of rows before
    // structureChanged, because the sync reads both.
    rows = std::max(rows, 0);
    model_->resize(rows, model_->cols(), false);
    fixedRows_ = std::min(fixedRows_, rows);
    structureChanged();
}

void FlexGrid::setCols(int cols)
{
    cols = std::max(cols, 0);
    model_->resize(model_->rows(), cols, false);
    fixedCols_ = std::min(fixedCols_, cols);
    structureChanged();
}

void FlexGrid::setFixedRows(int n)
{
    n = std::max(n, 0);
    // Unlike setRows, which cuts the fixed count, this makes the grid grow: 3 fixed rows asked of
    // a grid with one row give it 3 rows.
    if (n > model_->rows())
        model_->resize(n, model_->cols(), false);
    fixedRows_ = n;
    structureChanged();
}

void FlexGrid::setFixedCols(int n)
{
    n = std::max(n, 0);
    if (n > model_->cols())
        model_->resize(model_->rows(), n, false);
    fixedCols_ = n;
    structureChanged();
}

// Inserts a row from texts separated by tabs; a negative index appends. Texts beyond the last
// column are dropped: "a", "b" and "c" in a grid of two columns leave "c" out. An index equal to
// the row count is allowed, a larger one raises an error before anything is changed.
void FlexGrid::addItem(const QString& item, int index)
{
    const int rows = model_->rows();
    if (index < 0)
        index = rows;
    if (index > rows)
        throw com::ComError(com::ERR_SUBSCRIPT, QStringLiteral("FlexGrid"));
    // A scrollable row can be inserted without a rebuild when the views know the present shape and
    // redraw is on. A fixed row changes the top strip as well, so it takes the full way.
    const bool live = redraw_ != RedrawNone && !structurePending_ && index >= fixedRows_;
    model_->insertRow(index, live);
    const QStringList cells = item.split(QLatin1Char('\t'));
    for (int c = 0; c < std::min(int(cells.size()), model_->cols()); ++c)
        model_->setText(index, c, cells[c]);
    if (index < fixedRows_)
        ++fixedRows_;
    // Rows below the insertion move down with the cursor, as they would with their texts.
    if (row_ >= index && row_ >= 0 && rows > 0)
        ++row_;
    // The end of the selection moves on its own, so a row inserted inside the selection widens it:
    // with the cursor in row 2 and the end in row 5, an insertion at 4 moves the end to 6. No
    // selection signal is raised.
    if (rowSel_ >= index && rowSel_ >= 0 && rows > 0)
        ++rowSel_;
    if (live) {
        // Needed for the first row of a grid that was empty, where the cursor is still -1 and now
        // gets a cell.
        clampSelection();
        model_->cellsChanged(index, 0, index, model_->cols() - 1);
        contentChanged();
    } else {
        structureChanged();
    }
}

void FlexGrid::removeItem(int index)
{
    checkRow(index);
    const bool live = redraw_ != RedrawNone && !structurePending_ && index >= fixedRows_;
    model_->removeRow(index, live);
    if (index < fixedRows_)
        --fixedRows_;
    // A cursor on the removed row keeps its number and so stands on the row that moved up. If that
    // was the last row, clampSelection puts it on the new last one. No signal is raised for either
    // move.
    if (row_ > index)
        --row_;
    if (rowSel_ > index)
        --rowSel_;
    if (live) {
        clampSelection();
        contentChanged();
    } else {
        structureChanged();
    }
}

// Works on one rectangle: the whole grid, the part without fixed rows and columns, or the
// selection with its corners sorted. An empty rectangle, as when all rows are fixed, ends the call
// without a change.
void FlexGrid::clear(ClearWhere where, ClearWhat what)
{
    const int rows = model_->rows(), cols = model_->cols();
    if (rows == 0 || cols == 0)
        return;
    int r1 = 0, c1 = 0, r2 = rows - 1, c2 = cols - 1;
    if (where == ClearScrollable) {
        r1 = fixedRows_;
        c1 = fixedCols_;
    } else if (where == ClearSelection) {
        getSelection(r1, c1, r2, c2);
        if (r1 < 0 || c1 < 0)
            return;
    }
    if (r1 > r2 || c1 > c2)
        return;
    if (what == ClearEverything || what == ClearText)
        for (int r = r1; r <= r2; ++r)
            for (int c = c1; c <= c2; ++c)
                model_->setText(r, c, QString());
    if (what == ClearEverything || what == ClearFormatting)
        model_->clearFormats(r1, c1, r2, c2);
    // Data belongs to rows, so it is cleared for the whole row even where the selection covers
    // some of its columns.
    if (what == ClearEverything || what == ClearData)
        for (int r = r1; r <= r2; ++r)
            model_->rowInfo(r).data = QVariant();
    model_->cellsChanged(r1, c1, r2, c2);
    contentChanged();
}

// ---------------------------------------------------------------- cells

QString FlexGrid::textMatrix(int row, int col) const
{
    checkCell(row, col);
    return model_->text(row, col);
}

// The model takes the text at once, so it can be read back with redraw off; only the word to the
// views is held back.
void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    checkCell(row, col);
    model_->setText(row, col, text);
    if (redraw_ != RedrawNone) {
        model_->cellsChanged(row, col, row, col);
        contentChanged();
    }
}

void FlexGrid::setRowTexts(int row, const QStringList& texts)
{
    checkRow(row);
    model_->setRowTexts(row, texts);
    if (redraw_ != RedrawNone) {
        model_->cellsChanged(row, 0, row, model_->cols() - 1);
        contentChanged();
    }
}

QString FlexGrid::text() const
{
    // Reading without a cursor gives an empty text, while setText raises an error in the same
    // state.
    if (row_ < 0 || col_ < 0)
        return QString();
    return model_->text(row_, col_);
}

void FlexGrid::setText(const QString& text)
{
    if (row_ < 0 || col_ < 0)
        throw com::ComError(com::ERR_SUBSCRIPT, QStringLiteral("FlexGrid"));
    setTextMatrix(row_, col_, text);
}

// Gives the value a cell is shown with, not just what was stored for it: its own format first,
// then the column's or the fixed area's setting, then the grid's. Unset is -1 for alignment and
// bold, an invalid colour, an empty font name or a size of 0. paintCell follows the same order, so
// the two have to be changed together.
QVariant FlexGrid::cell(CellProperty what, int row, int col) const
{
    checkCell(row, col);
    const FlexCellFormat& f = model_->format(row, col);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    switch (what) {
    case CellText:
        return model_->text(row, col);
    case CellAlignment: {
        if (f.align >= 0)
            return int(f.align);
        const auto& c = model_->column(col);
        return fixed && c.fixedAlignment >= 0 ? c.fixedAlignment : c.alignment;
    }
    case CellBackColor:
        return f.back.isValid() ? f.back : (fixed ? backColorFixed_ : backColor_);
    case CellForeColor:
        return f.fore.isValid() ? f.fore : (fixed ? foreColorFixed_ : foreColor_);
    case CellFontName:
        return f.fontName.isEmpty() ? font().family() : f.fontName;
    case CellFontSize:
        return f.fontSize > 0 ? double(f.fontSize) : font().pointSizeF();
    case CellFontBold:
        return f.bold >= 0 ? bool(f.bold) : font().bold();
    }
    return {};
}

// The corners may come in any order. Once they are sorted, checking the two of them covers the
// whole block, and no cell is changed if either is out of range.
void FlexGrid::setCell(CellProperty what, int row1, int col1, int row2, int col2, const QVariant& value)
{
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    checkCell(row1, col1);
    checkCell(row2, col2);
    if (what == CellText) {
        const QString t = value.toString();
        for (int r = row1; r <= row2; ++r)
            for (int c = col1; c <= col2; ++c)
                model_->setText(r, c, t);
    } else {
        // An invalid QVariant takes the cell's own setting away: alignment and bold become -1, the
        // colour invalid, the font name empty and the size 0. Cells then fall back to the column
        // or the grid.
        model_->changeFormat(row1, col1, row2, col2, [&](FlexCellFormat& f, int, int) {
            switch (what) {
            case CellAlignment:
                f.align = int8_t(value.isValid() ? value.toInt() : -1);
                break;
            case CellBackColor:
                f.back = value.value<QColor>();
                break;
            case CellForeColor:
                f.fore = value.value<QColor>();
                break;
            case CellFontName:
                f.fontName = value.toString();
                break;
            case CellFontSize:
                f.fontSize = value.toFloat();
                break;
            case CellFontBold:
                f.bold = int8_t(value.isValid() ? (value.toBool() ? 1 : 0) : -1);
                break;
            case CellText:
                break;
            }
        });
    }
    if (redraw_ != RedrawNone) {
        model_->cellsChanged(row1, col1, row2, col2);
        contentChanged();
    }
}

void FlexGrid::cellBorder(const QColor& color, int left, int top, int right, int bottom, int vertical, int horizontal)
{
    int r1, c1, r2, c2;
    getSelection(r1, c1, r2, c2);
    if (r1 < 0 || c1 < 0)
        return;
    setCellBorder(r1, c1, r2, c2, color, left, top, right, bottom, vertical, horizontal);
}

// An inner line is stored once, as the right or bottom edge of the cell before it; left and top go
// only to the cells on the outer side. For rows 1 to 2 and columns 1 to 2, cell (1,1) gets left,
// top, vertical and horizontal, while cell (2,2) gets just right and bottom.
void FlexGrid::setCellBorder(int row1, int col1, int row2, int col2, const QColor& color, int left, int top, int right,
                             int bottom, int vertical, int horizontal)
{
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    checkCell(row1, col1);
    checkCell(row2, col2);
    auto setEdge = [&](FlexCellFormat::Edge& e, int width) {
        // Keep leaves the edge as it is, while a width of 0 removes the line and its colour.
        if (width == Keep)
            return;
        // The limit of 100 keeps the width within an int8_t, which ends at 127.
        e.width = int8_t(std::clamp(width, 0, 100));
        e.color = width > 0 ? color : QColor();
    };
    model_->changeFormat(row1, col1, row2, col2, [&](FlexCellFormat& f, int r, int c) {
        if (c == col1)
            setEdge(f.edges[FlexCellFormat::Left], left);
        if (r == row1)
            setEdge(f.edges[FlexCellFormat::Top], top);
        setEdge(f.edges[FlexCellFormat::Right], c == col2 ? right : vertical);
        setEdge(f.edges[FlexCellFormat::Bottom], r == row2 ? bottom : horizontal);
    });
    if (redraw_ != RedrawNone) {
        model_->cellsChanged(row1, col1, row2, col2);
        contentChanged();
    }
}

QVariant FlexGrid::rowData(int row) const
{
    checkRow(row);
    return model_->rowInfo(row).data;
}

void FlexGrid::setRowData(int row, const QVariant& data)
{
    checkRow(row);
    model_->rowInfo(row).data = data;
}

// ---------------------------------------------------------------- columns

QString FlexGrid::colKey(int col) const
{
    checkCol(col);
    return model_->column(col).key;
}

void FlexGrid::setColKey(int col, const QString& key)
{
    checkCol(col);
    model_->column(col).key = key;
}

// Compares without regard to case and gives the first match from the left. Keys are not checked
// for duplicates when set, so of two equal ones the second is not found here. The answer is -1,
// not an error, when there is none.
int FlexGrid::colIndex(const QString& key) const
{
    for (int c = 0; c < model_->cols(); ++c)
        if (model_->column(c).key.compare(key, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant FlexGrid::colData(int col) const
{
    checkCol(col);
    return model_->column(col).data;
}

void FlexGrid::setColData(int col, const QVariant& data)
{
    checkCol(col);
    model_->column(col).data = data;
}

int FlexGrid::colWidth(int col) const
{
    checkCol(col);
    const int w = model_->column(col).width;
    return w >= 0 ? w : defaultColTwips;
}

void FlexGrid::setColWidth(int col, int twips)
{
    checkCol(col);
    // Any negative width becomes -1, which stands for the default width.
    model_->column(col).width = std::max(twips, -1);
    // While a change of shape is pending the views may not have this column yet; the next sync
    // then sets the width from the model.
    if (model_->inSync() && !structurePending_) {
        view_->setColumnWidth(col, colPixels(col));
        fixedView_->setColumnWidth(col, colPixels(col));
        // The column may be the stretched one, or its new width may leave that one more or less
        // room.
        extendLastCol();
    }
}

int FlexGrid::colAlignment(int col) const
{
    checkCol(col);
    return model_->column(col).alignment;
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    checkCol(col);
    model_->column(col).alignment = alignment;
    contentChanged();
}

int FlexGrid::fixedAlignment(int col) const
{
    checkCol(col);
    return model_->column(col).fixedAlignment;
}

void FlexGrid::setFixedAlignment(int col, int alignment)
{
    checkCol(col);
    model_->column(col).fixedAlignment = alignment;
    contentChanged();
}

bool FlexGrid::colHidden(int col) const
{
    checkCol(col);
    return model_->column(col).hidden;
}

void FlexGrid::setColHidden(int col, bool hidden)
{
    checkCol(col);
    // The stored width stays, so the column comes back as wide as it was.
    model_->column(col).hidden = hidden;
    if (model_->inSync() && !structurePending_) {
        view_->setColumnHidden(col, hidden);
        fixedView_->setColumnHidden(col, hidden);
    }
}

bool FlexGrid::mergeCol(int col) const
{
    checkCol(col);
    return model_->column(col).merge;
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    checkCol(col);
    model_->column(col).merge = merge;
    contentChanged();
}

bool FlexGrid::mergeRow(int row) const
{
    checkRow(row);
    return model_->rowInfo(row).merge;
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    checkRow(row);
    model_->rowInfo(row).merge = merge;
    contentChanged();
}

void FlexGrid::setMergeCells(int mode)
{
    mergeCells_ = mode;
    // Called directly rather than through contentChanged, which does no merging in the mode
    // without merges and would leave the old spans in place.
    if (redraw_ != RedrawNone)
        applySpans();
}

// ---------------------------------------------------------------- rows and scrolling

int FlexGrid::rowHeight(int row) const
{
    checkRow(row);
    const int h = model_->rowInfo(row).height;
    // The default is worked out from the font at each call, so the answer changes with the grid's
    // font as long as the row has no height of its own.
    return h >= 0 ? h : vb::pixelsToTwipsY(defaultRowPixels());
}

void FlexGrid::setRowHeight(int row, int twips)
{
    checkRow(row);
    model_->rowInfo(row).height = std::max(twips, -1);
    if (model_->inSync() && !structurePending_) {
        view_->setRowHeight(row, rowPixels(row));
        if (row < fixedRows_) {
            fixedView_->setRowHeight(row, rowPixels(row));
            // A fixed row's height is part of the top margin, so the cells below have to move as
            // well.
            updateFixedGeometry();
        }
    }
}

int FlexGrid::topRow() const
{
    // Position 0 is just below the fixed rows, as these lie outside this viewport. With no row
    // there the first scrollable row is given, or the last row when all are fixed, and 0 for an
    // empty grid.
    const int r = view_->rowAt(0);
    return r >= 0 ? r : std::min(fixedRows_, std::max(model_->rows() - 1, 0));
}

void FlexGrid::setTopRow(int row)
{
    checkRow(row);
    // A fixed row is already at the top, so this is no error; a row outside the grid is, through
    // the check above.
    if (row < fixedRows_ || !model_->inSync())
        return;
    view_->scrollTo(model_->index(row, firstVisibleCol()), QAbstractItemView::PositionAtTop);
}

bool FlexGrid::rowIsVisible(int row) const
{
    checkRow(row);
    if (row < fixedRows_)
        return true;
    if (!model_->inSync())
        return false;
    const QRect r = view_->visualRect(model_->index(row, firstVisibleCol()));
    // A row that shows in part counts as visible: in a viewport 100 pixels high, one from 95 to
    // 113 does. The empty rectangle of a hidden cell fails the height test.
    return r.height() > 0 && r.bottom() >= 0 && r.top() < view_->viewport()->height();
}

void FlexGrid::showCell(int row, int col)
{
    checkCell(row, col);
    // Scrolling needs views that know the present shape, so the request waits for the next sync.
    // Only the latest is kept, and a waiting one makes setRedraw choose the sync over a plain
    // repaint.
    if (redraw_ == RedrawNone || !model_->inSync() || structurePending_) {
        pendingShowRow_ = row;
        pendingShowCol_ = col;
        return;
    }
    if (model_->column(col).hidden || colPixels(col) == 0)
        col = firstVisibleCol();
    // The scrolling view hides the fixed rows and could not scroll to one. The first scrollable
    // row stands in for it, so that the column comes into sight.
    if (row < fixedRows_) {
        view_->scrollTo(model_->index(std::min(fixedRows_, model_->rows() - 1), col));
        return;
    }
    view_->scrollTo(model_->index(row, col));
}

int FlexGrid::pageRows() const
{
    // Counts rows of the default height, whatever heights single rows have: 200 pixels at 19 each
    // make a page of 10. The lower limits prevent a division by zero and let a page key move by
    // one row at least.
    return std::max(1, view_->viewport()->height() / std::max(1, defaultRowPixels()));
}

// ---------------------------------------------------------------- selection

void FlexGrid::clampSelection()
{
    // Brings the cursor and the selection's end back into the grid after a change of shape. All
    // four are -1 exactly when the grid has no cells, a state the other methods test for. It
    // raises no signals; those belong to changeSelection.
    const int rows = model_->rows(), cols = model_->cols();
    if (rows == 0 || cols == 0) {
        row_ = col_ = rowSel_ = colSel_ = -1;
        return;
    }
    if (row_ < 0 || col_ < 0) {
        // A grid with cells always has a cursor: the first scrollable cell.
        row_ = rowSel_ = std::min(fixedRows_, rows - 1);
        col_ = colSel_ = std::min(fixedCols_, cols - 1);
        return;
    }
    row_ = std::min(row_, rows - 1);
    rowSel_ = std::clamp(rowSel_, 0, rows - 1);
    col_ = std::min(col_, cols - 1);
    colSel_ = std::clamp(colSel_, 0, cols - 1);
}

// The one way for moves by the user and by the program. Only the user's moves ask the two
// before-signals, and a cancel there leaves everything as it was and returns false. The
// after-signals follow both kinds of move. A call that changes nothing returns true without a
// signal, so repeated calls for the same cell are cheap.
bool FlexGrid::changeSelection(int row, int col, int rowSel, int colSel, bool byUser)
{
    if (row == row_ && col == col_ && rowSel == rowSel_ && colSel == colSel_)
        return true;
    const int oldRow = row_, oldCol = col_, oldRowSel = rowSel_, oldColSel = colSel_;
    const bool cursorMoves = row != row_ || col != col_;
    if (byUser) {
        bool cancel = false;
        if (cursorMoves) {
            emit beforeRowColChange(oldRow, oldCol, row, col, cancel);
            if (cancel)
                return false;
        }
        emit beforeSelChange(oldRowSel, oldColSel, rowSel, colSel, cancel);
        if (cancel)
            return false;
    }
    // All four are stored before the after-signals, so a handler that reads the grid finds the new
    // cursor; the old one comes with the signal.
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    if (redraw_ != RedrawNone) {
        view_->viewport()->update();
        fixedView_->viewport()->update();
    }
    if (cursorMoves)
        emit afterRowColChange(oldRow, oldCol, row, col);
    emit afterSelChange(oldRowSel, oldColSel, rowSel, colSel);
    return true;
}

void FlexGrid::setRow(int row)
{
    checkRow(row);
    // The selection shrinks to the cursor's new cell, in its columns too. A wider selection is set
    // afterwards with setRowSel and setColSel, or at once with select.
    changeSelection(row, col_, row, col_);
}

void FlexGrid::setCol(int col)
{
    checkCol(col);
    changeSelection(row_, col, row_, col);
}

void FlexGrid::setRowSel(int row)
{
    checkRow(row);
    changeSelection(row_, col_, row, colSel_);
}

void FlexGrid::setColSel(int col)
{
    checkCol(col);
    changeSelection(row_, col_, rowSel_, col);
}

void FlexGrid::select(int row1, int col1, int row2, int col2)
{
    // A negative second corner means the same row or column as the first, so two arguments can
    // select one cell. The first corner becomes the cursor and may lie below or to the right of
    // the second.
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    checkCell(row1, col1);
    checkCell(row2, col2);
    changeSelection(row1, col1, row2, col2);
}

void FlexGrid::getSelection(int& row1, int& col1, int& row2, int& col2) const
{
    // Sorts the cursor and the selection's end into top left and bottom right; without a cursor
    // the results are -1. The columns are the stored ones even in row mode, where isSelected
    // ignores them.
    row1 = std::min(row_, rowSel_);
    row2 = std::max(row_, rowSel_);
    col1 = std::min(col_, colSel_);
    col2 = std::max(col_, colSel_);
}

bool FlexGrid::isSelected(int row, int col) const
{
    if (row_ < 0)
        return false;
    int r1, c1, r2, c2;
    getSelection(r1, c1, r2, c2);
    if (row < r1 || row > r2)
        return false;
    return selectionMode_ == SelectionByRow || (col >= c1 && col <= c2);
}

// ---------------------------------------------------------------- look

void FlexGrid::setRedraw(int mode)
{
    // Read before the new mode is stored, because just the step from off to on has held-back work
    // to do. Switching between two modes that both draw ends at the return below.
    const bool wasOff = redraw_ == RedrawNone;
    redraw_ = mode;
    view_->setUpdatesEnabled(mode != RedrawNone);
    fixedView_->setUpdatesEnabled(mode != RedrawNone);
    if (mode == RedrawNone || !wasOff)
        return;
    // Only a changed shape needs the views rebuilt; changed cells need a repaint.
    if (structurePending_ || !model_->inSync() || pendingShowRow_ >= 0)
        syncViews();
    else
        contentChanged();
}

// Makes one setter per colour. A colour stored in a cell's own format still goes before these when
// the cell is painted.
#define QV_FLEX_COLOUR_SETTER(Name, member)                                                                            \
    void FlexGrid::set##Name(const QColor& c)                                                                          \
    {                                                                                                                  \
        member = c;                                                                                                    \
        applyLook();                                                                                                   \
    }
QV_FLEX_COLOUR_SETTER(BackColor, backColor_)
QV_FLEX_COLOUR_SETTER(ForeColor, foreColor_)
QV_FLEX_COLOUR_SETTER(BackColorFixed, backColorFixed_)
QV_FLEX_COLOUR_SETTER(ForeColorFixed, foreColorFixed_)
QV_FLEX_COLOUR_SETTER(BackColorSel, backColorSel_)
QV_FLEX_COLOUR_SETTER(ForeColorSel, foreColorSel_)
QV_FLEX_COLOUR_SETTER(BackColorBkg, backColorBkg_)
QV_FLEX_COLOUR_SETTER(BackColorAlternate, backColorAlternate_)
QV_FLEX_COLOUR_SETTER(GridColor, gridColor_)
QV_FLEX_COLOUR_SETTER(GridColorFixed, gridColorFixed_)
QV_FLEX_COLOUR_SETTER(SheetBorder, sheetBorder_)
#undef QV_FLEX_COLOUR_SETTER

void FlexGrid::setHighLight(int mode)
{
    highLight_ = mode;
    applyLook();
}

void FlexGrid::setFocusRect(int mode)
{
    focusRect_ = mode;
    applyLook();
}

void FlexGrid::setScrollBars(int mode)
{
    scrollBars_ = mode;
    applyLook();
}

void FlexGrid::setEllipsis(int mode)
{
    ellipsis_ = mode;
    applyLook();
}

void FlexGrid::setPicture(const QPixmap& picture)
{
    picture_ = picture;
    applyLook();
}

// One line of a cell's text in `r`, placed as QPainter::drawText places a single line, from the
// grid's laid-out texts. Printing, line breaks, tabs and right-to-left painting take the
// painter's own way.
void FlexGrid::drawCellText(QPainter& p, const QRect& r, int flags, const QString& text, bool elide,
                            bool printing) const
{
    // Such characters need the painter's own treatment, which a layout of one plain line does not
    // give. Printing also stays out of the store, whose layouts are made for the screen.
    if (printing || p.layoutDirection() != Qt::LeftToRight ||
        std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r' || c == u'\t'; })) {
        p.drawText(r, flags | Qt::TextSingleLine,
                   elide ? p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()) : text);
        return;
    }
    if (!texts_)
        texts_ = std::make_unique<FlexGridTexts>();
    // The room is part of the key only for an elided text, so resizing a column reuses the layouts
    // of all others. The reference is used up in this call, before another layout is asked for.
    const QTextLayout& layout = texts_->layout({text, p.font(), flags, elide ? r.width() : -1});
    const QTextLine line = layout.lineAt(0);
    // Places the text by hand, as the layout starts at 0, 0. A text 40 wide and 15 high in a
    // rectangle of 100 by 19, right-aligned and centred vertically, gets x = 60 and y = 2. Left
    // and top keep the 0.
    const qreal height = line.ascent() + line.descent();
    qreal x = 0, y = 0;
    if (flags & Qt::AlignBottom)
        y = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        y = (r.height() - height) / 2;
    if (flags & Qt::AlignRight)
        x = r.width() - line.horizontalAdvance();
    else if (flags & Qt::AlignHCenter)
        x = (r.width() - line.horizontalAdvance()) / 2;
    const QPointF at(r.x() + x, r.y() + y);
    // Saving the painter and setting a clip cost time in each cell, so this is done only where the
    // text would stick out. With TextDontClip the caller has set a clip already.
    const bool clip =
        !(flags & Qt::TextDontClip) && !QRectF(r).contains(QRectF(at, QSizeF(line.naturalTextWidth(), height)));
    if (clip) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    layout.draw(&p, at);
    if (clip)
        p.restore();
}

// Paints from back to front: the background, the text, the grid lines, the cell's own borders and
// the focus rectangle, each over what came before. It reads the model and changes nothing there,
// so the screen and the printer can share it.
void FlexGrid::paintCell(QPainter& p, const QRect& rect, int row, int col, bool printing, bool focused) const
{
    const FlexCellFormat& f = model_->format(row, col);
    const bool fixed = row < fixedRows_ || col < fixedCols_;
    // Fixed cells and printouts never show the selection; highlighting with focus also needs the
    // view to have it.
    const bool highlight = !printing && !fixed && isSelected(row, col) &&
                           (highLight_ == HighlightAlways || (highLight_ == HighlightWithFocus && focused));
    QColor back, fore;
    if (highlight) {
        back = backColorSel_;
        fore = foreColorSel_;
    } else {
        // The stripes count from the first scrollable row: with one fixed row, row 1 has the plain
        // colour and row 2 the alternate. An invalid alternate colour switches them off.
        back = f.back.isValid()                                                 ? f.back
               : fixed                                                          ? backColorFixed_
               : (backColorAlternate_.isValid() && (row - fixedRows_) % 2 == 1) ? backColorAlternate_
                                                                                : backColor_;
        fore = f.fore.isValid() ? f.fore : (fixed ? foreColorFixed_ : foreColor_);
    }
    // With a picture, ordinary cells stay unfilled and let the viewport's background through. A
    // printout has no such background, so there they are filled.
    if (picture_.isNull() || printing || highlight || f.back.isValid() || fixed)
        p.fillRect(rect, back);

    // Starts from the grid's font and replaces what the format sets. It takes the format as an
    // argument because a spilled text is drawn in the font of the cell it comes from.
    const auto fontOf = [this](const FlexCellFormat& format) {
        QFont font = this->font();
        if (!format.fontName.isEmpty())
            font.setFamily(format.fontName);
        if (format.fontSize > 0)
            font.setPointSizeF(format.fontSize);
        if (format.bold >= 0)
            font.setBold(format.bold != 0);
        return font;
    };
    p.setFont(fontOf(f));
    p.setPen(fore);
    const QString& t = model_->text(row, col);
    // The same order as in cell(): the cell's own, the column's setting for fixed cells, then the
    // column's alignment.
    const auto alignmentOf = [&](int r, int c) {
        const FlexCellFormat& cf = model_->format(r, c);
        const auto& column = model_->column(c);
        return cf.align >= 0                           ? cf.align
               : (fixed && column.fixedAlignment >= 0) ? column.fixedAlignment
                                                       : column.alignment;
    };
    // Spilling: a left-aligned text runs on through the empty cells to its right, each of
    // them drawing its part of the text of the nearest filled cell to its left.
    const bool spill = mergeCells_ == MergeSpill && !fixed;
    const auto spills = [&](int r, int c) {
        return !model_->text(r, c).isEmpty() &&
               (qtAlignment(alignmentOf(r, c), model_->text(r, c)) & Qt::AlignHorizontal_Mask) == Qt::AlignLeft;
    };
    // -1 means no filled cell has been met, -2 that the nearest one does not spill, which ends the
    // search too. With "Total" in column 1 and columns 2 and 3 empty, painting column 3 passes
    // column 2 and finds 1. A right-aligned number there gives -2, and the cell stays empty.
    int source = -1;
    if (spill && t.isEmpty()) {
        for (int c = col - 1; c >= fixedCols_ && source == -1; --c)
            if (!model_->text(row, c).isEmpty())
                source = spills(row, c) ? c : -2;
    }
    // Tells whether the cell to the right continues the text. If so the line between them is left
    // out, as it would cut through the letters.
    const bool runsOn = spill && (t.isEmpty() ? source >= 0 : spills(row, col)) && col + 1 < model_->cols() &&
                        model_->text(row, col + 1).isEmpty();
    if (!t.isEmpty()) {
        const int align = alignmentOf(row, col);
        const QRect textRect = rect.adjusted(2, 0, -2, 0);
        if (runsOn) {
            p.save();
            // Each cell draws its own part, so the clip is the whole cell rather than the text's
            // rectangle, which is 2 pixels narrower on either side and would leave gaps at the
            // borders.
            p.setClipRect(rect);
            drawCellText(p, textRect, int(qtAlignment(align, t)) | Qt::TextDontClip, t, false, printing);
            p.restore();
        } else {
            drawCellText(p, textRect, int(qtAlignment(align, t)), t, ellipsis_ == EllipsisEnd, printing);
        }
    } else if (source >= 0) {
        const FlexCellFormat& sf = model_->format(row, source);
        int offset = 0;
        // Moves the start back to the source cell. With the source in column 1, 60 wide, and
        // column 2 at 40, column 3 gets an offset of 100 and draws the text from 100 pixels to the
        // left of itself. Hidden columns take no room.
        for (int c = source; c < col; ++c)
            offset += model_->column(c).hidden ? 0 : colPixels(c);
        p.save();
        p.setClipRect(rect);
        p.setFont(fontOf(sf));
        // A selected cell keeps the selection's text colour, so that the text stays readable on
        // its background.
        if (!highlight && sf.fore.isValid())
            p.setPen(sf.fore);
        const QString& st = model_->text(row, source);
        drawCellText(p, QRect(rect.left() - offset + 2, rect.top(), offset + rect.width(), rect.height()),
                     int(qtAlignment(alignmentOf(row, source), st)) | Qt::TextDontClip, st, false, printing);
        p.restore();
    }
    // Grid lines on the right and bottom of each cell, then the cell's own borders. On the
    // screen a line is the one-pixel rectangle it covers, which fills much faster.
    const QColor& lines = fixed ? gridColorFixed_ : gridColor_;
    if (!printing && p.transform().type() <= QTransform::TxTranslate && !p.testRenderHint(QPainter::Antialiasing)) {
        if (!runsOn)
            p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), lines);
        p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), lines);
    } else {
        p.setPen(lines);
        if (!runsOn)
            p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    // The plain indexes 0 to 3 below mean left, top, right and bottom and have to agree with the
    // order of the named edges.
    const auto& e = f.edges;
    if (e[FlexCellFormat::Left].width > 0)
        p.fillRect(QRect(rect.left(), rect.top(), e[0].width, rect.height()), e[0].color);
    if (e[FlexCellFormat::Top].width > 0)
        p.fillRect(QRect(rect.left(), rect.top(), rect.width(), e[1].width), e[1].color);
    if (e[FlexCellFormat::Right].width > 0)
        p.fillRect(QRect(rect.right() - e[2].width + 1, rect.top(), e[2].width, rect.height()), e[2].color);
    if (e[FlexCellFormat::Bottom].width > 0)
        p.fillRect(QRect(rect.left(), rect.bottom() - e[3].width + 1, rect.width(), e[3].width), e[3].color);
    if (!printing && focused && focusRect_ != FocusRectNone && row == row_ && col == col_) {
        // Takes the text colour already chosen, so it also shows against the selection's
        // background.
        QPen pen(fore, focusRect_ == FocusRectHeavy ? 2 : 1, Qt::DotLine);
        p.setPen(pen);
        p.drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

int FlexGrid::widthTwips() const
{
    return vb::pixelsToTwipsX(width());
}

void FlexGrid::setWidthTwips(int twips)
{
    resize(vb::twipsToPixelsX(twips), height());
}

int FlexGrid::heightTwips() const
{
    return vb::pixelsToTwipsY(height());
}

void FlexGrid::setHeightTwips(int twips)
{
    resize(width(), vb::twipsToPixelsY(twips));
}

// ---------------------------------------------------------------- printing

bool FlexGrid::printGrid(const QString& docName, bool showDialog)
{
    // The result is false only when the user leaves the dialog without accepting; a printer that
    // cannot be started raises an error from print instead.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    if (showDialog) {
        QPrintDialog dialog(&printer, window());
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    print(printer, docName);
    return true;
}

void FlexGrid::print(QPagedPaintDevice& device, const QString& docName)
{
    Q_UNUSED(docName);
    QPainter p(&device);
    if (!p.isActive())
        throw com::ComError(com::ERR_INVALID_CALL, QStringLiteral("FlexGrid"),
                            QStringLiteral("The printer could not be started"));
    // Screen pixels to device pixels, so the printout keeps the grid's proportions.
    const double scale = device.logicalDpiX() / 96.0;
    p.scale(scale, scale);
    p.setFont(font());
    // The page in the grid's own pixels: at 600 dots per inch the scale is 6.25, and a device
    // width of 4800 becomes 768.
    const QRect page(0, 0, int(device.width() / scale), int(device.height() / scale));
    std::vector<int> cols;
    for (int c = 0; c < model_->cols(); ++c)
        if (!model_->column(c).hidden && colPixels(c) > 0)
            cols.push_back(c);
    auto paintRow = [&](int r, int y) {
        int x = 0;
        for (int c : cols) {
            const QRect rect(x, y, colPixels(c), rowPixels(r));
            // A column that starts beyond the right edge is left out, and one that crosses it is
            // cut there; no further page is begun for the rest.
            if (rect.left() < page.width())
                paintCell(p, rect, r, c, true, false);
            x += colPixels(c);
        }
    };
    // Draws the fixed rows at the top of a page and returns where the others start; called again
    // for each new page, so the headings repeat.
    auto paintFixed = [&]() {
        int y = 0;
        for (int r = 0; r < std::min(fixedRows_, model_->rows()); ++r) {
            paintRow(r, y);
            y += rowPixels(r);
        }
        return y;
    };
    int y = paintFixed();
    const int firstY = y;
    for (int r = fixedRows_; r < model_->rows(); ++r) {
        // A row that does not fit goes to a new page, unless it is the first below the fixed rows.
        // Without that second test a row taller than the page would keep an empty page before it.
        // With a page of 1000, fixed rows of 38 and rows of 19, 50 rows fit and end at 988; the
        // next would reach 1007.
        if (y + rowPixels(r) > page.height() && y > firstY) {
            device.newPage();
            y = paintFixed();
        }
        paintRow(r, y);
        y += rowPixels(r);
    }
}

QWidget* FlexGrid::viewportOf(int row) const
{
    // Belongs to cellRect, whose rectangle is in the coordinates of this viewport and not of the
    // grid.
    return row >= 0 && row < fixedRows_ ? fixedView_->viewport() : view_->viewport();
}

QRect FlexGrid::cellRect(int row, int col) const
{
    checkCell(row, col);
    if (row < fixedRows_)
        return fixedView_->visualRect(fixedModel_->index(row, col));
    return view_->visualRect(model_->index(row, col));
}

// ---------------------------------------------------------------- input

void FlexGrid::trackMouse(FlexGridView* view, const QPoint& pos)
{
    // Gives -1 where no cell lies under the pointer. The handlers below call it before they raise
    // their signals, so a receiver finds the cell already set.
    mouseRow_ = view->rowAt(pos.y());
    mouseCol_ = view->columnAt(pos.x());
}

namespace {
QPointF gridTwips(QWidget* grid, QWidget* from, const QPointF& pos)
{
    // Both viewports are mapped to the grid's own corner, so a position means the same whether the
    // pointer is over fixed or scrolling cells.
    const QPoint p = from->mapTo(grid, pos.toPoint());
    return QPointF(vb::pixelsToTwipsX(p.x()), vb::pixelsToTwipsY(p.y()));
}
} // namespace

// Goes in a set order: the cell under the pointer, the focus, beforeMouseDown, the selection, then
// mouseDown, whose receiver thus sees the new cursor. A cancel stops the selection but not
// mouseDown.
void FlexGrid::viewMousePress(FlexGridView* view, QMouseEvent* e)
{
    trackMouse(view, e->position().toPoint());
    const QPointF at = gridTwips(this, view->viewport(), e->position());
    const int button = mouseButton(e->button());
    const int shift = shiftState(e->modifiers());
    view_->setFocus(Qt::MouseFocusReason);
    // A receiver may delete the grid, for instance by closing its form. After the signal the
    // members can be used only if this pointer is still set.
    QPointer<FlexGrid> alive(this);
    bool cancel = false;
    emit beforeMouseDown(button, shift, float(at.x()), float(at.y()), cancel);
    if (!alive)
        return;
    const int mr = mouseRow_, mc = mouseCol_;
    if (!cancel && e->button() == Qt::LeftButton && mr >= fixedRows_ && mc >= fixedCols_ && mr >= 0 && mc >= 0) {
        const bool byRow = selectionMode_ == SelectionByRow;
        // With Shift the cursor stays and the end of the selection goes to the cell. In row mode a
        // plain click puts the cursor in the first scrollable column and the end in the last.
        if ((shift & 1) && allowSelection_ && row_ >= 0)
            changeSelection(row_, col_, mr, byRow ? colSel_ : mc, true);
        else if (byRow)
            changeSelection(mr, fixedCols_, mr, model_->cols() - 1, true);
        else
            changeSelection(mr, mc, mr, mc, true);
        dragging_ = true;
    }
    if (alive)
        emit mouseDown(button, shift, float(at.x()), float(at.y()));
}

void FlexGrid::viewMouseMove(FlexGridView* view, QMouseEvent* e)
{
    trackMouse(view, e->position().toPoint());
    const QPointF at = gridTwips(this, view->viewport(), e->position());
    // Outside the cells the row or column is -1, and over fixed ones it is too small, so the
    // selection then stays as it was. Moves within one cell raise mouseMove but no selection
    // signal, because changeSelection finds nothing new.
    if (dragging_ && allowSelection_ && (e->buttons() & Qt::LeftButton) && mouseRow_ >= fixedRows_ &&
        mouseCol_ >= fixedCols_ && row_ >= 0)
        changeSelection(row_, col_, mouseRow_, selectionMode_ == SelectionByRow ? colSel_ : mouseCol_, true);
    emit mouseMove(mouseButton(e->buttons()), shiftState(e->modifiers()), float(at.x()), float(at.y()));
}

void FlexGrid::viewMouseRelease(FlexGridView* view, QMouseEvent* e)
{
    trackMouse(view, e->position().toPoint());
    const QPointF at = gridTwips(this, view->viewport(), e->position());
    // Ended before the signals, so a receiver that opens a window does not leave the drag running.
    dragging_ = false;
    QPointer<FlexGrid> alive(this);
    emit mouseUp(mouseButton(e->button()), shiftState(e->modifiers()), float(at.x()), float(at.y()));
    // Click follows mouseUp and needs just the left button: it is also raised over fixed cells and
    // after a drag.
    if (alive && e->button() == Qt::LeftButton)
        emit click();
}

void FlexGrid::viewMouseDoubleClick(FlexGridView* view, QMouseEvent* e)
{
    // Qt sends this in place of the second press, so there is no mouseDown for it; the release
    // that follows raises mouseUp and click as usual.
    trackMouse(view, e->position().toPoint());
    if (e->button() == Qt::LeftButton)
        emit dblClick();
}

void FlexGrid::viewKeyPress(QKeyEvent* e)
{
    int code = keyCode(e);
    const int shift = shiftState(e->modifiers());
    QPointer<FlexGrid> alive(this);
    // The receiver gets the code by reference. Setting it to 0 uses the key up, with no keyPress
    // and no move; another value is what moveByKey acts on.
    if (code != 0) {
        emit keyDown(code, shift);
        if (!alive)
            return;
        if (code == 0) {
            e->accept();
            return;
        }
    }
    const QString typed = e->text();
    // Control characters below 32, such as Enter and Escape, are passed on as well as printable
    // ones.
    if (!typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0).unicode() < 32)) {
        int ascii = typed.at(0).unicode();
        emit keyPress(ascii);
        if (!alive)
            return;
    }
    // A key the grid has no use for is ignored, so that Qt offers it to the parent widgets.
    if (moveByKey(code, shift))
        e->accept();
    else
        e->ignore();
}

void FlexGrid::viewKeyRelease(QKeyEvent* e)
{
    int code = keyCode(e);
    if (code != 0)
        emit keyUp(code, shiftState(e->modifiers()));
    e->accept();
}

// The grid's own moves: arrows, pages, Home and End; Shift extends when selection is allowed.
bool FlexGrid::moveByKey(int code, int shift)
{
    const int rows = model_->rows(), cols = model_->cols();
    // Without a scrollable cell there is nowhere to go, and the key is left to others.
    if (row_ < 0 || rows <= fixedRows_ || cols <= fixedCols_)
        return false;
    const bool byRow = selectionMode_ == SelectionByRow;
    const bool extend = (shift & 1) && allowSelection_;
    // Extending starts from the selection's end and leaves the cursor where it is; a plain move
    // starts from the cursor.
    int r = extend ? rowSel_ : row_;
    int c = extend ? colSel_ : col_;
    switch (code) {
    case 40:
        ++r;
        break;
    case 38:
        --r;
        break;
    case 34:
        r += pageRows();
        break;
    case 33:
        r -= pageRows();
        break;
    case 37:
        // In row mode the sideways arrows do nothing but still count as used, so they do not reach
        // the form.
        if (byRow)
            return true;
        --c;
        break;
    case 39:
        if (byRow)
            return true;
        ++c;
        break;
    case 36:
        // Home goes to the first row in row mode and to the first column otherwise; with bit 2 of
        // the shift state it does both, to the top left cell. End mirrors this.
        if (byRow || (shift & 2))
            r = fixedRows_;
        if (!byRow)
            c = fixedCols_;
        break;
    case 35:
        if (byRow || (shift & 2))
            r = rows - 1;
        if (!byRow)
            c = cols - 1;
        break;
    default:
        return false;
    }
    // Moves stop at the edges of the scrollable part: in 50 rows, a page of 10 down from row 45
    // gives 55 and ends at 49.
    r = std::clamp(r, fixedRows_, rows - 1);
    c = std::clamp(c, fixedCols_, cols - 1);
    bool moved;
    if (extend)
        moved = changeSelection(row_, col_, r, byRow ? colSel_ : c, true);
    else if (byRow)
        moved = changeSelection(r, col_, r, colSel_, true);
    else
        moved = changeSelection(r, c, r, c, true);
    // A cancelled move does not scroll. The receivers of its signals may have removed rows or
    // columns, so the target is compared with the present size before it is shown.
    if (moved && r < model_->rows() && c < model_->cols())
        showCell(r, c);
    // True even when the move was cancelled or already at the edge: the key was the grid's and
    // goes no further.
    return true;
}

} // namespace ui
