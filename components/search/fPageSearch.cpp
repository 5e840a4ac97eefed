// fPageSearch: the search page's window.
#include "fPageSearch.h"

#include "ComponentSession.h"
#include "DurationText.h"
#include "ErrorReporting.h"
#include "PagePanels.h"
#include "SQLAlias.h"
#include "SearchSql.h"
#include "SessionEventRelay.h"
#include "frmMain.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"
#include "wbnDatabase.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/WindowHandles.h"
#include "vb/Collection.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Screen.h"
#include "vb/Strings.h"

#include <QEvent>
#include <QResizeEvent>
#include <limits>

namespace qvSearch {

namespace {

// Lays out the search window from four panels and carries a search from the criteria form to the
// session panel. SetupPage creates the criteria, the session panel and the results browser and
// hooks their events. The criteria form passes a LIKE operand to runSearch, which builds the
// statement, refills the list and hands the count and the total back to the form. Selecting a row
// loads that session into the session panel, and a change made there repeats the last search and
// calls ChangesMade. UnloadPage or the destructor lets the parts go again.
const QString MODULE = QStringLiteral("fPageSearch");
const QString CONSUMER = QStringLiteral("SEARCH");
constexpr int32_t GREY = 0x00808080;
constexpr int32_t WHITE = 0x00FFFFFF;
// A twip is 1/1440 inch, so at 96 dots per inch 15 twips make a pixel and this width is 188
// pixels.
constexpr int CRITERIA_WIDTH = 2820; // twips
constexpr int BAR_HEIGHT = 290;
constexpr int DETAIL_HEIGHT = 3630;

QColor sessionColor(eQVSysColor number)
{
    return vb::toQColor(vb::CLng(qvcommon::session()->sysColor(number)));
}

// Changes the palette only; the colour shows because the constructor turns on autoFillBackground
// for each panel.
void setBackColor(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

} // namespace

// The events of the grid browser and the session panel, passed to the window while it
// exists; each handler ends its chain.
class SearchEvents : public qvcommon::SessionEventRelay<fPageSearch, IQuorvaleBrowserEvents> {
public:
    explicit SearchEvents(fPageSearch* page) : SessionEventRelay(page, MODULE) {}

    void SelChanged(QString& ConsumerName) override
    {
        run("IQuorvaleBrowserEvents_SelChanged", [&] { page_->SelChanged(ConsumerName); });
    }
    // The interface demands these two, but the selection alone drives the session panel.
    void DblClick(QString&) override {}
    void KeyDown(int16_t&, int16_t&, QString&) override {}
};

fPageSearch::fPageSearch() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(MODULE);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    resize(vb::twipsToPixelsX(9915), vb::twipsToPixelsY(7125));
    // The gaps between the panels show this page, not the page the host keeps behind it.
    setAutoFillBackground(true);
    // Made before SetupPage, which hands this one relay to both the session object and the
    // browser.
    events_ = com::make<SearchEvents>(this);

    for (int i = 0; i < PANELS; ++i) {
        auto* p = new QWidget(this);
        p->setObjectName(QStringLiteral("picPanel_%1").arg(i));
        p->setAutoFillBackground(true);
        // Lets eventFilter see each panel's resize, so that the form embedded in the panel can
        // follow it.
        p->installEventFilter(this);
        picPanel_[size_t(i)] = p;
    }
    picPanel_[CRITERIA]->setGeometry(vb::twipsRect(-10, -10, CRITERIA_WIDTH, 7125));
    // Of these first sizes only the heights of the bar and the detail panel and the top of the
    // results last; resizeEvent reads them back and works out the rest.
    picPanel_[BAR]->setGeometry(vb::twipsRect(0, 0, 7000, BAR_HEIGHT));
    picPanel_[RESULTS]->setGeometry(vb::twipsRect(0, 0, 7000, 3000));
    picPanel_[DETAIL]->setGeometry(vb::twipsRect(0, 0, 7000, DETAIL_HEIGHT));
    setBackColor(picPanel_[BAR], vb::toQColor(GREY));
    // PagePanels finds a panel by its place in this vector, so the order must stay that of the
    // Panel enum.
    panels_ = std::make_unique<qvcommon::PagePanels>(MODULE, std::vector<QWidget*>(picPanel_.begin(), picPanel_.end()));

    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSizeF(9.75);
    buttonFont.setBold(true);
    for (int i = 0; i < 2; ++i) {
        auto* b = new ui::CommandButtonX(picPanel_[BAR]);
        b->setObjectName(QStringLiteral("cmdHideShowDetails_%1").arg(i));
        // Both buttons get the same rectangle and lie on top of each other, so only the front one
        // is seen and clicked.
        b->setGeometry(vb::twipsRect(0, 0, 2775, 240));
        b->setFont(buttonFont);
        b->setForeColor(vb::toQColor(WHITE));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QAbstractButton::clicked, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("cmdHideShowDetails_Click"),
                                      [this, i] { cmdHideShowDetails_Click(i); }));
        cmdHideShowDetails_[size_t(i)] = b;
    }
    // The reveal button lies in front while the panel is hidden.
    cmdHideShowDetails_[1]->raise();

    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

