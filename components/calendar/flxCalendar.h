// flxCalendar: the month grid window behind the calendar component.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>

class QAction;
class QMenu;

namespace ui {
class CommandButtonX;
class FlexGrid;
} // namespace ui

namespace qvCalendar {

// The window's own notice of a new selected date, heard by its CServer.
class flxCalendarEvents {
public:
    virtual void DateChanged(QDateTime& dDate, bool& MonthChanged) = 0;

protected:
    ~flxCalendarEvents() = default;
};

// A week-number column and seven day columns over six week rows of two grid rows each (the
// day number, and the host's text under it). Created hidden; the host re-parents it.
class flxCalendar : public QWidget {
    Q_OBJECT

public:
    explicit flxCalendar(QWidget* parent = nullptr);
    ~flxCalendar() override;

    void setOwner(flxCalendarEvents* owner) { owner_ = owner; }

    // Without inDate (Empty) the calendar opens on today.
    void InitialiseCalendar(const QVariant& inDate = QVariant());
    void SelectDate(const QDateTime& inDate);
    QDateTime SelectedDate();
    QString WeekNo();
    // inDay: a day of the month shown.
    void SetDayCellText(int16_t inDay, const QString& inText);
    void Terminate();

private:
    void Form_Load();
    void SetStaticRES();
    void BuildGridLayout();
    void BuildColHeadings();
    void SetDate(const QDate& d);
    void GetCellFromDate(const QDate& d, int& row, int& col);
    void HighlightDate(const QDate& d);
    void SetDayWeekHighlight(int dayRow, int col);
    void FormatTodayCell();
    void DateChangedEvent(const QDate& d, bool redraw);
    void SetEdgeStyle(bool extended, uint32_t setBits, uint32_t clearBits);

    void cmdGoto_Click();
    void cmdGoto_MouseEnter();
    void cmdPreviousMonth_Click();
    void cmdNextMonth_Click();
    void monthButtonClick(ui::CommandButtonX* button, int months);
    void mnuToday_Click();
    void mnuEnterDate_Click();
    void VS_BeforeMouseDown(bool& cancel);
    void VS_AfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel);
    void VS_KeyDown(int& keyCode);

    // The session's first day of the week, read afresh at every use.
    int firstDayOfWeek() const;
    int weekdayIndex(const QDate& d) const;
    int weekNumber(const QDate& d) const;
    // The day row cell shows a day of the neighbouring month (grey).
    bool isOtherMonth(int row, int col) const;
    QColor highlightColour() const;

    ui::CommandButtonX* cmdPreviousMonth_;
    ui::CommandButtonX* cmdGoto_;
    ui::CommandButtonX* cmdNextMonth_;
    ui::FlexGrid* VS_;
    QMenu* mnuPop_;
    QAction* mnuToday_;
    QAction* mnuEnterDate_;

    flxCalendarEvents* owner_ = nullptr;
    bool loaded_ = false;
    uint8_t nMonth_ = 0; // 0 until the first month is drawn
    int16_t nYear_ = 0;
    uint8_t nRowsPerWeek_ = 2;
    bool bBusy_ = false;
};

} // namespace qvCalendar
