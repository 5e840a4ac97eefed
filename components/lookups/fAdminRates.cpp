// fAdminRates: the rates administration page: the rate tables above, the rates of the selected
// table below.
#include "fAdminRates.h"

#include "CAdminRates.h"
#include "CRate.h"
#include "CRateTable.h"
#include "ComponentSession.h"
#include "NestedTransaction.h"
#include "SQLAlias.h"
#include "mSessionLookups.h"
#include "mTranslateDLL.h"
#include "wbn_CConvert.h"

#include "ui/CommandButtonX.h"
#include "ui/FlexGrid.h"
#include "vb/Collection.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>

namespace qvSessionLookups {

namespace {

const QString MODULE = QStringLiteral("fAdminRates");
// These two names are handed to HookEvents with one shared events object and come back as the
// consumer name, which is how SelChanged and DblClick tell which of the two grids raised the
// event.
const QString RATE_TABLE = QStringLiteral("RateTable");
const QString RATES = QStringLiteral("Rates");

// The grid browsers' events, passed to the page while it exists.
class BrowserEvents : public com::ComObject<IQuorvaleBrowserEvents> {
public:
    // The page is held through a QPointer, which turns null when the page is destroyed. A grid
    // that still holds this object can then raise an event without reaching a deleted page, so
    // each handler tests page_ inside its guarded call.
    explicit BrowserEvents(fAdminRates* page) : page_(page) {}
    void SelChanged(QString& ConsumerName) override
    {
        qvcommon::guarded(MODULE, QStringLiteral("IQuorvaleBrowserEvents_SelChanged"), [&] {
            if (page_)
                page_->SelChanged(ConsumerName);
        });
    }
    void DblClick(QString& ConsumerName) override
    {
        qvcommon::guarded(MODULE, QStringLiteral("IQuorvaleBrowserEvents_DblClick"), [&] {
            if (page_)
                page_->DblClick(ConsumerName);
        });
    }
    void KeyDown(int16_t&, int16_t&, QString&) override {}

private:
    QPointer<fAdminRates> page_;
};

QWidget* borderless(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

} // namespace

AdminWindow* ratesWindow()
{
    // The window is made without a parent widget, so Qt does not delete it and whoever receives
    // the pointer has to.
    return new fAdminRates();
}

fAdminRates::fAdminRates() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(MODULE);
    setFont(fontOf(QStringLiteral("Arial"), 8.25));
    resize(vb::twipsToPixelsX(9495), vb::twipsToPixelsY(7350));

    const QFont bold = fontOf(QStringLiteral("Arial"), 8.25, true);
    label0_ = new QLabel(this);
    label0_->setObjectName(QStringLiteral("Label1_0"));
    label0_->setFont(bold);
    label0_->setGeometry(vb::twipsRect(45, 225, 9420, 195));
    picPanel0_ = borderless(this, "picPanel_0", vb::twipsRect(45, 495, 9345, 1125));
    picPanel0_->setFocusPolicy(Qt::StrongFocus);
    cmdNewRateTable_ = makeButton(this, "cmdNewRateTable", QRect(45, 1665, 1230, 330));
    cmdEditRateTable_ = makeButton(this, "cmdEditRateTable", QRect(1350, 1665, 1230, 330));
    cmdDeleteRateTable_ = makeButton(this, "cmdDeleteRateTable", QRect(2655, 1665, 1230, 330));
    // pic0_ carries the lower half of the page: the second caption, the rates panel and the strip
    // with the rate buttons. Their positions are relative to it, so sizing pic0_ moves and
    // stretches the whole half.
    pic0_ = borderless(this, "pic_0", vb::twipsRect(45, 2385, 9510, 4875));
    label1_ = new QLabel(pic0_);
    label1_->setObjectName(QStringLiteral("Label1_1"));
    label1_->setFont(bold);
    label1_->setGeometry(vb::twipsRect(0, 0, 9420, 240));
    picPanel1_ = borderless(pic0_, "picPanel_1", vb::twipsRect(0, 225, 9345, 4115));
    // A plain child widget does not paint its own background by default, so without this flag the
    // grey set in the palette below would not show.
    picPanel1_->setAutoFillBackground(true);
    QPalette grey = picPanel1_->palette();
    grey.setColor(QPalette::Window, vb::toQColor(0xE0E0E0));
    picPanel1_->setPalette(grey);
    pic1_ = borderless(pic0_, "pic_1", vb::twipsRect(45, 4365, 4560, 375));
    cmdEditRate_ = makeButton(pic1_, "cmdEditRate", QRect(0, 0, 1230, 330));
    cmdClearRate_ = makeButton(pic1_, "cmdClearRate", QRect(1305, 0, 1230, 330));
    // These four act on a selected record and stay disabled until SelChanged finds one. New stays
    // enabled, since it also works on an empty list.
    for (auto* b : {cmdEditRateTable_, cmdDeleteRateTable_, cmdEditRate_, cmdClearRate_})
        b->setEnabled(false);
    // The order of this vector fixes the panel numbers used in SetPanelChild and ResizeChild: 0 is
    // the rate tables panel, 1 is the rates panel.
    panels_ = std::make_unique<qvcommon::PagePanels>(MODULE, std::vector<QWidget*>{picPanel0_, picPanel1_},
                                                     qvcommon::PanelOptions::adminPages());
    for (QWidget* w : {pic0_, picPanel0_, picPanel1_})
        w->installEventFilter(this);

