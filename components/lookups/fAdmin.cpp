// fAdmin: the projects or activities administration page, a list with New, Edit and Delete.
#include "fAdmin.h"

#include "CAdminProjAct.h"
#include "CProjectActivity.h"
#include "ComponentSession.h"
#include "SQLAlias.h"
#include "mSessionLookups.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/Place.h"
#include "vb/Collection.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"

#include <QEvent>
#include <QFrame>
#include <QResizeEvent>

namespace qvSessionLookups {

namespace {

// Shows one lookup table in a grid browser inside a panel, with three buttons below it.
// setDataType chooses the table and must come before SetupPage, which sets the captions, makes the
// browser when there is none and runs the query on each call. New and Edit open a CProjectActivity
// dialog made for that one call, and Delete works on the database directly. After a change the
// grid is updated and the events recipient told. The grid's ID column links a selected row to its
// record.
const QString MODULE = QStringLiteral("fAdmin");

// The grid browser's events, passed to the page while it exists.
class BrowserEvents : public com::ComObject<IQuorvaleBrowserEvents> {
public:
    explicit BrowserEvents(fAdmin* page) : page_(page) {}
    void SelChanged(QString&) override {}
    void DblClick(QString&) override
    {
        // Errors are dealt with here, at the edge of the event, as they are for the button clicks.
        qvcommon::guarded(MODULE, QStringLiteral("IQuorvaleBrowserEvents_DblClick"), [&] {
            if (page_)
                page_->DblClick();
        });
    }
    // No key opens or deletes a row.
    void KeyDown(int16_t&, int16_t&, QString&) override {}

private:
    // Turns null when the page is deleted. The browser may hold this object longer than the page
    // lives, and a plain pointer would then dangle.
    QPointer<fAdmin> page_;
};

} // namespace

fAdmin::fAdmin() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(MODULE);
    setFont(fontOf(QStringLiteral("Arial"), 8.25));
    resize(vb::twipsToPixelsX(9480), vb::twipsToPixelsY(8400));

    picPanel0_ = new QWidget(this);
    picPanel0_->setObjectName(QStringLiteral("picPanel_0"));
    picPanel0_->setAutoFillBackground(true);
    QPalette white = picPanel0_->palette();
    white.setColor(QPalette::Window, vb::toQColor(0xFFFFFF));
    picPanel0_->setPalette(white);
    picPanel0_->setFocusPolicy(Qt::StrongFocus);
    picPanel0_->setGeometry(vb::twipsRect(0, 0, 9450, 7695));
    // The panel's size changes reach the page through eventFilter, which then fits the browser
    // window to the panel.
    picPanel0_->installEventFilter(this);
    panels_ = std::make_unique<qvcommon::PagePanels>(MODULE, std::vector<QWidget*>{picPanel0_},
                                                     qvcommon::PanelOptions::adminPages());

    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setFrameShape(QFrame::Box);
    // Opaque, as a frame is: it hides the foot of the list panel it overlaps.
    frame1_->setAutoFillBackground(true);
    frame1_->setGeometry(vb::twipsRect(0, 7650, 10185, 795));
    static const ui::Placement buttons[] = {{"cmdNew", {90, 180, 1230, 330}},
                                            {"cmdEdit", {1395, 180, 1230, 330}},
                                            {"cmdDeleteSession", {2700, 180, 1230, 330}}};
    // Must stay in the same order as buttons above: index i joins a position and name to the
    // member that receives the button.
    ui::CommandButtonX** buttonMembers[] = {&cmdNew_, &cmdEdit_, &cmdDeleteSession_};
    for (int i = 0; i < 3; ++i) {
        auto* b = ui::place<ui::CommandButtonX>(frame1_, buttons[i], fontOf(QStringLiteral("Arial"), 9.75, true));
        b->setBackColor(vb::toQColor(0xE0E0E0));
        // The picture for the custom pointer is not known yet; SetupPage supplies it from the
        // session.
        b->setMousePointer(vb::vbCustom);
        b->setAutoDefault(false);
        *buttonMembers[i] = b;
    }