fPageSearch::~fPageSearch()
{
    // An exception that leaves a destructor ends the program, so it is swallowed here. After
    // UnloadPage this is the second pass, which finds the criteria, browser and session pointers
    // already null.
    try {
        Form_QueryUnload();
    } catch (...) {
    }
}

void fPageSearch::Form_Load()
{
    // Out of sight until the first layout.
    for (int i : {BAR, RESULTS, DETAIL})
        picPanel_[size_t(i)]->move(vb::twipsToPixelsX(-10000), picPanel_[size_t(i)]->y());
    const QColor background = palette().color(QPalette::Window);
    // The bar is left out and keeps the grey the constructor gave it.
    for (int i : {CRITERIA, RESULTS, DETAIL})
        setBackColor(picPanel_[size_t(i)], background);

    // No border or sizing frame on the window; a thin sunken edge on each panel.
    SetEdgeStyle(false, this, 0, ui::WS_BORDER | ui::WS_THICKFRAME);
    SetEdgeStyle(true, this, 0, ui::WS_EX_STATICEDGE | ui::WS_EX_CLIENTEDGE | ui::WS_EX_WINDOWEDGE);
    for (QWidget* p : picPanel_) {
        SetEdgeStyle(false, p, 0, ui::WS_BORDER | ui::WS_THICKFRAME);
        // Clears the client and window edges and sets the static edge, which leaves the thin
        // sunken one.
        SetEdgeStyle(true, p, ui::WS_EX_STATICEDGE, ui::WS_EX_CLIENTEDGE | ui::WS_EX_WINDOWEDGE);
    }
    // Must agree with the button order set in the constructor, where the reveal button is in
    // front.
    detailsHidden_ = true;
}

// Changes the native window style, or the extended style when `extended` is true. The clear bits
// go first and the set bits after, so a bit named in both ends up set.
void fPageSearch::SetEdgeStyle(bool extended, QWidget* window, uint32_t setBits, uint32_t clearBits)
{
    qvcommon::reported(MODULE, QStringLiteral("SetEdgeStyle"), [&] {
        if (extended)
            ui::setWindowExStyle(window, (ui::windowExStyle(window) & ~clearBits) | setBits);
        else
            ui::setWindowStyle(window, (ui::windowStyle(window) & ~clearBits) | setBits);
        window->update();
    });
}

void fPageSearch::UnloadPage()
{
    qvcommon::reported(MODULE, QStringLiteral("UnloadPage"), [&] {
        // The host's callbacks go first, so nothing that happens while the parts close can call
        // back into the host.
        ClosePage = nullptr;
        ChangesMade = nullptr;
        qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] { Form_QueryUnload(); });
        hide();
        // Deletion waits for the event loop, because this call can come from a handler of this
        // window or its criteria form that is still running.
        deleteLater();
    });
}

