// flxPickList: the modal list from which the session editor picks a project or an activity.
#include "flxPickList.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/DesignFont.h"
#include "ui/FlexGrid.h"
#include "ui/Place.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"
#include "vb/Variant.h"

namespace qvSessions {

namespace {

// Fills a grid from one of two fixed queries and hands the chosen row back as texts. A format
// number picks both the query and the captions, so SetFormat has to run before RefreshPicklist,
// which reads the number back from format_. A double click or one of the two buttons ends the
// dialog by hiding it, not by destroying it, so the caller can still ask afterwards whether it was
// cancelled and which row is selected. The select button's enabled state is the one test of
// whether a real row is current, and both ways of picking go through it.
const QString MODULE = QStringLiteral("flxPickList");
constexpr int GRID_WIDTH = 7500;

// What differs between the two lists: the message numbers of the window title and of the name
// column's header, and the query. The grid takes the query's columns by position, so name,
// description and id must keep that order in the SELECT.
struct PickFormat {
    int32_t caption;
    int32_t nameHeader;
    const char* sql;
};

// Gives null for a number other than 1 or 2, which both callers test for. The two records are
// static, so the pointer stays valid after the call.
const PickFormat* pickFormat(int32_t format)
{
    static const PickFormat projects{1020, 1007,
                                     " SELECT PROJECTNAME, PROJECTDESC, PROJECTID  FROM PROJECT  WHERE EXPIRESON "
                                     "IS NULL  ORDER BY PROJECTNAME "};
    static const PickFormat activities{1022, 1008,
                                       " SELECT ACTIVITYNAME, ACTIVITYDESC, ACTIVITYID  FROM ACTIVITY  WHERE "
                                       "EXPIRESON IS NULL  ORDER BY ACTIVITYNAME "};
    return format == 1 ? &projects : format == 2 ? &activities : nullptr;
}

// Null and empty values are caught before CStr, so a row stored without a description gives an
// empty cell.
QString textOf(const QVariant& v)
{
    return vb::isNull(v) || vb::isEmpty(v) ? QString() : vb::CStr(v);
}

} // namespace

// Replaces character by character, so the length stays the same: a CR LF pair becomes two spaces.
// A TAB left in a name would shift the cells after it and move the id out of column 2.
QString listCell(const QString& name)
{
    QString cell = name;
    for (QChar& c : cell)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return cell;
}

// The window flags give a title bar without a close button, which leaves the two buttons, a double
// click and Escape as ways out.
flxPickList::flxPickList() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(MODULE);
    setFont(ui::fontOf(QStringLiteral("Arial"), 8.25));
    setFixedSize(vb::twipsToPixelsX(5040), vb::twipsToPixelsY(4680));
    flexG_ = new ui::FlexGrid(this);
    flexG_->setObjectName(QStringLiteral("flexG"));
    flexG_->setGeometry(vb::twipsRect(0, 0, 5010, 4200));
    // Same order as buttonMembers below, because the loop pairs the two arrays by index.
    static const ui::Placement buttons[] = {{"cmdExit", {45, 4275, 1455, 375}}, {"cmdCancel", {1665, 4275, 1455, 375}}};
    ui::CommandButtonX** buttonMembers[] = {&cmdExit_, &cmdCancel_};
    for (int i = 0; i < 2; ++i)
        *buttonMembers[i] =
            ui::place<ui::CommandButtonX>(this, buttons[i], ui::fontOf(QStringLiteral("Arial"), 9.75, true));
    // No row can be chosen before the list is loaded; enableSelect turns the button on later.
    cmdExit_->setEnabled(false);
    connect(cmdExit_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdExit_Click"), [this] { cmdExit_Click(); }));
    connect(cmdCancel_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); }));
    connect(flexG_, &ui::FlexGrid::dblClick, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("flexG_DblClick"), [this] { flexG_DblClick(); }));
    connect(flexG_, &ui::FlexGrid::afterRowColChange, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("flexG_AfterRowColChange"), [this] { enableSelect(); }));

    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] {
        SetStaticRES();
        // Cancelled is the answer until cmdExit_Click says otherwise, so leaving by Escape, which
        // runs neither click handler, reads as a cancel.
        cancelled_ = true;
        auto s = qvcommon::session();
        if (!s)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows)->CenterFormOnForm(this, s->MDI());
    });
}

flxPickList::~flxPickList() = default;

void flxPickList::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        // Proper case turns a translation such as CANCEL into Cancel.
        cmdExit_->setCaption(vb::StrConv(qvcommon::TRANSLBL(1019), vb::vbProperCase));
        cmdCancel_->setCaption(vb::StrConv(qvcommon::TRANSLBL(1018), vb::vbProperCase));
        const QColor face = vb::toQColor(qvcommon::sessionColor(SYSCOLOR_BUTTON_FACE));
        const QPixmap hand = qvcommon::session()->IconClickable();
        for (auto* b : {cmdExit_, cmdCancel_}) {
            b->setBackColor(face);
            b->setMouseIcon(hand);
            b->setMousePointer(vb::vbCustom);
        }
    });
}

