// flxBrowserList: the window behind every grid browser, one grid turned into a list of
// records filled from SQL, with totals, an add-new record and selection by whole records.
#include "flxBrowserList.h"

#include "ComponentSession.h"
#include "QuorvaleSession.h"
#include "mBrowser.h"
#include "ui/FlexGrid.h"
#include "ui/KeyCodes.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Screen.h"
#include "vb/Variant.h"
#include "wbnDatabase.h"

#include <QDateTime>
#include <QResizeEvent>
#include <cmath>
#include <cstring>
#include <unordered_map>

// Shows records read from SQL in a single grid, where a record takes as many consecutive rows as
// the deepest column level created. Columns are created first and carry their level, style and
// total mark in the grid's column data; the format call then sizes the totals, and only after that
// will a query run. Filling, refreshing, deleting and reading share one placing rule: a field goes
// to the row of its level, in the next free cell of that row, so a change to the rule must be made
// in all of them. A shared busy flag lets the selection handler tell the code's own changes from
// the user's, which it widens to a whole record and passes to the owner.
Q_DECLARE_METATYPE(vb::Collection<QVariant>)

namespace qvBrowser {

namespace {

const QString MODULE = QStringLiteral("flxBrowserList");
// RowData and SelectedRow add the record's number to their result under this key, so CreateCol
// refuses it as a column name; otherwise two entries would claim the same key.
const QString rnumKey = QStringLiteral("RNUM");
// Deeper-level values are padded so that they run on across the hidden columns of their line.
const QString padding(255, QLatin1Char(' '));
// The style value that makes a level 1 text bold; on deeper levels the style has no effect on the
// look.
constexpr int styleBold = 2;
const QColor recordLine(0x80, 0x80, 0x80);

// The session's colour setting as a colour; invalid when the session has none.
QColor sessionColor(int32_t number)
{
    auto s = qvcommon::session();
    // With no session the colour comes back invalid, and the callers then leave the grid's present
    // colour as it is.
    if (!s)
        return {};
    const QVariant v = s->sysColor(number);
    if (!v.isValid() || vb::isNull(v))
        return {};
    return vb::toQColor(vb::CLng(v));
}

QString fieldText(const QVariant& v)
{
    // Null and missing values become an empty text here and never reach the conversion.
    if (!v.isValid() || vb::isNull(v))
        return QString();
    return vb::CStr(v);
}

// The texts of one column's dates and numbers during a fill: a list repeats the same days and
// durations many times, and each text is made once by the run time's rule.
class ColumnTexts {
public:
    QString text(const QVariant& v)
    {
        // The key is the exact bit pattern of the number. Singles and doubles have separate maps
        // because a single widened to double can have the same bits as a real double and still
        // need a different text.
        uint64_t key = 0;
        std::unordered_map<uint64_t, QString>* seen = nullptr;
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            std::memcpy(&key, &d, sizeof key);
            seen = v.typeId() == QMetaType::Float ? &singles_ : &numbers_;
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime t = v.toDateTime();
            // Day number times the 86,400,000 milliseconds of a day, plus the time of day, gives
            // each millisecond its own number. For day 2,460,000 that is about 2.1e14, far below
            // bit 60, so the time spec fits above it without touching the date.
            key = uint64_t(t.date().toJulianDay()) * 86400000u + uint64_t(t.time().msecsSinceStartOfDay()) +
                  (uint64_t(t.timeSpec()) << 60);
            seen = &dates_;
            break;
        }
        default:
            return fieldText(v);
        }
        if (auto it = seen->find(key); it != seen->end())
            return it->second;
        QString t = fieldText(v);
        // The map stops growing at 4096 texts, which bounds the memory for a column of mostly
        // different values. Later new values are converted each time, while those already stored
        // are still found.
        if (seen->size() < 4096)
            seen->emplace(key, t);
        return t;
    }

private:
    std::unordered_map<uint64_t, QString> numbers_, singles_, dates_;
};

