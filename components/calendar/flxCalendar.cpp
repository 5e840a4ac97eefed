// flxCalendar: the month grid window behind the calendar component.
#include "flxCalendar.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/FlexGrid.h"
#include "ui/KeyCodes.h"
#include "ui/Place.h"
#include "ui/WindowHandles.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPointer>

namespace qvCalendar {

namespace {

const QString MODULE = QStringLiteral("flxCalendar");

// isOtherMonth reads this colour back from the grid to tell which month a day belongs to, so it is
// data as well as paint. SetDate must not use it as the text colour of a day in the month shown.
constexpr int32_t GREY = 0x808080;    // a day of the neighbouring month, and its mark
constexpr int32_t DAYFACE = 0xE0E0E0; // the days of the month shown
constexpr int WEEKCOL_TWIPS = 270;
constexpr int HEADROW_TWIPS = 240;

QDateTime dayOf(const QDate& d)
{
    return vb::wallDate(d);
}

// Both month buttons' pictures: a small solid arrow pointing left or right.
QPixmap arrowPicture(bool left)
{
    QPixmap pm(8, 8);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(vb::toQColor(vb::vbWindowText));
    const QPolygonF arrow = left ? QPolygonF({QPointF(6, 0.5), QPointF(6, 7.5), QPointF(1.5, 4)})
                                 : QPolygonF({QPointF(2, 0.5), QPointF(2, 7.5), QPointF(6.5, 4)});
    p.drawPolygon(arrow);
    return pm;
}

// The sizes used here are fractional, such as 8.25 and 6.75, so they go through setPointSizeF; the
// integer setter would lose the fraction.
QFont fontOf(const QString& family, double points, bool bold = false)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

flxCalendar::flxCalendar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("flxCalendar"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFont(fontOf(QStringLiteral("Arial"), 8.25));
    resize(vb::twipsToPixelsX(3840), vb::twipsToPixelsY(4890));

    // Positions and sizes are in twips. Each month button overlaps the caption button by 15 twips
    // (375 against 360, 2445 against 2430), and the three together end at 2805, the width of the
    // grid below them.
    static const ui::Placement monthButtons[] = {{"cmdPreviousMonth", {0, 0, 375, 285}},
                                                 {"cmdNextMonth", {2430, 0, 375, 285}}};
    auto monthButton = [&](int i) {
        auto* b =
            ui::place<ui::CommandButtonX>(this, monthButtons[i], fontOf(QStringLiteral("Small Fonts"), 6.75, true));
        b->setIcon(arrowPicture(i == 0));
        b->setForeColor(vb::toQColor(vb::vbActiveTitleBar));
        b->setBorderStyle(4);
        b->setBorderColor(vb::toQColor(vb::vbWindowText));
        b->setMousePointer(vb::vbCustom);
        // The buttons never take focus on a click, so the arrow keys stay with the grid.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    cmdPreviousMonth_ = monthButton(0);
    cmdGoto_ = ui::place<ui::CommandButtonX>(this, QStringLiteral("cmdGoto"), QRect(360, 0, 2085, 285),
                                             fontOf(QStringLiteral("Arial"), 9.75, true));
    cmdGoto_->setText(QStringLiteral("January 2002"));
    cmdGoto_->setForeColor(vb::toQColor(vb::vbActiveTitleBar));
    cmdGoto_->setMousePointer(vb::vbCustom);
    cmdGoto_->setFocusPolicy(Qt::NoFocus);
    cmdGoto_->setAutoDefault(false);
    cmdNextMonth_ = monthButton(1);

    VS_ = ui::place<ui::FlexGrid>(this, QStringLiteral("VS"), QRect(0, 280, 2805, 3615));

    mnuPop_ = new QMenu(this);
    mnuPop_->setObjectName(QStringLiteral("mnuPop"));
    mnuToday_ = mnuPop_->addAction(QStringLiteral("Today"));
    mnuToday_->setObjectName(QStringLiteral("mnuToday"));
    mnuEnterDate_ = mnuPop_->addAction(QStringLiteral("Enter Date..."));
    mnuEnterDate_->setObjectName(QStringLiteral("mnuEnterDate"));

    connect(cmdGoto_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdGoto_Click"), [this] { cmdGoto_Click(); }));
    connect(cmdGoto_, &ui::CommandButtonX::mouseEnter, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdGoto_MouseEnter"), [this] { cmdGoto_MouseEnter(); }));
    connect(
        cmdPreviousMonth_, &QAbstractButton::clicked, this,
        qvcommon::guardedSlot(MODULE, QStringLiteral("cmdPreviousMonth_Click"), [this] { cmdPreviousMonth_Click(); }));
    connect(cmdNextMonth_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdNextMonth_Click"), [this] { cmdNextMonth_Click(); }));
    connect(mnuToday_, &QAction::triggered, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("mnuToday_Click"), [this] { mnuToday_Click(); }));
    connect(mnuEnterDate_, &QAction::triggered, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("mnuEnterDate_Click"), [this] { mnuEnterDate_Click(); }));
    connect(VS_, &ui::FlexGrid::beforeMouseDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("VS_BeforeMouseDown"),
                                  [this](int, int, float, float, bool& cancel) { VS_BeforeMouseDown(cancel); }));
    connect(VS_, &ui::FlexGrid::afterSelChange, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("VS_AfterSelChange"),
                                  [this](int oldRowSel, int oldColSel, int newRowSel, int newColSel) {
                                      VS_AfterSelChange(oldRowSel, oldColSel, newRowSel, newColSel);
                                  }));
    connect(VS_, &ui::FlexGrid::keyDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("VS_KeyDown"),
                                  [this](int& keyCode, int) { VS_KeyDown(keyCode); }));
}

flxCalendar::~flxCalendar() = default;

// ---------------------------------------------------------------- date rules

int flxCalendar::firstDayOfWeek() const
{
    auto s = qvcommon::session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
    // The session holds the day as text and it is converted here, with 1 for Sunday, 2 for Monday
    // and so on up to 7 for Saturday.
    return vb::CInt(QVariant(s->sysFirstDayOfWeek()));
}

// The result runs from 1 to 7 and doubles as the grid column of the date, because column 0 holds
// the week numbers. Friday 1 January 2021 gives 6 when weeks start on Sunday and 5 when they start
// on Monday.
int flxCalendar::weekdayIndex(const QDate& d) const
{
    return vb::Weekday(dayOf(d), firstDayOfWeek());
}

// Week 1 holds 1 January; the year is the date's own, so late December gives 53 or 54.
int flxCalendar::weekNumber(const QDate& d) const
{
    return vb::weekOfYear(d, firstDayOfWeek(), vb::vbFirstJan1);
}

// The answer comes from the text colour that SetDate gave the cell. SetDate colours only the upper
// grid row of a week row, so row must be that day row (1, 3, 5 and so on) and not the text row
// under it.
bool flxCalendar::isOtherMonth(int row, int col) const
{
    return vb::fromQColor(VS_->cell(ui::FlexGrid::CellForeColor, row, col).value<QColor>()) == GREY;
}

QColor flxCalendar::highlightColour() const
{
    auto s = qvcommon::session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
    return vb::toQColor(vb::CLng(s->sysColor(SYSCOLOR_HIGHLIGHT)));
}

// ---------------------------------------------------------------- called by the component

void flxCalendar::InitialiseCalendar(const QVariant& inDate)
{
    qvcommon::reported(MODULE, QStringLiteral("InitialiseCalendar"), [&] {
        // The edge styles are set up once, while the texts and the grid layout are redone on each
        // call, so a changed language, first day of the week or highlight colour is picked up when
        // the calendar is displayed again.
        if (!loaded_)
            Form_Load();
        SetStaticRES();
        BuildGridLayout();
        // The date alone, as on every other path; the month is drawn before its cell is looked up.
        const QDate d = inDate.isValid() ? vb::CDate(inDate).date() : vb::Date().date();
        if (!d.isValid())
            throw com::ComError(com::ERR_TYPE_MISMATCH, MODULE);
        // The month and year change only after d has passed its check, so an unusable date leaves
        // the earlier values in place.
        nMonth_ = uint8_t(d.month());
        nYear_ = int16_t(d.year());
        DateChangedEvent(d, true);
    });
}

void flxCalendar::SelectDate(const QDateTime& inDate)
{
    qvcommon::reported(MODULE, QStringLiteral("SelectDate"), [&] {
        const QDate d = inDate.date();
        if (!inDate.isValid() || !d.isValid())
            throw com::ComError(com::ERR_TYPE_MISMATCH, MODULE);
        // SelectedDate works out its month from nMonth_ and nYear_, and GetCellFromDate counts
        // from the week labels now in the grid. The right month must therefore be drawn before the
        // date is highlighted and read back.
        if (d.month() != nMonth_ || d.year() != nYear_)
            SetDate(d);
        HighlightDate(d);
        // The redraw is asked for even when the month stays the same, so the owner always hears of
        // a changed month on this path and any day texts are cleared.
        DateChangedEvent(SelectedDate().date(), true);
    });
}

QDateTime flxCalendar::SelectedDate()
{
    return qvcommon::reported(MODULE, QStringLiteral("SelectedDate"), [&] {
        // Month 0 means that nothing has been drawn yet, so there is no selection to turn into a
        // date.
        if (nMonth_ == 0)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
        int r1, c1, r2, c2;
        VS_->getSelection(r1, c1, r2, c2);
        int year = nYear_, month = nMonth_;
        // A grey cell holds only a day number, so its month follows from its position. Days of the
        // month before appear only in week row 1 (grid rows 1 and 2), and that row always has at
        // least one of them; grey days further down belong to the month after. With January 2021
        // shown, a grey 28 in row 1 gives month 0, which becomes December 2020.
        if (isOtherMonth(r1, c1)) {
            month += r1 > 2 ? 1 : -1;
            if (month == 13) {
                month = 1;
                ++year;
            } else if (month == 0) {
                month = 12;
                --year;
            }
        }
        const QDate d(year, month, vb::CInt(QVariant(VS_->textMatrix(r1, c1))));
        if (!d.isValid())
            throw com::ComError(com::ERR_INVALID_CALL, MODULE);
        return dayOf(d);
    });
}

QString flxCalendar::WeekNo()
{
    // The key is four digits of year and two of week, so keys sort by date. It uses the date's own
    // year and week, not the label in the grid: with weeks starting on Sunday, 31 December 2020
    // gives 202053 although its row is labelled 1.
    return qvcommon::reported(MODULE, QStringLiteral("WeekNo"), [&] {
        const QDate d = SelectedDate().date();
        return vb::Format(QVariant(d.year()), QStringLiteral("0000")) +
               vb::Format(QVariant(weekNumber(d)), QStringLiteral("00"));
    });
}

void flxCalendar::SetDayCellText(int16_t inDay, const QString& inText)
{
    qvcommon::reported(MODULE, QStringLiteral("SetDayCellText"), [&] {
        if (nMonth_ == 0)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
        // Only days of the month shown have a text row of their own.
        const QDate d(nYear_, nMonth_, 1);
        if (inDay < 1 || inDay > d.daysInMonth())
            throw com::ComError(com::ERR_INVALID_CALL, MODULE);
        int row, col;
        // The lookup returns the day row, and the text goes one row below it. These texts and
        // fonts live only in the grid, so the next SetDate wipes them and the host has to supply
        // them again.
        GetCellFromDate(QDate(nYear_, nMonth_, inDay), row, col);
        VS_->setCell(ui::FlexGrid::CellFontName, row + 1, col, QStringLiteral("Small Fonts"));
        VS_->setCell(ui::FlexGrid::CellFontSize, row + 1, col, QStringLiteral("7"));
        VS_->setCell(ui::FlexGrid::CellText, row + 1, col, inText);
    });
}

void flxCalendar::Terminate()
{
    qvcommon::reported(MODULE, QStringLiteral("Terminate"), [&] {
        // The owner is dropped first, so it gets no further notice while the window is on its way
        // out. Deletion is deferred because handlers of this window may still be on the call
        // stack; those that pump messages check a QPointer before they touch members again.
        owner_ = nullptr;
        hide();
        deleteLater();
    });
}

// ---------------------------------------------------------------- drawing

void flxCalendar::Form_Load()
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] {
        // Set before the work is done, so a later InitialiseCalendar does not run this again even
        // if a step below fails.
        loaded_ = true;
        // Flush in the host's panel: no border, sizing frame or edges.
        SetEdgeStyle(false, 0, ui::WS_BORDER | ui::WS_THICKFRAME);
        SetEdgeStyle(true, 0, ui::WS_EX_STATICEDGE | ui::WS_EX_CLIENTEDGE | ui::WS_EX_WINDOWEDGE);
        nRowsPerWeek_ = 2;
    });
}

