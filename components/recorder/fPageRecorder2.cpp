// fPageRecorder2: the recorder page's day view.
#include "fPageRecorder2.h"
#include "RecorderSql.h"

#include "ComponentSession.h"
#include "DurationText.h"
#include "ErrorReporting.h"
#include "PagePanels.h"
#include "QuorvaleExports.h"
#include "SQLAlias.h"
#include "SessionEventRelay.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"
#include "wbnDatabase.h"
#include "wbn_CConvert.h"

#include "com/Events.h"
#include "com/Factory.h"
#include "ui/KeyCodes.h"
#include "ui/Place.h"
#include "ui/WindowHandles.h"
#include "vb/Collection.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Screen.h"
#include "vb/Strings.h"
#include "vb/Variant.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

namespace qvRecorder {

namespace {

const QString MODULE = QStringLiteral("fPageRecorder2");
// Passed to HookEvents with the grid's events and compared in each grid handler here: an event
// under another name is ignored.
const QString CONSUMER = QStringLiteral("SESSIONS");
constexpr int32_t WHITE = 0x00FFFFFF;
constexpr int32_t LIGHT_GREY = 0x00E0E0E0;
// Recordset type of every read here: an editable dynaset (the engine's reading type).
constexpr int32_t READ_RECORDSET = 5;
// The day strip's parts at its design width; the strip scales them across its own width.
const ui::Placement HEADER_PARTS[] = {{"Shape1_0", {0, 45, 4785, 345}},
                                      {"Shape1_1", {4785, 45, 4640, 345}},
                                      {"lblDate", {45, 90, 4650, 285}},
                                      {"lblTotal", {4860, 90, 4065, 285}}};

// The colour is read from the session at each call and not kept, so RefreshDisplay picks up a
// changed one.
QColor sessionColor(eQVSysColor number)
{
    return vb::toQColor(vb::CLng(qvcommon::session()->sysColor(number)));
}

QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

// A filled rectangle with a border, behind the header's texts: the back colour is the
// palette's Window colour and the border its WindowText colour.
class ShapeBox : public QWidget {
public:
    // Mouse events pass through the box to whatever lies behind it.
    explicit ShapeBox(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setBackColor(const QColor& c) { setColor(QPalette::Window, c); }
    void setBorderColor(const QColor& c) { setColor(QPalette::WindowText, c); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(QPen(palette().color(QPalette::WindowText), 2));
        // The pen is 2 pixels wide and centred on the line, so the rectangle is drawn one pixel
        // further in. In a box 100 pixels wide the left edge covers pixels 0 and 1 and the right
        // edge 98 and 99; without the inset half the border would be cut off.
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }

private:
    void setColor(QPalette::ColorRole role, const QColor& c)
    {
        // The colours live in the widget's own palette, where paintEvent reads them, so the box
        // needs no colour fields.
        QPalette pal = palette();
        pal.setColor(role, c);
        setPalette(pal);
        update();
    }
};

// The events of the calendar, the grid browser and the session panel, passed to the window
// while it exists; each handler ends its chain.
class RecorderEvents
    : public qvcommon::SessionEventRelay<fPageRecorder2, IQuorvaleBrowserEvents, qvCalendar::CServerEvents> {
public:
    explicit RecorderEvents(fPageRecorder2* page) : SessionEventRelay(page, MODULE) {}

    // The event hands its arguments over by reference, but the window's handlers take them by
    // value or as const. A handler therefore cannot change what the sender sees: KeyDown, for one,
    // cannot swallow a key by clearing KeyCode.
    void DateChanged(QDateTime& dDate, bool& bNewMonth) override
    {
        run("oCalendar_DateChanged", [&] { page_->oCalendar_DateChanged(dDate, bNewMonth); });
    }
    void SelChanged(QString& ConsumerName) override
    {
        run("IQuorvaleBrowserEvents_SelChanged", [&] { page_->SelChanged(ConsumerName); });
    }
    void DblClick(QString& ConsumerName) override
    {
        run("IQuorvaleBrowserEvents_DblClick", [&] { page_->DblClick(ConsumerName); });
    }
    void KeyDown(int16_t& KeyCode, int16_t& Shift, QString& ConsumerName) override
    {
        run("IQuorvaleBrowserEvents_KeyDown", [&] { page_->KeyDown(KeyCode, Shift, ConsumerName); });
    }
};

fPageRecorder2::fPageRecorder2() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(MODULE);
    setFont(arial(8.25));
    // The window is still hidden, so Qt holds back the resize event. resizeEvent uses the panels,
    // which do not exist yet at this point.
    resize(vb::twipsToPixelsX(9915), vb::twipsToPixelsY(7125));
    // Made before the components are loaded, since SetupPage connects each of them to this one
    // object.
    events_ = com::make<RecorderEvents>(this);

