// fSessionView: the session panel a host page embeds: one session of a day, its commands,
// and the editor over its values while the session is edited inside one transaction.
#include "fSessionView.h"

#include "CSession.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "NestedTransaction.h"
#include "fMoveSession.h"
#include "fSessionEditor.h"
#include "mSessionHandler.h"
#include "mTranslateDLL.h"
#include "qvSessions.h"
#include "wbnDatabase.h"

#include "ui/ComboBox.h"
#include "ui/CommandButtonX.h"
#include "ui/DesignFont.h"
#include "ui/Place.h"
#include "ui/TextBox.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Format.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Variant.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopeGuard>

namespace qvSessions {

namespace {

// Shows one stored session as labels and lets the user change it in an editor laid over them. The
// host points the panel at a record through RefreshSessionDetails, which fills oViewSession_ and
// the labels. A command button or a click on a value then leads to StartSessionEdit, which opens
// the transaction editTrans_ and creates the editor. Save stores through a nested transaction and
// commits the outer one, Cancel rolls back, and both end in closeEdit, which brings the viewing
// buttons back. Results reach the host as events on owner_. Many steps pump the event loop or call
// the host, so the flags bBusy_ and opening_ and repeated null checks guard the shared state.
const QString MODULE = QStringLiteral("fSessionView");
const QString TITLE = QStringLiteral("Quorvale Session Editor");
const QString NOT_FOUND = QStringLiteral("RECORD EXPECTED BUT NOT FOUND!");
// The values index cmd_, BUTTONS and the caption list in SetStaticRES. Save and Cancel must stay
// last: the constructor puts indexes 0 to 3 in the first button row and the rest in the second,
// and enables the buttons from CMD_SAVE on.
enum Command { CMD_NEW, CMD_EDIT, CMD_DELETE, CMD_TRANSFER, CMD_SAVE, CMD_CANCEL };

// The left joins of RefreshSessionView give Null for a session without project, activity or rate;
// here that becomes an empty string instead of reaching CStr.
QString textOf(const QVariant& v)
{
    return vb::isNull(v) || vb::isEmpty(v) ? QString() : vb::CStr(v);
}

// Null and Empty become 0, so a session without a project is held with project id 0.
int32_t CLngX(const QVariant& v)
{
    return vb::isNull(v) || vb::isEmpty(v) ? 0 : vb::CLng(v);
}

} // namespace

namespace {

// Positions are in twips. The order must match headingLabels in the constructor, which pairs the
// two by index.
const ui::Placement HEADING[] = {{"lblSessionNo", {90, 55, 510, 240}, "~"},
                                 {"lblDate", {450, 60, 1680, 330}, "~"},
                                 {"lblCAP_1003", {3150, 60, 1455, 240}, "~"},
                                 {"lblTotalHours", {4680, 60, 1530, 285}, "~"}};
// Entry i takes its text from translation 1004 + i, so the last one, i = 6, shows text 1010.
// Reordering the entries would put captions beside the wrong values.
const ui::Placement CAPTIONS[] = {
    {"lblCAP_1004", {-45, 60, 1455, 240}, "~"},   {"lblCAP_1005", {-45, 405, 1455, 240}, "~"},
    {"lblCAP_1006", {-45, 765, 1455, 240}, "~"},  {"lblCAP_1007", {3105, 60, 1455, 240}, "~"},
    {"lblCAP_1008", {3105, 405, 1455, 240}, "~"}, {"lblCAP_1009", {3105, 765, 1455, 240}, "~"},
    {"lblCAP_1010", {-45, 1180, 1455, 240}, "~"}};
// The index is shared three ways: RefreshSessionView fills label i, a click on it passes i on as
// the field number, and focusField turns that number into the matching editor field.
const ui::Placement VALUES[] = {
    {"lblValue_0", {1515, 45, 645, 260}, "~"},   {"lblValue_1", {1515, 390, 645, 260}, "~"},
    {"lblValue_2", {1515, 750, 645, 260}, "~"},  {"lblValue_3", {4680, 45, 4605, 260}, "~"},
    {"lblValue_4", {4680, 390, 4650, 260}, "~"}, {"lblValue_5", {4680, 750, 4140, 260}, "~"}};
// Both rows have the same origin and so lie over each other; the code shows one and hides the
// other, depending on whether an edit is open.
const ui::Placement ROWS[] = {{"picEditOptions_0", {90, 160, 9375, 330}}, {"picEditOptions_1", {90, 160, 9150, 330}}};
const ui::Placement BUTTONS[] = {{"cmd_0", {45, 0, 1230, 330}},   {"cmd_1", {1440, 0, 1230, 330}},
                                 {"cmd_2", {2835, 0, 1230, 330}}, {"cmd_3", {4230, 0, 1230, 330}},
                                 {"cmd_4", {6120, 0, 1230, 330}}, {"cmd_5", {7515, 0, 1230, 330}}};

} // namespace

fSessionView::fSessionView() : QWidget(nullptr, Qt::FramelessWindowHint)
{
    setObjectName(MODULE);
    setFont(ui::fontOf(QStringLiteral("Arial"), 8.25));
    // At 15 twips to the pixel, 9450 by 3615 twips make 630 by 241 pixels.
    resize(vb::twipsToPixelsX(9450), vb::twipsToPixelsY(3615));
    setAutoFillBackground(true);
    const QFont bold = ui::fontOf(QStringLiteral("Arial"), 8.25, true);
    const QFont fixed = ui::fontOf(QStringLiteral("Courier New"), 9);
    // Created before the heading labels, because later siblings are stacked above earlier ones;
    // the session number is thus drawn over this coloured block.
    auto* shape1 = ui::place<QFrame>(this, QStringLiteral("Shape1"), QRect(-45, -45, 420, 375));
    shape1->setAutoFillBackground(true);
    QLabel** headingLabels[] = {&lblSessionNo_, &lblDate_, &lblDuration_, &lblTotalHours_};
    for (int i = 0; i < 4; ++i) {
        *headingLabels[i] = ui::place(this, HEADING[i], bold);
    }
    QPalette white = lblSessionNo_->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblSessionNo_->setPalette(white);
    lblDuration_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pic_ = ui::place<QWidget>(this, QStringLiteral("pic"), QRect(45, 450, 9375, 2670));
    pic_->setAutoFillBackground(true);
    pic_->setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < 7; ++i) {
        lblCAP_[i] = ui::place(pic_, CAPTIONS[i], bold);
        lblCAP_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int i = 0; i < 6; ++i) {
        lblValue_[i] = ui::place(pic_, VALUES[i], fixed);
        // A QLabel has no click signal, so the panel watches the mouse presses itself in
        // eventFilter.
        lblValue_[i]->installEventFilter(this);
    }
    txtMemoRO_ = ui::place<QPlainTextEdit>(pic_, QStringLiteral("txtMemoRO"), QRect(1515, 1170, 7345, 1320), fixed);
    txtMemoRO_->setPlainText(QStringLiteral("~\n"));
    txtMemoRO_->setReadOnly(true);
    txtMemoRO_->setFrameShape(QFrame::NoFrame);
    txtMemoRO_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Mouse events of a scrolling text widget arrive at its viewport, not at the widget, so the
    // filter has to sit there. eventFilter compares against the same viewport.
    txtMemoRO_->viewport()->installEventFilter(this);
    frame1_ = ui::place<QFrame>(this, QStringLiteral("Frame1"), QRect(-45, 3060, 10185, 660));
    frame1_->setAutoFillBackground(true);
    // The frame's empty top overlaps the panel above it: the panel lies in front, so the editor's
    // lowest line (the details counter) is not cut.
    pic_->raise();
    for (int i = 0; i < 2; ++i) {
        picEditOptions_[i] = ui::place<QWidget>(frame1_, ROWS[i]);
        picEditOptions_[i]->setAutoFillBackground(true);
    }
    const QFont buttonFont = ui::fontOf(QStringLiteral("Arial"), 9.75, true);
    for (int i = 0; i < 6; ++i) {
        auto* b = ui::place<ui::CommandButtonX>(picEditOptions_[i < 4 ? 0 : 1], BUTTONS[i], buttonFont);
        // Nothing to act on before the host first points the panel at a session.
        b->setEnabled(i >= CMD_SAVE);
        connect(b, &QAbstractButton::clicked, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("cmd_Click"), [this, i] { cmd_Click(i); }));
        cmd_[i] = b;
    }
    cmd_[CMD_TRANSFER]->setToolTipText(QStringLiteral("Move/Copy Session to another day."));
    // Cancel checks no field on the way to it: it is always one click.
    ui::setCausesValidation(cmd_[CMD_CANCEL], false);
    picEditOptions_[1]->hide();

    // Runs after the widgets exist, since SetStaticRES writes to each label, button and container
    // made above. The block shape1 is coloured here because it is a local of the constructor and
    // SetStaticRES cannot reach it.
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] {
        SetStaticRES();
        QPalette p = shape1->palette();
        p.setColor(QPalette::Window, vb::toQColor(qvcommon::sessionColor(SYSCOLOR_HEADINGS)));
        shape1->setPalette(p);
    });
}