void flxCalendar::SetEdgeStyle(bool extended, uint32_t setBits, uint32_t clearBits)
{
    qvcommon::reported(MODULE, QStringLiteral("SetEdgeStyle"), [&] {
        // Bits are cleared before others are set, so a bit named in both masks ends up set. All
        // remaining style bits of the window are kept.
        if (extended)
            ui::setWindowExStyle(this, (ui::windowExStyle(this) & ~clearBits) | setBits);
        else
            ui::setWindowStyle(this, (ui::windowStyle(this) & ~clearBits) | setBits);
        update();
    });
}

void flxCalendar::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        cmdGoto_->setToolTipText(qvcommon::TRANSMSG(103));
        // Without a session the buttons get an empty pixmap here instead of an error.
        const QPixmap hand = qvcommon::session() ? qvcommon::session()->IconClickable() : QPixmap();
        for (auto* b : {cmdPreviousMonth_, cmdGoto_, cmdNextMonth_})
            b->setMouseIcon(hand);
        mnuEnterDate_->setText(qvcommon::TRANSMSG(102) + QStringLiteral("..."));
        mnuToday_->setText(qvcommon::TRANSLBL(1001));
    });
}

void flxCalendar::BuildGridLayout()
{
    qvcommon::reported(MODULE, QStringLiteral("BuildGridLayout"), [&] {
        VS_->setRedraw(false);
        VS_->setScrollBars(ui::FlexGrid::ScrollBarNone);
        VS_->setFocusRect(ui::FlexGrid::FocusRectNone);
        VS_->setHighLight(ui::FlexGrid::HighlightAlways);
        VS_->setEllipsis(ui::FlexGrid::EllipsisNone);
        // The margin below the last row blends into the window.
        VS_->setBackColorBkg(vb::toQColor(vb::vbButtonFace));
        VS_->setSelectionMode(ui::FlexGrid::SelectionFree);
        VS_->setAllowSelection(false);
        // Adjacent rows of a merging column are shown as one cell when their texts are equal.
        // SetDate relies on this by writing week numbers and grey days into both rows of a week
        // row, while a day of the month shown keeps its second row apart for the host's text.
        VS_->setMergeCells(ui::FlexGrid::MergeFree);
        VS_->setCols(8);
        VS_->setRows(nRowsPerWeek_ * 6 + 1);
        VS_->setFixedRows(1);
        VS_->setFixedCols(1);
        VS_->setMergeCol(0, true);
        VS_->setRowHeight(0, HEADROW_TWIPS);
        VS_->setColWidth(0, WEEKCOL_TWIPS);
        VS_->setColAlignment(0, ui::FlexGrid::AlignCenterCenter);
        // The week column is taken off first and the rest is shared by seven days: (2805 - 270) /
        // 7 is 362.14, so each day column is 362 twips wide.
        const int dayWidth = int(vb::roundHalfEven((VS_->widthTwips() - VS_->colWidth(0)) / 7.0));
        for (int c = 1; c <= 7; ++c) {
            VS_->setColWidth(c, dayWidth);
            VS_->setColAlignment(c, ui::FlexGrid::AlignCenterCenter);
            VS_->setMergeCol(c, nRowsPerWeek_ > 1);
        }
        // The height is shared by the twelve rows below the heading: (3615 - 136 - 240) / 12 is
        // 269.9, which rounds to 270.
        const int rowHeight =
            int(vb::roundHalfEven((VS_->heightTwips() - 136 - VS_->rowHeight(0)) / double(nRowsPerWeek_ * 6)));
        for (int r = 1; r <= nRowsPerWeek_ * 6; ++r)
            VS_->setRowHeight(r, rowHeight);
        BuildColHeadings();
        VS_->setRedraw(true);
        // The grid is fitted to its rounded rows, here 12 * 270 + 240 + 140 = 3620 twips. Feeding
        // that back into the division above gives 270 again, so repeated layouts do not make the
        // grid creep. The 12 stands for six week rows of two grid rows and has to follow
        // nRowsPerWeek_.
        VS_->setHeightTwips(12 * VS_->rowHeight(1) + VS_->rowHeight(0) + 140);
        VS_->setBackColorSel(highlightColour());
        // The selected day keeps the day's own text colour on the highlight.
        VS_->setForeColorSel(vb::toQColor(vb::vbButtonText));
    });
}