    static const ui::Placement panels[] = {{"picPanel_0", {-10, -10, 2820, 3790}},
                                           {"picPanel_1", {0, 3150, 2775, 4425}},
                                           {"picPanel_2", {3285, 350, 7200, 3330}},
                                           {"picPanel_3", {2790, 4500, 7425, 3600}},
                                           {"picPanel_5", {0, -40, 9540, 405}}};
    // Goes with the placements above by position: the fifth, picPanel_5, becomes HEADER. A change
    // of order in one array needs the same change in the other.
    const Panel panelIndex[] = {CALENDAR, REMINDERS, LIST, SESSION, HEADER};
    for (int i = 0; i < 5; ++i) {
        auto* p = ui::place<QWidget>(this, panels[i]);
        // Without this a plain child widget does not paint its background, and the panel colours
        // set in Form_Load would not show.
        p->setAutoFillBackground(true);
        p->installEventFilter(this);
        picPanel_[size_t(panelIndex[i])] = p;
    }
    QWidget* header = picPanel_[HEADER];
    // The header holds the strip's own boxes and labels, not a component's window. resizeEvent and
    // LayoutHeader fit those, so the filter is not needed here.
    header->removeEventFilter(this);
    // The panels are handed over in the order of picPanel_, so one Panel value names the same
    // panel here and in SetPanelChild or ResizeChild.
    panels_ = std::make_unique<qvcommon::PagePanels>(MODULE, std::vector<QWidget*>(picPanel_.begin(), picPanel_.end()),
                                                     qvcommon::PanelOptions::dayView());

    // The boxes are made before the labels because Qt stacks later siblings on top; the other way
    // round they would cover the texts.
    for (int i = 0; i < 2; ++i) {
        shape_[i] = ui::place<ShapeBox>(header, HEADER_PARTS[i]);
        shape_[i]->setBorderColor(vb::toQColor(0x00808000));
    }
    shape_[0]->setBackColor(vb::toQColor(WHITE));
    shape_[1]->setBackColor(palette().color(QPalette::Window));
    QLabel** labels[] = {&lblDate_, &lblTotal_};
    // The labels take entries 2 and 3 of HEADER_PARTS, after the two boxes.
    for (int i = 0; i < 2; ++i) {
        auto* l = ui::place(header, HEADER_PARTS[2 + i], arial(9.75, true));
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        *labels[i] = l;
    }
    LayoutHeader();

    // Comes last because it colours and moves the panels made above.
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

fPageRecorder2::~fPageRecorder2()
{
    // An exception leaving a destructor would end the program, so a failure is dropped here. After
    // Unload this runs the same release a second time, on members that are already reset.
    try {
        Form_QueryUnload();
    } catch (...) {
    }
}

void fPageRecorder2::Form_Load()
{
    const QColor background = palette().color(QPalette::Window);
    for (int i : {CALENDAR, LIST, SESSION}) {
        QPalette pal = picPanel_[size_t(i)]->palette();
        pal.setColor(QPalette::Window, background);
        picPanel_[size_t(i)]->setPalette(pal);
    }
    QPalette white = picPanel_[REMINDERS]->palette();
    white.setColor(QPalette::Window, vb::toQColor(WHITE));
    picPanel_[REMINDERS]->setPalette(white);
    QPalette grey = picPanel_[HEADER]->palette();
    grey.setColor(QPalette::Window, vb::toQColor(LIGHT_GREY));
    picPanel_[HEADER]->setPalette(grey);

    // No border or sizing frame on the window; a thin sunken edge on each panel.
    SetEdgeStyle(false, this, 0, ui::WS_BORDER | ui::WS_THICKFRAME);
    SetEdgeStyle(true, this, 0, ui::WS_EX_STATICEDGE | ui::WS_EX_CLIENTEDGE | ui::WS_EX_WINDOWEDGE);
    // The header is not in this list, so its window styles stay as they are.
    for (int i : {CALENDAR, REMINDERS, LIST, SESSION}) {
        SetEdgeStyle(false, picPanel_[size_t(i)], 0, ui::WS_BORDER | ui::WS_THICKFRAME);
        SetEdgeStyle(true, picPanel_[size_t(i)], ui::WS_EX_STATICEDGE, ui::WS_EX_CLIENTEDGE | ui::WS_EX_WINDOWEDGE);
    }
    picPanel_[CALENDAR]->setGeometry(vb::twipsRect(-10, -10, 2820, 3790));
    // The header starts just right of the calendar, so the calendar's width is set first.
    // resizeEvent keeps this x and changes only the width.
    picPanel_[HEADER]->move(picPanel_[CALENDAR]->width() + vb::twipsToPixelsX(10), vb::twipsToPixelsY(-40));
}

void fPageRecorder2::SetEdgeStyle(bool extended, QWidget* window, uint32_t setBits, uint32_t clearBits)
{
    qvcommon::reported(MODULE, QStringLiteral("SetEdgeStyle"), [&] {
        // The bits are cleared first and set afterwards, so a bit given in both masks ends up set.
        // Bits in neither mask keep their value.
        if (extended)
            ui::setWindowExStyle(window, (ui::windowExStyle(window) & ~clearBits) | setBits);
        else
            ui::setWindowStyle(window, (ui::windowStyle(window) & ~clearBits) | setBits);
        window->update();
    });
}

void fPageRecorder2::Unload()
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] { Form_QueryUnload(); });
    hide();
    // Qt deletes the window only when control is back in the event loop, so a handler of this
    // window that is still running can finish.
    deleteLater();
}