// Restores drawing and the busy flag on every path out of a procedure that changes the grid.
class FillGuard {
public:
    FillGuard(ui::FlexGrid* grid, bool& busy, bool drawingOff) : grid_(grid), busy_(busy), drawingOff_(drawingOff)
    {
        // The flag is held by reference, so this sets the window's own busy_. Guards don't count
        // their nesting: the first one to end clears the flag, even if an outer one is still
        // alive.
        busy_ = true;
        if (drawingOff_)
            grid_->setRedraw(false);
    }
    ~FillGuard()
    {
        // Drawing is switched on again before the flag is cleared, so an event raised by the
        // switch still finds the window busy.
        if (drawingOff_)
            grid_->setRedraw(true);
        busy_ = false;
    }
    // A copy would restore drawing and clear the flag a second time, at the end of its own life,
    // so copying is ruled out.
    FillGuard(const FillGuard&) = delete;
    FillGuard& operator=(const FillGuard&) = delete;

private:
    ui::FlexGrid* grid_;
    bool& busy_;
    bool drawingOff_;
};

} // namespace

flxBrowserList::flxBrowserList(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(MODULE);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    // The grid is a child of this window, which deletes it; that is why a plain pointer and a
    // defaulted destructor are enough.
    VS2_ = new ui::FlexGrid(this);
    VS2_->setObjectName(QStringLiteral("VS2"));
    // The grid selects whole rows; the list widens every selection to whole records.
    VS2_->setSelectionMode(ui::FlexGrid::SelectionByRow);
    VS2_->setFocusRect(ui::FlexGrid::FocusRectNone);
    // A record's deeper lines (the details under a session) run on across the columns of their row.
    VS2_->setMergeCells(ui::FlexGrid::MergeSpill);

    connect(VS2_, &ui::FlexGrid::afterSelChange, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("VS2_AfterSelChange"),
                                  [this](int, int, int newRowSel, int) { VS2_AfterSelChange(newRowSel); }));
    connect(VS2_, &ui::FlexGrid::beforeMouseDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("VS2_BeforeMouseDown"),
                                  [this](int, int, float, float, bool& cancel) { VS2_BeforeMouseDown(cancel); }));
    connect(VS2_, &ui::FlexGrid::beforeSelChange, this,
            qvcommon::guardedSlot(
                MODULE, QStringLiteral("VS2_BeforeSelChange"),
                [this](int, int, int newRowSel, int, bool& cancel) { VS2_BeforeSelChange(newRowSel, cancel); }));
    connect(VS2_, &ui::FlexGrid::dblClick, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("VS2_DblClick"), [this] { VS2_DblClick(); }));
    connect(VS2_, &ui::FlexGrid::keyDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("VS2_KeyDown"),
                                  [this](int& keyCode, int shift) { VS2_KeyDown(keyCode, shift); }));
    // Set from press to release. VS2_BeforeSelChange refuses changes in between, so dragging can't
    // stretch the selection over several records.
    connect(VS2_, &ui::FlexGrid::mouseDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("VS2_MouseDown"), [this] { mouseDown_ = true; }));
    connect(VS2_, &ui::FlexGrid::mouseUp, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("VS2_MouseUp"), [this] { mouseDown_ = false; }));
}

flxBrowserList::~flxBrowserList() = default;

// ---------------------------------------------------------------- columns and look