    // The inner lambda copies the member pointer, because the connection outlives this
    // constructor's locals. Having the page as context object ends the connection when the page is
    // destroyed.
    auto onClick = [this](ui::CommandButtonX* b, const char* procedure, void (fAdminRates::*click)()) {
        connect(b, &QAbstractButton::clicked, this,
                qvcommon::guardedSlot(MODULE, QLatin1String(procedure), [this, click] { (this->*click)(); }));
    };
    onClick(cmdNewRateTable_, "cmdNewRateTable_Click", &fAdminRates::cmdNewRateTable_Click);
    onClick(cmdEditRateTable_, "cmdEditRateTable_Click", &fAdminRates::cmdEditRateTable_Click);
    onClick(cmdDeleteRateTable_, "cmdDeleteRateTable_Click", &fAdminRates::cmdDeleteRateTable_Click);
    onClick(cmdEditRate_, "cmdEditRate_Click", &fAdminRates::cmdEditRate_Click);
    onClick(cmdClearRate_, "cmdClearRate_Click", &fAdminRates::cmdClearRate_Click);
    // Form_Load: the layout of a resize.
    QResizeEvent layout(size(), size());
    // A hidden widget gets no resize event from the resize above, so the handler is called
    // directly to give pic0_ its first size.
    resizeEvent(&layout);
}

fAdminRates::~fAdminRates()
{
    // An exception leaving a destructor would end the program, so anything Form_QueryUnload lets
    // through is swallowed here. The host may have called it already; a second run only clears
    // what is already empty.
    try {
        Form_QueryUnload();
    } catch (...) {
    }
}

void fAdminRates::Form_QueryUnload()
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] {
        exportMenu_.clear();
        // Both grids are let go before the events object they were hooked to. With the pointers
        // null, a later SetupPage builds the grids and the events object again.
        rateTables_ = nullptr;
        rates_ = nullptr;
        browserEvents_ = nullptr;
    });
}

// ---------------------------------------------------------------- layout

void fAdminRates::resizeEvent(QResizeEvent*)
{
    // Errors ignored: a layout step that fails leaves the controls where they were.
    try {
        // The lower half fills the page down to a margin of 60 twips. At 15 twips to the pixel the
        // starting page is 633 by 490 and pic0_ sits at 3, 159, which gives 626 by 327. Its own
        // resize event then leads through eventFilter to pic0_Resize, which places the children.
        pic0_->resize(width() - pic0_->x() - vb::twipsToPixelsX(60), height() - pic0_->y() - vb::twipsToPixelsY(60));
    } catch (...) {
    }
}