void fPageRecorder2::Form_QueryUnload()
{
    // The menu depends on whether there is a to-do list, so it is dropped together with the
    // components.
    exportMenu_.reset();
    // Each connection is cut before its component is released, so that the release cannot raise an
    // event into a window being taken down.
    calendarEvents_.disconnect();
    oCalendar_ = nullptr;
    browser_ = nullptr;
    sessionEvents_.disconnect();
    oSession_ = nullptr;
    toDoList_ = nullptr;
}

// ---------------------------------------------------------------- layout

void fPageRecorder2::resizeEvent(QResizeEvent*)
{
    // Each step on its own: one that cannot be laid out (a very small window) is skipped.
    QWidget* cal = picPanel_[CALENDAR];
    QWidget* reminders = picPanel_[REMINDERS];
    QWidget* list = picPanel_[LIST];
    QWidget* sessionPanel = picPanel_[SESSION];
    ui::moveIfRoom(reminders, cal->x(), cal->height() + vb::twipsToPixelsY(20), cal->width(),
                   height() - cal->height() - vb::twipsToPixelsY(10));
    // The session panel keeps its height and stays at the bottom. At 15 twips a pixel the gap of
    // 60 twips is 4 pixels: in a window 500 high, a panel 240 high goes to y 256. It moves before
    // the list, which ends just above the panel's new y.
    ui::moveIfRoom(sessionPanel, cal->width() + vb::twipsToPixelsX(20),
                   height() - sessionPanel->height() - vb::twipsToPixelsY(60),
                   width() - cal->width() - vb::twipsToPixelsX(50), sessionPanel->height());
    ui::moveIfRoom(list, cal->width() + vb::twipsToPixelsX(20), list->y(),
                   width() - cal->width() - vb::twipsToPixelsX(50),
                   sessionPanel->y() - list->y() - vb::twipsToPixelsY(40));
    // The header ends where the list ends, so the total stays inside the window.
    QWidget* header = picPanel_[HEADER];
    ui::moveIfRoom(header, header->x(), header->y(), width() - header->x() - vb::twipsToPixelsX(30), header->height());
    // The scale comes from the header's width, so this follows the header's move.
    LayoutHeader();
}

void fPageRecorder2::LayoutHeader()
{
    // The date and the total share the strip's width as in its design of 9540 twips.
    constexpr int DESIGN_WIDTH = 9540;
    const double scale = double(vb::pixelsToTwipsX(picPanel_[HEADER]->width())) / DESIGN_WIDTH;
    QWidget* parts[] = {shape_[0], shape_[1], lblDate_, lblTotal_};
    // Only x and width are scaled, and from the design values each time, so rounding does not add
    // up over many resizes. In a strip 4770 twips wide the scale is 0.5: lblTotal goes from x 4860
    // to 2430 and from width 4065 to 2032, the fraction being cut off. The order of parts has to
    // match HEADER_PARTS.
    for (int i = 0; i < 4; ++i) {
        const QRect& r = HEADER_PARTS[i].twips;
        parts[i]->setGeometry(vb::twipsRect(int(r.x() * scale), r.y(), int(r.width() * scale), r.height()));
    }
}