void flxBrowserList::CreateCol(const QString& sName, float nWidth, const QString& sCaption, int32_t nAlignment,
                               int16_t nStyleSet, const QString& sNumberFormat, int32_t nDataType, int16_t inLevel,
                               bool bVisible, bool bTotal, int32_t nCaptionAlign)
{
    Q_UNUSED(sNumberFormat);
    Q_UNUSED(nDataType);
    Q_UNUSED(bVisible);
    reported(MODULE, QStringLiteral("CreateCol"), [&] {
        FillGuard guard(VS2_, busy_, false);
        if (sName == rnumKey)
            throw com::ComError(com::SYSTEM_ERROR, MODULE,
                                QStringLiteral("COLUMN NAME CANNOT BE '") + rnumKey +
                                    QStringLiteral("' SINCE IT USED TO RETURN THE SELECTED ROW NUMBER!"));
        // A level below 1 would write into the record above (or the header): refused.
        if (inLevel < 1)
            throw com::ComError(com::ERR_INVALID_CALL, MODULE);
        // The first column also creates the heading row. Record rows therefore start at row 1,
        // which the row arithmetic further down relies on.
        if (VS2_->rows() == 0) {
            VS2_->setRows(1);
            VS2_->setFixedRows(1);
        }
        VS2_->setCols(VS2_->cols() + 1);
        const int c = VS2_->cols() - 1;
        VS2_->setColKey(c, sName);
        // Kept with the column and read back by columnInfo, isTotalColumn and ColStyle. A total
        // column is known by the presence of the TOTAL entry; its value 0 is not read.
        vb::Collection<QVariant> data;
        data.Add(inLevel, QStringLiteral("LEVEL"));
        data.Add(nStyleSet, QStringLiteral("STYLE"));
        if (bTotal)
            data.Add(0, QStringLiteral("TOTAL"));
        VS2_->setColData(c, QVariant::fromValue(data));
        // Only level 1 columns have a width and a heading. A deeper column is hidden and serves to
        // hold its key and data, since its values are shown in the cells of the level 1 columns.
        // Level 1 columns must be created first: the n-th level 1 value is written to grid column
        // n, while its heading stays at the column's own index.
        if (inLevel == 1) {
            VS2_->setColWidth(c, int(vb::roundHalfEven(nWidth)));
            VS2_->setColAlignment(c, MapAlign(nAlignment));
            VS2_->setTextMatrix(0, c, sCaption.isEmpty() ? sName : sCaption);
            if (nWidth > 0)
                lastSizedCol_ = c;
            VS2_->setFixedAlignment(c, MapAlign(nCaptionAlign));
        } else {
            VS2_->setColHidden(c, true);
        }
        // The deepest level decides the height of a record: levels 1, 1, 2 and 3 give three rows
        // per record.
        if (inLevel > rowsPerRecord_)
            rowsPerRecord_ = inLevel;
    });
}

void flxBrowserList::SetGridFormat(bool inShowAddNewRow, bool bEllipsis, bool bWatermark, bool bHighlightWithFocus)
{
    reported(MODULE, QStringLiteral("SetGridFormat"), [&] {
        addNew_ = inShowAddNewRow;
        // One total per column existing now, so this must follow the last CreateCol. Until it has
        // run, fill and ColTotal raise a subscript error, and a total column added afterwards has
        // no place here and makes fill fail.
        totals_.assign(size_t(VS2_->cols()), 0.0f);
        totalsSized_ = true;
        FillGuard guard(VS2_, busy_, false);
        const int cols = VS2_->cols();
        if (VS2_->rows() > 0 && cols > 0) {
            // The last sized heading keeps a line in the old heading colour along its right edge.
            VS2_->select(0, std::min(lastSizedCol_, cols - 1));
            VS2_->cellBorder(VS2_->backColorFixed(), ui::FlexGrid::Keep, ui::FlexGrid::Keep, 1, ui::FlexGrid::Keep,
                             ui::FlexGrid::Keep, ui::FlexGrid::Keep);
        }
        const QColor heading = sessionColor(SYSCOLOR_HEADINGS);
        if (heading.isValid())
            VS2_->setBackColorFixed(heading);
        VS2_->setEllipsis(bEllipsis ? ui::FlexGrid::EllipsisEnd : ui::FlexGrid::EllipsisNone);
        if (VS2_->rows() > 0 && cols > 0) {
            VS2_->setCell(ui::FlexGrid::CellFontName, 0, 0, 0, cols - 1, QStringLiteral("Small Fonts"));
            VS2_->setCell(ui::FlexGrid::CellFontSize, 0, 0, 0, cols - 1, 7.0);
            VS2_->setCell(ui::FlexGrid::CellFontBold, 0, 0, 0, cols - 1, true);
            VS2_->setRowHeight(0, 250);
        }
        VS2_->setBackColorBkg(VS2_->backColor());
        VS2_->setSheetBorder(VS2_->backColor());
        VS2_->setGridColor(vb::toQColor(0xFFC0C0));
        // With a watermark the grid's present picture is left alone; nothing is loaded here.
        if (!bWatermark)
            VS2_->setPicture(QPixmap());
        VS2_->setHighLight(bHighlightWithFocus ? ui::FlexGrid::HighlightWithFocus : ui::FlexGrid::HighlightAlways);
    });
}

void flxBrowserList::DestroyFormat()
{
    reported(MODULE, QStringLiteral("DestroyFormat"), [&] {
        VS2_->setRows(0);
        VS2_->setCols(0);
        VS2_->clear();
    });
}