void fPageSearch::Form_QueryUnload()
{
    exportMenu_.reset();
    if (oSearch_) {
        // The member is emptied before Terminate runs, so code that is reached meanwhile finds no
        // criteria form and returns early, as runSearch and ExportSQL do.
        QPointer<frmMain> criteria = oSearch_;
        oSearch_ = nullptr;
        criteria->Terminate();
    }
    browser_ = nullptr;
    // The event connection is cut before the session object is released, so its closing sends
    // nothing more to this window.
    sessionEvents_.disconnect();
    oSession_ = nullptr;
}

// ---------------------------------------------------------------- layout

void fPageSearch::resizeEvent(QResizeEvent*)
{
    // Each step on its own: one that cannot be laid out (a very small window) is skipped.
    QWidget* criteria = picPanel_[CRITERIA];
    QWidget* bar = picPanel_[BAR];
    QWidget* results = picPanel_[RESULTS];
    QWidget* detail = picPanel_[DETAIL];
    ui::moveIfRoom(criteria, vb::twipsToPixelsX(-10), vb::twipsToPixelsY(-10), vb::twipsToPixelsX(CRITERIA_WIDTH),
                   height());
    const int W0 = criteria->width();
    const int left = W0 + vb::twipsToPixelsX(20);
    // In twips, a window 9915 wide gives 9915 - 2820 - 50 = 7045, starting at 2840; the right-hand
    // panels therefore end 30 short of the window's edge.
    const int width = this->width() - W0 - vb::twipsToPixelsX(50);
    // The panels are placed from the bottom up, each from the position just given to the one below
    // it, so the order of these calls matters. A hidden detail panel keeps its size and sits just
    // below the window's lower edge.
    ui::moveIfRoom(detail, left, detailsHidden_ ? height() : height() - detail->height(), width, detail->height());
    // In a window 7125 twips high the shown detail panel starts at 3495 and the bar at 3495 - 290
    // - 25 = 3180, which leaves the results 3140. With the detail hidden the bar is at 6810 and
    // the results get 6770.
    ui::moveIfRoom(bar, left, detail->y() - bar->height() - vb::twipsToPixelsY(25), width, bar->height());
    ui::moveIfRoom(results, left, results->y(), width, bar->y() - results->y() - vb::twipsToPixelsY(40));
}

bool fPageSearch::eventFilter(QObject* watched, QEvent* e)
{
    // The visibility test also covers the constructor, where panels are resized before panels_
    // exists.
    if (e->type() == QEvent::Resize && isVisible()) {
        for (int i = 0; i < PANELS; ++i)
            if (watched == picPanel_[size_t(i)] && panels_->child(i))
                qvcommon::guarded(MODULE, QStringLiteral("picPanel_Resize"), [&] { panels_->ResizeChild(i); });
    }
    // The event is only watched, never consumed, so the panel still handles it itself.
    return false;
}

void fPageSearch::cmdHideShowDetails_Click(int Index)
{
    detailsHidden_ = !detailsHidden_;
    // The other button, with the opposite tip, is the one seen now.
    cmdHideShowDetails_[size_t(Index)]->lower();
    // The handler does not use its event argument, so a null one serves to lay the page out again.
    resizeEvent(nullptr);
}