bool fPageRecorder2::eventFilter(QObject* watched, QEvent* e)
{
    // A hosted window follows its panel only while the page is visible; resizes of the hidden page
    // are not passed on.
    if (e->type() == QEvent::Resize && isVisible()) {
        for (int i : {CALENDAR, REMINDERS, LIST, SESSION})
            if (watched == picPanel_[size_t(i)])
                panels_->ResizeChild(i);
    }
    // False lets the panel handle the event itself as well.
    return false;
}

// ---------------------------------------------------------------- set-up

void fPageRecorder2::SetupPage()
{
    // A step marker, not a source line: it is raised before a step, so the catch below can tell
    // how far the set-up got. A new step needs its own number.
    int32_t line = 100;
    try {
        const auto session = qvcommon::session();
        LoadToDoList();
        line = 102;
        // Each part is made only when it is missing, so a further call leaves loaded components
        // alone. The calendar comes last because its first DateChanged already needs the grid, and
        // the selection in the grid is shown in the session panel.
        if (!oSession_) {
            auto editor = com::CreateObject<qvSessions::ICServer>(qvSessions::CLSID_CServer);
            line = 104;
            sessionEvents_ = com::EventConnection(
                editor, com::ComPtr<com::IUnknown>(static_cast<IQuorvaleBrowserEvents*>(events_.get())));
            oSession_ = editor;
            line = 106;
            QWidget* panel = oSession_->LoadForm(session);
            line = 108;
            panels_->SetPanelChild(SESSION, panel);
        }
        line = 110;
        if (!browser_) {
            browser_ = panels_->CreateQuorvaleBrowserList(QStringLiteral("qvBrowser.CServer"));
            line = 112;
            browser_->HookEvents(events_, CONSUMER);
            line = 114;
            panels_->SetPanelChild(LIST, browser_->FormHandle());
            line = 116;
            // The columns have to exist before the calendar below causes the first query.
            SetBrowserListFormat();
        }
        line = 118;
        if (!oCalendar_) {
            auto calendar = com::CreateObject<qvCalendar::ICServer>(qvCalendar::CLSID_CServer);
            line = 120;
            calendarEvents_ = com::EventConnection(
                calendar, com::ComPtr<com::IUnknown>(static_cast<IQuorvaleBrowserEvents*>(events_.get())));
            // Assigned before DisplayCalendar, because the DateChanged it raises reads the
            // selected day and fills the month's cells through oCalendar_.
            oCalendar_ = calendar;
            line = 122;
            // Raises the first DateChanged, which fills the list, the header and the day texts.
            QWidget* window = oCalendar_->DisplayCalendar(session);
            line = 124;
            panels_->SetPanelChild(CALENDAR, window);
        }
        line = 134;
        const QColor heading = sessionColor(SYSCOLOR_HEADINGS);
        shape_[0]->setBorderColor(heading);
        shape_[1]->setBorderColor(heading);
    } catch (...) {
        qvcommon::reraiseAt(MODULE, QStringLiteral("SetupPage"), line);
    }
}

void fPageRecorder2::LoadToDoList()
{
    int32_t line = 100;
    try {
        // A loaded list is kept. After a failed creation the pointer is still null, so the next
        // SetupPage tries again.
        if (toDoList_)
            return;
        line = 102;
        com::ComPtr<com::IUnknown> server;
        try {
            server = com::CreateObject(QStringLiteral("qvToDoList.CServer"));
        } catch (const com::ComError&) {
            // Not installed: the page works without reminders.
            return;
        }
        line = 104;
        auto list = server.as<IQuorvaleAidToDoList>();
        // A server that was created but lacks the interface is an error, unlike one that could not
        // be created.
        if (!list)
            throw com::ComError(com::ERR_TYPE_MISMATCH, MODULE);
        line = 106;
        toDoList_ = list;
        line = 108;
        toDoList_->RefreshList(qvcommon::session());
        line = 110;
        QWidget* window = toDoList_->hWnd();
        line = 112;
        panels_->SetPanelChild(REMINDERS, window);
        line = 114;
    } catch (...) {
        qvcommon::reraiseAt(MODULE, QStringLiteral("LoadToDoList"), line);
    }
}