// ---------------------------------------------------------------- filling

std::vector<flxBrowserList::ColumnInfo> flxBrowserList::columnInfo() const
{
    std::vector<ColumnInfo> info(size_t(VS2_->cols()));
    for (int c = 0; c < VS2_->cols(); ++c) {
        const QVariant data = VS2_->colData(c);
        // A column without this data keeps the defaults: level 1, style 0 and no total.
        if (!data.canConvert<vb::Collection<QVariant>>())
            continue;
        auto coll = data.value<vb::Collection<QVariant>>();
        info[size_t(c)].level = vb::CInt(coll.Item(QStringLiteral("LEVEL")));
        info[size_t(c)].style = vb::CInt(coll.Item(QStringLiteral("STYLE")));
        info[size_t(c)].total = isTotalColumn(c);
    }
    return info;
}

bool flxBrowserList::isTotalColumn(int col) const
{
    // A failure while reading the column data counts as "no total" instead of stopping the caller.
    try {
        return VS2_->colData(col).value<vb::Collection<QVariant>>().Exists(QStringLiteral("TOTAL"));
    } catch (...) {
        return false;
    }
}

float flxBrowserList::cellNumber(const QString& text)
{
    // A deeper cell holding nothing but padding is blank too and counts as 0. Text that is neither
    // blank nor a number raises a type mismatch.
    if (text.trimmed().isEmpty())
        return 0.0f;
    const auto n = vb::numberFromText(text);
    if (!n)
        throw com::ComError(com::ERR_TYPE_MISMATCH, MODULE);
    return float(*n);
}

float flxBrowserList::fieldNumber(const QVariant& value, const QString& text)
{
    // A number from the data file is taken as it is; a text by the locale's rules.
    if (vb::isNumberType(value))
        return float(value.toDouble());
    return cellNumber(text);
}

void flxBrowserList::writeCell(int row, int col, const ColumnInfo& info, const QString& text)
{
    // Writes text and look together for a single refreshed cell. fill produces the same result in
    // two steps, texts first and looks by range, so the two must be kept in agreement.
    if (info.level == 1) {
        VS2_->setTextMatrix(row, col, text);
        if (info.style == styleBold)
            VS2_->setCell(ui::FlexGrid::CellFontBold, row, col, true);
    } else {
        VS2_->setTextMatrix(row, col, text + padding);
        VS2_->setCell(ui::FlexGrid::CellAlignment, row, col, int(ui::FlexGrid::AlignLeftCenter));
    }
}

void flxBrowserList::Requery(const QString& sSQL)
{
    reported(MODULE, QStringLiteral("Requery"), [&] {
        // fill's guard has ended when it returns, so the owner is called with drawing on and the
        // busy flag clear, and can read the selected record. If fill throws, the event is not
        // raised.
        fill(sSQL);
        // Raised also for an empty list; an error of the owner's handler goes to the caller.
        if (owner_)
            owner_->SelChanged();
    });
}