// The clean-up happens in the destructor's body, while the members and child widgets that
// Terminate uses are still alive.
fSessionView::~fSessionView()
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] { Terminate(); });
}

// Applies the session's colours, translated captions and hand cursor. It needs the widgets in
// place but no record.
void fSessionView::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        const QColor back = vb::toQColor(qvcommon::sessionColor(SYSCOLOR_SESSION_EDITOR));
        for (QWidget* w : {static_cast<QWidget*>(this), pic_, static_cast<QWidget*>(txtMemoRO_), picEditOptions_[0],
                           picEditOptions_[1], static_cast<QWidget*>(frame1_)}) {
            QPalette p = w->palette();
            // Both roles are set because plain widgets paint their background with Window, while
            // the memo's text area uses Base.
            p.setColor(QPalette::Window, back);
            p.setColor(QPalette::Base, back);
            w->setPalette(p);
        }
        lblDuration_->setText(qvcommon::TRANSLBL(1003).toUpper() + QStringLiteral(" :"));
        for (int i = 0; i < 7; ++i)
            lblCAP_[i]->setText(qvcommon::TRANSLBL(1004 + i).toUpper() + QStringLiteral(" :"));
        // In the order of Command. The ids do not run on without a gap, so they are listed instead
        // of being computed like those of lblCAP_.
        const int32_t captions[] = {1012, 1013, 1014, 1023, 1017, 1018};
        for (int i = 0; i < 6; ++i)
            SetupButton(cmd_[i], captions[i]);
        const QCursor hand(qvcommon::session()->IconClickable());
        for (QLabel* l : lblValue_)
            l->setCursor(hand);
        txtMemoRO_->viewport()->setCursor(hand);
    });
}