void fPageRecorder2::RefreshDisplay()
{
    // The grid's format is built anew, as the duration format may have changed. The calendar gets
    // back its own selected day, so the page stays on the day the user has chosen.
    qvcommon::reported(MODULE, QStringLiteral("RefreshDisplay"), [&] {
        const QColor heading = sessionColor(SYSCOLOR_HEADINGS);
        shape_[0]->setBorderColor(heading);
        shape_[1]->setBorderColor(heading);
        SetBrowserListFormat();
        if (oCalendar_)
            oCalendar_->DisplayCalendar(qvcommon::session(), oCalendar_->DateSelected());
        if (toDoList_)
            toDoList_->RefreshList(qvcommon::session());
    });
}

void fPageRecorder2::SetBrowserListFormat()
{
    qvcommon::reported(MODULE, QStringLiteral("SetBrowserListFormat"), [&] {
        if (!browser_)
            return;
        const auto upper = [](int32_t id) { return vb::UCase(qvcommon::TRANSLBL(id)); };
        const bool hours = qvcommon::session()->DurationFormat() == 1;
        const QString shown = QStringLiteral("====");
        auto& b = *browser_;
        // The method runs again on each RefreshDisplay, so the old columns go first. The new ones
        // follow the order of the SELECT list in dayListSql: START is 0 and HOURS is 3, the number
        // that ColTotal is asked for. A column moved here has to move there too.
        b.DestroyGridFormat();
        b.CreateCol("START", 700, upper(1001), 2, 2, QString(), 8, 1, true, false, 2);
        b.CreateCol("END", 700, upper(1002), 2, 2, QString(), 8, 1, true, false, 2);
        b.CreateCol("BREAK", 720, upper(1003), 2, 2, QString(), 8, 1, true, false, 2);
        // The visible time column is the decimal hours under format 1, the hours and minutes
        // otherwise; the hours column is totalled in both layouts.
        b.CreateCol("HOURS", hours ? 615 : 0, hours ? shown : upper(1004), hours ? 2 : 1, hours ? 2 : 1,
                    hours ? QStringLiteral("0.00;; ") : QString(), 4, 1, hours, true, hours ? 2 : 0);
        b.CreateCol("DURATION", hours ? 0 : 615, hours ? upper(1005) : shown, hours ? 1 : 2, hours ? 1 : 2, QString(),
                    8, 1, !hours, false, hours ? 0 : 2);
        b.CreateCol("RATE", 750, upper(1006), 2, 2, QString(), 8, 1, true, false, 2);
        b.CreateCol("PROJECT", 2750, upper(1007), 2, 2, QString(), 8, 1, true, false, 2);
        b.CreateCol("ACTIVITY", 2750, upper(1008), 2, 2, QString(), 8, 1, true, false, 2);
        b.CreateCol("MEMO1", 0, QString(), 1, 1, QString(), 8, 2, true, false, 0);
        // Zero width, but not unused: showSelectedInPanel reads the session's id from this column.
        b.CreateCol("SESSIONID", 0, QString(), 1, 1, QString(), 8, 1, false, false, 0);
        b.CreateCol("LOCKINGID", 0, QString(), 1, 1, QString(), 8, 1, false, false, 0);
        b.SetGridFormat(qvcommon::session(), true, false, true, false);
    });
}

// ---------------------------------------------------------------- queries

QString fPageRecorder2::DateToEnglishUSFormat(const QDateTime& day)
{
    // The engine reads a date between # signs as month/day/year whatever the regional settings
    // are: 3 April 2024 has to be written 4/3/2024, or it would be taken for 4 March.
    return qvcommon::reported(MODULE, QStringLiteral("DateToEnglishUSFormat"),
                              [&] { return qvcommon::wbn_CConvert().DateToEnglishUSFormat(day); });
}

QString fPageRecorder2::BrowserListSQL(const QDateTime& day)
{
    try {
        // Under format 1 the Duration column is hidden, so a constant empty text takes its place.
        // The column itself has to stay, or those after it would move up by one.
        const QString duration =
            qvcommon::session()->DurationFormat() == 1 ? QStringLiteral("''") : qvcommon::DURATION_SQL;
        return dayListSql(duration, DateToEnglishUSFormat(day));
    } catch (...) {
        // The text is assigned only when complete: the frame carries an empty one.
        qvcommon::reraise(MODULE, QStringLiteral("BrowserListSQL"), {QString()});
    }
}

