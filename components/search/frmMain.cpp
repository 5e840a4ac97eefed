// frmMain: the search criteria of the search page.
#include "frmMain.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"
#include "wbnDatabase.h"
#include "wbn_CConvert.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/DatePicker.h"
#include "ui/Place.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"

#include <QCheckBox>
#include <QDate>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>

namespace qvSearch {

namespace {

// Collects what to search for and turns it into pieces of SQL, without running a query itself. The
// constructor places the controls; DisplayForm later adds the colours and texts, which need the
// session. A click on the search button builds the LIKE operand and hands it to StartSearching.
// While that runs, the owner asks Include and DateRange for the rest of the condition and then
// calls Found and TotalHours to show the result. Terminate cuts both callbacks and has the form
// deleted.
const QString MODULE = QStringLiteral("frmMain");

QFont fontOf(const char* family, double points, bool bold = false)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QString proper(const QString& s)
{
    return vb::StrConv(s, vb::vbProperCase);
}

// Sets both palette roles, so a control that paints with either takes the colour, and turns on
// filling, without which a child widget shows its parent's background.
void setBackColor(QWidget* w, const QColor& c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// The engine refuses a "[" that no "]" closes: such a "[" becomes "[[]", the set holding just
// that character, so no typed text can make the search fail. Every other wildcard stays one.
QString closeOpenBrackets(const QString& pattern)
{
    QString out;
    out.reserve(pattern.size() + 4);
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('[')) {
            out += pattern[i];
            continue;
        }
        const int close = pattern.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0) {
            // "a[b" has no closing bracket and becomes "a[[]b".
            out += QStringLiteral("[[]");
            continue;
        }
        // A closed set is copied whole and the loop goes on after its "]". In "[ab]c[" the set
        // [ab] stays as typed and only the last bracket is replaced, giving "[ab]c[[]".
        out += pattern.mid(i, close - i + 1);
        i = close;
    }
    return out;
}

} // namespace

namespace {

// Positions and sizes in these tables are in twips. The place in the table is the index used in
// the code, not the number in the name: f1_[1] is the frame called f1_2.
const ui::Placement FRAMES[] = {{"f1_0", {135, 135, 2580, 1725}}, {"f1_2", {135, 1845, 2580, 2085}}};
const ui::Placement DATES[] = {{"optDates_0", {90, 180, 2400, 285}}, {"optDates_1", {90, 540, 2400, 285}}};
const ui::Placement RANGE_LABELS[] = {{"Label1_1", {45, 930, 700, 285}}, {"Label1_2", {45, 1290, 700, 285}}};
const ui::Placement RANGES[] = {{"dtRange_0", {765, 855, 1275, 330}}, {"dtRange_1", {765, 1215, 1275, 330}}};
const ui::Placement INCLUDES[] = {{"chkInclude_0", {90, 180, 1170, 285}},
                                  {"chkInclude_1", {1260, 180, 1170, 285}},
                                  {"chkInclude_2", {90, 495, 1170, 285}}};
// The two lines lie 20 twips apart, one dark and one light, and look like a single groove.
const ui::Placement LINES[] = {{"Line1_0", {45, 900, 2490, 15}}, {"Line1_1", {45, 920, 2490, 15}}};
const ui::Placement COMPARES[] = {{"optCompare_0", {90, 1035, 1170, 285}},
                                  {"optCompare_1", {90, 1350, 1170, 285}},
                                  {"optCompare_2", {1260, 1350, 1170, 285}},
                                  {"optCompare_3", {90, 1710, 2400, 285}}};
const ui::Placement RESULTS[] = {{"lblFound", {45, 5040, 2805, 240}}, {"lblTotalHrs", {45, 5310, 2805, 240}}};

} // namespace

