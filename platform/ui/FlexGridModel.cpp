// The cells of a FlexGrid: texts in one flat array, formats shared between cells.
#include "ui/FlexGridModel.h"

#include <algorithm>
#include <unordered_map>

namespace ui {

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Entry 0 must exist before any lookup and stay plain: index 0 and an empty formats vector
    // both mean it.
    formatTable_.emplace_back();
}

// Negative counts become zero. Without notify the store changes but the shown counts stay behind,
// so inSync() fails until a publish().
void FlexGridModel::resize(int rows, int cols, bool notify)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (notify)
        beginResetModel();
    const size_t oldCols = columns_.size();
    // Cell positions depend on the row width, so a new column count moves nearly every text: going
    // from 2 to 3 columns, row 1 column 0 moves from index 2 to 3. With the width unchanged, rows
    // are simply added or cut at the end.
    if (size_t(cols) != oldCols) {
        // Re-lay the texts and formats row by row for the new width.
        const size_t keep = std::min(oldCols, size_t(cols));
        std::vector<QString> texts(size_t(rows) * size_t(cols));
        const size_t copyRows = std::min(rowInfo_.size(), size_t(rows));
        for (size_t r = 0; r < copyRows; ++r)
            for (size_t c = 0; c < keep; ++c)
                texts[r * size_t(cols) + c] = std::move(texts_[r * oldCols + c]);
        texts_ = std::move(texts);
        // Rows with an empty vector stay empty, since that already means plain at any width; the
        // others must match the column count because format() indexes them by column.
        for (auto& row : rowInfo_)
            if (!row.formats.empty())
                row.formats.resize(size_t(cols), 0);
        columns_.resize(size_t(cols));
    } else {
        texts_.resize(size_t(rows) * size_t(cols));
    }
    rowInfo_.resize(size_t(rows));
    if (notify) {
        shownRows_ = rows;
        shownCols_ = cols;
        endResetModel();
    }
}

// The index may equal rows() to append. With 3 columns, inserting at 2 puts three empty texts at
// flat position 6.
void FlexGridModel::insertRow(int index, bool notify)
{
    // Decided before the store changes, because afterwards rows() no longer equals shownRows_.
    // Views can follow a single-row step only if they knew the previous shape; otherwise publish()
    // resets them.
    const bool tell = notify && inSync();
    if (tell)
        beginInsertRows(QModelIndex(), index, index);
    const size_t n = columns_.size();
    texts_.insert(texts_.begin() + ptrdiff_t(size_t(index) * n), n, QString());
    rowInfo_.insert(rowInfo_.begin() + index, Row());
    if (tell) {
        // rowCount() reads this counter, so it must move between the begin and end calls.
        ++shownRows_;
        endInsertRows();
    } else if (notify) {
        publish();
    }
}

void FlexGridModel::removeRow(int index, bool notify)
{
    const bool tell = notify && inSync();
    if (tell)
        beginRemoveRows(QModelIndex(), index, index);
    const size_t n = columns_.size();
    auto first = texts_.begin() + ptrdiff_t(size_t(index) * n);
    texts_.erase(first, first + ptrdiff_t(n));
    rowInfo_.erase(rowInfo_.begin() + index);
    if (tell) {
        --shownRows_;
        endRemoveRows();
    } else if (notify) {
        publish();
    }
}

void FlexGridModel::publish()
{
    beginResetModel();
    shownRows_ = rows();
    shownCols_ = cols();
    endResetModel();
}

void FlexGridModel::setRowTexts(int row, const QStringList& texts)
{
    const size_t n = columns_.size();
    const size_t base = size_t(row) * n;
    for (size_t c = 0; c < n; ++c)
        texts_[base + c] = c < size_t(texts.size()) ? texts[qsizetype(c)] : QString();
}

// The reference points into formatTable_, so a later changeFormat() that adds an entry can
// invalidate it.
const FlexCellFormat& FlexGridModel::format(int row, int col) const
{
    const auto& f = rowInfo_[size_t(row)].formats;
    return f.empty() ? formatTable_[0] : formatTable_[f[size_t(col)]];
}

bool FlexGridModel::hasFormat(int row, int col) const
{
    const auto& f = rowInfo_[size_t(row)].formats;
    return !f.empty() && f[size_t(col)] != 0;
}

// Returns the index of an equal format, or appends one. Existing entries are never edited, since
// other cells may refer to them; a format changed back to plain finds entry 0 again.
uint32_t FlexGridModel::intern(const FlexCellFormat& f)
{
    for (size_t i = 0; i < formatTable_.size(); ++i)
        if (formatTable_[i] == f)
            return uint32_t(i);
    formatTable_.push_back(f);
    return uint32_t(formatTable_.size() - 1);
}