void fSessionView::SetupButton(ui::CommandButtonX* button, int32_t label)
{
    qvcommon::reported(MODULE, QStringLiteral("SetupButton"), [&] {
        button->setCaption(qvcommon::TRANSLBL(label));
        button->setBackColor(vb::toQColor(qvcommon::sessionColor(SYSCOLOR_BUTTON_FACE)));
        button->setMousePointer(vb::vbCustom);
        button->setMouseIcon(qvcommon::session()->IconClickable());
    });
}

// ---------------------------------------------------------------- showing

void fSessionView::RefreshSessionDetails(int32_t inSessionID, const QDateTime& inDate, int16_t inSessionNo,
                                         const QString& sLastEndTime)
{
    // The new record is built first and then replaces the old one. A negative id stands for a row
    // not yet stored: nothing is read, the values stay cleared, and just the date, the number and
    // the total are shown.
    qvcommon::reported(MODULE, QStringLiteral("RefreshSessionDetails"), [&] {
        auto record = std::make_unique<CSession>();
        record->setDayDate(inDate);
        record->setSessionNumber(QString::number(inSessionNo));
        record->setLastSessionEnd(sLastEndTime);
        // The first refresh arms New, unless options given before it have already decided it.
        const bool first = !oViewSession_ && !optionsGiven_;
        // The record must be in place before RefreshSessionView, which writes into it. The test
        // for the first refresh has to come earlier, as it looks for a missing record.
        oViewSession_ = std::move(record);
        ClearExistingValues();
        if (first)
            cmd_[CMD_NEW]->setEnabled(true);
        if (inSessionID >= 0)
            RefreshSessionView(inSessionID);
        lblDate_->setText(vb::Format(QVariant(inDate), QStringLiteral("Short Date")));
        lblSessionNo_->setText(vb::Format(int(inSessionNo), QStringLiteral("00")));
        // Computed after the row was read, since Hours() is asked of the record that
        // RefreshSessionView has just filled.
        setTotalHours(qvcommon::session()->sysDurationFormat(oViewSession_->Hours()));
        // Keeps the total as shown before an edit. The editor's events overwrite the label while
        // the user types, and cancelEdit puts this text back.
        totalTag_ = lblTotalHours_->text();
        // Comes last because ClearExistingValues has switched these three off. They need a stored
        // row: id 5 enables them, while 0 and -1 leave them disabled.
        for (int i : {CMD_EDIT, CMD_DELETE, CMD_TRANSFER})
            cmd_[i]->setEnabled(inSessionID > 0);
    });
}