void flxCalendar::BuildColHeadings()
{
    qvcommon::reported(MODULE, QStringLiteral("BuildColHeadings"), [&] {
        // Any date will do as a start, since only weekday names are needed. The loop moves on by
        // at most six days to the first day of the week, and the seven days from there name the
        // columns.
        QDate d = nMonth_ ? QDate(nYear_, nMonth_, 1) : vb::Date().date();
        while (weekdayIndex(d) != 1)
            d = d.addDays(1);
        for (int c = 1; c <= 7; ++c) {
            // The weekday is numbered from Sunday and looked up from Sunday, so the name is right
            // whatever the session's first day is. The session's setting only decides which column
            // the name lands in.
            const QString name = vb::WeekdayName(vb::Weekday(dayOf(d), vb::vbSunday), true, vb::vbSunday);
            VS_->setTextMatrix(0, c, name.left(2));
            d = d.addDays(1);
        }
    });
}

// Draws the month of d: 1 to 7 days of the month before, the month, then the month after.
void flxCalendar::SetDate(const QDate& d)
{
    qvcommon::reported(MODULE, QStringLiteral("SetDate"), [&] {
        // The month is stored first because the loop below compares each day with nMonth_ to
        // decide whether it is grey.
        nMonth_ = uint8_t(d.month());
        nYear_ = int16_t(d.year());
        // This wipes the day cells completely, including the host's texts, their fonts and the
        // bold mark of today. Headings and week numbers are fixed cells and stay.
        VS_->clear(ui::FlexGrid::ClearScrollable, ui::FlexGrid::ClearEverything);
        VS_->setRedraw(false);
        const QDate first(nYear_, nMonth_, 1);
        const int w = weekdayIndex(first);
        // A month that starts on the first day of the week still gets a full week of the month
        // before. February 2015 with Sunday first therefore starts at 25 January, fills week rows
        // 2 to 5 and leaves row 6 to March. At most 7 + 31 = 38 of the 42 cells are used before
        // the next month begins, so the last cell is always grey.
        QDate day = first.addDays(w == 1 ? -7 : -(w - 1));
        const QColor grey = vb::toQColor(GREY), dayText = vb::toQColor(vb::vbButtonText),
                     dayFace = vb::toQColor(DAYFACE);
        for (int k = 1; k <= 6; ++k) {
            const int t = nRowsPerWeek_ * (k - 1) + 1;
            const int last = t + nRowsPerWeek_ - 1;
            for (int c = 1; c <= 7; ++c, day = day.addDays(1)) {
                const QString number = QString::number(day.day());
                if (day.month() != nMonth_) {
                    VS_->setCell(ui::FlexGrid::CellForeColor, t, c, grey);
                    VS_->setCell(ui::FlexGrid::CellText, t, c, last, c, number);
                } else {
                    VS_->setCell(ui::FlexGrid::CellForeColor, t, c, dayText);
                    VS_->setCell(ui::FlexGrid::CellBackColor, t, c, dayFace);
                    VS_->setCell(ui::FlexGrid::CellText, t, c, number);
                }
            }
            // The week row's label is the week of its last day: a row into January shows 1.
            VS_->setCell(ui::FlexGrid::CellText, t, 0, last, 0, QString::number(weekNumber(day.addDays(-1))));
        }
        VS_->setRedraw(true);
        // The lookups from here on count from the week label in row 1, so they can run only after
        // the loop has written the labels.
        const QDate today = vb::Date().date();
        if (today.month() == nMonth_ && today.year() == nYear_)
            FormatTodayCell();
        int row, col;
        GetCellFromDate(d, row, col);
        SetDayWeekHighlight(row, col);
        const QDateTime at = dayOf(d);
        const QString pattern = QStringLiteral("mmmm yyyy");
        cmdPreviousMonth_->setToolTipText(vb::Format(vb::DateAdd(QStringLiteral("m"), -1, at), pattern));
        cmdNextMonth_->setToolTipText(vb::Format(vb::DateAdd(QStringLiteral("m"), 1, at), pattern));
    });
}