frmMain::frmMain() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(MODULE);
    setFont(fontOf("Arial", 8.25));
    resize(vb::twipsToPixelsX(2970), vb::twipsToPixelsY(7560));

    for (int i = 0; i < 2; ++i)
        f1_[size_t(i)] = ui::place<QGroupBox>(this, FRAMES[i]);

    // The two groups of option buttons are each exclusive within their own frame.
    for (int i = 0; i < 2; ++i)
        optDates_[size_t(i)] = ui::place<QRadioButton>(f1_[0], DATES[i]);
    // The first option means no limit on the day: DateRange returns an empty text while it is
    // checked.
    optDates_[0]->setChecked(true);
    QFont bold = optDates_[0]->font();
    bold.setBold(true);
    optDates_[0]->setFont(bold);
    for (int i = 0; i < 2; ++i) {
        label1_[size_t(i)] = ui::place(f1_[0], RANGE_LABELS[i]);
        dtRange_[size_t(i)] = ui::place<ui::DatePicker>(f1_[0], RANGES[i]);
    }

    for (int i = 0; i < 3; ++i) {
        chkInclude_[size_t(i)] = ui::place<QCheckBox>(f1_[1], INCLUDES[i]);
        // All three fields are searched until the user unticks one.
        chkInclude_[size_t(i)]->setChecked(true);
    }
    for (int i = 0; i < 2; ++i) {
        auto* line = ui::place<QFrame>(f1_[1], LINES[i]);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(i == 0 ? QFrame::Sunken : QFrame::Plain);
        QPalette pal = line->palette();
        pal.setColor(QPalette::WindowText, palette().color(i == 0 ? QPalette::Dark : QPalette::Light));
        line->setPalette(pal);
    }
    for (int i = 0; i < 4; ++i)
        optCompare_[size_t(i)] = ui::place<QRadioButton>(f1_[1], COMPARES[i]);
    optCompare_[0]->setChecked(true);
    // The bold font is set by hand, because Qt does not emit clicked when code checks a button, so
    // optCompare_Click does not run for the first choice.
    optCompare_[0]->setFont(bold);

    const QFont fixed = fontOf("Courier New", 9.75);
    txtSearch_ = ui::place<QLineEdit>(this, QStringLiteral("txtSearch"), QRect(45, 4185, 2670, 290), fixed);
    txtSearch_->setFrame(false);

    const QFont buttonFont = fontOf("Arial", 9.75, true);
    cmdSearch_ =
        ui::place<ui::CommandButtonX>(this, QStringLiteral("cmdSearch"), QRect(180, 4635, 2400, 330), buttonFont);
    // The top is 7560 - 330 - 70 = 7160 twips, which leaves the same gap of 70 below the button
    // that resizeEvent keeps.
    cmdOk_ =
        ui::place<ui::CommandButtonX>(this, QStringLiteral("cmdOk"), QRect(45, 7560 - 330 - 70, 2715, 330), buttonFont);
    for (auto* b : {cmdSearch_, cmdOk_})
        b->setAutoDefault(false);
    // Searching needs a text of more than blanks, from the start on.
    cmdSearch_->setEnabled(false);

    for (int i = 0; i < 2; ++i) {
        auto* l = ui::place(this, RESULTS[i], fixed);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
        (i == 0 ? lblFound_ : lblTotalHrs_) = l;
    }

    connect(txtSearch_, &QLineEdit::textChanged, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtSearch_Change"), [this] { txtSearch_Change(); }));
    for (int i = 0; i < 4; ++i)
        connect(optCompare_[size_t(i)], &QRadioButton::clicked, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("optCompare_Click"), [this, i] { optCompare_Click(i); }));
    connect(cmdSearch_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdSearch_Click"), [this] { cmdSearch_Click(); }));
    connect(cmdOk_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdOk_Click"), [this] {
                // Runs a copy, because closing the page can lead to Terminate, which clears
                // CloseSearchPage during the call.
                if (auto handler = CloseSearchPage)
                    handler();
            }));

    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

frmMain::~frmMain() = default;

void frmMain::Form_Load()
{
    lblFound_->clear();
    lblTotalHrs_->clear();
    const QDate today = vb::Date().date();
    // Both ends start at today, so switching to the range without touching the dates searches a
    // single day.
    dtRange_[0]->setValue(today);
    dtRange_[1]->setValue(today);
}

