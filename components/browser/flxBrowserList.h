// flxBrowserList: the window behind every grid browser, one grid turned into a list of
// records filled from SQL, with totals, an add-new record and selection by whole records.
#pragma once

#include "vb/Collection.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace ui {
class FlexGrid;
}

namespace qvBrowser {

// The window's events, heard by its owner. An error the owner lets through comes back into
// the procedure that raised the event.
struct flxBrowserListEvents {
    virtual void SelChanged() = 0;
    virtual void DblClicked() = 0;
    virtual void KeyDown(int16_t& KeyCode, int16_t& Shift) = 0;

protected:
    ~flxBrowserListEvents() = default;
};

class flxBrowserList : public QWidget {
public:
    explicit flxBrowserList(QWidget* parent = nullptr);
    ~flxBrowserList() override;

    void setOwner(flxBrowserListEvents* owner) { owner_ = owner; }
    ui::FlexGrid* VS2() const { return VS2_; }

    void CreateCol(const QString& sName, float nWidth, const QString& sCaption, int32_t nAlignment, int16_t nStyleSet,
                   const QString& sNumberFormat, int32_t nDataType, int16_t inLevel, bool bVisible, bool bTotal,
                   int32_t nCaptionAlign);
    void SetGridFormat(bool inShowAddNewRow, bool bEllipsis, bool bWatermark, bool bHighlightWithFocus);
    void DestroyFormat();
    void Requery(const QString& sSQL);
    void RefreshSelectedRow(const QString& inSQL);
    void DeleteSelectedRow();
    void HighlightAddNewRow();
    vb::Collection<QVariant> RowData(int32_t nRow);
    vb::Collection<QVariant> SelectedRow();
    int32_t RowCount();
    float ColTotal(const QVariant& index);
    void PrintGrid();
    int32_t GetVRow(int32_t row);
    int32_t GetVRowTopRow(int32_t index);
    int32_t ColStyle(int16_t col);
    static int32_t MapAlign(int32_t alignment);

    // Rows per record and the busy flag, for the owner's tests.
    int16_t rowsPerRecord() const { return rowsPerRecord_; }
    bool isBusy() const { return busy_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // Per column, read from its column data once per fill.
    struct ColumnInfo {
        int16_t level = 1;
        int16_t style = 0;
        bool total = false;
    };
    std::vector<ColumnInfo> columnInfo() const;
    // Requery's filling, with drawing off and the busy flag set until it ends.
    void fill(const QString& sSQL);
    bool isTotalColumn(int col) const;
    void writeCell(int row, int col, const ColumnInfo& info, const QString& text);
    void readRecord(vb::Collection<QVariant>& into, int firstRow, bool empty);
    // The number in a cell or a field's text, by the locale's rules; blank is 0.
    static float cellNumber(const QString& text);
    static float fieldNumber(const QVariant& value, const QString& text);

    void VS2_AfterSelChange(int newRowSel);
    void VS2_BeforeMouseDown(bool& cancel);
    void VS2_BeforeSelChange(int newRowSel, bool& cancel);
    void VS2_DblClick();
    void VS2_KeyDown(int& keyCode, int shift);

    ui::FlexGrid* VS2_;
    flxBrowserListEvents* owner_ = nullptr;
    bool busy_ = false;
    bool mouseDown_ = false;
    std::vector<float> totals_;
    bool totalsSized_ = false;
    bool addNew_ = false;
    int16_t rowsPerRecord_ = 1;
    int lastSizedCol_ = 0;
};

} // namespace qvBrowser
