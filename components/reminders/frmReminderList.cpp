// frmReminderList: the reminders list window that a host page embeds.
#include "frmReminderList.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "SQLAlias.h"
#include "frmReminder.h"
#include "mTranslateDLL.h"

#include "ui/CommandButtonX.h"
#include "ui/FlexGrid.h"
#include "ui/KeyCodes.h"
#include "ui/Place.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"
#include "vb/Variant.h"
#include "wbnDatabase.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>
#include <memory>

namespace qvToDoList {

namespace {

// Fills a two-column grid from the REMINDERS table and runs New, Edit and Delete on its current
// row. A hidden first column holds the REMINDERID of the row, and the commands find their reminder
// through it: ReminderID reads it, ProcessReminder gives it to the editor and DeleteReminderItem
// to the DELETE. After a save or a delete the grid is read again from the database, so numbering
// and count follow the stored rows; the click handlers then put the selection where the user
// expects it. One busy flag keeps the commands from running inside one another.
const QString MODULE = QStringLiteral("frmReminderList");
const QString TITLE = QStringLiteral("Quorvale");

// Set while New, Edit or Delete runs: one command at a time in the whole component, also
// when a queued click arrives while the editor or the question is open.
bool busy = false;

QColor sessionColor(eQVSysColor number)
{
    return vb::toQColor(vb::CLng(qvcommon::session()->sysColor(number)));
}

// The buttons' pictures: a plus (New), a pencil stroke (Edit) and a minus (Delete).
QPixmap buttonPicture(char kind)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(vb::toQColor(vb::vbWindowText), 2, Qt::SolidLine, Qt::RoundCap));
    if (kind == '+' || kind == '-')
        p.drawLine(QPointF(2, 6), QPointF(10, 6));
    if (kind == '+')
        p.drawLine(QPointF(6, 2), QPointF(6, 10));
    if (kind == '/') {
        p.drawLine(QPointF(3, 9), QPointF(10, 2));
        // With the round-capped pen, 2 wide, a single point comes out as a small dot, set off from
        // the end of the stroke.
        p.drawPoint(QPointF(2, 10));
    }
    return pm;
}

// Ends a command on every path: the busy flag cleared, the button's pointer back to normal.
class CommandScope {
public:
    explicit CommandScope(ui::CommandButtonX* button) : button_(button)
    {
        busy = true;
        button_->setMousePointer(vb::vbHourglass);
        // Pending events are handled here, queued clicks among them, so busy must already be set:
        // a second command then returns at its first test.
        vb::DoEvents();
    }
    ~CommandScope()
    {
        busy = false;
        if (button_)
            button_->setMousePointer(vb::vbCustom);
    }
    // A copy's destructor would clear busy while the command is still running.
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    // Turns null if the button is destroyed while the command runs its nested event loop; the
    // destructor then leaves the pointer alone but still clears busy.
    QPointer<ui::CommandButtonX> button_;
};

// The grid shows its selection also without the focus while a command runs, and only with
// the focus again afterwards.
class SelectionShown {
public:
    explicit SelectionShown(ui::FlexGrid* grid) : grid_(grid) { grid_->setHighLight(ui::FlexGrid::HighlightAlways); }
    ~SelectionShown() { grid_->setHighLight(ui::FlexGrid::HighlightWithFocus); }
    SelectionShown(const SelectionShown&) = delete;
    SelectionShown& operator=(const SelectionShown&) = delete;

private:
    ui::FlexGrid* grid_;
};

// What a failed New or Delete adds to its report: the rows and the remembered selection.
QVariantList selectionFacts(const ui::FlexGrid* grid, int r1, int c1, int r2, int c2)
{
    // The callers start the four numbers at -1, so -1 in a report can mean that the command failed
    // before it had read the selection.
    return {QStringLiteral("Rows: %1").arg(grid->rows()),
            QStringLiteral("Selection: %1, %2, %3, %4").arg(r1).arg(c1).arg(r2).arg(c2)};
}