void flxCalendar::GetCellFromDate(const QDate& d, int& row, int& col)
{
    qvcommon::reported(MODULE, QStringLiteral("GetCellFromDate"), [&] {
        // The row is found by counting weeks from the label of week row 1, so d must lie in the
        // month drawn. For 13 January 2021 with Sunday first the label is 1 and the week is 3,
        // which gives week row 3 and grid row 5. For 1 January 2024 with Monday first the label is
        // 53 and the week is 1, so r is -51 and the correction gives week row 2.
        const int a = vb::CInt(QVariant(VS_->textMatrix(1, 0)));
        const int week = weekNumber(d);
        int r = week - a + 1;
        if (r < 0) // January, when week row 1 holds the last week of the year before
            r = week + 1;
        col = weekdayIndex(d);
        row = nRowsPerWeek_ * (r - 1) + 1;
    });
}

void flxCalendar::HighlightDate(const QDate& d)
{
    qvcommon::reported(MODULE, QStringLiteral("HighlightDate"), [&] {
        int row, col;
        GetCellFromDate(d, row, col);
        // Both grid rows of the day are selected as one block. The mouse and key handlers rely on
        // that shape when they read the selection back.
        VS_->select(row, col, row + nRowsPerWeek_ - 1, col);
    });
}

// Only the selected day's column heading and week number show the highlight.
void flxCalendar::SetDayWeekHighlight(int dayRow, int col)
{
    qvcommon::reported(MODULE, QStringLiteral("SetDayWeekHighlight"), [&] {
        const QColor heading; // the grid's own heading colour
        VS_->setCell(ui::FlexGrid::CellBackColor, 0, 1, 0, VS_->cols() - 1, heading);
        VS_->setCell(ui::FlexGrid::CellBackColor, 1, 0, VS_->rows() - 1, 0, heading);
        const QColor highlight = highlightColour();
        VS_->setCell(ui::FlexGrid::CellBackColor, 0, col, highlight);
        // Either grid row of a week row leads to its upper one through the integer division: rows
        // 5 and 6 both give 2 * 2 + 1 = 5. Selection changes may report the lower row, so this
        // rounding is needed.
        const int top = nRowsPerWeek_ * ((dayRow - VS_->fixedRows()) / nRowsPerWeek_) + 1;
        VS_->setCell(ui::FlexGrid::CellBackColor, top, 0, top + nRowsPerWeek_ - 1, 0, highlight);
    });
}