// The callback runs once per distinct key, not once per cell, so its result may depend only on the
// old format and on which range borders the cell touches. The bounds are inclusive.
void FlexGridModel::changeFormat(int row1, int col1, int row2, int col2,
                                 const std::function<void(FlexCellFormat&, int, int)>& change)
{
    // Cells that share a format and an edge position end in the same new format, so each
    // distinct (old format, position) is looked up once; ranges hold few of them.
    struct Seen {
        uint64_t key;
        uint32_t format;
    };
    // One old format yields at most nine keys, three vertical by three horizontal positions, so a
    // short linear scan usually suffices; further keys go to the map.
    Seen seen[16];
    int seenCount = 0;
    std::unordered_map<uint64_t, uint32_t> more;
    for (int r = row1; r <= row2; ++r) {
        auto& f = rowInfo_[size_t(r)].formats;
        if (f.empty())
            f.assign(columns_.size(), 0);
        const uint64_t vpos = (r == row1 ? 1u : 0u) | (r == row2 ? 2u : 0u);
        for (int c = col1; c <= col2; ++c) {
            const uint64_t pos = vpos | (c == col1 ? 4u : 0u) | (c == col2 ? 8u : 0u);
            // The low four bits hold the edges: top 1, bottom 2, left 4, right 8. Old format 3 at
            // the top left corner of a larger range gives 48 + 5 = 53; a single-cell range has all
            // four bits set.
            const uint64_t key = (uint64_t(f[size_t(c)]) << 4) | pos;
            int found = -1;
            for (int i = 0; i < seenCount; ++i)
                if (seen[i].key == key) {
                    found = i;
                    break;
                }
            if (found >= 0) {
                f[size_t(c)] = seen[found].format;
                continue;
            }
            if (auto it = more.find(key); it != more.end()) {
                f[size_t(c)] = it->second;
                continue;
            }
            // A copy, because the table entry is shared and intern() may reallocate the table.
            FlexCellFormat nf = formatTable_[f[size_t(c)]];
            change(nf, r, c);
            const uint32_t id = intern(nf);
            if (seenCount < 16)
                seen[seenCount++] = {key, id};
            else
                more.emplace(key, id);
            f[size_t(c)] = id;
        }
    }
}

void FlexGridModel::clearFormats(int row1, int col1, int row2, int col2)
{
    for (int r = row1; r <= row2; ++r) {
        auto& f = rowInfo_[size_t(r)].formats;
        if (f.empty())
            continue;
        for (int c = col1; c <= col2; ++c)
            f[size_t(c)] = 0;
        // A row left with only zeros returns to the empty form, which later calls skip quickly.
        if (std::all_of(f.begin(), f.end(), [](uint32_t v) { return v == 0; }))
            f.clear();
    }
}

void FlexGridModel::cellsChanged(int row1, int col1, int row2, int col2)
{
    // While the counts differ, index() could refuse cells the views have not been told of; the
    // reset in publish() refreshes everything instead.
    if (!inSync() || row2 < row1 || col2 < col1)
        return;
    emit dataChanged(index(row1, col1), index(row2, col2));
}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownCols_;
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    // Checked against the real counts, because views may still hold the older, larger shape after
    // an unannounced shrink.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows() || index.column() >= cols())
        return {};
    return text(index.row(), index.column());
}

// The store is only borrowed and must outlive this model.
FlexGridFixedModel::FlexGridFixedModel(FlexGridModel* store, QObject* parent)
    : QAbstractTableModel(parent), store_(store)
{
}

// Views see the new count only after publish().
void FlexGridFixedModel::setFixedRows(int n)
{
    fixedRows_ = n;
}

void FlexGridFixedModel::publish()
{
    beginResetModel();
    // With 2 fixed rows but 1 stored row, only 1 is shown.
    shownRows_ = std::min(fixedRows_, store_->rows());
    shownCols_ = store_->cols();
    endResetModel();
}

int FlexGridFixedModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownRows_;
}

int FlexGridFixedModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shownCols_;
}

QVariant FlexGridFixedModel::data(const QModelIndex& index, int role) const
{
    // Fixed rows are the store's first rows, so indexes pass through unchanged.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= store_->rows() ||
        index.column() >= store_->cols())
        return {};
    return store_->text(index.row(), index.column());
}

} // namespace ui