// An edit in progress somewhere in the main window: New and Delete wait for it.
bool refusedDuringEdit()
{
    // An open transaction counts as an edit in progress. On true the user has already been told,
    // and the caller just returns.
    if (qvcommon::database()->ActiveTransactions() == 0)
        return false;
    vb::MsgBox(qvcommon::TRANSMSG(107), vb::vbInformation | vb::vbOKOnly, TITLE);
    return true;
}

} // namespace

frmReminderList::frmReminderList() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(MODULE);
    // Sizes are in twips. At 15 twips to the pixel, 2790 by 4065 gives 186 by 271 pixels.
    resize(vb::twipsToPixelsX(2790), vb::twipsToPixelsY(4065));

    flexG_ = new ui::FlexGrid(this);
    flexG_->setObjectName(QStringLiteral("flexG"));
    pic_ = new QWidget(this);
    pic_->setObjectName(QStringLiteral("pic"));
    pic_->resize(vb::twipsToPixelsX(3435), vb::twipsToPixelsY(465));
    static const ui::Placement buttons[] = {
        {"cmdNew", {135, 120, 795, 240}}, {"cmdEdit", {960, 120, 795, 240}}, {"cmdDelete", {1785, 120, 795, 240}}};
    const char pictures[] = {'+', '/', '-'};
    // The three arrays run in parallel: index 0 is New, 1 is Edit and 2 is Delete, so a change of
    // order has to be made in each.
    ui::CommandButtonX** buttonMembers[] = {&cmdNew_, &cmdEdit_, &cmdDelete_};
    for (int i = 0; i < 3; ++i) {
        auto* b = ui::place<ui::CommandButtonX>(pic_, buttons[i]);
        b->setIcon(buttonPicture(pictures[i]));
        // A click on a button leaves the focus in the grid, whose highlight otherwise shows only
        // while it has the focus.
        b->setFocusPolicy(Qt::NoFocus);
        *buttonMembers[i] = b;
    }
    // Nothing is selected yet; flexG_AfterSelChange enables both once a reminder is current in a
    // visible window.
    cmdEdit_->setEnabled(false);
    cmdDelete_->setEnabled(false);

    connect(cmdNew_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdNew_Click"), [this] { cmdNew_Click(); }));
    connect(cmdEdit_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdEdit_Click"), [this] { cmdEdit_Click(); }));
    connect(cmdDelete_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdDelete_Click"), [this] { cmdDelete_Click(); }));
    connect(flexG_, &ui::FlexGrid::afterSelChange, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("flexG_AfterSelChange"), [this] { flexG_AfterSelChange(); }));
    connect(flexG_, &ui::FlexGrid::dblClick, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("flexG_DblClick"), [this] { flexG_DblClick(); }));
    connect(flexG_, &ui::FlexGrid::keyDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("flexG_KeyDown"),
                                  [this](int& keyCode, int) { flexG_KeyDown(keyCode); }));

    // Comes last because it sets up the grid and buttons created above.
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

frmReminderList::~frmReminderList() = default;

void frmReminderList::Form_Load()
{
    SetStaticRES();
    flexG_->setCols(2);
    flexG_->setRows(1);
    flexG_->setFixedRows(1);
    flexG_->setFixedCols(0);
    // Column 0 carries the REMINDERID. It is hidden rather than left out because ReminderID reads
    // it back from there.
    flexG_->setColHidden(0, true);
    flexG_->setSelectionMode(ui::FlexGrid::SelectionByRow);
    flexG_->setHighLight(ui::FlexGrid::HighlightWithFocus);
    flexG_->setFocusRect(ui::FlexGrid::FocusRectNone);
    flexG_->setScrollBars(ui::FlexGrid::ScrollBarVertical);
    flexG_->setFixedAlignment(1, ui::FlexGrid::AlignCenterCenter);
    flexG_->setCell(ui::FlexGrid::CellFontSize, 0, 1, 8);
    flexG_->setCell(ui::FlexGrid::CellFontBold, 0, 1, true);
    flexG_->setRowHeight(0, 250);
    setHeader(0);
    flexG_->setBackColorBkg(flexG_->backColor());
    // The text column fills the list; a reminder longer than its line ends in an ellipsis.
    flexG_->setExtendLastCol(true);
    flexG_->setEllipsis(ui::FlexGrid::EllipsisEnd);
}