void fAdminRates::pic0_Resize()
{
    // The button strip is kept at the bottom edge. With pic0_ 327 pixels high and the strip 25, it
    // lands at 302. The rates panel starts at 15 and gets 327 - 25 - 20 = 282, so it ends at 297,
    // just above the buttons. The upper panel is not inside pic0_ but takes its width, so both
    // lists stay equally wide.
    pic1_->move(pic1_->x(), pic0_->height() - pic1_->height());
    picPanel0_->resize(pic0_->width(), picPanel0_->height());
    picPanel1_->setGeometry(0, picPanel1_->y(), pic0_->width(),
                            pic0_->height() - pic1_->height() - vb::twipsToPixelsY(300));
}

bool fAdminRates::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::Resize)
        return false;
    // Laying out pic0_ resizes the two panels, and their own resize events come back through this
    // filter to fit the grids inside them. That second step is taken only while the page is
    // visible; the first is taken in either case.
    if (watched == pic0_)
        qvcommon::guarded(MODULE, QStringLiteral("pic_Resize"), [&] { pic0_Resize(); });
    else if (isVisible() && (watched == picPanel0_ || watched == picPanel1_))
        qvcommon::guarded(MODULE, QStringLiteral("picPanel_Resize"),
                          [&] { panels_->ResizeChild(watched == picPanel0_ ? 0 : 1); });
    // False lets the event go on to the watched widget; the filter only listens.
    return false;
}

// ---------------------------------------------------------------- page members

void fAdminRates::HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient)
{
    // The recipient may be null: changed, DeleteRateTable and ClearRate test it before telling it
    // anything. A later call replaces the earlier recipient.
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_HookEvents"), [&] { recipient_ = oEventsRecipient; });
}

void fAdminRates::SetFocus()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetFocus"), [&] { picPanel0_->setFocus(); });
}

void fAdminRates::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        using qvcommon::TRANSLBL;
        label0_->setText(TRANSLBL(1007).toUpper());
        label1_->setText(TRANSLBL(1008).toUpper());
        setButtonLook(cmdNewRateTable_, TRANSLBL(1009));
        setButtonLook(cmdEditRateTable_, TRANSLBL(1010));
        setButtonLook(cmdDeleteRateTable_, TRANSLBL(1011));
        setButtonLook(cmdEditRate_, TRANSLBL(1010));
        setButtonLook(cmdClearRate_, TRANSLBL(1012));
    });
}

void fAdminRates::SetupPage()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetupPage"), [&] {
        SetStaticRES();
        // The events object has to exist before either grid is hooked to it. SetupPage can run
        // again: the grids are made and formatted once, while the captions and the lists are
        // brought up to date on each call.
        if (!browserEvents_)
            browserEvents_ = com::make<BrowserEvents, IQuorvaleBrowserEvents>(this);
        if (!rateTables_) {
            rateTables_ = panels_->CreateQuorvaleBrowserList(QStringLiteral("qvBrowser.CServer"));
            rateTables_->HookEvents(browserEvents_, RATE_TABLE);
            panels_->SetPanelChild(0, rateTables_->FormHandle());
            SetFormatRTables();
        }
        if (!rates_) {
            rates_ = panels_->CreateQuorvaleBrowserList(QStringLiteral("qvBrowser.CServer"));
            rates_->HookEvents(browserEvents_, RATES);
            panels_->SetPanelChild(1, rates_->FormHandle());
            SetFormatRates();
        }
        // Both grids exist by now, so a selection change raised by this query can already fill the
        // rates list. The next line fills it from the selected table in any case, and does nothing
        // when there is no table.
        rateTables_->Requery(qvcommon::session(), BrowserListSQL1(QString()));
        requeryRates(selected(rateTables_, "RateTableID"));
    });
}

