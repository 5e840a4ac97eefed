// The cells of a FlexGrid: texts in one flat array, formats shared between cells.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

namespace ui {

// The look of one cell beyond the grid's own; unset parts follow the grid.
struct FlexCellFormat {
    struct Edge {
        QColor color;
        int8_t width = 0;
        bool operator==(const Edge&) const = default;
    };
    enum { Left, Top, Right, Bottom };

    QColor back, fore;
    QString fontName;
    float fontSize = 0; // points; 0 = the grid's
    int8_t bold = -1;   // -1 = the grid's
    int8_t align = -1;  // -1 = the column's
    Edge edges[4];
    bool operator==(const FlexCellFormat&) const = default;
};

// Holds every cell of the grid. Formats are kept once in a table and referenced by index, so
// that a fill that borders every record does not cost a format per cell. The row and column
// counts the views see are published separately, so a fill with drawing off is shown in one
// reset.
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    struct Column {
        QString key;
        QVariant data;
        int width = -1; // twips; -1 = default
        int alignment = 9;
        int fixedAlignment = -1;
        bool hidden = false;
        bool merge = false;
    };
    struct Row {
        QVariant data;
        int height = -1; // twips; -1 = default
        bool merge = false;
        std::vector<uint32_t> formats; // empty = every cell plain
    };

    explicit FlexGridModel(QObject* parent = nullptr);

    int rows() const { return int(rowInfo_.size()); }
    int cols() const { return int(columns_.size()); }
    // Changes the counts; notify tells the views at once (drawing on).
    void resize(int rows, int cols, bool notify);
    void insertRow(int index, bool notify);
    void removeRow(int index, bool notify);
    // Tells the views the whole present shape.
    void publish();
    bool inSync() const { return shownRows_ == rows() && shownCols_ == cols(); }

    const QString& text(int row, int col) const { return texts_[size_t(row) * columns_.size() + size_t(col)]; }
    void setText(int row, int col, const QString& t) { texts_[size_t(row) * columns_.size() + size_t(col)] = t; }
    void setRowTexts(int row, const QStringList& texts);

    const FlexCellFormat& format(int row, int col) const;
    bool hasFormat(int row, int col) const;
    // Changes the format of every cell of the range through `change`.
    void changeFormat(int row1, int col1, int row2, int col2,
                      const std::function<void(FlexCellFormat&, int, int)>& change);
    void clearFormats(int row1, int col1, int row2, int col2);

    Column& column(int col) { return columns_[size_t(col)]; }
    const Column& column(int col) const { return columns_[size_t(col)]; }
    Row& rowInfo(int row) { return rowInfo_[size_t(row)]; }
    const Row& rowInfo(int row) const { return rowInfo_[size_t(row)]; }

    // Repaint notice for a range of cells (drawing on).
    void cellsChanged(int row1, int col1, int row2, int col2);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    uint32_t intern(const FlexCellFormat& f);

    std::vector<QString> texts_; // rows x cols, row by row
    std::vector<Row> rowInfo_;
    std::vector<Column> columns_;
    std::vector<FlexCellFormat> formatTable_; // entry 0 is the plain format
    int shownRows_ = 0;
    int shownCols_ = 0;
};

// The fixed rows of the same store, for the view that stays at the top.
class FlexGridFixedModel : public QAbstractTableModel {
    Q_OBJECT

public:
    FlexGridFixedModel(FlexGridModel* store, QObject* parent = nullptr);
    void setFixedRows(int n);
    void publish();
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    FlexGridModel* store_;
    int fixedRows_ = 0;
    int shownRows_ = 0;
    int shownCols_ = 0;
};

} // namespace ui