// May be called again: a part that exists is kept, while the bar's texts, icon and colours are set
// afresh on every call.
void fPageSearch::SetupPage()
{
    // Marks the step reached, which reraiseAt adds to the error. A failure in LoadForm goes out
    // with 108, one in HookEvents with 114, so the number has to be set before its step.
    int32_t line = 100;
    try {
        const auto session = qvcommon::session();
        if (!oSearch_) {
            auto* criteria = new frmMain();
            oSearch_ = criteria;
            // Both callbacks capture this window. Form_QueryUnload ends the form through
            // Terminate, which clears them, so they do not outlive it.
            criteria->StartSearching = [this](QString& sLikeClause) {
                qvcommon::guarded(MODULE, QStringLiteral("oSearch_StartSearching"),
                                  [&] { oSearch_StartSearching(sLikeClause); });
            };
            criteria->CloseSearchPage = [this] {
                qvcommon::guarded(MODULE, QStringLiteral("oSearch_CloseSearchPage"),
                                  [&] { oSearch_CloseSearchPage(); });
            };
            line = 102;
            panels_->SetPanelChild(CRITERIA, criteria);
            line = 104;
            criteria->DisplayForm();
        }
        line = 106;
        if (!oSession_) {
            auto editor = com::CreateObject<qvSessions::ICServer>(qvSessions::CLSID_CServer);
            // Connected before LoadForm, so that events raised from the loading onwards arrive.
            // The cast names the interface through which the relay is seen as IUnknown.
            sessionEvents_ = com::EventConnection(
                editor, com::ComPtr<com::IUnknown>(static_cast<IQuorvaleBrowserEvents*>(events_.get())));
            oSession_ = editor;
            line = 108;
            panels_->SetPanelChild(DETAIL, oSession_->LoadForm(session));
            line = 110;
            // Empty, with every action off, until a result is selected.
            oSession_->Refresh(-1, QVariant::fromValue(nullptr), 1, QString(),
                               QVariant(int32_t(qvSessions::NOEDIT | qvSessions::NONEW | qvSessions::NODELETE |
                                                qvSessions::NOCOPYMOVE)));
        }
        line = 112;
        if (!browser_) {
            browser_ = panels_->CreateQuorvaleBrowserList(QStringLiteral("qvBrowser.CServer"));
            line = 114;
            // Hooked under this consumer name before the list is embedded, formatted or filled.
            browser_->HookEvents(events_, CONSUMER);
            line = 116;
            panels_->SetPanelChild(RESULTS, browser_->FormHandle());
            line = 118;
            SetBrowserListFormat();
        }
        line = 120;
        const QString caption = QStringLiteral("     ") + vb::StrConv(qvcommon::TRANSMSG(101), vb::vbProperCase);
        const QPixmap clickable = session->IconClickable();
        const QColor headings = sessionColor(SYSCOLOR_HEADINGS);
        for (int i = 0; i < 2; ++i) {
            auto* b = cmdHideShowDetails_[size_t(i)];
            b->setCaption(caption);
            b->setToolTipText(qvcommon::TRANSMSG(i == 0 ? 103 : 102));
            b->setMouseIcon(clickable);
            b->setMousePointer(vb::vbCustom);
            b->setBackColor(headings);
        }
    } catch (...) {
        qvcommon::reraiseAt(MODULE, QStringLiteral("SetupPage"), line);
    }
}

// The nine columns stand in the order of the fields in listColumnsSql, so a change to one needs
// the same change in the other. SelChanged reads the cells by these keys.
void fPageSearch::SetBrowserListFormat()
{
    qvcommon::reported(MODULE, QStringLiteral("SetBrowserListFormat"), [&] {
        const auto upper = [](int32_t id) { return vb::UCase(qvcommon::TRANSLBL(id)); };
        // Under format 1 HOURS is 615 wide and DURATION 0; otherwise the widths are swapped. The
        // two columns stay in place either way, so later positions do not move.
        const bool hours = qvcommon::session()->DurationFormat() == 1;
        const QString shown = QStringLiteral("====");
        auto& b = *browser_;
        b.CreateCol("cDATE", 1000, upper(1001), 2, 2, QString(), 8, 1, true, false, 2);
        b.CreateCol("START", 720, upper(1002), 2, 2, QString(), 8, 1, true, false, 2);
        b.CreateCol("END", 720, upper(1003), 2, 2, QString(), 8, 1, true, false, 2);
        // The visible time column is the decimal hours under format 1, the hours and minutes
        // otherwise; the hours column is totalled in both layouts.
        b.CreateCol("HOURS", hours ? 615 : 0, hours ? shown : QString(), hours ? 2 : 1, hours ? 2 : 1,
                    hours ? QStringLiteral("0.00;; ") : QString(), 4, 1, hours, true, hours ? 2 : 0);
        b.CreateCol("DURATION", hours ? 0 : 615, hours ? QString() : shown, hours ? 1 : 2, hours ? 1 : 2, QString(), 8,
                    1, !hours, false, hours ? 0 : 2);
        b.CreateCol("PROJECT", 2550, upper(1004), 2, 2, QString(), 8, 1, true, false, 2);
        b.CreateCol("ACTIVITY", 2550, upper(1005), 2, 2, QString(), 8, 1, true, false, 2);
        b.CreateCol("MEMO1", 0, QString(), 1, 1, QString(), 8, 2, true, false, 0);
        // Has no width, but carries the key by which SelChanged finds the session.
        b.CreateCol("SESSIONID", 0, QString(), 1, 1, QString(), 8, 1, false, false, 0);
        b.SetGridFormat(qvcommon::session(), false, false, true, false);
    });
}