// Leaves an empty grid with one fixed header row and whole-row selection. An unknown format is
// still remembered, but gets no title, headers or columns.
void flxPickList::SetFormat(int32_t format)
{
    qvcommon::reported(MODULE, QStringLiteral("SetFormat"), [&] {
        format_ = format;
        flexG_->setRows(1);
        flexG_->setFixedRows(1);
        flexG_->setFixedCols(0);
        flexG_->setSelectionMode(ui::FlexGrid::SelectionByRow);
        flexG_->setBackColorSel(vb::toQColor(qvcommon::sessionColor(SYSCOLOR_HIGHLIGHT)));
        flexG_->setForeColorSel(Qt::black);
        const PickFormat* f = pickFormat(format);
        if (!f)
            return;
        setWindowTitle(qvcommon::TRANSLBL(f->caption).toUpper());
        flexG_->setCols(3);
        const int widths[] = {2500, 4000};
        // The name header depends on the format, while the description header is shared by both
        // lists.
        const int32_t headers[] = {f->nameHeader, 1021};
        for (int col = 0; col < 2; ++col) {
            flexG_->setColWidth(col, widths[col]);
            flexG_->setColAlignment(col, ui::FlexGrid::AlignLeftCenter);
            flexG_->setTextMatrix(0, col, qvcommon::TRANSLBL(headers[col]).toUpper());
            flexG_->setCell(ui::FlexGrid::CellFontBold, 0, col, true);
            flexG_->setCell(ui::FlexGrid::CellAlignment, 0, col, int(ui::FlexGrid::AlignCenterCenter));
        }
        // The id travels in the hidden third column, from where SelectedRow returns it with the
        // visible texts.
        flexG_->setColHidden(2, true);
        flexG_->setWidthTwips(GRID_WIDTH);
        // Replaces the narrower width set in the constructor: 7500 + 80 = 7580 twips, so the
        // window stays a little wider than the grid.
        setFixedWidth(vb::twipsToPixelsX(GRID_WIDTH + 80));
    });
}

void flxPickList::RefreshPicklist()
{
    qvcommon::reported(MODULE, QStringLiteral("RefreshPicklist"), [&] {
        const PickFormat* f = pickFormat(format_);
        // No list for another format: the engine's own error for an empty statement.
        const auto rs = qvcommon::database()->CreateRecordset(f ? QString::fromLatin1(f->sql) : QString(), 5);
        flexG_->clear(ui::FlexGrid::ClearScrollable);
        // Painting is held back until the last row is in, so a long list does not redraw once per
        // row.
        flexG_->setRedraw(false);
        while (!rs->isEOF()) {
            const auto fields = rs->Fields();
            flexG_->addItem(listCell(textOf(fields->Item(0)->Value())) + QLatin1Char('\t') +
                            listCell(textOf(fields->Item(1)->Value())) + QLatin1Char('\t') +
                            textOf(fields->Item(2)->Value()));
            rs->MoveNext();
        }
        flexG_->setRedraw(int(ui::FlexGrid::RedrawBuffered));
        // Called directly, so the button is right even when loading the rows has not changed the
        // current cell.
        enableSelect();
    });
}

void flxPickList::enableSelect()
{
    // Row 0 is the header. An empty list has no row above 0, so its select button stays off.
    cmdExit_->setEnabled(flexG_->row() > 0);
}

bool flxPickList::Cancelled() const
{
    return cancelled_;
}

// Reads the first row of the selection. When that is the header, each column gives an empty text,
// so the caller finds the same number of entries with or without a choice.
QStringList flxPickList::SelectedRow() const
{
    return qvcommon::reported(MODULE, QStringLiteral("SelectedRow"), [&] {
        QStringList row;
        int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
        flexG_->getSelection(row1, col1, row2, col2);
        for (int col = 0; col < flexG_->cols(); ++col)
            row << (row1 < flexG_->fixedRows() ? QString() : flexG_->textMatrix(row1, col));
        return row;
    });
}

void flxPickList::flexG_DblClick()
{
    // The row under the pointer counts here, not the current row, so a double click on the header
    // does not pick whatever was selected before.
    const int row = flexG_->mouseRow();
    if (row > 0)
        cmdExit_Click();
}

void flxPickList::cmdExit_Click()
{
    // A double click arrives here without pressing the button, so its state is checked again:
    // while it is disabled, the result counts as cancelled.
    cancelled_ = !cmdExit_->isEnabled();
    // Hiding ends exec() but keeps the grid and its selection for the caller.
    hide();
    vb::DoEvents();
}

void flxPickList::cmdCancel_Click()
{
    cancelled_ = true;
    hide();
    vb::DoEvents();
}

} // namespace qvSessions