void fAdminRates::SetFormatRTables()
{
    qvcommon::reported(MODULE, QStringLiteral("SetFormatRTables"), [&] {
        using qvcommon::TRANSLBL;
        // The columns are created in the order in which BrowserListSQL1 selects them. Its two
        // Format expressions have no name of their own, so a column added or moved here has to be
        // added or moved in that query as well.
        rateTables_->DestroyGridFormat();
        rateTables_->CreateCol(QStringLiteral("TABLENUMBER"), 250, QStringLiteral("#"), 2, 2, QString(), 8, 1, true,
                               false, 2);
        rateTables_->CreateCol(QStringLiteral("StartDate"), 1100, TRANSLBL(1013).toUpper(), 2, 1, QString(), 8, 1, true,
                               false, 2);
        rateTables_->CreateCol(QStringLiteral("ExpiryDate"), 1100, TRANSLBL(1014).toUpper(), 2, 1, QString(), 8, 1,
                               true, false, 2);
        rateTables_->CreateCol(QStringLiteral("COMMENTS"), 5100, TRANSLBL(1015).toUpper(), 1, 1, QString(), 8, 1, true,
                               false, 2);
        // This column has no width and no caption: it carries the key that selected reads for
        // editing, deleting and filtering. The page asks for it as RateTableID and as RATETABLEID,
        // so the lookup must not depend on case.
        rateTables_->CreateCol(QStringLiteral("RATETABLEID"), 0, QString(), 1, 1, QString(), 8, 1, false, false, 0);
        rateTables_->SetGridFormat(qvcommon::session(), false, true, true, false);
    });
}

void fAdminRates::SetFormatRates()
{
    qvcommon::reported(MODULE, QStringLiteral("SetFormatRates"), [&] {
        using qvcommon::TRANSLBL;
        rates_->DestroyGridFormat();
        // The query calls this value IsDefault while the column key is DEFAULTRATE, so here too
        // position, not name, ties the columns to the SELECT list of BrowserListSQL2.
        rates_->CreateCol(QStringLiteral("DEFAULTRATE"), 250, QStringLiteral(" "), 2, 2, QString(), 8, 1, true, false,
                          2);
        rates_->CreateCol(QStringLiteral("RATECODE"), 850, TRANSLBL(1016).toUpper(), 2, 2, QString(), 8, 1, true, false,
                          2);
        rates_->CreateCol(QStringLiteral("RATENAME"), 2500, TRANSLBL(1017).toUpper(), 1, 1, QString(), 8, 1, true,
                          false, 2);
        rates_->CreateCol(QStringLiteral("RATEDESC"), 2500, TRANSLBL(1003).toUpper(), 1, 1, QString(), 8, 1, true,
                          false, 2);
        rates_->CreateCol(QStringLiteral("RATEID"), 0, QString(), 1, 1, QString(), 8, 1, false, false, 0);
        rates_->SetGridFormat(qvcommon::session(), false, false, true, false);
    });
}

QString fAdminRates::BrowserListSQL1(const QString& condition) const
{
    return qvcommon::reported(MODULE, QStringLiteral("BrowserListSQL1"), [&] {
        QString sql = QStringLiteral(" SELECT TableNumber, "
                                     "        Format(StartDate,'Short Date'), "
                                     "        Format(ExpiryDate,'Short Date'), "
                                     "        Comments, "
                                     "        RateTableID "
                                     " FROM RATE_TABLES ");
        // The condition comes without the word WHERE, and a blank one lists every table. The sort
        // is appended last, so callers must not put an ORDER BY in the condition. It sorts on the
        // date field itself, newest first, not on the formatted text.
        if (!condition.trimmed().isEmpty())
            sql += QStringLiteral(" WHERE ") + condition;
        return sql + QStringLiteral(" ORDER BY StartDate DESC ");
    });
}

QString fAdminRates::BrowserListSQL2(const QString& condition) const
{
    return qvcommon::reported(MODULE, QStringLiteral("BrowserListSQL2"), [&] {
        // The first column becomes a mark: a default rate gives '!', any other an empty text.
        QString sql = QStringLiteral(" SELECT "
                                     "        iif(NOT [DefaultRate],'','!') AS IsDefault, "
                                     "        RateCode, "
                                     "        RateName, "
                                     "        RateDesc, "
                                     "        RateID "
                                     " FROM RATES ");
        if (!condition.trimmed().isEmpty())
            sql += QStringLiteral(" WHERE ") + condition;
        return sql + QStringLiteral(" ORDER BY RateCode ");
    });
}