// Reads the row with its names into the existing oViewSession_ and then into the labels. It leaves
// the date, number and total labels alone, so it can also be called by itself after a save. The
// caller must make sure that there is a record.
void fSessionView::RefreshSessionView(int32_t inSessionID)
{
    const QString sql =
        QStringLiteral(" SELECT SL.*, PR.ProjectName, AC.ActivityName, RA.RateCode, RA.RateName ") +
        QStringLiteral(" FROM ((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID) ") +
        QStringLiteral("                       LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) ") +
        QStringLiteral("                       LEFT JOIN RATES RA ON SL.RateID = RA.RateID ") +
        QStringLiteral(" WHERE SL.SESSIONID = ") + QString::number(inSessionID);
    // A plain try instead of the reported wrapper, so that the SQL text can be handed on with the
    // error.
    try {
        const auto rs = qvcommon::database()->CreateRecordset(sql, 5);
        if (rs->isEOF())
            throw com::ComError(com::SYSTEM_ERROR, QString(), NOT_FOUND);
        const auto f = rs->Fields();
        const auto value = [&](const char* name) { return f->Item(QLatin1String(name))->Value(); };
        CSession& s = *oViewSession_;
        s.setSessionID(inSessionID);
        // The stored day replaces the one the host passed to RefreshSessionDetails.
        s.setDayDate(vb::CDate(value("DAYDATE")));
        s.setStartTime(textOf(value("STARTTIME")));
        s.setEndTime(textOf(value("ENDTIME")));
        s.setBreak(textOf(value("BREAK")));
        s.setProjectID(CLngX(value("PROJECTID")));
        s.setProjectName(textOf(value("PROJECTNAME")));
        s.setActivityID(CLngX(value("ACTIVITYID")));
        s.setActivityName(textOf(value("ACTIVITYNAME")));
        s.setRateID(CLngX(value("RATEID")));
        s.setDetails(textOf(value("DETAILS")));
        // In the order of the first five value labels; the rate, at index 5, is put together from
        // two columns below.
        const QString values[] = {s.StartTime(), s.EndTime(), s.Break(), s.ProjectName(), s.ActivityName()};
        for (int i = 0; i < 5; ++i)
            lblValue_[i]->setText(values[i]);
        // Code A and name Normal give "A. Normal". When both are Null the text is ". ", which
        // trims to a single dot and is shown as empty.
        const QString rate = textOf(value("RATECODE")) + QStringLiteral(". ") + textOf(value("RATENAME"));
        lblValue_[5]->setText(rate.trimmed() == QLatin1String(".") ? QString() : rate);
        txtMemoRO_->setPlainText(s.Details());
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("RefreshSessionView"), {sql});
    }
}

// Empties the display and disables the commands that need a stored row. New and the record itself
// are not touched, so New keeps its state from one refresh to the next.
void fSessionView::ClearExistingValues()
{
    qvcommon::reported(MODULE, QStringLiteral("ClearExistingValues"), [&] {
        for (int i : {CMD_EDIT, CMD_DELETE, CMD_TRANSFER})
            cmd_[i]->setEnabled(false);
        lblDate_->clear();
        lblSessionNo_->clear();
        setTotalHours(QString());
        for (QLabel* l : lblValue_)
            l->clear();
        txtMemoRO_->clear();
    });
}

// Each flag switches one command off, and a flag that is absent switches its command on, so the
// host passes the full set each time. RefreshSessionDetails decides Edit, Delete and Transfer anew
// from the id, so for these three the options hold until the next refresh; New keeps its state.
void fSessionView::SetEditOptions(int32_t options)
{
    qvcommon::reported(MODULE, QStringLiteral("SetEditOptions"), [&] {
        optionsGiven_ = true;
        cmd_[CMD_NEW]->setEnabled(!(options & qvSessions::NONEW));
        cmd_[CMD_EDIT]->setEnabled(!(options & qvSessions::NOEDIT));
        cmd_[CMD_DELETE]->setEnabled(!(options & qvSessions::NODELETE));
        cmd_[CMD_TRANSFER]->setEnabled(!(options & qvSessions::NOCOPYMOVE));
    });
}

// The one way to write the total, because its caption has to follow: duration format 1 takes text
// 1011, other formats take 1003.
void fSessionView::setTotalHours(const QString& text)
{
    lblTotalHours_->setText(text);
    // lblTotalHours_Change: the caption follows the duration format.
    qvcommon::reported(MODULE, QStringLiteral("lblTotalHours_Change"), [&] {
        const int32_t label = qvcommon::session()->DurationFormat() == 1 ? 1011 : 1003;
        lblDuration_->setText(qvcommon::TRANSLBL(label).toUpper() + QStringLiteral(" :"));
    });
}

// The next day's part follows the total in brackets. A total of 2 with a split of 1.5 shows the
// formatted 2, then the formatted 1.5 in brackets after a plus sign; a negative split gets no
// plus, and a split of 0 leaves the total alone. totalTag_ is not changed, as Cancel depends on
// it.
void fSessionView::oEditor_SessionTotalChanged(float outTotal, float outSplit)
{
    const auto s = qvcommon::session();
    QString text = s->sysDurationFormat(outTotal);
    if (outSplit > 0)
        text += QStringLiteral(" (+") + s->sysDurationFormat(outSplit) + QLatin1Char(')');
    else if (outSplit < 0)
        text =
            s->sysDurationFormat(outTotal) + QStringLiteral(" (") + s->sysDurationFormat(outSplit) + QLatin1Char(')');
    setTotalHours(text);
}

// ---------------------------------------------------------------- commands