void fPageRecorder2::RefreshBrowser(const QDateTime& day)
{
    qvcommon::reported(MODULE, QStringLiteral("RefreshBrowser"), [&] {
        if (browser_)
            browser_->Requery(qvcommon::session(), BrowserListSQL(day));
    });
}

void fPageRecorder2::ShowDailyHours(int16_t month, int16_t year)
{
    // Declared outside the try, so the catch can add the statement's text to the error.
    QString sql;
    try {
        sql = QStringLiteral(" SELECT DAYDATE, SUM(HOURS) AS TOTHRS FROM SESSION ") +
              QStringLiteral(" WHERE Month([DAYDATE]) = ") + vb::Format(QVariant(month), QStringLiteral("00")) +
              QStringLiteral(" AND Year([DAYDATE]) = ") + vb::Format(QVariant(year), QStringLiteral("0000")) +
              QStringLiteral(" GROUP BY DAYDATE");
        auto rs = qvcommon::database()->CreateRecordset(sql, READ_RECORDSET);
        // A cell is written only for a day that has sessions: a row for the 14th with 7.5 hours
        // puts "7.5" in cell 14. The loop uses oCalendar_ untested, so a caller has to make sure
        // it is set.
        for (; !rs->isEOF(); rs->MoveNext()) {
            auto fields = rs->Fields();
            const QVariant total = fields->Item(QStringLiteral("TOTHRS"))->Value();
            // A day whose sessions have no hours totals 0.
            const float t = vb::isNull(total) ? 0.0f : vb::CSng(total);
            const QDateTime day = vb::CDate(fields->Item(QStringLiteral("DAYDATE"))->Value());
            oCalendar_->SetCalendarCellValue(int16_t(day.date().day()), vb::Format(QVariant(t), QStringLiteral("0.0")));
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ShowDailyHours"), {sql});
    }
}

QDateTime fPageRecorder2::selectedDay()
{
    // Without a calendar the day is today.
    return oCalendar_ ? oCalendar_->DateSelected() : vb::Date();
}

// ---------------------------------------------------------------- header

void fPageRecorder2::SetSummaryDetails()
{
    qvcommon::reported(MODULE, QStringLiteral("SetSummaryDetails"), [&] {
        const QDateTime d = selectedDay();
        // The date's box is highlighted only while the selected day is today.
        shape_[0]->setBackColor(d.date() == vb::Date().date() ? sessionColor(SYSCOLOR_HIGHLIGHT) : vb::toQColor(WHITE));
        const QString longDate = vb::Format(QVariant(d), QStringLiteral("Long Date"));
        const QString weekday = vb::Format(QVariant(d), QStringLiteral("dddd"));
        // The regional long date may lack the weekday, which is then put in front: "14 March 2024"
        // becomes "Thursday, 14 March 2024", while "Thursday, March 14, 2024" stays as it is.
        lblDate_->setText(longDate.contains(weekday) ? longDate : weekday + QStringLiteral(", ") + longDate);
        if (!browser_) {
            lblTotal_->clear();
            return;
        }
        const auto session = qvcommon::session();
        // Column 3 is HOURS, counted from 0. The total comes from the rows in the grid, so the
        // list has to be refreshed before this method runs.
        const float t = browser_->ColTotal(3);
        const QString caption = qvcommon::TRANSMSG(session->DurationFormat() == 1 ? 107 : 108);
        lblTotal_->setText(caption + QStringLiteral(" = ") + session->sysDurationFormat(t));
    });
}

void fPageRecorder2::showDayTotal(int32_t minRows)
{
    if (!oCalendar_ || !browser_)
        return;
    // The total is shown only when the grid has more than minRows rows; otherwise the cell is
    // emptied. With RowCount 1, a minRows of 0 gives the total and a minRows of 1 an empty cell.
    const QString text =
        browser_->RowCount() > minRows ? vb::Format(QVariant(browser_->ColTotal(3)), QStringLiteral("0.0")) : QString();
    oCalendar_->SetCalendarCellValue(int16_t(oCalendar_->DateSelected().date().day()), text);
}

// ---------------------------------------------------------------- exports

QStringList fPageRecorder2::ExportMenu()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"), [&] {
        // Built once and kept until Form_QueryUnload, so the to-do entry depends on whether the
        // list was loaded at the first call.
        if (!exportMenu_) {
            QStringList menu;
            for (int32_t id = 101; id <= 105; ++id)
                menu << qvcommon::TRANSMSG(id);
            // The first five texts are entries 1 to 5, which makes the separator entry 6 and the
            // to-do export entry 7. ExportSQL relies on these positions.
            if (toDoList_)
                menu << QStringLiteral("-") << qvcommon::TRANSMSG(106);
            exportMenu_ = menu;
        }
        return *exportMenu_;
    });
}