QString fAdminRates::selected(const com::ComPtr<IQuorvaleBrowser>& browser, const char* key) const
{
    // An empty result means there is no record to act on. Callers test for that before converting
    // the text with CLng. A grid not yet created, or already released, also gives an empty text.
    return browser ? browser->SelectedRow().Item(key).toString() : QString();
}

void fAdminRates::requeryRates(const QString& rateTableID)
{
    // The rates grid may not exist yet when the first selection change arrives, hence the test. An
    // empty ID leaves the list as it stands, so a caller that has removed the last table must
    // empty the list itself. CLng ensures that only a number enters the SQL.
    if (rates_ && !rateTableID.isEmpty())
        rates_->Requery(qvcommon::session(),
                        BrowserListSQL2(QStringLiteral(" RateTableID = %1").arg(vb::CLng(rateTableID))));
}

// ---------------------------------------------------------------- the lists' events

void fAdminRates::SelChanged(const QString& consumerName)
{
    if (consumerName == RATE_TABLE && rateTables_) {
        // Edit and Delete follow the row count, so both go off when the last table is gone.
        // Re-querying the rates can in turn raise a selection change for the second grid, which
        // sets the rate buttons in the other branch.
        const bool any = rateTables_->RowCount() > 0;
        cmdEditRateTable_->setEnabled(any);
        cmdDeleteRateTable_->setEnabled(any);
        requeryRates(selected(rateTables_, "RateTableID"));
    } else if (consumerName == RATES && rates_) {
        cmdEditRate_->setEnabled(rates_->RowCount() > 0);
        // Clearing empties a rate's name, so a rate without a name has nothing left to clear and
        // the button stays off.
        cmdClearRate_->setEnabled(!selected(rates_, "RATENAME").isEmpty());
    }
}

void fAdminRates::DblClick(const QString& consumerName)
{
    // A double click takes the same path as the Edit button, and only when a record is selected.
    if (consumerName == RATE_TABLE && !selected(rateTables_, "RATETABLEID").isEmpty())
        cmdEditRateTable_Click();
    else if (consumerName == RATES && !selected(rates_, "RATEID").isEmpty())
        cmdEditRate_Click();
}

void fAdminRates::changed()
{
    // Used after an edit that has already been stored. DeleteRateTable and ClearRate tell the
    // recipient themselves, so their click handlers set only dirty_ and do not call this, which
    // would tell it twice.
    if (recipient_)
        recipient_->PageHasBeenChanged(false);
    dirty_ = true;
}

// ---------------------------------------------------------------- rate tables

bool fAdminRates::NewRateTable()
{
    return qvcommon::reported(MODULE, QStringLiteral("NewRateTable"), [&] {
        auto editor = com::make<CRateTable, ICRateTable>();
        // The editor gets the ID of the selected table, or no ID at all when the list is empty.
        // The result is true unless the user cancelled, and the click handler refreshes nothing
        // after a cancel.
        if (rateTables_->RowCount() <= 0)
            editor->NewItem();
        else
            editor->NewItem(selected(rateTables_, "RATETABLEID"));
        return !editor->IsCancelled();
    });
}

bool fAdminRates::EditRateTable(int32_t id)
{
    return qvcommon::reported(MODULE, QStringLiteral("EditRateTable"), [&] {
        auto editor = com::make<CRateTable, ICRateTable>();
        editor->EditItem(id);
        return !editor->IsCancelled();
    });
}

void fAdminRates::cmdNewRateTable_Click()
{
    if (!NewRateTable())
        return;
    // Its selection change brings the rates list and the buttons up to date.
    rateTables_->Requery(qvcommon::session(), BrowserListSQL1(QString()));
    changed();
}

void fAdminRates::cmdEditRateTable_Click()
{
    const QString id = selected(rateTables_, "RATETABLEID");
    if (id.isEmpty())
        return;
    const int32_t n = vb::CLng(id);
    if (!EditRateTable(n))
        return;
    // The condition narrows the list query to the edited table: for ID 7 it reads WHERE
    // RATETABLEID = 7, so one row is read again instead of the whole list.
    rateTables_->RefreshSelectedRow(BrowserListSQL1(QStringLiteral(" RATETABLEID = %1").arg(n)));
    changed();
}