bool fSessionView::eventFilter(QObject* watched, QEvent* e)
{
    // Other events and other mouse buttons go on to the widget untouched.
    if (e->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
        return false;
    if (watched == txtMemoRO_->viewport()) {
        // 6 is the memo's place in focusField, one past the six value labels.
        qvcommon::guarded(MODULE, QStringLiteral("txtMemoRO_Click"), [&] { StartSessionEdit(false, 6); });
        // The press is consumed, so the read-only text does not start a selection of its own.
        return true;
    }
    for (int i = 0; i < 6; ++i)
        if (watched == lblValue_[i]) {
            qvcommon::guarded(MODULE, QStringLiteral("lblValue_Click"), [&] {
                // A disabled button cannot take the focus, hence the test.
                if (cmd_[CMD_NEW]->isEnabled())
                    cmd_[CMD_NEW]->setFocus();
                StartSessionEdit(false, int16_t(i));
            });
            return true;
        }
    return false;
}

// The common gate of the commands: the buttons, Escape in the editor and DeleteCurrentSession come
// through here. bBusy_ turns away a second command that arrives while the first pumps events or
// waits in a message box or dialog.
void fSessionView::cmd_Click(int index)
{
    if (bBusy_)
        return;
    bBusy_ = true;
    ui::CommandButtonX* button = cmd_[index];
    // The host may destroy the panel's buttons in answer to an event raised by the command; this
    // pointer then becomes null and the cursor is not reset on a deleted button.
    QPointer<ui::CommandButtonX> alive(button);
    button->setMousePointer(vb::vbHourglass);
    // Lets the hourglass be painted. Waiting clicks are delivered here too, which is why bBusy_ is
    // set before it.
    vb::DoEvents();
    try {
        switch (index) {
        case CMD_NEW:
            StartSessionEdit(true, 0);
            break;
        case CMD_EDIT:
            StartSessionEdit(false, 0);
            break;
        case CMD_DELETE:
            DeleteDailyLogEntry();
            break;
        case CMD_TRANSFER:
            transfer();
            break;
        case CMD_SAVE:
            // GetSessionDetails gives null when the field with the focus fails its check.
            // SaveSession answers that with false, and the editor stays open with its values.
            if (oEditor_ && SaveSession(oEditor_->GetSessionDetails()))
                closeEdit();
            break;
        case CMD_CANCEL:
            cancelEdit();
            break;
        default:
            break;
        }
    } catch (...) {
        // One frame, the chain's last, with the button's index.
        try {
            // Whatever this call throws is swallowed, so that the lines below still run; with
            // bBusy_ left set, later clicks would be ignored.
            qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("cmd_Click"), QVariantList{index});
        } catch (...) {
        }
    }
    vb::DoEvents();
    bBusy_ = false;
    if (alive)
        button->setMousePointer(vb::vbDefault);
}

// Order matters here: the host is told first, then the editor is made, the transaction opened, the
// values filled in, and the editor shown. bNewSession goes to the host's event and nowhere else;
// the editor is filled from oViewSession_ in either case. field is the index used by focusField.
void fSessionView::StartSessionEdit(bool bNewSession, int16_t field)
{
    qvcommon::reported(MODULE, QStringLiteral("StartSessionEdit"), [&] {
        // A click on a value reaches this point without passing a button, so a panel with both New
        // and Edit disabled has to refuse it here.
        if (!cmd_[CMD_NEW]->isEnabled() && !cmd_[CMD_EDIT]->isEnabled())
            return;
        if (oEditor_ || opening_ || !oViewSession_)
            return; // one edit at a time, and only of a record the host pointed the panel at
        // A click that waited while the edit opens finds it opening, not yet open.
        opening_ = true;
        // Clears the flag on each way out, including the early return below and an exception;
        // otherwise no further edit could start.
        const auto opened = qScopeGuard([this] { opening_ = false; });
        bool isNew = bNewSession;
        if (owner_)
            owner_->SessionEditStart(isNew);
        // Work queued by the host during its event runs now, and it may release the record, so the
        // record is tested again afterwards.
        vb::DoEvents();
        if (!oViewSession_)
            return;
        LoadSessionEditor();
        // Opened before Setup, so that what follows up to Save or Cancel lies inside it. Commit
        // and rollback leave the finished object in editTrans_, and emplace replaces it for the
        // next edit.
        editTrans_.emplace(MODULE, QStringLiteral("StartSessionEdit"));
        try {
            oEditor_->Setup(*oViewSession_);
            // Shown once its values are in: it is then painted once, not again for each value.
            oEditor_->show();
            picEditOptions_[1]->show();
            picEditOptions_[0]->hide();
            pic_->setFocus();
            vb::DoEvents();
            focusField(field);
        } catch (...) {
            // An edit that could not be set up leaves no transaction behind.
            editTrans_.reset();
            // The rest repeats what closeEdit does. The host has already heard SessionEditStart,
            // so it gets the matching SessionEditEnd before the error travels on.
            unloadEditor();
            picEditOptions_[0]->show();
            picEditOptions_[1]->hide();
            if (owner_)
                owner_->SessionEditEnd();
            throw;
        }
    });
}