void flxBrowserList::fill(const QString& sSQL)
{
    if (!totalsSized_)
        throw com::ComError(com::ERR_SUBSCRIPT, MODULE);
    std::fill(totals_.begin(), totals_.end(), 0.0f);
    auto rs = qvcommon::database()->CreateRecordset(sSQL, wbnReadRecordset);
    FillGuard guard(VS2_, busy_, true);
    VS2_->setRows(VS2_->fixedRows());
    const QColor highlight = sessionColor(SYSCOLOR_HIGHLIGHT);
    if (highlight.isValid())
        VS2_->setBackColorSel(highlight);
    // The highlight is a light colour: the selected row's text stays dark on it.
    VS2_->setForeColorSel(vb::toQColor(vb::vbBlack));
    const auto info = columnInfo();
    const int cols = VS2_->cols();
    const int R = rowsPerRecord_;
    const int firstRow = VS2_->rows();
    int records = 0;
    // Where the formatted values of a record stand: the same cells in every record.
    struct Place {
        int line, col;
        const ColumnInfo* info;
    };
    // Each place points into info, which must stay unchanged until the looks have been applied.
    std::vector<Place> places;
    bool placed = false;
    // The records' looks, given range by range once their texts are in (also after a failure).
    auto applyLooks = [&] {
        if (records == 0)
            return;
        const int last = firstRow + records * R - 1;
        for (const Place& p : places) {
            const auto what = p.info->level == 1 ? ui::FlexGrid::CellFontBold : ui::FlexGrid::CellAlignment;
            const QVariant value = p.info->level == 1 ? QVariant(true) : QVariant(int(ui::FlexGrid::AlignLeftCenter));
            if (R == 1)
                VS2_->setCell(what, firstRow, p.col, last, p.col, value);
            else
                for (int k = 0; k < records; ++k)
                    VS2_->setCell(what, firstRow + k * R + p.line, p.col, value);
        }
        // A line is drawn under the last row of each record, to keep records of several rows
        // apart; single-row records need none.
        if (R > 1)
            for (int k = 0; k < records; ++k)
                VS2_->setCellBorder(firstRow + k * R + R - 1, 0, firstRow + k * R + R - 1, cols - 1, recordLine,
                                    ui::FlexGrid::Keep, ui::FlexGrid::Keep, ui::FlexGrid::Keep, 1, ui::FlexGrid::Keep,
                                    ui::FlexGrid::Keep);
    };
    // The list grows by whole blocks of lines and is cut to the records read at the end (also
    // after a failure), not line by line.
    int used = firstRow;
    auto cutToRecords = [&] {
        if (VS2_->rows() != used)
            VS2_->setRows(used);
    };
    try {
        std::vector<int> counter(size_t(R) + 1);
        std::vector<ColumnTexts> texts(static_cast<size_t>(cols));
        // A field object reads the current row: taken once, read on every row.
        std::vector<com::ComPtr<IwbnField>> items;
        while (!rs->isEOF()) {
            const int base = used;
            // Counted before the fields are read, so after a failure the rows of the unfinished
            // record stay in the grid. records counts finished ones only, and the looks stop
            // before it.
            used += R;
            if (used > VS2_->rows())
                VS2_->setRows(std::max(used, 2 * VS2_->rows()));
            std::fill(counter.begin(), counter.end(), 0);
            if (items.empty()) {
                auto fields = rs->Fields();
                // Fields beyond the last column are ignored, and columns beyond the last field
                // stay blank.
                const int n = std::min(fields->Count(), cols);
                for (int i = 0; i < n; ++i)
                    items.push_back(fields->Item(i));
            }
            const int n = int(items.size());
            for (int i = 0; i < n; ++i) {
                const QVariant value = items[size_t(i)]->Value();
                const QString text = texts[size_t(i)].text(value);
                const ColumnInfo& ci = info[size_t(i)];
                if (ci.total) {
                    if (i >= int(totals_.size()))
                        throw com::ComError(com::ERR_SUBSCRIPT, MODULE);
                    // Totals go by the field's own index i, not by the cell it is shown in, since
                    // fields of different levels can share a grid column.
                    totals_[size_t(i)] = totals_[size_t(i)] + fieldNumber(value, text);
                }
                // The level picks the row and the counter picks the cell in it. With levels 1, 1,
                // 2 and base 1, the first two fields go to row 1, columns 0 and 1, and the third
                // to row 2, column 0. The clamp keeps both indexes in range.
                const int L = std::clamp<int>(ci.level, 1, R);
                const int col = counter[size_t(L)]++;
                if (L == 1)
                    VS2_->setTextMatrix(base, col, text);
                else
                    VS2_->setTextMatrix(base + L - 1, col, text + padding);
                if (!placed && (L > 1 || ci.style == styleBold))
                    places.push_back({L - 1, col, &ci});
            }
            placed = true;
            ++records;
            rs->MoveNext();
        }
    } catch (...) {
        cutToRecords();
        applyLooks();
        throw;
    }
    cutToRecords();
    applyLooks();
    // The add-new record is a block of R blank rows at the very end, added after the looks so that
    // it gets none.
    if (addNew_) {
        const int base = VS2_->rows();
        VS2_->setRows(base + R);
        if (R > 1)
            VS2_->setTextMatrix(base + R - 1, 0, padding);
    }
    // Selects the first record, rows 1 to R, while the busy flag is set. VS2_AfterSelChange
    // therefore ignores it, and Requery raises the one event itself.
    if (VS2_->rows() > VS2_->fixedRows() && cols > 0)
        VS2_->select(1, 0, R, cols - 1);
}