QString fPageRecorder2::ExportSQL(int32_t inExportMenuIDX)
{
    QString sql;
    try {
        // Entry 7 is answered by the to-do list. The separator, or 7 without a list, gives an
        // empty text.
        if (inExportMenuIDX > 5) {
            if (inExportMenuIDX == 7 && toDoList_)
                sql = toDoList_.as<IQuorvaleExports>()->ExportSQL(1);
            return sql;
        }
        // Translated captions become column names: made safe between "[" and "]".
        const auto name = [](int32_t id) { return qvcommon::SQLAlias(qvcommon::TRANSLBL(id)); };
        const QDateTime day = inExportMenuIDX >= 1 && inExportMenuIDX <= 4 ? selectedDay() : QDateTime();
        QString where;
        // Entries 1 to 4 narrow the export to the selected day, week, month or year. With 14 March
        // 2024 selected, entry 3 asks for month 3 and year 2024; without the year it would bring
        // March of other years too. Another value, such as 5, leaves the condition empty and
        // exports all sessions.
        switch (inExportMenuIDX) {
        case 1:
            where = QStringLiteral(" WHERE SL.DAYDATE = #") + DateToEnglishUSFormat(day) + QStringLiteral("# ");
            break;
        case 2:
            where = QStringLiteral(" WHERE SL.WEEKNO = '") + (oCalendar_ ? oCalendar_->WeekNo() : QString()) +
                    QStringLiteral("' ");
            break;
        case 3:
            where = QStringLiteral(" WHERE Month(SL.DAYDATE) = ") + QString::number(day.date().month()) +
                    QStringLiteral(" AND Year(SL.DAYDATE) = ") + QString::number(day.date().year());
            break;
        case 4:
            where = QStringLiteral(" WHERE Year(SL.DAYDATE) = ") + QString::number(day.date().year());
            break;
        default:
            break;
        }
        // The export carries the real duration under either format, unlike the list, as its hours
        // and duration columns both appear.
        sql = exportSql(name, qvcommon::DURATION_SQL, where);
        return sql;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"), {sql});
    }
}

// ---------------------------------------------------------------- calendar and list

void fPageRecorder2::oCalendar_DateChanged(const QDateTime& dDate, bool bNewMonth)
{
    // The list comes first, since the header takes its total from the grid. The month's cells are
    // filled only on a change of month; within a month the session events below keep them up to
    // date.
    RefreshBrowser(dDate);
    SetSummaryDetails();
    if (bNewMonth && oCalendar_)
        ShowDailyHours(int16_t(dDate.date().month()), int16_t(dDate.date().year()));
}

void fPageRecorder2::SelChanged(const QString& ConsumerName)
{
    if (ConsumerName != CONSUMER || !browser_)
        return;
    // Raised by the highlight of the add-new record while the panel starts an edit: the
    // panel is pointed at that record once, by the start itself.
    if (startingEdit_)
        return;
    showSelectedInPanel();
}

void fPageRecorder2::showSelectedInPanel()
{
    vb::Collection<QVariant> rec = browser_->SelectedRow();
    if (rec.Count() == 0)
        return;
    const int32_t n = vb::CLng(rec.Item("RNUM"));
    const QString idText = vb::CStr(rec.Item("SESSIONID"));
    // A record without an id, as the add-new record, goes to the panel as -1.
    const int32_t id = idText.isEmpty() ? -1 : vb::CLng(idText);
    QString lastEnd;
    // RNUM counts from 0. For RNUM 2 the end time comes from row 1 and the panel is given number
    // 3; the first row has none before it, so its last end stays empty.
    if (n > 0)
        lastEnd = vb::CStr(browser_->RowData(n - 1).Item("END"));
    if (!oSession_)
        return;
    oSession_->Refresh(id, QVariant(selectedDay()), int16_t(n + 1), lastEnd);
}