    connect(cmdNew_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdNew_Click"), [this] { cmdNew_Click(); }));
    connect(cmdEdit_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdEdit_Click"), [this] { DblClick(); }));
    connect(
        cmdDeleteSession_, &QAbstractButton::clicked, this,
        qvcommon::guardedSlot(MODULE, QStringLiteral("cmdDeleteSession_Click"), [this] { cmdDeleteSession_Click(); }));
    // Form_Load: the layout of a resize.
    QResizeEvent layout(size(), size());
    // Qt holds back the resize event of a hidden widget until it is shown, so the handler is
    // called directly. It reads the window's current size and ignores the event, hence the same
    // size twice.
    resizeEvent(&layout);
}

fAdmin::~fAdmin()
{
    try {
        // Runs before Qt deletes the child widgets, so the browser is let go while its panel still
        // exists.
        Form_QueryUnload();
    } catch (...) {
    }
}

void fAdmin::setDataType(int32_t RHS)
{
    dataType_ = RHS;
}

const LookupTable& fAdmin::table() const
{
    return lookupTable(dataType_);
}

// Can run twice, once from the page object and again from the destructor; the second run finds the
// members already empty. SetupPage would make a new browser after it.
void fAdmin::Form_QueryUnload()
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] {
        exportMenu_.clear();
        browser_ = nullptr;
        browserEvents_ = nullptr;
    });
}

// The window has no parent, so whoever calls this has to delete it. It leaves here with its type
// set, ready for SetupPage.
AdminWindow* lookupListWindow(eDataType type)
{
    auto* w = new fAdmin();
    w->setDataType(type);
    return w;
}

// ---------------------------------------------------------------- layout

void fAdmin::resizeEvent(QResizeEvent*)
{
    // Errors ignored: a layout step that fails leaves the controls where they were.
    try {
        const int frameHeight = frame1_->height();
        // Starts 30 twips left of the window and is 30 wider, so the right edge meets the window's
        // and the left border is out of sight. At 15 twips to the pixel, a window 560 high puts
        // the frame's top at 560 - 42 = 518.
        frame1_->setGeometry(vb::twipsToPixelsX(-30), height() - vb::twipsToPixelsY(630),
                             width() + vb::twipsToPixelsX(30), frameHeight);
        // Depends on the frame's new position, so the frame is moved first. The panel reaches a
        // few pixels below the frame's top edge, and the frame covers that strip.
        picPanel0_->setGeometry(0, vb::twipsToPixelsY(20), width(), frame1_->y() + vb::twipsToPixelsY(82));
    } catch (...) {
    }
}

bool fAdmin::eventFilter(QObject* watched, QEvent* e)
{
    // While the page is hidden, as during construction, there is no browser window to fit, so
    // those size changes are passed over.
    if (watched == picPanel0_ && e->type() == QEvent::Resize && isVisible())
        qvcommon::guarded(MODULE, QStringLiteral("picPanel_Resize"), [&] { panels_->ResizeChild(0); });
    // The event is only observed: returning false lets the panel handle it as well.
    return false;
}

// ---------------------------------------------------------------- the panel's child

// ---------------------------------------------------------------- page members

QString fAdmin::PageCaption()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_PageCaption"), [&] {
        // Before SetupPage there is no browser and the count is 0. With a list label "Projects"
        // and 12 rows the caption is "PROJECTS : 12".
        const int32_t rows = browser_ ? browser_->RowCount() : 0;
        return qvcommon::TRANSLBL(table().listLabel).toUpper() + QStringLiteral(" : ") + QString::number(rows);
    });
}

void fAdmin::HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient)
{
    recipient_ = oEventsRecipient;
}

void fAdmin::SetupPage()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetupPage"), [&] {
        auto s = qvcommon::session();
        // Colours, pointer picture and query all come from the session, so nothing is changed
        // without one.
        if (!s)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
        const QColor face = vb::toQColor(vb::CLng(s->sysColor(SYSCOLOR_BUTTON_FACE)));
        const QPixmap hand = s->IconClickable();
        // In the order of the buttons array below: New, Edit, Delete.
        const int32_t captions[] = {1009, 1010, 1011};
        ui::CommandButtonX* buttons[] = {cmdNew_, cmdEdit_, cmdDeleteSession_};
        for (int i = 0; i < 3; ++i) {
            buttons[i]->setCaption(qvcommon::TRANSLBL(captions[i]));
            buttons[i]->setBackColor(face);
            if (!hand.isNull())
                buttons[i]->setMouseIcon(hand);
        }
        // The browser is built once and kept, so a later SetupPage only renews captions, colours
        // and rows.
        if (!browser_) {
            browser_ = panels_->CreateQuorvaleBrowserList(QStringLiteral("qvBrowser.CServer"));
            browserEvents_ = com::make<BrowserEvents, IQuorvaleBrowserEvents>(this);
            // The events are connected and the columns set up before the first Requery brings in
            // rows.
            browser_->HookEvents(browserEvents_, QString());
            panels_->SetPanelChild(0, browser_->FormHandle());
            SetBrowserListFormat();
        }
        browser_->Requery(s, BrowserListSQL(QString()));
    });
}