void flxBrowserList::RefreshSelectedRow(const QString& inSQL)
{
    reported(MODULE, QStringLiteral("RefreshSelectedRow"), [&] {
        auto rs = qvcommon::database()->CreateRecordset(inSQL, wbnReadRecordset);
        const int32_t n = rs->RecordCount();
        // Checked before the grid is touched, so a query finding no record or several leaves the
        // list and its totals as they were.
        if (n != 1)
            throw com::ComError(com::SYSTEM_ERROR, MODULE,
                                QStringLiteral("ONE RECORD EXPECTED BUT ") + QString::number(n) +
                                    QStringLiteral(" FOUND!"));
        FillGuard guard(VS2_, busy_, true);
        int r1, c1, r2, c2;
        VS2_->getSelection(r1, c1, r2, c2);
        // The header is no record: rewriting it would put data into the headings.
        if (r2 - r1 + 1 != rowsPerRecord_ || r1 < VS2_->fixedRows())
            throw com::ComError(com::SYSTEM_ERROR, MODULE,
                                QStringLiteral("ONLY ONE SELECTED ROW EXPECTED BUT NOT FOUND!"));
        const auto info = columnInfo();
        std::vector<int> counter(size_t(rowsPerRecord_) + 1);
        auto fields = rs->Fields();
        const int count = std::min(fields->Count(), VS2_->cols());
        for (int i = 0; i < count; ++i) {
            const ColumnInfo& ci = info[size_t(i)];
            const int L = std::clamp<int>(ci.level, 1, rowsPerRecord_);
            const int row = r1 + L - 1, col = counter[size_t(L)]++;
            const QVariant value = fields->Item(i)->Value();
            const QString text = fieldText(value);
            if (ci.total) {
                // The old value is read by the same rule Requery used to add it.
                const float before = cellNumber(VS2_->textMatrix(row, col));
                const float after = fieldNumber(value, text);
                // The total moves by the difference alone: a total of 100 with a cell going from
                // 10 to 25 becomes 115. The old value has to be read before writeCell replaces it.
                if (before != after)
                    totals_.at(size_t(i)) = after - before + totals_.at(size_t(i));
            }
            writeCell(row, col, ci, text);
        }
    });
}

void flxBrowserList::DeleteSelectedRow()
{
    reported(MODULE, QStringLiteral("DeleteSelectedRow"), [&] {
        const int R = rowsPerRecord_;
        if (VS2_->rows() == R && addNew_)
            return;
        int r1, c1, r2, c2;
        VS2_->getSelection(r1, c1, r2, c2);
        // Without exactly one whole record selected nothing happens, whereas RefreshSelectedRow
        // raises an error in that case.
        if (r2 - r1 + 1 != R || r1 < VS2_->fixedRows())
            return;
        // The record's values leave the totals with it.
        const auto info = columnInfo();
        // The values are read back from the cells, so this must be done before the rows are
        // removed.
        std::vector<int> counter(size_t(R) + 1);
        for (int i = 0; i < int(info.size()); ++i) {
            const int L = std::clamp<int>(info[size_t(i)].level, 1, R);
            const int col = counter[size_t(L)]++;
            if (info[size_t(i)].total && i < int(totals_.size()))
                totals_[size_t(i)] = totals_[size_t(i)] - cellNumber(VS2_->textMatrix(r1 + L - 1, col));
        }
        FillGuard guard(VS2_, busy_, false);
        // Rows below move up after each removal, so the record's next row is again at r1.
        for (int k = 0; k < R; ++k)
            VS2_->removeItem(r1);
    });
}

void flxBrowserList::HighlightAddNewRow()
{
    reported(MODULE, QStringLiteral("HighlightAddNewRow"), [&] {
        // Does nothing when there is no add-new record or no room for one below the heading.
        if (!addNew_ || VS2_->rows() - rowsPerRecord_ < VS2_->fixedRows() || VS2_->cols() == 0)
            return;
        VS2_->select(VS2_->rows() - rowsPerRecord_, 0, VS2_->rows() - 1, VS2_->cols() - 1);
    });
}

// ---------------------------------------------------------------- reading