void fAdminRates::cmdDeleteRateTable_Click()
{
    using qvcommon::TRANSMSG;
    const QString id = selected(rateTables_, "RATETABLEID");
    if (id.isEmpty())
        return;
    // No is the default button, so pressing Enter by habit keeps the table.
    if (vb::MsgBox(TRANSMSG(110) + QStringLiteral("\n\n") + TRANSMSG(111),
                   vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, TRANSMSG(112).toUpper()) != vb::vbYes)
        return;
    // The transaction opens only after the user has confirmed. DeleteRateTable changes two tables
    // in several statements that must stand or fall together. When it returns a reason it has
    // written nothing yet, as its checks all come before its first update.
    qvcommon::NestedTransaction trans(MODULE, QStringLiteral("cmdDeleteRateTable_Click"));
    const QString reason = DeleteRateTable(vb::CLng(id));
    if (!reason.isEmpty()) {
        vb::MsgBox(TRANSMSG(113) + QStringLiteral(" - \n\n") + reason, vb::vbOKOnly | vb::vbInformation, LISTS_TITLE);
        trans.rollback();
        return;
    }
    trans.commit();
    // Its selection change re-queries the rates of the table now selected.
    rateTables_->Requery(qvcommon::session(), BrowserListSQL1(QString()));
    // With no table left there is no ID to filter by, and requeryRates would leave the deleted
    // table's rates on show. The query without a condition lists only what is still in RATES.
    if (rateTables_->RowCount() <= 0)
        rates_->Requery(qvcommon::session(), BrowserListSQL2(QString()));
    dirty_ = true;
}

QString fAdminRates::DeleteRateTable(int32_t id)
{
    // Returns an empty text when the table has been deleted, otherwise the reason for refusing,
    // ready to show to the user. It opens no transaction of its own and relies on its caller for
    // that.
    return qvcommon::reported(MODULE, QStringLiteral("DeleteRateTable"), [&] {
        using qvcommon::TRANSMSG;
        auto db = qvcommon::database();
        auto rs = db->CreateRecordset(QStringLiteral(" SELECT COUNT(*) "
                                                     " FROM SESSION AS SL, RATES AS R "
                                                     " WHERE SL.RATEID = R.RATEID "
                                                     " AND R.RATETABLEID = %1")
                                          .arg(id),
                                      5);
        // The count covers sessions that use any rate of this table; a single one is enough to
        // refuse. The number is placed between two translated texts in the message.
        const int32_t uses = vb::CLng(rs->Fields()->Item(0)->Value());
        if (uses > 0)
            return TRANSMSG(114) + QStringLiteral(" %1 ").arg(uses) + TRANSMSG(105) + QStringLiteral(".");
        // A later table is one made later: its number is the one that drops when this one goes,
        // whatever its start date, and with it the bands of the sessions that use its rates.
        rs = db->CreateRecordset(QStringLiteral(" SELECT RT.RateTableID "
                                                " FROM RATE_TABLES AS RT "
                                                " WHERE RT.RateTableID > %1"
                                                " AND EXISTS "
                                                " ( SELECT * FROM SESSION AS SL, RATES AS R "
                                                "   WHERE SL.RATEID = R.RATEID "
                                                "   AND R.RATETABLEID = RT.RateTableID)")
                                     .arg(id),
                                 5);
        // One row is enough to refuse. Deleting table 4 is refused when a session uses a rate of
        // table 6, but sessions on table 2 do not matter here.
        if (!rs->isEOF())
            return TRANSMSG(115);
        rs = db->CreateRecordset(
            QStringLiteral(" SELECT EXPIRYDATE, STARTDATE FROM RATE_TABLES WHERE RATETABLEID = %1").arg(id), 5);
        // Without the row there would be no start date to find the preceding table by, so the
        // deletion stops before anything is written.
        if (rs->isEOF())
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("RECORD EXPECTED BUT NOT FOUND!"));
        // Kept as a variant because null has a meaning: the table has no end date. Both dates are
        // read out before the recordset is released, and it is released before the same table is
        // updated.
        const QVariant expiry = rs->Fields()->Item(0)->Value();
        const QDateTime start = rs->Fields()->Item(1)->Value().toDateTime();
        rs = nullptr;
        // Access reads a date between # signs as month first whatever the regional settings, hence
        // the US format. With tables starting in January, April and July, deleting April gives
        // January the expiry date April had. Deleting an open-ended last table leaves the one
        // before it open-ended. For the earliest table the subquery finds no date, so no row is
        // updated.
        const qvcommon::wbn_CConvert convert;
        // The deleted table's period goes to the table before it.
        db->ExecuteSQL(
            QStringLiteral(" UPDATE RATE_TABLES ") +
            (expiry.isNull()
                 ? QStringLiteral(" SET EXPIRYDATE = NULL ")
                 : QStringLiteral(" SET EXPIRYDATE = #%1# ").arg(convert.DateToEnglishUSFormat(expiry.toDateTime()))) +
            QStringLiteral(" WHERE STARTDATE = ("
                           "    SELECT MAX(STARTDATE) FROM RATE_TABLES "
                           "    WHERE STARTDATE < #%1#)")
                .arg(convert.DateToEnglishUSFormat(start)));
        // The rates go before their table, so at no point does a rate refer to a table that is
        // gone.
        db->ExecuteSQL(QStringLiteral(" DELETE FROM RATES WHERE RATETABLEID = %1").arg(id));
        db->ExecuteSQL(QStringLiteral(" DELETE FROM RATE_TABLES WHERE RATETABLEID = %1").arg(id));
        // The tables keep their order and are numbered 1 to n again.
        auto tables = db->CreateRecordset(QStringLiteral(" SELECT * FROM RATE_TABLES ORDER BY TableNumber "), 1);
        // Deleting number 2 of four leaves 1, 3 and 4, which this loop turns into 1, 2 and 3. Each
        // record needs Edit before the value is set and Update before MoveNext, or the new number
        // is not stored.
        int16_t number = 1;
        while (!tables->isEOF()) {
            tables->Edit();
            tables->Fields()->Item(QStringLiteral("TABLENUMBER"))->setValue(number);
            tables->Update();
            ++number;
            tables->MoveNext();
        }
        // The recipient is told here, before the caller commits.
        if (recipient_)
            recipient_->PageHasBeenChanged(false);
        return QString();
    });
}