void flxCalendar::FormatTodayCell()
{
    qvcommon::reported(MODULE, QStringLiteral("FormatTodayCell"), [&] {
        int row, col;
        // The caller makes sure that today lies in the month shown; for another month the week
        // count would point at a wrong cell.
        GetCellFromDate(vb::Date().date(), row, col);
        VS_->setCell(ui::FlexGrid::CellFontBold, row, col, true);
    });
}

void flxCalendar::DateChangedEvent(const QDate& d, bool redraw)
{
    qvcommon::reported(MODULE, QStringLiteral("DateChangedEvent"), [&] {
        // The grid, caption and selection are brought up to date before the owner is told, so its
        // handler can already read the new date or write day texts. If the handler throws, the
        // calendar stays on the new date.
        if (redraw)
            SetDate(d);
        cmdGoto_->setCaption(vb::Format(dayOf(d), QStringLiteral("mmmm yyyy")));
        HighlightDate(d);
        // The owner receives references, but to local copies, so whatever it writes into them is
        // ignored.
        QDateTime dDate = dayOf(d);
        bool monthChanged = redraw;
        if (owner_)
            owner_->DateChanged(dDate, monthChanged);
        vb::DoEvents();
    });
}

// ---------------------------------------------------------------- event handlers

void flxCalendar::cmdGoto_Click()
{
    // The menu opens just under the caption button, overlapping it by 10 twips. exec returns only
    // when the menu is closed.
    mnuPop_->setDefaultAction(mnuToday_);
    const QPoint at(cmdGoto_->x(), cmdGoto_->y() + cmdGoto_->height() - vb::twipsToPixelsY(10));
    mnuPop_->exec(mapToGlobal(at));
}