void flxBrowserList::readRecord(vb::Collection<QVariant>& into, int firstRow, bool empty)
{
    const auto info = columnInfo();
    // Repeats the counting used by fill to find each field's cell, but files the text under the
    // key of the field's own column i.
    std::vector<int> counter(size_t(rowsPerRecord_) + 1);
    for (int i = 0; i < int(info.size()); ++i) {
        const int L = std::clamp<int>(info[size_t(i)].level, 1, rowsPerRecord_);
        const int col = counter[size_t(L)]++;
        into.Add(empty ? QString() : VS2_->textMatrix(firstRow + L - 1, col), VS2_->colKey(i));
    }
}

vb::Collection<QVariant> flxBrowserList::RowData(int32_t nRow)
{
    return reported(MODULE, QStringLiteral("RowData"), [&] {
        vb::Collection<QVariant> record;
        // Record numbers start at 0: with two rows per record, record 3 begins at row 1 + 3 * 2 =
        // 7.
        readRecord(record, 1 + nRow * rowsPerRecord_, false);
        record.Add(nRow, rnumKey);
        return record;
    });
}

vb::Collection<QVariant> flxBrowserList::SelectedRow()
{
    return reported(MODULE, QStringLiteral("SelectedRow"), [&] {
        int r1, c1, r2, c2;
        VS2_->getSelection(r1, c1, r2, c2);
        // A selection above the first record row, or a single row where records have several, is
        // not a record. The result then still has an entry for each column, with empty text, so a
        // host can read it by name.
        const bool nothing = r1 < 1 || (r1 == r2 && rowsPerRecord_ > 1);
        vb::Collection<QVariant> record;
        readRecord(record, r1, nothing);
        record.Add(GetVRow(r1), rnumKey);
        return record;
    });
}

int32_t flxBrowserList::RowCount()
{
    // The add-new record is counted too: a heading, three records and the add-new one at two rows
    // each make 9 rows and give 4. The lower limit covers a grid without rows.
    return reported(MODULE, QStringLiteral("RowCount"),
                    [&] { return std::max(0, (VS2_->rows() - 1) / rowsPerRecord_); });
}

float flxBrowserList::ColTotal(const QVariant& index)
{
    return reported(MODULE, QStringLiteral("ColTotal"), [&] {
        if (!totalsSized_)
            throw com::ComError(com::ERR_SUBSCRIPT, MODULE);
        // An index that isn't a number gives 0, while a number out of range is an error. Columns
        // created without a total also give 0.
        if (!vb::isNumberType(index))
            return 0.0f;
        const int32_t i = vb::CLng(index);
        if (i < 0 || i >= int32_t(totals_.size()))
            throw com::ComError(com::ERR_SUBSCRIPT, MODULE);
        return totals_[size_t(i)];
    });
}

void flxBrowserList::PrintGrid()
{
    reported(MODULE, QStringLiteral("PrintGrid"), [&] { VS2_->printGrid(QString(), true); });
}

int32_t flxBrowserList::GetVRow(int32_t row)
{
    // Any row of a record gives the same number: with one fixed row and three rows per record,
    // rows 4, 5 and 6 give 1. GetVRowTopRow is the way back, from 1 to row 4.
    return (row - VS2_->fixedRows()) / rowsPerRecord_;
}

int32_t flxBrowserList::GetVRowTopRow(int32_t index)
{
    return VS2_->fixedRows() + index * rowsPerRecord_;
}

int32_t flxBrowserList::ColStyle(int16_t col)
{
    return reported(MODULE, QStringLiteral("ColStyle"), [&] {
        return int32_t(vb::CInt(VS2_->colData(col).value<vb::Collection<QVariant>>().Item(QStringLiteral("STYLE"))));
    });
}

int32_t flxBrowserList::MapAlign(int32_t alignment)
{
    switch (alignment) {
    case 1:
        return ui::FlexGrid::AlignLeftCenter;
    case 2:
        return ui::FlexGrid::AlignCenterCenter;
    case 3:
        return ui::FlexGrid::AlignRightCenter;
    default:
        return ui::FlexGrid::AlignLeftTop;
    }
}

// ---------------------------------------------------------------- the grid's events