// Maps 0 to 6 to start, end, break, project, activity, rate and memo, so a click on label 3 lands
// in the project box. Other numbers leave the focus where it is. The editor must be loaded, as its
// fields are fetched before the range is tested.
void fSessionView::focusField(int16_t field)
{
    QWidget* fields[] = {oEditor_->txtTime(0),
                         oEditor_->txtTime(1),
                         oEditor_->txtTime(2),
                         oEditor_->txtProjectActivity(0),
                         oEditor_->txtProjectActivity(1),
                         oEditor_->cboRate(),
                         oEditor_->txtMemo()};
    if (field >= 0 && field < int16_t(std::size(fields)))
        fields[field]->setFocus(Qt::OtherFocusReason);
}

// Makes and connects the editor but does not show it; StartSessionEdit does that once the values
// are in. An editor that already exists is kept.
void fSessionView::LoadSessionEditor()
{
    qvcommon::reported(MODULE, QStringLiteral("LoadSessionEditor"), [&] {
        if (oEditor_)
            return;
        oEditor_ = new fSessionEditor();
        oEditor_->SessionTotalChanged = [this](float& outTotal, float& outSplit) {
            qvcommon::guarded(MODULE, QStringLiteral("oEditor_SessionTotalChanged"),
                              [&] { oEditor_SessionTotalChanged(outTotal, outSplit); });
        };
        // Escape takes the same path as the Cancel button and so obeys bBusy_ as well.
        oEditor_->Cancel = [this] {
            qvcommon::guarded(MODULE, QStringLiteral("oEditor_Cancel"), [&] { cmd_Click(CMD_CANCEL); });
        };
        // From here on pic_ owns the editor. At its origin the editor covers the value labels,
        // which stay in place underneath.
        oEditor_->setParent(pic_);
        oEditor_->move(0, 0);
    });
}

void fSessionView::unloadEditor()
{
    if (!oEditor_)
        return;
    fSessionEditor* editor = oEditor_;
    // Cleared before anything is hidden, so that code reached through the focus changes finds no
    // editor and a nested call returns at once.
    oEditor_ = nullptr;
    // The editor hears nothing more: hiding it moves the focus out of its field.
    editor->Unload();
    editor->hide();
    // It may be in its own handler (Escape), so it goes later; until then it waits outside the
    // panel, or the next edit's fields would have closed twins in the panel that a host reaches.
    if (!closedEditors_)
        closedEditors_ = std::make_unique<QWidget>();
    editor->setParent(closedEditors_.get());
    // Should the holder be destroyed first, it deletes the editor as its child, and Qt drops the
    // pending deletion.
    editor->deleteLater();
}

// Returns true once the edit's transaction is committed, and the caller then closes the editor. On
// false the editor and its transaction stay open for another try. The checks and the question
// about the split come before the first write.
bool fSessionView::SaveSession(std::unique_ptr<CSession> details)
{
    return qvcommon::reported(MODULE, QStringLiteral("SaveSession"), [&]() -> bool {
        if (!details || details->IsUnstable())
            return false;
        if (details->Hours() < 0) {
            vb::MsgBox(qvcommon::TRANSMSG(102) + QStringLiteral("\n\n") + qvcommon::TRANSMSG(103), vb::vbInformation,
                       qvcommon::TRANSMSG(104));
            backToEditor();
            return false;
        }
        std::unique_ptr<CSession> nextDay;
        // A split end time marks a session that runs past midnight. Dated the 5th with a split end
        // of 02:00, it yields a second record dated the 6th, from 00:00 to 02:00, with the same
        // details, project, activity and rate. No is the default answer, and it returns to the
        // editor with nothing stored.
        if (!details->SplitEndTime().isEmpty()) {
            if (vb::MsgBox(qvcommon::TRANSMSG(105), vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2, TITLE) !=
                vb::vbYes) {
                afterBox();
                return false;
            }
            nextDay = std::make_unique<CSession>();
            // -1 marks a row not stored yet. The id that the host is told further down is read
            // from this record after store has run.
            nextDay->setSessionID(-1);
            nextDay->setDayDate(details->DayDate().addDays(1));
            nextDay->setStartTime(QStringLiteral("00:00"));
            nextDay->setEndTime(details->SplitEndTime());
            nextDay->setBreak(details->SplitBreak());
            nextDay->setDetails(details->Details());
            nextDay->setProjectID(details->ProjectID());
            nextDay->setActivityID(details->ActivityID());
            nextDay->setRateID(details->RateID());
            // The second part has its own break and can come out negative even though the first
            // part passed, so it is checked by itself.
            if (nextDay->Hours() < 0) {
                vb::MsgBox(qvcommon::TRANSMSG(106) + QStringLiteral("\n\n") + qvcommon::TRANSMSG(103),
                           vb::vbInformation, qvcommon::TRANSMSG(107));
                backToEditor();
                return false;
            }
        }
        if (!store(*details, nextDay.get()))
            return false;
        // The commit below dereferences editTrans_, so the test has to stand before it.
        if (!editTrans_)
            qvcommon::transactionsOutOfSync();
        editTrans_->commit();
        // The shown record tells new from changed: it still holds -1 for a new row, while the id
        // reported to the host comes from details. It is read before the events, since the host
        // may replace the record while handling them.
        int32_t viewId = oViewSession_->SessionID();
        if (viewId == -1) {
            int32_t id = details->SessionID();
            QDateTime day = details->DayDate();
            if (owner_)
                owner_->SessionCreated(id, day);
        } else if (owner_) {
            owner_->SessionUpdated(viewId);
        }
        // Raised after the first part's event, so the host hears of the two rows in day order.
        if (nextDay && owner_) {
            int32_t id = nextDay->SessionID();
            QDateTime day = nextDay->DayDate();
            owner_->SessionCreated(id, day);
        }
        // A host may have re-pointed or released the panel while it heard the events.
        if (oViewSession_ && oViewSession_->SessionID() != -1)
            RefreshSessionView(oViewSession_->SessionID());
        return true;
    });
}