void flxCalendar::cmdGoto_MouseEnter()
{
    // The text is rebuilt on each hover, so the date is current even when the window stays open
    // past midnight.
    mnuToday_->setText(qvcommon::TRANSLBL(1001) + QStringLiteral(" ~ ") +
                       vb::Format(vb::Date(), QStringLiteral("Short Date")));
}

void flxCalendar::cmdPreviousMonth_Click()
{
    monthButtonClick(cmdPreviousMonth_, -1);
}

void flxCalendar::cmdNextMonth_Click()
{
    monthButtonClick(cmdNextMonth_, 1);
}

void flxCalendar::monthButtonClick(ui::CommandButtonX* button, int months)
{
    // DoEvents below lets further clicks in while this one is still being handled. The flag is
    // shared with the menu and mouse handlers, so only one of these date changes runs at a time.
    if (bBusy_)
        return;
    QPointer<flxCalendar> alive(this);
    bBusy_ = true;
    button->setMousePointer(vb::vbHourglass);
    qvcommon::guarded(
        MODULE, months < 0 ? QStringLiteral("cmdPreviousMonth_Click") : QStringLiteral("cmdNextMonth_Click"), [&] {
            vb::DoEvents();
            // The same day of the other month, or its last day when that is shorter.
            SelectDate(vb::DateAdd(QStringLiteral("m"), months, SelectedDate()));
            VS_->setFocus();
        });
    // Clicks that queued up during the change are delivered here while bBusy_ is still set, and so
    // are dropped. The window may also be destroyed meanwhile, in which case neither the flag nor
    // the button may be touched.
    vb::DoEvents();
    if (!alive)
        return;
    bBusy_ = false;
    button->setMousePointer(vb::vbCustom);
}