// Runs a command of the session panel; when it fails after the panel reported the start of an
// edit that it then never began (no transaction left open), the calendar and the list come back.
template <class F> static void panelCommand(fPageRecorder2* page, bool& editing, F&& command)
{
    // Both values are taken before the command, because the panel's events can change editing
    // while it runs. If the command fails with the transactions gone from 0 to 1, the edit is
    // really open and the page stays locked; if they are still 0, the edit is ended here.
    const bool before = editing;
    const int32_t level = qvcommon::database()->ActiveTransactions();
    try {
        command();
    } catch (...) {
        try {
            if (editing && !before && qvcommon::database()->ActiveTransactions() <= level)
                page->oSession_SessionEditEnd();
        } catch (...) {
        }
        // A second failure while ending the edit is dropped above, so the caller gets the
        // command's own error.
        throw;
    }
}

void fPageRecorder2::DblClick(const QString& ConsumerName)
{
    if (ConsumerName != CONSUMER || !oSession_)
        return;
    panelCommand(this, editing_, [&] { oSession_->StartEditSession(); });
}

void fPageRecorder2::KeyDown(int16_t KeyCode, int16_t, const QString& ConsumerName)
{
    if (ConsumerName != CONSUMER || !oSession_)
        return;
    // Delete and Backspace both delete the session shown in the panel.
    if (KeyCode == ui::VK_DELETE || KeyCode == ui::VK_BACK)
        panelCommand(this, editing_, [&] { oSession_->DeleteSession(); });
}

// ---------------------------------------------------------------- session panel

void fPageRecorder2::oSession_SessionEditStart(bool bNewSession)
{
    // Disabling first: whatever fails below, the day and the selection stay fixed while editing.
    editing_ = true;
    picPanel_[CALENDAR]->setEnabled(false);
    picPanel_[LIST]->setEnabled(false);
    picPanel_[SESSION]->setFocus();
    if (bNewSession && browser_) {
        {
            // The destructor clears the flag even when the highlight throws. A flag left set would
            // make SelChanged ignore later selections.
            struct Starting {
                bool& flag;
                ~Starting() { flag = false; }
            } starting{startingEdit_};
            startingEdit_ = true;
            browser_->HighlightAddNewRow();
        }
        // The panel's own New: pointed once at the add-new record, before it opens the edit.
        showSelectedInPanel();
    }
}

void fPageRecorder2::endEditing()
{
    editing_ = false;
    picPanel_[CALENDAR]->setEnabled(true);
    picPanel_[LIST]->setEnabled(true);
}

void fPageRecorder2::oSession_SessionEditEnd()
{
    // The list is enabled before it gets the focus below, since Qt gives none to a disabled
    // widget. panelCommand calls this method too, for an edit that never began.
    endEditing();
    QWidget* cal = picPanel_[CALENDAR];
    const int h = height() - cal->height() - vb::twipsToPixelsY(10);
    // The reminders get the same height as in resizeEvent; a window too low for them leaves their
    // size alone.
    if (h >= 0)
        picPanel_[REMINDERS]->resize(picPanel_[REMINDERS]->width(), h);
    if (browser_)
        if (QWidget* list = browser_->FormHandle())
            list->setFocus();
}

void fPageRecorder2::oSession_SessionCreated(int32_t, const QDateTime& outDate)
{
    // The list shows the new session's day at once. If that is the selected day, only its cell
    // needs the new total; otherwise the calendar moves to that day. The header comes last, as it
    // reads the day from the calendar and the total from the grid.
    RefreshBrowser(outDate);
    if (oCalendar_) {
        if (oCalendar_->DateSelected().date() == outDate.date())
            showDayTotal(0);
        else
            oCalendar_->SetDate(outDate);
    }
    SetSummaryDetails();
}

void fPageRecorder2::oSession_SessionUpdated(int32_t outSessionID)
{
    if (browser_) {
        // Only the changed row is read again, by the day's own statement narrowed to one id, so
        // the columns match the grid. That statement ends in ORDER BY, so the condition cannot
        // simply be put at its end.
        const QString sql = qvcommon::database()->SQLAppendWhereClause(
            BrowserListSQL(selectedDay()), QStringLiteral("SESSIONID=") + QString::number(outSessionID));
        browser_->RefreshSelectedRow(sql);
    }
    showDayTotal(0);
    SetSummaryDetails();
}

void fPageRecorder2::oSession_SessionDeleted(int32_t)
{
    // The row is gone, so the whole day is read again before its total is taken.
    RefreshBrowser(selectedDay());
    showDayTotal(1);
    SetSummaryDetails();
}

} // namespace qvRecorder