// One save attempt, both parts or nothing, nested in the edit's transaction: a refused or
// failed attempt leaves the edit's transaction as it was, so that the user can mend the
// fields and save again without a part stored twice.
bool fSessionView::store(CSession& details, CSession* nextDay)
{
    // The attempt below has to nest in the edit's own level; without that level its commit would
    // not be held back until the whole edit is committed.
    if (!editTrans_ || !editTrans_->isOpenLevel())
        qvcommon::transactionsOutOfSync();
    qvcommon::NestedTransaction attempt(MODULE, QStringLiteral("SaveSession"));
    // The qualifier is needed: inside this class the plain name would find the member SaveSession.
    // The returned text is empty on success and otherwise holds the reason shown to the user.
    QString result = qvSessions::SaveSession(details, details.DayDate());
    // The second day is written just when the first was accepted.
    if (result.isEmpty() && nextDay)
        result = qvSessions::CopySession(*nextDay, nextDay->DayDate());
    if (!result.isEmpty()) {
        // Undone before the box opens, so that no half-stored attempt is held while the user reads
        // the message.
        attempt.rollback();
        vb::MsgBox(QStringLiteral("***") + qvcommon::TRANSMSG(108).toUpper() + QStringLiteral("***\n\n") + result,
                   vb::vbExclamation, TITLE);
        backToEditor();
        return false;
    }
    // Ends the inner level alone; the edit as a whole is committed by the caller.
    attempt.commit();
    return true;
}

// After a message box the panel's window is the active one again before the focus moves on.
void fSessionView::afterBox()
{
    window()->activateWindow();
    vb::DoEvents();
}

// After a refusal the user goes on in the editor: the refusals name the start first.
void fSessionView::backToEditor()
{
    // Activation comes before the focus, and because it pumps events the editor may be gone
    // afterwards, hence the test below.
    afterBox();
    if (oEditor_)
        oEditor_->txtTime(0)->setFocus(Qt::OtherFocusReason);
}

// Puts the old total back, undoes the edit's transaction and closes the editor. If the edit's
// level is no longer open although the database still counts active transactions, the mismatch is
// reported and not passed over.
void fSessionView::cancelEdit()
{
    setTotalHours(totalTag_);
    if (editTrans_ && editTrans_->isOpenLevel())
        editTrans_->rollback();
    else if (qvcommon::database()->ActiveTransactions() != 0)
        qvcommon::transactionsOutOfSync();
    closeEdit();
}

// The common end of Save and Cancel. The host is told last, when the editor is gone and the
// viewing buttons are back, so it may start something new from its handler.
void fSessionView::closeEdit()
{
    unloadEditor();
    picEditOptions_[1]->hide();
    picEditOptions_[0]->show();
    if (owner_)
        owner_->SessionEditEnd();
}

// Goes through cmd_Click, not straight to the deletion, so that a call from outside gets the same
// busy check and error handling as a click.
void fSessionView::DeleteCurrentSession()
{
    qvcommon::reported(MODULE, QStringLiteral("DeleteCurrentSession"), [&] {
        if (cmd_[CMD_DELETE]->isEnabled())
            cmd_Click(CMD_DELETE);
    });
}