// Reads the session, so the component's session must be set before this is called; SetupPage calls
// it once, after the form has been put into its panel.
void frmMain::DisplayForm()
{
    qvcommon::reported(MODULE, QStringLiteral("DisplayForm"), [&] {
        auto windows = com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows);
        windows->AddOfficeBorder(txtSearch_, 2, 2);
        windows = nullptr;

        const auto s = qvcommon::session();
        const QColor panel = vb::toQColor(vb::CLng(s->sysColor(SYSCOLOR_SEARCH_PANEL)));
        setBackColor(this, panel);
        for (QWidget* w : f1_)
            setBackColor(w, panel);
        for (QWidget* w : optDates_)
            setBackColor(w, panel);
        for (QWidget* w : chkInclude_)
            setBackColor(w, panel);
        for (QWidget* w : optCompare_)
            setBackColor(w, panel);

        optDates_[0]->setText(proper(qvcommon::TRANSMSG(104)));
        optDates_[1]->setText(proper(qvcommon::TRANSMSG(105)));
        label1_[0]->setText(proper(qvcommon::TRANSLBL(1006)));
        label1_[1]->setText(proper(qvcommon::TRANSLBL(1007)));
        // The three label numbers 1008 to 1010 follow the order of the boxes: project, activity,
        // details.
        for (int i = 0; i < 3; ++i)
            chkInclude_[size_t(i)]->setText(proper(qvcommon::TRANSLBL(1008 + i)));
        optCompare_[0]->setText(proper(qvcommon::TRANSLBL(1011)));
        optCompare_[1]->setText(proper(qvcommon::TRANSMSG(106)));
        optCompare_[2]->setText(proper(qvcommon::TRANSMSG(107)));
        optCompare_[3]->setText(proper(qvcommon::TRANSLBL(1012)) + QStringLiteral(" (") + qvcommon::TRANSMSG(111) +
                                QStringLiteral(")"));
        cmdSearch_->setCaption(proper(qvcommon::TRANSMSG(108)));
        cmdOk_->setCaption(proper(qvcommon::TRANSMSG(109)));

        const QColor face = vb::toQColor(vb::CLng(s->sysColor(SYSCOLOR_BUTTON_FACE)));
        const QPixmap clickable = s->IconClickable();
        for (auto* b : {cmdSearch_, cmdOk_}) {
            b->setBackColor(face);
            b->setMouseIcon(clickable);
            b->setMousePointer(vb::vbCustom);
        }
    });
    // Focus is a nicety: a window that cannot take it yet is no failure.
    try {
        setFocus();
        vb::DoEvents();
        txtSearch_->setFocus();
    } catch (...) {
    }
}

void frmMain::txtSearch_Change()
{
    // Blanks alone do not count as a text, so the button goes off again when only they remain.
    cmdSearch_->setEnabled(!vb::Trim(txtSearch_->text()).isEmpty());
}

// Moves the bold font from the old choice to the new one and records the mode that BuildLikeClause
// reads. The old font is reset first, so a second click on the same option leaves it bold.
void frmMain::optCompare_Click(int Index)
{
    QFont f = optCompare_[size_t(boldOption_)]->font();
    f.setBold(false);
    optCompare_[size_t(boldOption_)]->setFont(f);
    compareMode_ = int16_t(Index);
    f.setBold(true);
    optCompare_[size_t(Index)]->setFont(f);
    boldOption_ = Index;
}

void frmMain::cmdSearch_Click()
{
    // A click that arrives while messages run during a search is ignored.
    if (busy_)
        return;
    // Turns null if the form is destroyed while the handler or the waiting messages run.
    QPointer<frmMain> self(this);
    // Read before the hourglass is set, so that the pointer set by DisplayForm can be put back.
    const int pointer = cmdSearch_->mousePointer();
    // The search reports its own failure, so that the flag and the pointer are reset after the report.
    qvcommon::guarded(MODULE, QStringLiteral("cmdSearch_Click"), [&] {
        // Must be set before DoEvents, which could otherwise deliver a second click and start a
        // search inside this one.
        busy_ = true;
        cmdSearch_->setMousePointer(vb::vbHourglass);
        vb::DoEvents();
        QString like = BuildLikeClause();
        // A copy: the handler may end the form, and the form's handlers with it.
        if (auto handler = StartSearching)
            handler(like);
    });
    // The flag and the pointer are reset on every path.
    try {
        // Clicks that queued up during the search are delivered here, while busy_ is still set,
        // and so are dropped.
        vb::DoEvents();
    } catch (...) {
    }
    // Once the form is gone no member may be touched, not even to reset the flag.
    if (!self)
        return;
    busy_ = false;
    cmdSearch_->setMousePointer(pointer);
}