// ---------------------------------------------------------------- rates

bool fAdminRates::EditRate(int32_t id)
{
    return qvcommon::reported(MODULE, QStringLiteral("EditRate"), [&] {
        auto editor = com::make<CRate, ICRate>();
        editor->EditItem(id);
        return !editor->IsCancelled();
    });
}

void fAdminRates::cmdEditRate_Click()
{
    const QString id = selected(rates_, "RATEID");
    if (id.isEmpty())
        return;
    if (!EditRate(vb::CLng(id)))
        return;
    // The table's whole rate list is read again, so changes to its other rates show as well. This
    // loses the selection, which is why the ID is kept as text and looked up again on the next
    // line.
    requeryRates(selected(rateTables_, "RATETABLEID"));
    selectRate(id);
    changed();
}

// The re-queried list starts at its first rate: the edited one is selected again, as a click
// on it would, so the buttons follow it.
void fAdminRates::selectRate(const QString& rateID)
{
    // The grid control is found by its object name inside the browser's window. If it is not
    // there, or the rate is no longer listed, the selection stays where the query left it.
    auto* grid = rates_->FormHandle()->findChild<ui::FlexGrid*>(QStringLiteral("VS2"));
    if (!grid)
        return;
    for (int32_t n = 0; n < rates_->RowCount(); ++n) {
        if (rates_->RowData(n).Item(QStringLiteral("RATEID")).toString() == rateID) {
            // RowData counts records from 0 while the grid has its heading in row 0, so record 0
            // is grid row 1.
            grid->select(1 + n, 0);
            return;
        }
    }
}