void flxCalendar::mnuToday_Click()
{
    if (bBusy_)
        return;
    QPointer<flxCalendar> alive(this);
    bBusy_ = true;
    vb::Screen::setMousePointer(vb::vbHourglass);
    qvcommon::guarded(MODULE, QStringLiteral("mnuToday_Click"), [&] {
        vb::DoEvents();
        SelectDate(vb::Date());
        VS_->setFocus();
    });
    vb::DoEvents();
    // The screen pointer belongs to the application and is restored even if this window has gone;
    // only the flag needs the window alive.
    vb::Screen::setMousePointer(vb::vbDefault);
    if (alive)
        bBusy_ = false;
}

void flxCalendar::mnuEnterDate_Click()
{
    if (bBusy_)
        return;
    QPointer<flxCalendar> alive(this);
    bBusy_ = true;
    vb::Screen::setMousePointer(vb::vbHourglass);
    com::ComPtr<qvAPI::ICAPI_Locale> locale;
    qvcommon::guarded(MODULE, QStringLiteral("mnuEnterDate_Click"), [&] {
        vb::DoEvents();
        locale = com::CreateObject<qvAPI::ICAPI_Locale>(qvAPI::CLSID_CAPI_Locale);
        const QString prompt = qvcommon::TRANSMSG(101) + QStringLiteral("...\n\n") + qvcommon::TRANSLBL(1002) +
                               QStringLiteral(" : ") +
                               locale->GetUserLocaleDateInfo(qvAPI::LOCALE_SLANGUAGE).toString() +
                               QStringLiteral("\n") + qvcommon::TRANSLBL(1003) + QStringLiteral(" : ") +
                               locale->GetUserLocaleDateInfo(qvAPI::LOCALE_SSHORTDATE).toString().toUpper();
        const QString answer = vb::InputBox(prompt, QStringLiteral(" ") + qvcommon::TRANSMSG(102));
        // The input box runs its own event loop, so the calendar may have been destroyed while it
        // was open.
        if (!alive)
            return;
        // Anything that is no date, Cancel included, leaves the calendar as it is.
        if (const auto d = vb::dateFromText(answer)) {
            SelectDate(*d);
            VS_->setFocus();
        }
    });
    vb::DoEvents();
    locale = nullptr;
    vb::Screen::setMousePointer(vb::vbDefault);
    if (alive)
        bBusy_ = false;
}