void fAdmin::SetFocus()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetFocus"), [&] { picPanel0_->setFocus(); });
}

// Makes the columns in the order in which BrowserListSQL selects its fields: name, last use,
// disabled, description, ID. A change to one has to be made in the other. It needs the browser, so
// SetupPage calls it after creating one.
void fAdmin::SetBrowserListFormat()
{
    qvcommon::reported(MODULE, QStringLiteral("SetBrowserListFormat"), [&] {
        using qvcommon::TRANSLBL;
        const LookupTable& t = table();
        // Clears the earlier columns, so that the ones below are not added to them.
        browser_->DestroyGridFormat();
        browser_->CreateCol(t.table, 6900, TRANSLBL(t.kindLabel).toUpper(), 1, 2, QString(), 8, 1, true, false, 2);
        browser_->CreateCol(QStringLiteral("LAST USED"), 1100, qvcommon::TRANSMSG(101).toUpper(), 2, 1, QString(), 8, 1,
                            true, false, 2);
        browser_->CreateCol(QStringLiteral("DISABLED"), 1000, TRANSLBL(1002).toUpper(), 2, 1, QString(), 8, 1, true,
                            false, 2);
        browser_->CreateCol(QStringLiteral("DESCRIPTION"), 0, TRANSLBL(1003).toUpper(), 1, 1, QString(), 8, 2, true,
                            false, 0);
        // Has no caption, but its key must stay "ID": selectedID() reads the selected row under
        // that name.
        browser_->CreateCol(QStringLiteral("ID"), 0, QString(), 1, 1, QString(), 8, 1, false, false, 0);
        browser_->SetGridFormat(qvcommon::session(), true, false, true, false);
    });
}

// Builds the query for the whole list, or for the rows that match a filter given as a bare
// condition without WHERE. DblClick uses the second form to fetch a single row with the same
// columns.
QString fAdmin::BrowserListSQL(const QString& filter) const
{
    return qvcommon::reported(MODULE, QStringLiteral("BrowserListSQL"), [&] {
        const LookupTable* t = findLookupTable(dataType_);
        // An unknown data type gives an empty string instead of a query.
        if (!t)
            return QString();
        // DISABLED is worked out from the expiry date: no EXPIRESON gives NO, and a date gives
        // YES, whether it is past or still to come.
        QString sql = QStringLiteral(" SELECT %1,"
                                     "        Format(LASTUSED,'Short Date'),%5"
                                     "        iif(IsNull(EXPIRESON),'NO','YES') AS DISABLED,"
                                     "        %2,%5"
                                     "        %3 "
                                     " FROM %4 ")
                          .arg(t->nameCol, t->descCol, t->idCol, t->table, t->afterComma);
        if (!filter.trimmed().isEmpty())
            sql += QStringLiteral(" WHERE ") + filter;
        // Only this last piece goes through arg(), so a percent sign in the filter is left as it
        // is.
        return sql + QStringLiteral(" ORDER BY %1 ").arg(t->nameCol);
    });
}

QStringList fAdmin::ExportMenu()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"), [&] {
        // The text is fetched once and kept, so later calls return the same single entry.
        if (!exportMenuBuilt_) {
            exportMenu_ = {properCase(qvcommon::TRANSMSG(table().exportMenuMsg))};
            exportMenuBuilt_ = true;
        }
        return exportMenu_;
    });
}

// The index is ignored because ExportMenu offers one entry only.
QString fAdmin::ExportSQL(int32_t)
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"), [&] {
        const LookupTable* t = findLookupTable(dataType_);
        if (!t)
            return QString();
        using qvcommon::TRANSLBL;
        // The column titles are translated texts put between square brackets, so they go through
        // SQLAlias first. One arg() call fills all the places in a single pass, so a "%1" inside a
        // title is not replaced in its turn.
        return QStringLiteral(" SELECT %1 AS [%2],"
                              "        Format(LASTUSED,'Short Date') AS [%3],%7"
                              "        %4 AS [%5] "
                              " FROM %6 "
                              " ORDER BY %1 ")
            .arg(t->nameCol, qvcommon::SQLAlias(TRANSLBL(t->kindLabel)), qvcommon::SQLAlias(qvcommon::TRANSMSG(101)),
                 t->descCol, qvcommon::SQLAlias(TRANSLBL(1003)), t->table, t->afterComma);
    });
}