QString fAdminRates::ClearRate(int32_t id)
{
    return qvcommon::reported(MODULE, QStringLiteral("ClearRate"), [&] {
        using qvcommon::TRANSMSG;
        auto db = qvcommon::database();
        auto rs = db->CreateRecordset(QStringLiteral(" SELECT COUNT(*) FROM SESSION WHERE RATEID = %1").arg(id), 5);
        const int32_t uses = vb::CLng(rs->Fields()->Item(0)->Value());
        // A rate in use by a session is left untouched and the reason is returned; an empty text
        // means it was cleared.
        if (uses > 0)
            return TRANSMSG(109) + QStringLiteral(" %1 ").arg(uses) + TRANSMSG(105) + QStringLiteral(".");
        // The record is emptied, not deleted: its ID, its code and its link to the rate table
        // stay, so it remains in the list and can be filled in again through Edit.
        db->ExecuteSQL(
            QStringLiteral(" UPDATE RATES SET RATENAME = '', RATEDESC = '', DEFAULTRATE = False WHERE RATEID = %1")
                .arg(id));
        if (recipient_)
            recipient_->PageHasBeenChanged(false);
        return QString();
    });
}

void fAdminRates::cmdClearRate_Click()
{
    const QString id = selected(rates_, "RATEID");
    if (id.isEmpty())
        return;
    const int32_t n = vb::CLng(id);
    // A single UPDATE does the work, so there is no nested transaction here, unlike the deletion
    // of a table.
    const QString reason = ClearRate(n);
    if (!reason.isEmpty()) {
        vb::MsgBox(qvcommon::TRANSMSG(108) + QStringLiteral("\n\n") + reason, vb::vbOKOnly | vb::vbInformation,
                   LISTS_TITLE);
        return;
    }
    rates_->RefreshSelectedRow(BrowserListSQL2(QStringLiteral(" RATEID = %1").arg(n)));
    dirty_ = true;
    // Switched off directly instead of waiting for a selection change; the name is empty now, so
    // this agrees with the rule in SelChanged.
    cmdClearRate_->setEnabled(false);
}

// ---------------------------------------------------------------- exports

QStringList fAdminRates::ExportMenu()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"), [&] {
        // The two entries are translated once and then reused. Their order has to agree with the
        // index that ExportSQL tests.
        if (!exportMenuBuilt_) {
            exportMenu_ = {properCase(qvcommon::TRANSMSG(116)), properCase(qvcommon::TRANSMSG(117))};
            exportMenuBuilt_ = true;
        }
        return exportMenu_;
    });
}

QString fAdminRates::ExportSQL(int32_t inExportMenuIDX)
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"), [&] {
        // Any translated text is safe as a column name.
        const auto caption = [](int32_t label) { return qvcommon::SQLAlias(qvcommon::TRANSLBL(label)); };
        // All seven captions go in through one arg call, which replaces the markers in a single
        // pass. A caption that itself contains a percent sign and a digit is therefore not taken
        // for a marker. The join lists only tables that have rates, one row for each rate.
        QString sql = QStringLiteral(" SELECT RT.TableNumber AS [%1], "
                                     "        RT.StartDate AS [%2], "
                                     "        RT.ExpiryDate AS [%3], "
                                     "        RT.Comments AS [%4], "
                                     "        RA.RateCode AS [%5], "
                                     "        RA.RateName AS [%6], "
                                     "        RA.RateDesc AS [%7] "
                                     " FROM RATE_TABLES RT, RATES RA "
                                     " WHERE RT.RateTableID = RA.RateTableID ")
                          .arg(caption(1022), caption(1013), caption(1014), caption(1015), caption(1020), caption(1017),
                               caption(1003));
        // Index 1 limits the export to the selected table; any other index exports all tables. The
        // table number is formatted into the added piece alone, so the captions already in sql are
        // not scanned again. The IS NULL condition can match nothing, because the join above
        // already requires equal, non-null IDs.
        if (inExportMenuIDX == 1) {
            const QString id = selected(rateTables_, "RATETABLEID");
            // No rate table selected: the export has no rows.
            sql += id.isEmpty() ? QStringLiteral(" AND RT.RateTableID IS NULL")
                                : QStringLiteral(" AND RT.RateTableID = %1").arg(vb::CLng(id));
        }
        return sql + QStringLiteral(" ORDER BY RT.TableNumber, RA.RateCode ");
    });
}

} // namespace qvSessionLookups