void frmReminderList::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        cmdNew_->setToolTipText(qvcommon::TRANSMSG(102));
        cmdEdit_->setToolTipText(qvcommon::TRANSMSG(103));
        cmdDelete_->setToolTipText(qvcommon::TRANSMSG(104));
        const QPixmap clickable = qvcommon::session()->IconClickable();
        for (auto* b : {cmdNew_, cmdEdit_, cmdDelete_}) {
            // The icon belongs to the custom pointer. CommandScope goes back to vbCustom after a
            // command, which brings this icon back without setting it again.
            b->setMouseIcon(clickable);
            b->setMousePointer(vb::vbCustom);
        }
        flexG_->setBackColorFixed(sessionColor(SYSCOLOR_HEADINGS));
    });
}

void frmReminderList::setHeader(int reminders)
{
    flexG_->setTextMatrix(0, 1,
                          vb::UCase(qvcommon::TRANSLBL(1009)) + QStringLiteral(" : ") + QString::number(reminders));
}

void frmReminderList::RefreshList(bool keepRow)
{
    qvcommon::reported(MODULE, QStringLiteral("RefreshList"), [&] {
        flexG_->setBackColorSel(sessionColor(SYSCOLOR_HIGHLIGHT));
        // The highlight is a light colour: the selected reminder's text stays dark on it.
        flexG_->setForeColorSel(vb::toQColor(vb::vbBlack));
        // The current row has to be read before the next line cuts the grid down to its header.
        int target = keepRow ? flexG_->row() : 1;
        flexG_->setRows(1);
        flexG_->setRedraw(false);
        // Turns drawing on again if reading the records throws; otherwise the grid would stay
        // frozen. The normal path does it earlier, before the selection is made.
        struct DrawingBack {
            ui::FlexGrid* grid;
            ~DrawingBack() { grid->setRedraw(true); }
        } drawingBack{flexG_};

        auto rs = qvcommon::database()->CreateRecordset(
            QStringLiteral(" SELECT REMINDERID, REMINDER FROM REMINDERS ORDER BY CREATEDON "), 5);
        for (; !rs->isEOF(); rs->MoveNext()) {
            auto fields = rs->Fields();
            // Row 0 is the header, so the old row count is both the index of the new row and the
            // number shown: the first reminder gets k = 1 and "01. ", the hundredth "100. ".
            const int k = flexG_->rows();
            // Cell by cell: a reminder's own tabs must not split it over columns.
            flexG_->setRows(k + 1);
            flexG_->setRowTexts(
                k, {vb::CStr(fields->Item(0)->Value()),
                    vb::Format(k, QStringLiteral("00")) + QStringLiteral(". ") +
                        (vb::isNull(fields->Item(1)->Value()) ? QString() : vb::CStr(fields->Item(1)->Value()))});
        }
        const int reminders = flexG_->rows() - 1;
        setHeader(reminders);
        flexG_->setRedraw(true);

        // std::clamp needs a lower bound no higher than the upper one, so the empty list is
        // handled apart. With 4 reminders a kept row 6 becomes 4, and the header's row 0 becomes
        // 1.
        if (reminders > 0) {
            // Rows removed elsewhere since: the nearest row that is still there.
            target = std::clamp(target, 1, reminders);
            flexG_->select(target, 0, target, flexG_->cols() - 1);
        } else {
            cmdEdit_->setEnabled(false);
            cmdDelete_->setEnabled(false);
        }
    });
}

int32_t frmReminderList::ReminderID()
{
    return qvcommon::reported(MODULE, QStringLiteral("ReminderID"), [&] {
        const int r = flexG_->row();
        if (r < 0)
            return -1;
        const QString id = flexG_->textMatrix(r, 0);
        // The header's column 0 is never given a text, so the header row ends up as -1 just like
        // no row at all.
        return id.isEmpty() ? -1 : vb::CLng(id);
    });
}