// ---------------------------------------------------------------- the search

QString fPageSearch::BrowserListSQL(const QString& sLikeClause, bool bExport)
{
    // Declared outside the try so that the error can carry the statement; it is still empty if the
    // failure comes before searchSql has returned.
    QString sql;
    try {
        QString columns;
        if (!bExport) {
            // Under format 1 the Duration column is hidden, so an empty text fills its place and
            // the field count stays the same.
            columns = listColumnsSql(qvcommon::session()->DurationFormat() == 1 ? QStringLiteral("''")
                                                                                : qvcommon::DURATION_SQL);
        } else {
            // Translated captions become column names between "[" and "]": any bracket of their
            // own goes, then they are made safe.
            const auto name = [](int32_t id) {
                // A caption such as "Hours [h]" becomes "Hours h" before SQLAlias; a bracket left
                // inside would end the column name early.
                return qvcommon::SQLAlias(qvcommon::TRANSLBL(id).remove(QLatin1Char('[')).remove(QLatin1Char(']')));
            };
            columns = QStringLiteral(" SELECT SL.DAYDATE AS [") + name(1001) + QStringLiteral("], ") +
                      QStringLiteral("        SL.STARTTIME AS [") + name(1002) + QStringLiteral("], ") +
                      QStringLiteral("        SL.ENDTIME AS [") + name(1003) + QStringLiteral("], ") +
                      QStringLiteral("        SL.BREAK AS [") + name(1016) + QStringLiteral("], ") +
                      QStringLiteral("        ") + qvcommon::DURATION_SQL + QStringLiteral(" AS [") + name(1014) +
                      QStringLiteral("], ") + QStringLiteral("        SL.HOURS AS [") + name(1013) +
                      QStringLiteral("], ") + QStringLiteral("        PR.ProjectName AS [") + name(1004) +
                      QStringLiteral("], ") + QStringLiteral("        AC.ActivityName AS [") + name(1005) +
                      QStringLiteral("], ") + QStringLiteral("        SL.Details AS [") + name(1010) +
                      QStringLiteral("] ");
        }
        // Include takes the same numbers as the SearchField bits. With project and details ticked
        // the result is 1 | 4 = 5; with nothing ticked it is 0, and searchSql then leaves the text
        // condition out.
        const int fields = (oSearch_->Include(1) ? InProject : 0) | (oSearch_->Include(2) ? InActivity : 0) |
                           (oSearch_->Include(4) ? InDetails : 0);
        sql = searchSql(columns, sLikeClause, fields, oSearch_->DateRange());
        return sql;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("BrowserListSQL"), {sql});
    }
}

void fPageSearch::runSearch(const QString& sLikeClause)
{
    // Either part can be missing before SetupPage has finished or once unloading has begun.
    if (!browser_ || !oSearch_)
        return;
    // Stored before the query runs, so sessionsChanged repeats this search even if the query
    // fails.
    lastSearch_ = sLikeClause;
    browser_->Requery(qvcommon::session(), BrowserListSQL(sLikeClause, false));
    oSearch_->Found(browser_->RowCount());
    // Counted from zero in the order of SetBrowserListFormat, column 3 is HOURS. A column added
    // before it would move the total to another field.
    oSearch_->TotalHours(browser_->ColTotal(3));
}

void fPageSearch::oSearch_StartSearching(const QString& sLikeClause)
{
    runSearch(sLikeClause);
}

void fPageSearch::oSearch_CloseSearchPage()
{
    // Works on a copy, because the handler may unload the page, and UnloadPage clears ClosePage
    // while the call is still running.
    if (auto handler = ClosePage)
        handler();
}