// ---------------------------------------------------------------- New, Edit, Delete

void fAdmin::changed()
{
    if (recipient_)
        recipient_->PageHasBeenChanged(false);
    // Set with or without a recipient, so IsDirty can still tell of the change when nobody
    // listens.
    dirty_ = true;
}

// Empty without a browser and when the row has no ID. DblClick then starts a new item, and Delete
// does nothing.
QString fAdmin::selectedID()
{
    return browser_ ? browser_->SelectedRow().Item("ID").toString() : QString();
}

bool fAdmin::NewData()
{
    return qvcommon::reported(MODULE, QStringLiteral("NewData"), [&] {
        // A dialog of its own for each call, so no result of an earlier run can be read by
        // mistake.
        auto dialog = com::make<CProjectActivity>();
        dialog->setDataType(eDataType(dataType_));
        dialog->NewItem(QString());
        // Can be read only after NewItem, since the dialog has no window before that and would
        // raise an error.
        return !dialog->IsCancelled();
    });
}

bool fAdmin::EditData(int32_t id)
{
    return qvcommon::reported(MODULE, QStringLiteral("EditData"), [&] {
        auto dialog = com::make<CProjectActivity>();
        dialog->setDataType(eDataType(dataType_));
        dialog->EditItem(id);
        return !dialog->IsCancelled();
    });
}

void fAdmin::cmdNew_Click()
{
    if (!NewData())
        return;
    // The whole list again, so that the new row takes its place in name order.
    browser_->Requery(qvcommon::session(), BrowserListSQL(QString()));
    changed();
}

// Serves both the double click in the grid and the Edit button.
void fAdmin::DblClick()
{
    const QString id = selectedID();
    // With no row selected, as in an empty list, the action turns into New.
    if (id.isEmpty()) {
        cmdNew_Click();
        return;
    }
    const int32_t n = vb::CLng(id);
    if (!EditData(n))
        return;
    const LookupTable& t = table();
    // Limits the query to the edited record: ID 42 in the projects list gives " PROJECT.PROJECTID
    // = 42". Only that row is fetched again, not the whole list.
    const QString filter = t.type == DATA_Project ? QStringLiteral(" PROJECT.PROJECTID = %1").arg(n)
                                                  : QStringLiteral(" %1 = %2").arg(t.idCol).arg(n);
    browser_->RefreshSelectedRow(BrowserListSQL(filter));
    changed();
}

// Deletes the record unless sessions still use it. The result is the reason for refusing, so an
// empty string means that it was deleted.
QString fAdmin::DeleteData(int32_t id)
{
    return qvcommon::reported(MODULE, QStringLiteral("DeleteData"), [&] {
        using qvcommon::TRANSMSG;
        const LookupTable& t = table();
        auto db = qvcommon::database();
        // Counts the sessions that refer to the record. This has to come before the DELETE, which
        // makes no such check of its own.
        auto rs =
            db->CreateRecordset(QStringLiteral(" SELECT COUNT(*) FROM SESSION WHERE %1 = %2").arg(t.idCol).arg(id), 5);
        const int32_t uses = vb::CLng(rs->Fields()->Item(0)->Value());
        // With 3 sessions the reason reads: the table's own message, " 3 ", message 105 and a full
        // stop. The record is left alone.
        if (uses > 0)
            return TRANSMSG(t.allocatedMsg) + QStringLiteral(" %1 ").arg(uses) + TRANSMSG(105) + QStringLiteral(".");
        db->ExecuteSQL(QStringLiteral(" DELETE FROM %1 WHERE %2 = %3").arg(t.table, t.idCol).arg(id));
        // Told here and not through changed(), so the click handler sets dirty_ itself.
        if (recipient_)
            recipient_->PageHasBeenChanged(false);
        return QString();
    });
}

void fAdmin::cmdDeleteSession_Click()
{
    const QString id = selectedID();
    if (id.isEmpty())
        return;
    const QString reason = DeleteData(vb::CLng(id));
    if (reason.isEmpty()) {
        // The row leaves the grid only after the record is gone; a refusal leaves both in place.
        browser_->DeleteSelectedRow();
        dirty_ = true;
        return;
    }
    // The reason follows the general message after a blank line.
    vb::MsgBox(qvcommon::TRANSMSG(table().notDeletedMsg) + QStringLiteral(" - \n\n") + reason,
               vb::vbInformation | vb::vbOKOnly, LISTS_TITLE);
}

} // namespace qvSessionLookups