void flxCalendar::VS_BeforeMouseDown(bool& cancel)
{
    // A click while a date change runs must not reach the grid: it would break the two-row selection.
    if (bBusy_ || nMonth_ == 0) {
        cancel = true;
        return;
    }
    QPointer<flxCalendar> alive(this);
    // The cell under the mouse is read before DoEvents, since the pointer may have moved by the
    // time that returns.
    const int mr = VS_->mouseRow(), mc = VS_->mouseCol();
    bBusy_ = true;
    VS_->setCursor(vb::cursorShape(vb::vbHourglass));
    // Set to -1 so that the report in the catch block has defined values if the selection was not
    // read.
    int r1 = -1, c1 = -1, r2 = -1, c2 = -1;
    try {
        vb::DoEvents();
        VS_->getSelection(r1, c1, r2, c2);
        const bool inside = mr >= r1 && mr <= r2 && mc >= c1 && mc <= c2;
        // Headings, week numbers, the selected day and the space beyond the cells change nothing.
        if (!inside && mr > 0 && mc > 0 && r1 >= 0) {
            // A click on the text row selects the day above it: row 6 leads to rows 5 and 6.
            const int top = nRowsPerWeek_ * ((mr - VS_->fixedRows()) / nRowsPerWeek_) + 1;
            VS_->select(top, mc, top + nRowsPerWeek_ - 1, mc);
            // The selection has to be in place first because SelectedDate reads it. Both arguments
            // are worked out before the call, while the old month's colours are still in the grid;
            // a grey day then causes a redraw on its own month.
            DateChangedEvent(SelectedDate().date(), isOtherMonth(top, mc));
        }
    } catch (...) {
        qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("VS_BeforeMouseDown"), QVariantList{r1, c1, r2, c2});
    }
    // The grid's own handling is cancelled for each click, even an ignored one, because it would
    // select a single cell instead of the day's two rows.
    cancel = true;
    if (!alive)
        return;
    bBusy_ = false;
    VS_->unsetCursor();
}

void flxCalendar::VS_AfterSelChange(int oldRowSel, int oldColSel, int newRowSel, int newColSel)
{
    try {
        // Row 0 and column 0 are headings and hold no day to mark.
        if (newRowSel > 0 && newColSel > 0)
            SetDayWeekHighlight(newRowSel, newColSel);
    } catch (...) {
        qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("VS_AfterSelChange"),
                         QVariantList{oldRowSel, oldColSel, newRowSel, newColSel});
    }
}

void flxCalendar::VS_KeyDown(int& keyCode)
{
    const int code = keyCode;
    keyCode = 0; // the grid never moves by itself
    if (nMonth_ == 0)
        return;
    int r1, c1, r2, c2;
    VS_->getSelection(r1, c1, r2, c2);
    const int n = nRowsPerWeek_;
    // With 8 columns, one of them fixed, this is 7.
    const int lastDayCol = VS_->cols() - VS_->fixedCols();
    int row = -1, col = -1, rowTo = -1, colTo = -1;
    switch (code) {
    case ui::VK_DOWN: // Down
        // The block moves as a whole: from rows 3 and 4 the next week is 5 and 6. In the last week
        // row nothing is set, row stays -1 and the key is ignored.
        if (r2 < VS_->rows() - 1) {
            row = r2 + 1, col = c1, rowTo = r2 + n, colTo = c2;
        }
        break;
    case ui::VK_UP:    // Up
    case ui::VK_PRIOR: // Page Up
        if (r1 != 1) {
            row = r1 - n, col = c1, rowTo = r1 - 1, colTo = c2;
        }
        break;
    case ui::VK_LEFT: // Left: the last day of the week row above from the first column
        if (c1 == 1)
            row = r1 - n, col = 7, rowTo = r1 - 1, colTo = 7;
        else
            row = r1, col = c1 - 1, rowTo = r2, colTo = c1 - 1;
        break;
    case ui::VK_RIGHT: // Right: the first day of the week row below from the last column
        // No check for the last week row is made here. Its last cell is always grey, and moving
        // onto a grey day redraws its own month, where that day is no longer in the last cell.
        if (c2 == lastDayCol)
            row = r2 + 1, col = 1, rowTo = r2 + n, colTo = 1;
        else
            row = r1, col = c1 + 1, rowTo = r2, colTo = c1 + 1;
        break;
    default:
        break;
    }
    if (row < 1)
        return;
    VS_->select(row, col, rowTo, colTo);
    // Stepping onto a grey day redraws the calendar on that day's month, and the selection moves
    // to its cell there. From 5 January 2021 with Sunday first, Up reaches 29 December in row 1,
    // which then sits in row 9 of December.
    DateChangedEvent(SelectedDate().date(), isOtherMonth(row, col));
}

} // namespace qvCalendar