void fPageSearch::SelChanged(const QString&)
{
    if (!browser_)
        return;
    vb::Collection<QVariant> rec = browser_->SelectedRow();
    // An empty collection means no row is selected; the session panel then keeps what it shows.
    if (rec.Count() == 0)
        return;
    const QString idText = vb::CStr(rec.Item("SESSIONID"));
    // A row without an id becomes -1, the value SetupPage uses for an empty panel, and the
    // database lookup below is skipped.
    const int32_t id = idText.isEmpty() ? -1 : vb::CLng(idText);
    // Row numbers start at 0. Row 4 is shown as number 5 and takes the END of row 3 as the
    // previous end; row 0 has no row before it and passes an empty text.
    const int32_t n = vb::CLng(rec.Item("RNUM"));
    QString lastEnd;
    if (n > 0)
        lastEnd = vb::CStr(browser_->RowData(n - 1).Item("END"));
    if (!oSession_)
        return;
    // The panel shows the number as a day's session number: a record far down a long list
    // shows the highest it can hold.
    const int32_t number = std::min<int32_t>(n + 1, std::numeric_limits<int16_t>::max());
    // The day itself from the data file: the list writes it for the user, in digits of the
    // locale's own (Arabic, Persian) that no date is read back from.
    QVariant day = rec.Item("CDATE");
    if (id > 0) {
        auto rs = qvcommon::database()->CreateRecordset(
            QStringLiteral("SELECT DAYDATE FROM SESSION WHERE SESSIONID = %1").arg(id), 5);
        // If the session is no longer in the table, the day from the list stays in use.
        if (!rs->isEOF())
            day = rs->Fields()->Item(0)->Value();
    }
    // Edit and delete are not switched off here, unlike in SetupPage, since a found session may be
    // changed from this page but not created, copied or moved.
    oSession_->Refresh(id, day, int16_t(number), lastEnd,
                       QVariant(int32_t(qvSessions::NONEW | qvSessions::NOCOPYMOVE)));
}

// ---------------------------------------------------------------- session panel

void fPageSearch::oSession_SessionEditStart(bool)
{
    // While a session is being edited no new search or selection may be made, because SelChanged
    // would load another session into the panel.
    picPanel_[CRITERIA]->setEnabled(false);
    picPanel_[RESULTS]->setEnabled(false);
}

void fPageSearch::oSession_SessionEditEnd()
{
    // Must follow every start of an edit, or the criteria and the list stay disabled.
    picPanel_[CRITERIA]->setEnabled(true);
    picPanel_[RESULTS]->setEnabled(true);
}

// Created, updated and deleted sessions all come through here, as each can alter the rows, the
// count and the total.
void fPageSearch::sessionsChanged()
{
    // The other pages hear of the change also when the list cannot be read again.
    try {
        runSearch(lastSearch_);
    } catch (...) {
        if (auto handler = ChangesMade)
            handler();
        // Goes on to the caller after the news is out, so the failed search is still reported.
        throw;
    }
    if (auto handler = ChangesMade)
        handler();
}

void fPageSearch::oSession_SessionCreated(int32_t, const QDateTime&)
{
    sessionsChanged();
}

void fPageSearch::oSession_SessionUpdated(int32_t)
{
    sessionsChanged();
}

void fPageSearch::oSession_SessionDeleted(int32_t)
{
    sessionsChanged();
}

// ---------------------------------------------------------------- exports

QStringList fPageSearch::ExportMenu()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"), [&] {
        // The caption is translated on the first call and kept until Form_QueryUnload resets it.
        if (!exportMenu_)
            exportMenu_ = QStringList{qvcommon::TRANSMSG(112)};
        return *exportMenu_;
    });
}

QString fPageSearch::ExportSQL(int32_t inExportMenuIDX)
{
    // The menu has one entry and its index counts from 1; another index, or a missing criteria
    // form, gives an empty statement.
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"), [&] {
        // The criteria as they stand now, not those of the last search.
        if (inExportMenuIDX != 1 || !oSearch_)
            return QString();
        return BrowserListSQL(oSearch_->BuildLikeClause(), true);
    });
}

} // namespace qvSearch