// Asks, deletes the stored row and tells the host its id. The record and the labels are left as
// they are, so it is up to the host to point the panel elsewhere.
void fSessionView::DeleteDailyLogEntry()
{
    qvcommon::reported(MODULE, QStringLiteral("DeleteDailyLogEntry"), [&] {
        // The empty new row has no stored row to delete.
        if (!oViewSession_ || oViewSession_->SessionID() <= 0)
            return;
        if (vb::MsgBox(qvcommon::TRANSMSG(101).toUpper(), vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2, TITLE) !=
            vb::vbYes)
            return;
        int32_t id = oViewSession_->SessionID();
        qvcommon::database()->ExecuteSQL(QStringLiteral(" DELETE FROM SESSION ") +
                                         QStringLiteral(" WHERE SESSIONID = ") + QString::number(id));
        if (owner_)
            owner_->SessionDeleted(id);
    });
}

void fSessionView::transfer()
{
    // Nothing to transfer before the host first points the panel at a session; the empty new
    // row goes to the store like any other, which refuses it with its message.
    if (!oViewSession_)
        return;
    fMoveSession mover;
    // mover lives on this stack frame while the panel may be asked to end during exec. The pointer
    // lets Terminate hide the dialog, and it is cleared when the dialog closes and again after
    // exec, so that it does not outlive the object.
    oMover_ = &mover;
    mover.MoveSession = [this](QDateTime& dDate) {
        qvcommon::guarded(MODULE, QStringLiteral("oMover_MoveSession"), [&] { oMover_Transfer(dDate, true); });
    };
    mover.CopySession = [this](QDateTime& dDate) {
        qvcommon::guarded(MODULE, QStringLiteral("oMover_CopySession"), [&] { oMover_Transfer(dDate, false); });
    };
    mover.Closing = [this] { oMover_ = nullptr; };
    // Proposes the following day: a session of the 5th opens the dialog on the 6th.
    mover.SetupForm(oViewSession_->DayDate().addDays(1));
    mover.exec();
    oMover_ = nullptr;
}

void fSessionView::oMover_Transfer(QDateTime& dDate, bool move)
{
    // The store functions work on a duplicate, so whatever they write into the record does not
    // reach the one on display. A non-empty result is shown as the reason, and no event is raised.
    auto copy = DuplicateGlobalSession();
    const QString result = move ? qvSessions::MoveSession(*copy, dDate) : qvSessions::CopySession(*copy, dDate);
    if (!result.isEmpty()) {
        vb::MsgBox(qvcommon::TRANSMSG(move ? 119 : 118).toUpper() + QStringLiteral("...\n\n") + result +
                       QLatin1Char('\n'),
                   vb::vbExclamation, TITLE);
        return;
    }
    int32_t id = copy->SessionID();
    QDateTime day = copy->DayDate();
    if (owner_)
        owner_->SessionCreated(id, day);
    if (move && owner_) {
        // The moved row is the shown one: a copy keeps its id.
        int32_t gone = id;
        owner_->SessionDeleted(gone);
    }
}

// Copies field by field, so a field added to CSession must be added here too, or moves and copies
// would lose it. A record must be present; transfer checks that before it opens the dialog.
std::unique_ptr<CSession> fSessionView::DuplicateGlobalSession()
{
    return qvcommon::reported(MODULE, QStringLiteral("DuplicateGlobalSession"), [&] {
        const CSession& s = *oViewSession_;
        auto copy = std::make_unique<CSession>();
        copy->setSessionID(s.SessionID());
        copy->setDayDate(s.DayDate());
        copy->setStartTime(s.StartTime());
        copy->setEndTime(s.EndTime());
        copy->setBreak(s.Break());
        copy->setDetails(s.Details());
        copy->setProjectID(s.ProjectID());
        copy->setProjectName(s.ProjectName());
        copy->setActivityID(s.ActivityID());
        copy->setActivityName(s.ActivityName());
        copy->setRateID(s.RateID());
        copy->setLockingID(s.LockingID());
        copy->setSessionNumber(s.SessionNumber());
        copy->setLastSessionEnd(s.LastSessionEnd());
        copy->setSplitEndTime(s.SplitEndTime());
        copy->setSplitBreak(s.SplitBreak());
        return copy;
    });
}

// Releases the dialog, the edit and the record, each if present, so a second call does no harm.
// Unlike closeEdit it raises no SessionEditEnd.
void fSessionView::Terminate()
{
    qvcommon::reported(MODULE, QStringLiteral("Terminate"), [&] {
        if (oMover_) {
            oMover_->hide();
            oMover_ = nullptr;
        }
        if (oEditor_) {
            // The edit goes with the panel: its transaction is rolled back, not left open.
            editTrans_.reset();
            unloadEditor();
        }
        // Without a record, StartSessionEdit, transfer and DeleteDailyLogEntry return early, so a
        // late click starts nothing.
        oViewSession_.reset();
    });
}

} // namespace qvSessions