bool frmReminderList::ProcessReminder()
{
    // On failure, reported adds this procedure's name to the error's frames and lets the error go
    // on to the click handler, which reports it as the outermost one.
    return qvcommon::reported(MODULE, QStringLiteral("ProcessReminder"), [&] {
        auto editor = std::make_unique<frmReminder>(this);
        // An id of -1 means a new reminder. cmdNew_Click selects the header to get it, and Enter
        // on the header arrives here the same way.
        const int32_t id = ReminderID();
        if (id <= -1)
            editor->NewItem();
        else
            editor->EditItem(id);
        editor->exec();
        const bool saved = !editor->Cancelled();
        // An edit keeps its row. After a new reminder the refresh selects row 1, and cmdNew_Click
        // then moves on to the last row.
        if (saved)
            RefreshList(id > -1);
        return saved;
    });
}

bool frmReminderList::DeleteReminderItem()
{
    return qvcommon::reported(MODULE, QStringLiteral("DeleteReminderItem"), [&] {
        bool deleted = false;
        const int32_t id = ReminderID();
        // The id is tested first, so that without a reminder no question is asked.
        if (id > -1 && vb::MsgBox(qvcommon::TRANSMSG(105), vb::vbQuestion | vb::vbYesNo | vb::vbDefaultButton1,
                                  TITLE) == vb::vbYes) {
            DeleteReminder(id);
            RefreshList(false);
            deleted = true;
        }
        vb::DoEvents();
        // Also reached after a No: the two buttons follow whether a row besides the header is
        // left.
        const bool any = flexG_->rows() > 1;
        cmdEdit_->setEnabled(any);
        cmdDelete_->setEnabled(any);
        return deleted;
    });
}

void frmReminderList::DeleteReminder(int32_t id)
{
    qvcommon::reported(MODULE, QStringLiteral("DeleteReminder"), [&] {
        qvcommon::database()->ExecuteSQL(QStringLiteral(" DELETE FROM REMINDERS WHERE REMINDERID = ") +
                                         QString::number(id));
    });
}

void frmReminderList::Terminate()
{
    qvcommon::reported(MODULE, QStringLiteral("Terminate"), [&] {
        exportMenu_.reset();
        hide();
        // Deletion waits for the event loop, so the window still exists while this call and its
        // callers return.
        deleteLater();
    });
}

// ---------------------------------------------------------------- commands

void frmReminderList::cmdNew_Click()
{
    if (busy)
        return;
    CommandScope scope(cmdNew_);
    int r1 = -1, c1 = -1, r2 = -1, c2 = -1;
    try {
        if (refusedDuringEdit())
            return;
        flexG_->getSelection(r1, c1, r2, c2);
        // The selection had to be saved first, as this gives it up: with the header current,
        // ReminderID returns -1 and ProcessReminder opens an empty editor.
        flexG_->select(0, 0);
        if (ProcessReminder()) {
            // The list is ordered by CREATEDON, so the reminder just made is looked for in the
            // last row.
            const int last = flexG_->rows() - 1;
            const int col = std::max(c1, 0);
            flexG_->select(last, col);
            flexG_->showCell(last, col);
        } else if (r1 >= 0 && r1 < flexG_->rows()) {
            flexG_->select(r1, std::max(c1, 0));
        }
        flexG_->setFocus();
    } catch (...) {
        qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("cmdNew_Click"),
                         selectionFacts(flexG_, r1, c1, r2, c2));
    }
}

void frmReminderList::cmdEdit_Click()
{
    if (busy)
        return;
    CommandScope scope(cmdEdit_);
    try {
        // The editor itself opens read-only while an edit is in progress elsewhere.
        SelectionShown shown(flexG_);
        int r1, c1, r2, c2;
        flexG_->getSelection(r1, c1, r2, c2);
        // RefreshList has already selected the row again; this only scrolls it into view.
        if (ProcessReminder() && r1 >= 0 && r1 < flexG_->rows())
            flexG_->showCell(r1, std::max(c1, 0));
        flexG_->setFocus();
    } catch (...) {
        qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("cmdEdit_Click"));
    }
}