// Every selection widens to the whole record under its end row.
void flxBrowserList::VS2_AfterSelChange(int newRowSel)
{
    // The change comes from the code itself and is not passed on. With drawing off the flag stays
    // set until the guard ends; with drawing on, this event uses it up.
    if (busy_) {
        if (VS2_->redraw() != ui::FlexGrid::RedrawNone)
            busy_ = false;
        return;
    }
    const int R = rowsPerRecord_;
    // With R 3, a selection ending in row 5 belongs to record 1, so top is 4 and rows 4 to 6 get
    // selected.
    const int top = GetVRow(newRowSel) * R + 1;
    if (top + R - 1 >= VS2_->rows() || VS2_->cols() == 0)
        return; // no record there (a list of headings only)
    // The selection below can bring the grid back into this handler; the busy flag ends that
    // second call at once.
    FillGuard guard(VS2_, busy_, false);
    VS2_->select(top, 0, top + R - 1, VS2_->cols() - 1);
    VS2_->showCell(top, 0);
    if (owner_)
        owner_->SelChanged();
}

void flxBrowserList::VS2_BeforeMouseDown(bool& cancel)
{
    int r1, c1, r2, c2;
    VS2_->getSelection(r1, c1, r2, c2);
    const int mr = VS2_->mouseRow();
    // A press on the first or last row of the selected record is cancelled, so the record stays
    // selected as a whole.
    if (mr == r1 || mr == r2)
        cancel = true;
}

void flxBrowserList::VS2_BeforeSelChange(int newRowSel, bool& cancel)
{
    if (VS2_->selectionMode() == ui::FlexGrid::SelectionFree)
        return;
    int r1, c1, r2, c2;
    VS2_->getSelection(r1, c1, r2, c2);
    if (newRowSel == r1 || newRowSel == r2 || mouseDown_)
        cancel = true;
}

void flxBrowserList::VS2_DblClick()
{
    const int mr = VS2_->mouseRow();
    if (mr == 0)
        return;
    // A double click where the grid reports no row goes to the last row, which belongs to the
    // add-new record when there is one.
    if (mr == -1 && VS2_->rows() > VS2_->fixedRows())
        VS2_->select(VS2_->rows() - 1, 0);
    if (owner_)
        owner_->DblClicked();
}

void flxBrowserList::VS2_KeyDown(int& keyCode, int shift)
{
    int r1, c1, r2, c2;
    VS2_->getSelection(r1, c1, r2, c2);
    const int R = rowsPerRecord_;
    switch (keyCode) {
    case ui::VK_DOWN: // Down: the next record, or nothing at the last
        // With R 2, rows 3 and 4 selected and 9 rows in all, rows 5 and 6 are selected next. The
        // key is then cleared so that the grid doesn't move a second time by itself.
        if (r2 < VS2_->rows() - 1 && r2 + R < VS2_->rows()) {
            VS2_->select(r2 + 1, c1, r2 + R, c2);
            VS2_->showCell(r2 + R, 0);
        }
        keyCode = 0;
        break;
    case ui::VK_UP: // Up and Page Up: the grid moves, unless the first record is selected
    case ui::VK_PRIOR:
        if (r1 == 1)
            keyCode = 0;
        break;
    // These keys would move within a row, which has no meaning where whole records are selected.
    case ui::VK_LEFT:
    case ui::VK_RIGHT:
    case ui::VK_HOME:
        keyCode = 0;
        break;
    default:
        if (owner_) {
            // The owner may change or clear the key through its reference. Only the key code is
            // handed back; a changed shift state is dropped.
            int16_t k = int16_t(keyCode), s = int16_t(shift);
            owner_->KeyDown(k, s);
            keyCode = k;
        }
        break;
    }
}

void flxBrowserList::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    try {
        const int edge = vb::twipsToPixelsX(30);
        VS2_->setGeometry(0, 0, std::max(0, width() - edge), std::max(0, height() - edge));
        int r1, c1, r2, c2;
        VS2_->getSelection(r1, c1, r2, c2);
        // After shrinking, the selected record may lie partly out of view; its last row is then
        // scrolled in.
        if (r1 >= 0 && (!VS2_->rowIsVisible(r1) || !VS2_->rowIsVisible(r2)))
            VS2_->showCell(r2, 0);
    } catch (...) {
        // A resize never fails the window.
    }
}

} // namespace qvBrowser