void frmMain::resizeEvent(QResizeEvent*)
{
    // Keeps the button at the lower edge whatever height the panel gives the form.
    cmdOk_->move(vb::twipsToPixelsX(45), height() - cmdOk_->height() - vb::twipsToPixelsY(70));
}

// Returns the operand with its quotes, ready to stand after LIKE. If the wildcard is * and the
// text is plan, the modes 0 to 3 give '*plan*', 'plan*', '*plan' and 'plan'.
QString frmMain::BuildLikeClause()
{
    return qvcommon::reported(MODULE, QStringLiteral("BuildLikeClause"), [&] {
        auto db = qvcommon::database();
        const QString w = db->WildCardChar().left(1);
        // The typed text is prepared before the wildcards are added, so the ones added here are
        // not altered by either step.
        const QString E = closeOpenBrackets(db->ParseSQLData(txtSearch_->text()));
        const QString q = QStringLiteral("'");
        switch (compareMode_) {
        case 0:
            return q + w + E + w + q;
        case 1:
            return q + E + w + q;
        case 2:
            return q + w + E + q;
        case 3:
            return q + E + q;
        default:
            // An empty operand makes searchSql leave out the text condition.
            return QString();
        }
    });
}

QString frmMain::DateRange()
{
    return qvcommon::reported(MODULE, QStringLiteral("DateRange"), [&] {
        // Empty stands for any day; searchSql then adds no date condition.
        if (optDates_[0]->isChecked())
            return QString();
        // A range given backwards is searched the right way round.
        QDateTime from = dtRange_[0]->value();
        QDateTime to = dtRange_[1]->value();
        // From 9 March to 2 March is turned into 2 March to 9 March; the pickers keep what the
        // user entered.
        if (from > to)
            std::swap(from, to);
        // Holds only what follows the column name, since searchSql puts SL.DAYDATE in front.
        // BETWEEN includes both end days.
        return QStringLiteral(" BETWEEN #") + DateTimeToEnglishUSFormat(from) + QStringLiteral("# AND #") +
               DateTimeToEnglishUSFormat(to) + QStringLiteral("# ");
    });
}

QString frmMain::DateTimeToEnglishUSFormat(const QDateTime& d)
{
    // Only the day is passed on, so a time of day in the picker's value does not narrow the range.
    return qvcommon::reported(MODULE, QStringLiteral("DateTimeToEnglishUSFormat"),
                              [&] { return qvcommon::wbn_CConvert().DateToEnglishUSFormat(vb::wallDate(d.date())); });
}

bool frmMain::Include(int16_t n)
{
    return qvcommon::reported(MODULE, QStringLiteral("Include"), [&] {
        // The numbers are bits, not positions: the third box answers to 4, and 3 gives false.
        switch (n) {
        case 1:
            return chkInclude_[0]->isChecked();
        case 2:
            return chkInclude_[1]->isChecked();
        case 4:
            return chkInclude_[2]->isChecked();
        default:
            return false;
        }
    });
}

void frmMain::Found(int32_t count)
{
    qvcommon::reported(MODULE, QStringLiteral("Found"), [&] {
        // A negative row count is shown as 0.
        lblFound_->setText(vb::UCase(qvcommon::TRANSMSG(110)) + QStringLiteral(" = ") +
                           QString::number(count < 0 ? 0 : count));
    });
}

void frmMain::TotalHours(float hours)
{
    qvcommon::reported(MODULE, QStringLiteral("TotalHours"), [&] {
        const auto s = qvcommon::session();
        // These are the labels the export uses for its hours and duration columns, so the total is
        // named like the column it belongs to.
        const QString caption = vb::UCase(qvcommon::TRANSLBL(s->DurationFormat() == 1 ? 1013 : 1014));
        lblTotalHrs_->setText(caption + QStringLiteral(" = ") + s->sysDurationFormat(hours));
    });
}

void frmMain::Terminate()
{
    qvcommon::reported(MODULE, QStringLiteral("Terminate"), [&] {
        // Cleared first, so a click that still arrives before the deletion does not reach the
        // page.
        StartSearching = nullptr;
        CloseSearchPage = nullptr;
        hide();
        // Deferred, because the call can come from inside this form's own click handler;
        // cmdSearch_Click still uses the form after its callback returns.
        deleteLater();
    });
}

} // namespace qvSearch