void frmReminderList::cmdDelete_Click()
{
    if (busy)
        return;
    CommandScope scope(cmdDelete_);
    int r = -1, c = -1, r2 = -1, c2 = -1;
    try {
        if (refusedDuringEdit())
            return;
        SelectionShown shown(flexG_);
        flexG_->getSelection(r, c, r2, c2);
        if (r > 0 && DeleteReminderItem()) {
            const int reminders = flexG_->rows() - 1;
            if (reminders > 0) {
                // The row number stays, which now points at the following reminder: deleting row 2
                // of 5 selects the new row 2. Deleting row 5 leaves 4 reminders, so row becomes 4.
                int row = r;
                if (row > 1 && row > reminders)
                    row = reminders;
                const int col = std::max(c, 0);
                flexG_->select(row, col);
                flexG_->showCell(row, col);
            }
        }
        flexG_->setFocus();
    } catch (...) {
        qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("cmdDelete_Click"),
                         selectionFacts(flexG_, r, c, r2, c2));
    }
}

// ---------------------------------------------------------------- grid and window events

void frmReminderList::flexG_AfterSelChange()
{
    // While the window is hidden the buttons stay disabled, so the host has to refresh the list
    // again after showing it.
    const bool onReminder = flexG_->row() > 0 && isVisible();
    cmdEdit_->setEnabled(onReminder);
    cmdDelete_->setEnabled(onReminder);
}

void frmReminderList::flexG_DblClick()
{
    if (flexG_->mouseRow() > 0)
        cmdEdit_Click();
}

void frmReminderList::flexG_KeyDown(int keyCode)
{
    // The handlers are called directly, so a disabled button does not stop a key. On the header
    // row Delete removes nothing, because cmdDelete_Click wants a row above 0, while Enter starts
    // a new reminder.
    if (keyCode == ui::VK_DELETE || keyCode == ui::VK_BACK)
        cmdDelete_Click();
    else if (keyCode == ui::VK_RETURN)
        cmdEdit_Click();
}

void frmReminderList::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    qvcommon::guarded(MODULE, QStringLiteral("Form_LostFocus"), [this] {
        cmdEdit_->setEnabled(false);
        cmdDelete_->setEnabled(false);
    });
}

void frmReminderList::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    try {
        // The panel sits 90 twips, 6 pixels, beyond the left edge, which narrows the margin before
        // the first button.
        pic_->move(-vb::twipsToPixelsX(90), height() - pic_->height());
        flexG_->setGeometry(0, 0, width() - vb::twipsToPixelsX(30), pic_->y() + vb::twipsToPixelsY(70));
        // The grid reaches 70 twips into the panel, about 5 pixels, and has to lie in front of it
        // there.
        flexG_->raise();
    } catch (...) {
        // The layout follows the next resize.
    }
}

// ---------------------------------------------------------------- export

QStringList frmReminderList::ExportMenu()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"), [&] {
        // The caption is translated on the first call and kept until Terminate, so a later change
        // of language does not reach it.
        if (!exportMenu_)
            exportMenu_ = QStringList{vb::StrConv(qvcommon::TRANSMSG(106), vb::vbProperCase)};
        return *exportMenu_;
    });
}

QString frmReminderList::ExportSQL(int32_t inExportMenuIDX)
{
    Q_UNUSED(inExportMenuIDX);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"), [&] {
        // The captions become bracketed column names, so SQLAlias has to replace characters such
        // as ] that would end the name early. DATEDIFF with 'd' counts the midnights passed: a
        // reminder made at 23:59 yesterday is 1 day old. The blank before the last bracket belongs
        // to the column's name.
        return QStringLiteral(" SELECT CREATEDON AS [") + qvcommon::SQLAlias(qvcommon::TRANSMSG(101)) +
               QStringLiteral("], ") + QStringLiteral(" DATEDIFF('d',CREATEDON,NOW) AS [") +
               qvcommon::SQLAlias(qvcommon::TRANSLBL(1001)) + QStringLiteral("], ") +
               QStringLiteral(" REMINDER AS [_") + qvcommon::SQLAlias(qvcommon::TRANSLBL(1004)) +
               QStringLiteral(" ] ") + QStringLiteral(" FROM REMINDERS ") + QStringLiteral(" ORDER BY CREATEDON ");
    });
}

} // namespace qvToDoList
