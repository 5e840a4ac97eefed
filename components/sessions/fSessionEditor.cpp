// fSessionEditor: the entry form of one session: times key by key, project and activity by
// type-ahead, the rates of the day and the details.
#include "fSessionEditor.h"

#include "CSession.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "clsDateFunctions.h"
#include "clsValidate.h"
#include "flxPickList.h"
#include "mSessions.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"
#include "qvSessionLookups.h"
#include "wbnDatabase.h"
#include "wbn_CConvert.h"

#include "com/Factory.h"
#include "ui/ComboBox.h"
#include "ui/CommandButtonX.h"
#include "ui/DesignFont.h"
#include "ui/FlexGrid.h"
#include "ui/KeyCodes.h"
#include "ui/LineBox.h"
#include "ui/Place.h"
#include "ui/TextBox.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"
#include "vb/Variant.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace qvSessions {

namespace {

// Edits one CSession: Setup keeps a pointer to it and fills the fields, and GetSessionDetails
// builds a new CSession from what they hold. hookEvents wires the controls to handlers, which set
// a key to 0 to swallow it. Times are edited under a fixed five-character mask; names are looked
// up while they are typed, and an id of -1 means that the text is not tied to a stored record. Two
// flags link the handlers: bShiftDown_ gives SetFocusNextControl its direction, and
// bSkipValidation_ suspends the leave checks while the type-ahead list is in use.
const QString MODULE = QStringLiteral("fSessionEditor");
// The mask of an empty time field that has the focus. Typing and deleting replace characters of it
// one for one, so the text keeps five characters with the colon at position 2.
const QString BLANK_MASK = QStringLiteral("__:__");
const QColor WHITE(255, 255, 255);
constexpr int MEMO_LENGTH = 255;
constexpr int NAME_LENGTH = 25;
constexpr int32_t MASK_DIGITS = 4;

// Minutes after midnight of a complete "HH:NN" time of day; none for any other text.
std::optional<int> minutesOf(const QString& text)
{
    if (text.size() != 5 || text.at(2) != QLatin1Char(':'))
        return std::nullopt;
    // isDigit also accepts digits of other scripts, so the comparison with '9' limits the text to
    // the plain ones. A mask with "_" left in it fails here and counts as no time.
    for (int i : {0, 1, 3, 4})
        if (!text.at(i).isDigit() || text.at(i).unicode() > '9')
            return std::nullopt;
    const int h = text.left(2).toInt(), m = text.right(2).toInt();
    if (h > 23 || m > 59)
        return std::nullopt;
    // "08:30" gives 8 * 60 + 30 = 510; the range is 0 to 1439.
    return h * 60 + m;
}

QString hhnn(const QDateTime& t)
{
    return t.time().toString(QStringLiteral("HH:mm"));
}

QString textOf(const QVariant& v)
{
    // Database fields may hold Null, which is turned into an empty string here before any
    // conversion to text is tried.
    return vb::isNull(v) || vb::isEmpty(v) ? QString() : vb::CStr(v);
}

// Takes the text by value on purpose: ConvertTimeString replaces each "_" in the string it is
// given, and the caller's text must not change with it.
float hoursOf(QString text)
{
    int32_t unit = tuHours;
    return VALIDATOR().ConvertTimeString(text, unit);
}

// The net hours of a span less its break as the session record stores them: from minutes,
// rounded once, so that the running total shows what Save will write.
float netHours(const QString& start, const QString& end, const QString& pause)
{
    CSession span;
    span.setStartTime(start);
    span.setEndTime(end);
    span.setBreak(pause);
    return span.Hours();
}

// The caret as the form's code reads it: the start of the selection.
int caretOf(const QLineEdit* t)
{
    // With a selection, Qt's cursor position can lie at either end of it, depending on how it was
    // made. Taking the start makes the position tests of the time fields independent of that.
    return t->hasSelectedText() ? t->selectionStart() : t->cursorPosition();
}

// What the user types stands for itself in a LIKE pattern.
QString literalPattern(const QString& typed)
{
    QString out;
    for (QChar c : typed) {
        // Each wildcard is put into brackets, which makes a LIKE pattern match the character
        // itself: "A#1" becomes "A[#]1". The wildcards that IntelliSense adds around the pattern
        // come later and keep their meaning.
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            out += QLatin1Char('[') + c + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

} // namespace

namespace {

// The suffix of each name is the index in lblCAP_, and SetStaticRES takes the caption of index i
// from label 1004 + i. The order here therefore fixes which text stands beside which field.
const ui::Placement CAPTIONS[] = {
    {"lblCAP_0", {-40, 60, 1455, 240}, "Label"},   {"lblCAP_1", {-40, 405, 1455, 240}, "Label"},
    {"lblCAP_2", {-40, 765, 1455, 240}, "Label"},  {"lblCAP_3", {3110, 60, 1455, 240}, "Label"},
    {"lblCAP_4", {3105, 405, 1455, 240}, "Label"}, {"lblCAP_5", {3195, 765, 1365, 240}, "Label"},
    {"lblCAP_6", {-40, 1180, 1455, 240}, "Label"}};
// Index 0 is the start, 1 the end, 2 the break and 3 the break of the part after midnight. The
// time handlers rely on this order: an index below 2 is checked as a time of day, the others as a
// break.
const ui::Placement TIMES[] = {{"txtTime_0", {1470, 35, 645, 260}},
                               {"txtTime_1", {1470, 375, 645, 260}},
                               {"txtTime_2", {1470, 730, 645, 260}},
                               {"txtTime_3", {2205, 730, 645, 260}}};
// Index 0 is the project and 1 the activity. Methods that take a box number instead count from 1,
// so box is index + 1.
const ui::Placement NAMES[] = {{"txtProjectActivity_0", {4635, 30, 3930, 260}},
                               {"txtProjectActivity_1", {4635, 375, 3930, 260}}};
const ui::Placement SELECTS[] = {{"cmdSelectProject", {8595, 30, 285, 255}, "..."},
                                 {"cmdSelectActivity", {8595, 375, 285, 255}, "..."}};
const ui::Placement IDS[] = {{"lblProjectID", {9000, 45, 285, 240}}, {"lblActivityID", {9000, 405, 285, 240}}};

} // namespace

fSessionEditor::fSessionEditor() : QWidget(nullptr, Qt::FramelessWindowHint)
{
    setObjectName(MODULE);
    setFont(ui::fontOf(QStringLiteral("Arial"), 8.25));
    setFixedSize(vb::twipsToPixelsX(9450), vb::twipsToPixelsY(3090));
    // Without tracking, Qt reports mouse moves only while a button is held. mouseMoveEvent needs
    // the plain moves to notice that the pointer is over the form itself.
    setMouseTracking(true);
    setAutoFillBackground(true);

    const QFont bold = ui::fontOf(QStringLiteral("Arial"), 8.25, true);
    const QFont fixed = ui::fontOf(QStringLiteral("Courier New"), 9);
    const QFont small = ui::fontOf(QStringLiteral("Small Fonts"), 6.75);
    const QFont button = ui::fontOf(QStringLiteral("Arial"), 9, true);

    for (int i = 0; i < 7; ++i) {
        lblCAP_[i] = ui::place(this, CAPTIONS[i], bold);
        lblCAP_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int i = 0; i < 4; ++i) {
        auto* t = ui::place<ui::TextBox>(this, TIMES[i], fixed);
        // Five characters are exactly "HH:NN". A full field takes no further character, which is
        // why typeDigit selects the one that the new digit replaces.
        t->setMaxLength(5);
        t->setFrame(false);
        // Qt's own tab order passes these fields by; SetFocusNextControl moves the focus instead,
        // so that it can check the field and include or leave out the second break.
        t->setTabStop(false);
        // Only the keys of the mask change a time: no menu, no dragging in or out, no input
        // method's text.
        t->setContextMenuPolicy(Qt::NoContextMenu);
        t->setDragEnabled(false);
        t->setAcceptDrops(false);
        t->setIMEMode(ui::TextBox::IMEDisable);
        ui::keepRoomFor(t, QStringLiteral("00:00"));
        txtTime_[i] = t;
    }
    // The second break stays hidden until txtTime_LostFocus finds a session that runs past
    // midnight. SetFocusNextControl reads this hidden state to decide whether the field is part of
    // the round.
    txtTime_[3]->hide();
    lblTomorrow_ = ui::place(this, QStringLiteral("lblTomorrow"), QRect(2205, 520, 1050, 240), bold);
    QPalette red = lblTomorrow_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    lblTomorrow_->setPalette(red);
    lblTomorrow_->hide();
    for (int i = 0; i < 2; ++i) {
        auto* t = ui::place<ui::TextBox>(this, NAMES[i], fixed);
        t->setMaxLength(NAME_LENGTH);
        t->setFrame(false);
        t->setTabStop(false);
        txtProjectActivity_[i] = t;
    }
    ui::CommandButtonX** selectButtons[] = {&cmdSelectProject_, &cmdSelectActivity_};
    for (int i = 0; i < 2; ++i) {
        *selectButtons[i] = ui::place<ui::CommandButtonX>(this, SELECTS[i], button);
    }
    QLabel** idLabels[] = {&lblProjectID_, &lblActivityID_};
    for (int i = 0; i < 2; ++i) {
        auto* l = ui::place(this, IDS[i], small);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(192, 255, 192));
        l->setPalette(p);
        *idLabels[i] = l;
    }
    lblActivityID_->hide();
    cboRate_ = ui::place<ui::ComboBox>(this, QStringLiteral("cboRate"), QRect(4635, 705, 4245, 345), fixed);
    txtMemo_ = ui::place<ui::TextArea>(this, QStringLiteral("txtMemo"), QRect(1470, 1160, 7410, 1350), fixed);
    txtMemo_->setTabStop(false);
    txtMemo_->setMaxLength(MEMO_LENGTH);
    txtMemo_->setFrameShape(QFrame::NoFrame);
    txtMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lblCharCount_ = ui::place(this, QStringLiteral("lblCharCount"), QRect(8415, 2520, 465, 195), small);
    lblCharCount_->setText(QStringLiteral("255"));
    // From the top: the host's panel shows only the counter's upper part.
    lblCharCount_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    vgIntelliSense_ = ui::place<ui::FlexGrid>(this, QStringLiteral("vgIntelliSense"), QRect(45, 2610, 4020, 1005));
    vgIntelliSense_->setScrollBars(ui::FlexGrid::ScrollBarVertical);
    vgIntelliSense_->hide();

    // The events are connected once all the controls exist, since the wiring dereferences each of
    // them, and before Form_Load runs.
    hookEvents();
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] { Form_Load(); });
}

// Each control's events to the form's handlers, under the handlers' names.
void fSessionEditor::hookEvents()
{
    // The widget behind focusProxy is the one that receives the list's keys, so the filter sits
    // there; on the grid itself it would miss them. Tracking is switched on so that moves over the
    // list are reported without a pressed button.
    vgIntelliSense_->focusProxy()->installEventFilter(this);
    vgIntelliSense_->focusProxy()->setMouseTracking(true);

    for (int i = 0; i < 4; ++i)
        hookTimeField(i);
    for (int i = 0; i < 2; ++i)
        hookNameBox(i);
    connect(txtMemo_, &ui::TextArea::change, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtMemo_Change"), [this] { txtMemo_Change(); }));
    connect(
        txtMemo_, &ui::TextArea::gotFocus, this,
        qvcommon::guardedSlot(MODULE, QStringLiteral("txtMemo_GotFocus"), [this] { setBack(txtMemo_, nFocusColor_); }));
    connect(txtMemo_, &ui::TextArea::lostFocus, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtMemo_LostFocus"), [this] { setBack(txtMemo_, WHITE); }));
    connect(txtMemo_, &ui::TextArea::keyDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtMemo_KeyDown"),
                                  [this](int& keyCode, int shift) { txtMemo_KeyDown(keyCode, shift); }));
    // The form gets the character first, and the control's handler runs if the form did not take
    // it as Escape. The other keyPress connections follow the same pattern.
    connect(txtMemo_, &ui::TextArea::keyPress, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtMemo_KeyPress"), [this](int& keyAscii) {
                if (formSees(keyAscii))
                    txtMemo_KeyPress(keyAscii);
            }));
    connect(cboRate_, &ui::ComboBox::click, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cboRate_Click"), [this] { cboRate_Click(); }));
    connect(cboRate_, &ui::ComboBox::gotFocus, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cboRate_GotFocus"),
                                  [this] { cboRate_->setBackColor(nFocusColor_); }));
    connect(
        cboRate_, &ui::ComboBox::lostFocus, this,
        qvcommon::guardedSlot(MODULE, QStringLiteral("cboRate_LostFocus"), [this] { cboRate_->setBackColor(WHITE); }));
    connect(cboRate_, &ui::ComboBox::keyDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cboRate_KeyDown"),
                                  [this](int& keyCode, int shift) { cboRate_KeyDown(keyCode, shift); }));
    connect(cboRate_, &ui::ComboBox::keyPress, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cboRate_KeyPress"), [this](int& keyAscii) {
                if (formSees(keyAscii))
                    cboRate_KeyPress(keyAscii);
            }));
    const std::pair<ui::CommandButtonX*, int> buttons[] = {{cmdSelectProject_, 1}, {cmdSelectActivity_, 2}};
    for (const auto& [button, box] : buttons) {
        const QString name = button->objectName();
        connect(button, &QAbstractButton::clicked, this,
                qvcommon::guardedSlot(MODULE, name + QStringLiteral("_Click"), [this, box] { cmdSelect_Click(box); }));
        // The keyPress signal carries no shift state, so it is noted here on the way down.
        // SetFocusNextControl reads it when the Tab character arrives a moment later.
        connect(button, &ui::CommandButtonX::keyDown, this,
                qvcommon::guardedSlot(MODULE, name + QStringLiteral("_KeyDown"),
                                      [this](int&, int shift) { bShiftDown_ = shift != 0; }));
        connect(button, &ui::CommandButtonX::keyPress, this,
                qvcommon::guardedSlot(MODULE, name + QStringLiteral("_KeyPress"), [this, name](int& keyAscii) {
                    if (formSees(keyAscii))
                        cmdSelect_KeyPress(name, keyAscii);
                }));
    }
    connect(vgIntelliSense_, &ui::FlexGrid::afterSelChange, this,
            qvcommon::guardedSlot(
                MODULE, QStringLiteral("vgIntelliSense_AfterSelChange"),
                [this](int oldRow, int, int newRow, int) { vgIntelliSense_AfterSelChange(oldRow, newRow); }));
    connect(vgIntelliSense_, &ui::FlexGrid::keyDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("vgIntelliSense_KeyDown"),
                                  [this](int& keyCode, int shift) { vgIntelliSense_KeyDown(keyCode, shift); }));
    connect(vgIntelliSense_, &ui::FlexGrid::mouseDown, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("vgIntelliSense_MouseDown"),
                                  [this] { vgIntelliSense_MouseDown(); }));
    // With the pointer over the list, or the focus in it, the name box must be able to lose the
    // focus without being checked. Otherwise its LostFocus would hide the list before a click
    // could pick a row. Moving over the form, coming back to the box or picking a row with the
    // mouse clears the flag.
    connect(
        vgIntelliSense_, &ui::FlexGrid::mouseMove, this,
        qvcommon::guardedSlot(MODULE, QStringLiteral("vgIntelliSense_MouseMove"), [this] { bSkipValidation_ = true; }));
    connect(
        vgIntelliSense_, &ui::FlexGrid::gotFocus, this,
        qvcommon::guardedSlot(MODULE, QStringLiteral("vgIntelliSense_GotFocus"), [this] { bSkipValidation_ = true; }));
}

void fSessionEditor::hookTimeField(int i)
{
    ui::TextBox* t = txtTime_[i];
    const auto on = [](const char* event) { return QStringLiteral("txtTime_") + QLatin1String(event); };
    connect(t, &ui::TextBox::change, this,
            qvcommon::guardedSlot(MODULE, on("Change"), [this, i] { txtTime_Change(i); }));
    connect(t, &ui::TextBox::gotFocus, this,
            qvcommon::guardedSlot(MODULE, on("GotFocus"), [this, i] { txtTime_GotFocus(i); }));
    connect(t, &ui::TextBox::keyDown, this,
            qvcommon::guardedSlot(MODULE, on("KeyDown"),
                                  [this, i](int& keyCode, int shift) { txtTime_KeyDown(i, keyCode, shift); }));
    connect(t, &ui::TextBox::keyPress, this, qvcommon::guardedSlot(MODULE, on("KeyPress"), [this, i](int& keyAscii) {
                if (formSees(keyAscii))
                    txtTime_KeyPress(i, keyAscii);
                // Runs after the handler, so that a Tab or Enter which txtTime_KeyPress used to
                // move between hours and minutes, without clearing it, still puts nothing into the
                // field.
                typesNoBreak(keyAscii);
            }));
    connect(t, &ui::TextBox::validate, this,
            qvcommon::guardedSlot(MODULE, on("Validate"), [this, i](bool& cancel) { txtTime_Validate(i, cancel); }));
    connect(t, &ui::TextBox::lostFocus, this,
            qvcommon::guardedSlot(MODULE, on("LostFocus"), [this, i] { txtTime_LostFocus(i); }));
    // A paste stands for typing the whole time: only a complete time of day is taken.
    connect(t, &ui::TextBox::pasting, this,
            qvcommon::guardedSlot(MODULE, on("Paste"), [this, i](QString& text, bool& cancel) {
                // The field's own paste is cancelled in every case, before the text is looked at;
                // pasteTime then sets the whole field itself or leaves it as it was.
                cancel = true;
                pasteTime(i, text);
            }));
}

void fSessionEditor::hookNameBox(int i)
{
    ui::TextBox* t = txtProjectActivity_[i];
    const auto on = [](const char* event) { return QStringLiteral("txtProjectActivity_") + QLatin1String(event); };
    connect(t, &ui::TextBox::change, this,
            qvcommon::guardedSlot(MODULE, on("Change"), [this, i] { txtProjectActivity_Change(i); }));
    connect(t, &ui::TextBox::gotFocus, this,
            qvcommon::guardedSlot(MODULE, on("GotFocus"), [this, i] { txtProjectActivity_GotFocus(i); }));
    connect(t, &ui::TextBox::keyDown, this,
            qvcommon::guardedSlot(MODULE, on("KeyDown"), [this, i](int& keyCode, int shift) {
                txtProjectActivity_KeyDown(i, keyCode, shift);
            }));
    connect(t, &ui::TextBox::keyPress, this, qvcommon::guardedSlot(MODULE, on("KeyPress"), [this, i](int& keyAscii) {
                if (formSees(keyAscii))
                    txtProjectActivity_KeyPress(i, keyAscii);
                // A name never carries a TAB or a line break.
                typesNoBreak(keyAscii);
            }));
    connect(t, &ui::TextBox::keyUp, this, qvcommon::guardedSlot(MODULE, on("KeyUp"), [this, i](int keyCode, int shift) {
                // This inner guard handles an error of the lookup on the spot, so that the lines
                // after it still run. If the flag below stayed set, txtProjectActivity_KeyDown
                // would ignore the keys that follow.
                qvcommon::guarded(MODULE, QStringLiteral("txtProjectActivity_KeyUp"),
                                  [&] { txtProjectActivity_KeyUp(i, keyCode, shift); });
                // The key is over also when its handling failed.
                vb::DoEvents();
                bKeyInProgress_ = false;
            }));
    connect(t, &ui::TextBox::validate, this, qvcommon::guardedSlot(MODULE, on("Validate"), [this, i](bool& cancel) {
                txtProjectActivity_Validate(i, cancel);
            }));
    connect(t, &ui::TextBox::lostFocus, this,
            qvcommon::guardedSlot(MODULE, on("LostFocus"), [this, i] { txtProjectActivity_LostFocus(i); }));
}

fSessionEditor::~fSessionEditor()
{
    // Qt deletes the child controls after this class's own members are gone. Cutting the
    // connections here keeps a late signal, such as a lost focus, from reaching a handler of a
    // half-destroyed editor.
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] { Form_QueryUnload(); });
}

// ---------------------------------------------------------------- the form

void fSessionEditor::Form_Load()
{
    auto windows = com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows);
    for (QWidget* w :
         {static_cast<QWidget*>(txtProjectActivity_[0]), static_cast<QWidget*>(txtProjectActivity_[1]),
          static_cast<QWidget*>(txtMemo_), static_cast<QWidget*>(txtTime_[0]), static_cast<QWidget*>(txtTime_[1]),
          static_cast<QWidget*>(txtTime_[2]), static_cast<QWidget*>(txtTime_[3])})
        windows->AddOfficeBorder(w, 2, 2);
    HideIntellisense();
    bSkipValidation_ = false;
    auto s = qvcommon::session();
    // The project's id label is shown under IsIDE alone, yet memorise keeps it up to date in any
    // case, because its "tag" property holds the stored name.
    lblProjectID_->setVisible(s && s->IsIDE());
}

void fSessionEditor::Unload()
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] { Form_QueryUnload(); });
}

void fSessionEditor::Form_QueryUnload()
{
    // Unloading never waits for a field: the edit is over.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->disconnect(this);
    }
    // Dropping the callbacks means that nothing which still runs in the editor can call into the
    // owner after the unload.
    SessionTotalChanged = nullptr;
    Cancel = nullptr;
}

bool fSessionEditor::Form_KeyPress(int& keyAscii)
{
    // True lets the control's own handler go on. Escape is cleared first, then Cancel is raised if
    // the owner has set it, and false keeps the control from handling a key that has already ended
    // the edit.
    if (keyAscii != ui::VK_ESCAPE)
        return true;
    keyAscii = 0;
    if (Cancel)
        Cancel();
    return false;
}

// The form sees every character before the control that has the focus.
bool fSessionEditor::formSees(int& keyAscii)
{
    return qvcommon::guarded(MODULE, QStringLiteral("Form_KeyPress"), [&] { return Form_KeyPress(keyAscii); });
}

// Tab and Enter put nothing into a single-line field and never move the focus by themselves.
void fSessionEditor::typesNoBreak(int& keyAscii)
{
    if (keyAscii == ui::VK_TAB || keyAscii == ui::KEYASCII_LINE_FEED || keyAscii == ui::VK_RETURN)
        keyAscii = 0;
}

void fSessionEditor::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    // The pointer is on the form's own surface and so no longer over the list: fields are checked
    // again when they are left.
    bSkipValidation_ = false;
}

void fSessionEditor::setBack(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

void fSessionEditor::giveFocus(QWidget* w)
{
    // Setting the focus is skipped when the widget already has it.
    if (QApplication::focusWidget() != w)
        w->setFocus(Qt::OtherFocusReason);
}

// After a dialog of its own the editor's window is the active one again before the editor
// places the focus, so that the field's focus handling runs in its order.
void fSessionEditor::takeFront()
{
    window()->activateWindow();
    vb::DoEvents();
}

void fSessionEditor::Setup(CSession& session)
{
    qvcommon::reported(MODULE, QStringLiteral("Setup"), [&] {
        // The session is not owned here and has to live as long as the editor works on it, since
        // later handlers read it through this pointer. It is set first because SetFieldValues
        // already needs it.
        oEditSession_ = &session;
        SetStaticRES();
        SetFieldValues();
        nFocusColor_ = vb::toQColor(qvcommon::sessionColor(SYSCOLOR_HIGHLIGHT));
    });
}

void fSessionEditor::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        QPalette p = palette();
        p.setColor(QPalette::Window, vb::toQColor(qvcommon::sessionColor(SYSCOLOR_SESSION_EDITOR)));
        setPalette(p);
        for (int i = 0; i < 7; ++i)
            lblCAP_[i]->setText(qvcommon::TRANSLBL(1004 + i).toUpper() + QStringLiteral(" :"));
        const QPixmap hand = qvcommon::session()->IconClickable();
        for (auto* b : {cmdSelectActivity_, cmdSelectProject_}) {
            b->setMouseIcon(hand);
            b->setMousePointer(vb::vbCustom);
        }
    });
}

void fSessionEditor::SetFieldValues()
{
    qvcommon::reported(MODULE, QStringLiteral("SetFieldValues"), [&] {
        // The rate list depends on the session's day and has to be filled before a stored rate can
        // be found in it. It also selects the default rate, which therefore stands when the
        // session has a RateID of -1.
        GetRates();
        CSession& s = *oEditSession_;
        txtTime_[0]->setText(s.StartTime());
        txtTime_[1]->setText(s.EndTime());
        txtTime_[2]->setText(s.Break());
        txtProjectActivity_[0]->setText(s.ProjectName());
        txtProjectActivity_[1]->setText(s.ActivityName());
        // The ids follow the texts: a change of text drops an id whose name no longer fits, and
        // the pair memorised here stands whatever that event did.
        MemoriseProject(s.ProjectID(), s.ProjectName());
        MemoriseActivity(s.ActivityID(), s.ActivityName());
        if (s.RateID() != -1) {
            cboRate_->setText(GetRateCaption(s.RateID()));
            cboRate_->setTag(QString::number(s.RateID()));
            // No caption was found among the rates of the day, so the stored rate is looked up on
            // its own and added.
            if (cboRate_->Text().isEmpty())
                keepStoredRate(s.RateID());
        }
        txtMemo_->setPlainText(s.Details());
    });
}

void fSessionEditor::GetRates()
{
    qvcommon::reported(MODULE, QStringLiteral("GetRates"), [&] {
        // Date literals between # signs are read month first, whatever the regional settings are,
        // so the day is written in the US format.
        const QString d = qvcommon::wbn_CConvert().DateToEnglishUSFormat(oEditSession_->DayDate());
        // A rate table counts from its StartDate up to but not including its ExpiryDate, or
        // without end when that is null. With an expiry on the 1st, a session on the 1st gets no
        // rates from that table, and one on the day before still does.
        const QString sql =
            QStringLiteral(" SELECT HR.* ") + QStringLiteral(" FROM RATES HR, RATE_TABLES RT  ") +
            QStringLiteral(" WHERE HR.RateTableID = RT.RateTableID ") + QStringLiteral(" AND RT.StartDate <= #") + d +
            QStringLiteral("# ") + QStringLiteral(" AND (RT.ExpiryDate > #") + d + QStringLiteral("# ") +
            QStringLiteral("      OR RT.ExpiryDate is null) ") + QStringLiteral(" AND HR.RateName <> ''");
        const auto rs = qvcommon::database()->CreateRecordset(sql, 5);
        cboRate_->Clear();
        // The first item is blank and stands for no rate; GetSessionDetails turns an empty text
        // into -1. It is also the selection when none of the rates is marked as default.
        cboRate_->AddItem(QString());
        int defaultIndex = 0;
        while (!rs->isEOF()) {
            const auto fields = rs->Fields();
            cboRate_->AddItem(textOf(fields->Item(QStringLiteral("RATECODE"))->Value()) + QStringLiteral(". ") +
                              textOf(fields->Item(QStringLiteral("RATENAME"))->Value()));
            cboRate_->setItemData(cboRate_->NewIndex(), vb::CLng(fields->Item(QStringLiteral("RATEID"))->Value()));
            const QVariant isDefault = fields->Item(QStringLiteral("DEFAULTRATE"))->Value();
            // The item has just been added at the end, so its index is the count less one. If
            // several rates are marked as default, the last one read wins.
            if (!vb::isNull(isDefault) && vb::CBool(isDefault))
                defaultIndex = cboRate_->ListCount() - 1;
            rs->MoveNext();
        }
        cboRate_->setListIndex(defaultIndex);
    });
}

QString fSessionEditor::GetRateCaption(int32_t nRateID)
{
    return qvcommon::reported(MODULE, QStringLiteral("GetRateCaption"), [&] {
        // -1 is the mark for no rate and gives an empty caption, as does an id that is not in the
        // list. SetFieldValues takes the empty text as a sign to fetch the rate by itself.
        if (nRateID == -1)
            return QString();
        for (int i = 0; i < cboRate_->ListCount(); ++i)
            if (cboRate_->ItemData(i) == nRateID)
                return cboRate_->List(i);
        return QString();
    });
}

// A session keeps the rate it was stored with, also when that rate's table does not cover
// its day: the rate is offered as one more item, so that saving does not drop it unseen.
void fSessionEditor::keepStoredRate(int32_t nRateID)
{
    // Zero and negative values are no stored ids, so no query is made for them. A rate that is no
    // longer in the table leaves the list as GetRates built it.
    if (nRateID <= 0)
        return;
    const auto rs = qvcommon::database()->CreateRecordset(
        QStringLiteral(" SELECT RATECODE, RATENAME FROM RATES WHERE RATEID = ") + QString::number(nRateID), 5);
    if (rs->isEOF())
        return;
    const auto fields = rs->Fields();
    cboRate_->AddItem(textOf(fields->Item(0)->Value()) + QStringLiteral(". ") + textOf(fields->Item(1)->Value()));
    cboRate_->setItemData(cboRate_->NewIndex(), nRateID);
    cboRate_->setListIndex(cboRate_->NewIndex());
}

void fSessionEditor::cboRate_Click()
{
    // The tag carries the id of the chosen rate, and GetSessionDetails reads it from there, not
    // from the list. With no item selected the tag keeps its former value.
    if (cboRate_->ListIndex() != -1)
        cboRate_->setTag(QString::number(cboRate_->ItemData(cboRate_->ListIndex())));
}

void fSessionEditor::cboRate_KeyDown(int& keyCode, int shift)
{
    bShiftDown_ = shift != 0;
    if (keyCode == ui::VK_DELETE)
        keyCode = 0;
}

void fSessionEditor::cboRate_KeyPress(int& keyAscii)
{
    if (keyAscii == ui::VK_TAB || keyAscii == ui::KEYASCII_LINE_FEED || keyAscii == ui::VK_RETURN)
        SetFocusNextControl(QStringLiteral("cboRate"), -1);
    // Every character is swallowed, so typing cannot alter the text of the rate; it has to be one
    // of the list's items. Delete does not come as a character and is stopped in cboRate_KeyDown.
    keyAscii = 0;
}

void fSessionEditor::txtMemo_Change()
{
    // Shows how many characters are left, padded to three digits: 5 characters typed leave "250".
    lblCharCount_->setText(vb::Format(MEMO_LENGTH - int(txtMemo_->toPlainText().size()), QStringLiteral("000")));
}

void fSessionEditor::txtMemo_KeyDown(int&, int shift)
{
    // Kept apart from bShiftDown_ for txtMemo_KeyPress, where it tells a line break, typed with
    // Shift and Enter, from a plain Enter that leaves the field.
    bMemoShift_ = shift != 0;
    bShiftDown_ = shift != 0;
}

void fSessionEditor::txtMemo_KeyPress(int& keyAscii)
{
    // Tab leaves in either direction. Enter leaves without Shift; with Shift it passes through and
    // becomes a line break in the text.
    if (keyAscii == ui::VK_TAB || (keyAscii == ui::VK_RETURN && !bMemoShift_)) {
        SetFocusNextControl(QStringLiteral("txtMemo"), -1);
        keyAscii = 0;
    }
}

bool fSessionEditor::IsValid_Controls()
{
    try {
        // While the list is in use the name box may hold a half-chosen name, so nothing is checked
        // and the answer is yes.
        if (bSkipValidation_)
            return true;
        // Checks the control that has the focus. The other fields have their own checks when they
        // are left, but a save by key or menu can come while one is still being edited.
        QWidget* w = QApplication::focusWidget();
        bool ok = true;
        if (const int t = timeIndex(w); t >= 0)
            ok = t < 2 ? IsValid_Time(t) : IsValid_Break(t);
        else if (boxIndex(w) >= 0)
            ok = IsValid_ProjectActivity();
        if (!ok)
            return false;
        // Lets the events set off by the check, such as text changes, run before the caller reads
        // the fields.
        vb::DoEvents();
        return true;
    } catch (...) {
        // An error during the check counts as not valid, so the caller never reads fields that
        // could not be checked.
        return false;
    }
}

std::unique_ptr<CSession> fSessionEditor::GetSessionDetails()
{
    return qvcommon::reported(MODULE, QStringLiteral("GetSessionDetails"), [&]() -> std::unique_ptr<CSession> {
        // A null result means that the field with the focus was refused and nothing was built; the
        // caller has to test for it.
        if (!IsValid_Controls())
            return nullptr;
        // Read after the check above, which may have completed the times. A session from 22:00 to
        // 02:00 is returned with EndTime "00:00" and SplitEndTime "02:00"; the second break goes
        // with the part after midnight. Without a split both split values are empty, even if the
        // hidden field still holds a break.
        const bool split = crossesMidnight();
        const QString end = txtTime_[1]->text();
        auto s = std::make_unique<CSession>();
        s->setSessionID(oEditSession_->SessionID());
        s->setDayDate(oEditSession_->DayDate());
        s->setStartTime(txtTime_[0]->text());
        s->setEndTime(split ? QStringLiteral("00:00") : end);
        s->setBreak(txtTime_[2]->text());
        s->setProjectID(nProjectID_);
        s->setActivityID(nActivityID_);
        s->setDetails(txtMemo_->toPlainText());
        s->setSplitEndTime(split ? end : QString());
        s->setSplitBreak(split ? txtTime_[3]->text() : QString());
        // The text decides whether there is a rate at all, because the tag may still hold the id
        // of an earlier choice after the blank item was selected.
        s->setRateID(cboRate_->Text().isEmpty() ? -1 : vb::CLng(QVariant(cboRate_->Tag())));
        s->setIsUnstable(oEditSession_->IsUnstable());
        return s;
    });
}

// ---------------------------------------------------------------- text-box events

int fSessionEditor::timeIndex(const QObject* w) const
{
    // The null test comes first, as there may be no focus widget. The result is the field's index,
    // or -1 for anything that is not a time field.
    for (int i = 0; i < 4; ++i)
        if (w && w == txtTime_[i])
            return i;
    return -1;
}

int fSessionEditor::boxIndex(const QObject* w) const
{
    for (int i = 0; i < 2; ++i)
        if (w && w == txtProjectActivity_[i])
            return i;
    return -1;
}

// The type-ahead list's Escape and Tab: the form sees Escape first, and Tab takes the row as
// Enter does.
bool fSessionEditor::eventFilter(QObject*, QEvent* e)
{
    // Everything but key presses goes on to the list unchanged. Returning true for Escape and Tab
    // keeps Qt from acting on them itself, which for Tab would move the focus without taking the
    // row.
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Escape) {
        int ascii = ui::VK_ESCAPE;
        formSees(ascii);
        return true;
    }
    if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
        return false;
    int code = ui::VK_TAB;
    qvcommon::guarded(MODULE, QStringLiteral("vgIntelliSense_KeyDown"),
                      [&] { vgIntelliSense_KeyDown(code, ui::shiftState(k->modifiers())); });
    return true;
}

// ---------------------------------------------------------------- time fields

bool fSessionEditor::pasteTime(int index, const QString& text)
{
    const QString pasted = text.trimmed();
    // Nothing is completed or guessed: " 08:30 " is taken once trimmed, while "8:30" has four
    // characters and is refused with a beep, leaving the field untouched.
    if (!minutesOf(pasted)) {
        vb::Beep();
        return false;
    }
    txtTime_[index]->setText(pasted);
    txtTime_[index]->selectAll();
    return true;
}

QString fSessionEditor::Format_HH(const QString& text)
{
    return qvcommon::reported(MODULE, QStringLiteral("Format_HH"), [&] {
        // A text that is not five characters long is no mask and is returned as it came; an empty
        // field thus stays empty.
        if (text.size() != 5)
            return text;
        QString hours = text.left(2);
        // A single digit in the first place is moved to the second: "8_:30" becomes "08:30".
        if (hours.at(1) == QLatin1Char('_') && hours.at(0) != QLatin1Char('_'))
            hours = QLatin1Char('0') + hours.at(0);
        // Minutes without hours mean the hour zero: "__:30" becomes "00:30". With the minutes
        // blank as well, the hours stay blank.
        if (text.right(2) != QLatin1String("__") && hours == QLatin1String("__"))
            hours = QStringLiteral("00");
        return hours + text.right(3);
    });
}

QString fSessionEditor::Format_MM(const QString& text)
{
    return qvcommon::reported(MODULE, QStringLiteral("Format_MM"), [&] {
        if (text.size() != 5)
            return text;
        QString minutes = text.right(2);
        // A lone digit in the first place counts as tens: "08:3_" becomes "08:30".
        if (minutes.at(0) != QLatin1Char('_') && minutes.at(1) == QLatin1Char('_'))
            minutes = minutes.at(0) + QLatin1Char('0');
        const QString hours = text.left(2);
        // Hours without minutes mean the full hour: "08:__" becomes "08:00".
        if (hours != QLatin1String("__") && minutes == QLatin1String("__"))
            minutes = QStringLiteral("00");
        // Zero minutes beside blank hours are taken as no time at all, so "__:00" becomes "__:__".
        // When Format_HH has run before, it has already filled these hours and this case does not
        // arise.
        if (hours == QLatin1String("__") && minutes == QLatin1String("00"))
            minutes = QStringLiteral("__");
        return text.left(3) + minutes;
    });
}

bool fSessionEditor::IsValid_Time(int index)
{
    ui::TextBox* f = txtTime_[index];
    try {
        const QString text = f->text();
        const QString h = text.left(2).remove(QLatin1Char('_')), m = text.right(2).remove(QLatin1Char('_'));
        // Nothing but placeholders means that no time was entered: the field becomes empty, which
        // the totals and the saved session read as not given.
        if (h.isEmpty() && m.isEmpty()) {
            f->setText(QString());
            return true;
        }
        // A half that was left blank counts as zero and the other is padded to two digits, so
        // "7_:__" becomes "07:00". The method completes the text and does not refuse it: it
        // returns true or throws.
        const auto two = [](const QString& part) {
            return part.isEmpty() ? QStringLiteral("00") : vb::Format(vb::Val(part), QStringLiteral("00"));
        };
        f->setText(two(h) + QLatin1Char(':') + two(m));
        return true;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("IsValid_Time"), {index, f->text()});
    }
}

bool fSessionEditor::IsValid_Break(int index)
{
    return qvcommon::reported(MODULE, QStringLiteral("IsValid_Break"), [&] {
        ui::TextBox* f = txtTime_[index];
        if (f->text() == BLANK_MASK) {
            f->setText(QString());
            return true;
        }
        // Placeholders count as zeros, so "_1:__" becomes "01:00". A break of no length, such as
        // "00:00", is stored as an empty text, the same as a break that was never entered.
        const QString text = QString(f->text()).replace(QLatin1Char('_'), QLatin1Char('0'));
        f->setText(hoursOf(text) == 0 ? QString() : text);
        return true;
    });
}

bool fSessionEditor::crossesMidnight()
{
    const QString end = txtTime_[1]->text();
    const auto a = minutesOf(txtTime_[0]->text()), z = minutesOf(end);
    // An end that is not later than the start lies on the next day: 22:00 to 02:00 compares 1320
    // with 120. Equal times count as a full day and so cross too. An end of 00:00 is midnight
    // itself and leaves nothing for a second part. An incomplete time on either side gives false.
    return a && z && end != QLatin1String("00:00") && *a >= *z;
}

float fSessionEditor::GetSessionTotal()
{
    const QString start = txtTime_[0]->text(), end = txtTime_[1]->text(), pause = txtTime_[2]->text();
    try {
        // Until both times are there the total is zero, and no record is built from half an entry.
        if (start.isEmpty() || end.isEmpty())
            return 0.0f;
        return netHours(start, end, pause);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("GetSessionTotal"), {start, end, pause});
    }
}

void fSessionEditor::ProcessSessionTotalEvent()
{
    qvcommon::reported(MODULE, QStringLiteral("ProcessSessionTotalEvent"), [&] {
        float total = 0, split = 0;
        // The span is cut at midnight and each part has its own break: 22:00 to 02:00 gives 22:00
        // to 00:00 less field 2 as the total, and 00:00 to 02:00 less field 3 as the split. The
        // owner receives both figures in one call; split is 0 for a session within one day.
        if (crossesMidnight()) {
            const QString midnight = QStringLiteral("00:00");
            total = netHours(txtTime_[0]->text(), midnight, txtTime_[2]->text());
            split = netHours(midnight, txtTime_[1]->text(), txtTime_[3]->text());
        } else {
            total = GetSessionTotal();
        }
        if (SessionTotalChanged)
            SessionTotalChanged(total, split);
    });
}

void fSessionEditor::SetFocusNextControl(const QString& name, int index)
{
    qvcommon::reported(MODULE, QStringLiteral("SetFocusNextControl"), [&] {
        // Comparing in upper case lets callers pass an object name or the common name of an array
        // of fields. The index matters for the arrays and is -1 for the single controls.
        const QString n = name.toUpper();
        const bool back = bShiftDown_;
        QWidget* target = nullptr;
        // isHidden tells whether the field itself was hidden, while isVisible would also be false
        // whenever a parent is not shown.
        const bool nextDayShown = !txtTime_[3]->isHidden();
        if (n == QLatin1String("TXTTIME")) {
            if (index < 0 || index > 3)
                return;
            // The time field is checked before the focus moves, and a refusal leaves the focus
            // where it is. Name boxes are not checked here; their KeyPress has done that before
            // calling.
            if (!(index < 2 ? IsValid_Time(index) : IsValid_Break(index)))
                return;
            // Both tables are indexed by the field that is being left. Forward, the break leads to
            // the second break when that is shown and otherwise to the project; backward, the
            // start wraps round to the details, which lead on to the start again.
            QWidget* forward[] = {txtTime_[1], txtTime_[2],
                                  nextDayShown ? static_cast<QWidget*>(txtTime_[3]) : txtProjectActivity_[0],
                                  txtProjectActivity_[0]};
            QWidget* backward[] = {txtMemo_, txtTime_[0], txtTime_[1], txtTime_[2]};
            target = back ? backward[index] : forward[index];
        } else if (n == QLatin1String("TXTPROJECTACTIVITY")) {
            if (index == 0)
                target = back ? (nextDayShown ? txtTime_[3] : txtTime_[2]) : static_cast<QWidget*>(cmdSelectProject_);
            else if (index == 1)
                target = back ? static_cast<QWidget*>(cmdSelectProject_) : cmdSelectActivity_;
        } else if (n == QLatin1String("CMDSELECTPROJECT")) {
            target = txtProjectActivity_[back ? 0 : 1];
        } else if (n == QLatin1String("CMDSELECTACTIVITY")) {
            target = back ? static_cast<QWidget*>(txtProjectActivity_[1]) : cboRate_;
        } else if (n == QLatin1String("CBORATE")) {
            target = back ? static_cast<QWidget*>(cmdSelectActivity_) : txtMemo_;
        } else if (n == QLatin1String("TXTMEMO")) {
            target = back ? static_cast<QWidget*>(cboRate_) : txtTime_[0];
        }
        if (target)
            target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    });
}

void fSessionEditor::txtTime_GotFocus(int index)
{
    ui::TextBox* f = txtTime_[index];
    const CSession& s = *oEditSession_;
    if (f->text().isEmpty()) {
        const QDate today = vb::Date().date(), day = s.DayDate().date();
        if (index == 0) {
            // A suggestion is made for an empty field. For a new session that is the first of
            // today, the start is the time Windows was started; in the other cases it is the end
            // of the last session.
            if (s.SessionID() == -1 && vb::Val(s.SessionNumber()) == 1 && day == today)
                f->setText(hhnn(qvcommon::clsDateFunctions().windowsStarted()));
            else
                f->setText(s.LastSessionEnd());
        } else if (index == 1) {
            // The current time is offered as the end if a start is given and the session's day is
            // today or yesterday, the latter for work that ran past midnight. A last session that
            // ended at 00:00 gets no suggestion.
            if (!txtTime_[0]->text().isEmpty() && s.LastSessionEnd() != QLatin1String("00:00") &&
                (today == day || today == day.addDays(1)))
                f->setText(hhnn(vb::Now()));
        }
    }
    // With nothing to suggest the field gets the mask, so that the key handlers find five
    // characters to work on.
    if (f->text().isEmpty())
        f->setText(BLANK_MASK);
    setBack(f, nFocusColor_);
    f->selectAll();
}

void fSessionEditor::txtTime_KeyDown(int index, int& keyCode, int shift)
{
    bShiftDown_ = shift != 0;
    // The user has moved or deleted since the caret was stepped over the colon, so a ":" typed
    // next is a real wish to jump and must not be swallowed.
    if (keyCode == ui::VK_LEFT || keyCode == ui::VK_RIGHT || keyCode == ui::VK_HOME || keyCode == ui::VK_END ||
        keyCode == ui::VK_DELETE)
        steppedField_ = -1;
    ui::TextBox* f = txtTime_[index];
    QString text = f->text();
    const int caret = caretOf(f);
    if (keyCode == ui::VK_DELETE) {
        // With the whole text selected the entire time is blanked. Otherwise one character becomes
        // "_" and the length is kept; on the colon the one behind it is meant: in "12:30" with the
        // caret at 2 the result is "12:_0" and the caret goes to 4.
        if (f->selectedText().size() == text.size()) {
            f->setText(BLANK_MASK);
            f->selectAll();
        } else if (caret < text.size()) {
            const int at = text.at(caret) == QLatin1Char(':') ? caret + 1 : caret;
            if (at < text.size()) {
                text[at] = QLatin1Char('_');
                f->setText(text);
            }
            f->setCursorPosition(std::min<int>(at + 1, int(text.size())));
        }
        keyCode = 0;
    } else if (keyCode == ui::VK_RIGHT && caret == 1) {
        // The key is not cleared, so the field's own handling still moves the caret one further:
        // from 1 it is put at 2 and ends at 3, behind the colon. Left works the same way from 3 to
        // 1.
        f->setCursorPosition(2);
    } else if (keyCode == ui::VK_LEFT && caret == 3) {
        f->setCursorPosition(2);
    }
}

void fSessionEditor::txtTime_KeyPress(int index, int& keyAscii)
{
    ui::TextBox* f = txtTime_[index];
    QString text = f->text();
    int caret = caretOf(f);
    if (keyAscii == ui::VK_BACK) {
        if (!text.isEmpty()) {
            // Backspace overwrites the character before the caret and jumps over the colon: in
            // "12:30" with the caret at 3 the result is "1_:30" with the caret at 1. At the very
            // start it is the first character that is blanked.
            int at = caret == 0 ? 0 : caret - 1;
            if (text.at(at) == QLatin1Char(':') && at > 0)
                --at;
            text[at] = QLatin1Char('_');
            f->setText(text);
            f->setCursorPosition(at);
        }
        keyAscii = 0;
        return;
    }
    // True when the caret reached the minutes by itself after the last digit of the hours. The
    // exchange stands first so that the mark is used up by this key whatever the other conditions
    // say.
    const bool stepped = std::exchange(steppedField_, -1) == index && caret == 3 && !f->hasSelectedText();
    if (keyAscii == ':') {
        // Someone who types "12:30" in full enters a colon that has already been passed. It is
        // absorbed here, so the caret stays at the minutes and does not jump back to the hours.
        if (stepped)
            f->setCursorPosition(3);
        else if (caret <= 2)
            f->setSelection(3, 2);
        else
            f->setSelection(0, 2);
        keyAscii = 0;
        return;
    }
    if (keyAscii == ui::KEYASCII_LINE_FEED || keyAscii == ui::VK_RETURN || keyAscii == ui::VK_TAB) {
        const bool whole = !text.isEmpty() && f->selectedText().size() == text.size();
        // Leaves the field when the whole text is selected, from the minutes going forward or from
        // the hours going back. In the remaining cases the key moves to the other half, after the
        // half being left has been completed.
        if (whole || (caret >= 3 && !bShiftDown_) || (caret < 3 && bShiftDown_)) {
            SetFocusNextControl(QStringLiteral("txtTime"), index);
            keyAscii = 0;
        } else if (!bShiftDown_) {
            f->setText(Format_HH(text));
            f->setSelection(3, 2);
        } else {
            f->setText(Format_MM(text));
            f->setSelection(0, 2);
        }
        return;
    }
    typeDigit(index, keyAscii);
}

// A character at the caret under the mask: digits only, each where a time can hold it.
void fSessionEditor::typeDigit(int index, int& keyAscii)
{
    ui::TextBox* f = txtTime_[index];
    QString text = f->text();
    int caret = caretOf(f);
    // The mask check works on a 16-bit key that it may set to 0, so the value goes through a local
    // and is copied back.
    int16_t key = int16_t(keyAscii);
    VALIDATOR().ValidateKeyPress(key, MASK_DIGITS);
    keyAscii = key;
    if (keyAscii != 0) {
        // Typing over a fully selected time starts from a blank mask. Without it the digit would
        // replace all five characters, and the colon would be lost.
        if (f->selectedText().size() == text.size() && !text.isEmpty()) {
            text = BLANK_MASK;
            f->setText(text);
            f->setCursorPosition(0);
            caret = 0;
        }
        if (caret < text.size() && text.at(caret) == QLatin1Char(':'))
            ++caret;
        // Selecting the character at the caret makes the digit replace it. The field would
        // otherwise be full and take nothing. At the end of the text there is nothing to select,
        // and the digit finds no room.
        f->setSelection(caret, caret < text.size() ? 1 : 0);
    }
    const QChar hour1 = text.size() > 0 ? text.at(0) : QChar();
    const QChar hour2 = text.size() > 1 ? text.at(1) : QChar();
    const bool secondHourSet = hour2.isDigit();
    const QChar typed = QChar(keyAscii);
    auto refuse = [&] {
        vb::Beep();
        keyAscii = 0;
    };
    if (keyAscii == 0) {
        // A key the mask cleared.
        if (caret == 3 || (caret == 1 && hour1 == QLatin1Char('2')) || (caret == 0 && secondHourSet))
            vb::Beep();
        return;
    }
    switch (caret) {
    case 0:
        if (!secondHourSet) {
            // No hour starts with 3 or more, so the digit is taken as the complete hour: 7 turns
            // "__:__" into "07:__" and the caret goes to the minutes. The key is cleared because
            // the text has been set already, and the step is marked so that a colon typed next is
            // absorbed.
            if (typed >= QLatin1Char('3')) {
                f->setText(QLatin1Char('0') + typed + text.mid(2));
                f->setCursorPosition(3);
                steppedField_ = index;
                keyAscii = 0;
            }
        } else if (typed > QLatin1Char('2') || (typed == QLatin1Char('2') && hour2 > QLatin1Char('3'))) {
            refuse();
        }
        break;
    case 1:
        // After a 2 the hours end at 23, so 4 to 9 are refused in the second place.
        if (hour1 == QLatin1Char('2') && typed > QLatin1Char('3'))
            refuse();
        break;
    case 3:
        // Minutes go up to 59, so the first of their digits is at most 5. The second, at caret 4,
        // may be any digit and needs no case.
        if (typed > QLatin1Char('5'))
            refuse();
        break;
    default:
        break;
    }
}

void fSessionEditor::txtTime_Change(int index)
{
    ui::TextBox* f = txtTime_[index];
    const int caret = f->cursorPosition();
    // Once the second digit of the hours is in, the caret stands before the colon and is moved
    // behind it. steppedField_ remembers the field, so that txtTime_KeyPress can tell this step
    // from a move by the user.
    if (!f->hasSelectedText() && caret < f->text().size() && f->text().at(caret) == QLatin1Char(':')) {
        f->setCursorPosition(caret + 1);
        steppedField_ = index;
    }
}

void fSessionEditor::txtTime_Validate(int index, bool& cancel)
{
    if (bSkipValidation_)
        return;
    cancel = !(index < 2 ? IsValid_Time(index) : IsValid_Break(index));
}

void fSessionEditor::txtTime_LostFocus(int index)
{
    ui::TextBox* f = txtTime_[index];
    // The hours go first, since Format_MM looks at them to decide about the minutes: "8_:__"
    // becomes "08:__" and then "08:00". The total is worked out afterwards, as it reads the
    // completed texts.
    f->setText(Format_MM(Format_HH(f->text())));
    ProcessSessionTotalEvent();
    setBack(f, WHITE);
    // Start and end alone decide whether the session crosses midnight, so leaving a break changes
    // nothing here. The date shown is the day after the session's day. A break in the field that
    // is being hidden is kept, but neither the total nor the saved session uses it without a
    // split.
    if (index < 2) {
        const bool split = crossesMidnight();
        if (split)
            lblTomorrow_->setText(
                vb::Format(QVariant(oEditSession_->DayDate().addDays(1)), QStringLiteral("Short Date")));
        lblTomorrow_->setVisible(split);
        txtTime_[3]->setVisible(split);
    }
}

// ---------------------------------------------------------------- project and activity

void fSessionEditor::memorise(int box, int32_t nID, const QString& sName)
{
    (box == 1 ? nProjectID_ : nActivityID_) = nID;
    QLabel* l = box == 1 ? lblProjectID_ : lblActivityID_;
    // Id, label and name are set together, so they describe the same record. The "tag" property
    // holds the stored name, which the change handler compares with the text and LostFocus writes
    // back into the box.
    l->setText(QString::number(nID));
    l->setProperty("tag", sName);
}

void fSessionEditor::MemoriseProject(int32_t nID, const QString& sName)
{
    qvcommon::reported(MODULE, QStringLiteral("MemoriseProject"), [&] { memorise(1, nID, sName); });
}

void fSessionEditor::MemoriseActivity(int32_t nID, const QString& sName)
{
    qvcommon::reported(MODULE, QStringLiteral("MemoriseActivity"), [&] { memorise(2, nID, sName); });
}

void fSessionEditor::HideIntellisense()
{
    qvcommon::reported(MODULE, QStringLiteral("HideIntellisense"), [&] {
        if (vgIntelliSense_->isVisible() || !vgIntelliSense_->isHidden())
            vgIntelliSense_->hide();
    });
}

bool fSessionEditor::IsIntellisenseVisible()
{
    return qvcommon::reported(MODULE, QStringLiteral("IsIntellisenseVisible"),
                              [&] { return !vgIntelliSense_->isHidden(); });
}

void fSessionEditor::IntelliSense(const QString& typed, int box)
{
    qvcommon::reported(MODULE, QStringLiteral("IntelliSense"), [&] {
        const bool project = box == 1;
        ui::TextBox* t = txtProjectActivity_[box - 1];
        // The id is dropped before the search, so that text which finds no record cannot be saved
        // under the one found for an earlier text.
        if (project)
            MemoriseProject(-1, QString());
        else
            MemoriseActivity(-1, QString());
        const auto db = qvcommon::database();
        const QString w = db->WildCardChar().left(1);
        const QString p = db->ParseSQLData(literalPattern(typed));
        vgIntelliSense_->setRows(0);
        // One letter looks for names that begin with it; from two characters on, the text may
        // stand anywhere in the name. Expired records are left out, and the most recently used
        // come first.
        const QString operand = typed.size() == 1 ? QLatin1Char('\'') + p + w + QLatin1Char('\'')
                                                  : QLatin1Char('\'') + w + p + w + QLatin1Char('\'');
        const QString sql =
            project ? QStringLiteral(" SELECT PROJECTNAME,PROJECTID FROM PROJECT WHERE EXPIRESON IS NULL AND "
                                     "PROJECTNAME LIKE ") +
                          operand + QStringLiteral(" ORDER BY LASTUSED DESC, PROJECTNAME")
                    : QStringLiteral(" SELECT ACTIVITYNAME,ACTIVITYID FROM ACTIVITY WHERE EXPIRESON IS NULL AND "
                                     "ACTIVITYNAME LIKE ") +
                          operand + QStringLiteral(" ORDER BY LASTUSED DESC, ACTIVITYNAME");
        const auto rs = db->CreateRecordset(sql, 5);
        // The first letter in an empty box is completed at once from the most recently used match,
        // without showing a list. Typing "m" with "Marketing" on top gives "marketing" with all
        // but the first letter selected, so the next key overwrites the suggestion. Its id is
        // already memorised, so it can be accepted as it stands.
        if (sTextBeforeKey_.isEmpty() && typed.size() == 1) {
            if (!rs->isEOF()) {
                const auto fields = rs->Fields();
                const QString name = listCell(textOf(fields->Item(project ? "PROJECTNAME" : "ACTIVITYNAME")->Value()));
                memorise(box, vb::CLng(fields->Item(project ? "PROJECTID" : "ACTIVITYID")->Value()), name);
                t->setText(typed + name.mid(1));
                t->setSelection(1, int(t->text().size()));
            }
            return;
        }
        while (!rs->isEOF()) {
            const auto fields = rs->Fields();
            const QString name = listCell(textOf(fields->Item(0)->Value()));
            const QString id = textOf(fields->Item(1)->Value());
            // The tab separates the columns, so a row holds the name in column 0 and the id in the
            // hidden column 1. listCell has been applied to the name first, as a tab inside it
            // would shift the id.
            vgIntelliSense_->addItem(name + QLatin1Char('\t') + id);
            if (name.compare(typed, Qt::CaseInsensitive) == 0) {
                memorise(box, vb::CLng(QVariant(id)), name);
                vgIntelliSense_->setRow(vgIntelliSense_->rows() - 1);
            }
            rs->MoveNext();
        }
        // The list is placed directly under the box in use each time it comes out of hiding,
        // because both boxes share it. It appears from two characters on and is raised above the
        // fields it covers.
        if (vgIntelliSense_->rows() > 0 && vgIntelliSense_->isHidden()) {
            vgIntelliSense_->move(t->x(), t->y() + t->height());
            vgIntelliSense_->setVisible(typed.size() > 1);
            vgIntelliSense_->raise();
        }
        if (vgIntelliSense_->rows() == 1) {
            const QString name = vgIntelliSense_->textMatrix(0, 0);
            if (name.compare(vb::Trim(t->text()), Qt::CaseInsensitive) != 0) {
                // A single match that begins with the text is completed in the box: "Mark" becomes
                // "Marketing" with "eting" selected. After Backspace or Delete this is left out,
                // since the completion would put back what was just removed. A match elsewhere in
                // the name stays in the list to be chosen.
                if (name.startsWith(typed, Qt::CaseInsensitive) && !bLastKeyDeleted_) {
                    memorise(box, vb::CLng(QVariant(vgIntelliSense_->textMatrix(0, 1))), name);
                    t->setText(typed + name.mid(typed.size()));
                    t->setSelection(int(typed.size()), int(t->text().size()));
                    HideIntellisense();
                }
            } else {
                // The text already is the one name found, so its id is taken and the list has
                // nothing more to offer.
                memorise(box, vb::CLng(QVariant(vgIntelliSense_->textMatrix(0, 1))), name);
                HideIntellisense();
            }
        } else if (vgIntelliSense_->rows() == 0) {
            HideIntellisense();
        }
    });
}

bool fSessionEditor::IsValid_ProjectActivity()
{
    return qvcommon::reported(MODULE, QStringLiteral("IsValid_ProjectActivity"), [&] {
        bool result = true;
        oEditSession_->setIsUnstable(true);
        if (nIntelliSenseField_ == 1 || nIntelliSenseField_ == 2) {
            const int box = nIntelliSenseField_;
            ui::TextBox* t = txtProjectActivity_[box - 1];
            // A dialog is needed if the box has text, no id is known and no stored record bears
            // exactly this name. An empty box is valid. The order of the tests spares the query
            // when an id is there already.
            if (!t->text().isEmpty() && (box == 1 ? nProjectID_ : nActivityID_) == -1 && !findStored(box, t->text())) {
                if (box == 1)
                    VerifyProject(t->text());
                else
                    VerifyActivity(t->text());
                // The answer is false even if the dialog supplied an item, so the focus stays in
                // the box with the caret at the end. The item's id is then memorised, and the next
                // check passes without asking again.
                giveFocus(t);
                t->deselect();
                t->end(false);
                result = false;
            }
        }
        oEditSession_->setIsUnstable(false);
        return result;
    });
}

bool fSessionEditor::verify(int box, const QString& sName)
{
    const auto session = qvcommon::session();
    auto server = com::CreateObject<qvSessionLookups::ICServer>(QStringLiteral("qvSessionLookups.CServer"));
    auto dialog = box == 1 ? server->GetProjectDialog(session) : server->GetActivityDialog(session);
    // The dialog opens with the typed name as the new item. On Cancel the text stays and the id
    // remains unknown, so the next check asks again.
    dialog->NewItem(sName);
    takeFront();
    if (dialog->IsCancelled())
        return false;
    // The name is taken back from the dialog, where the user may have changed it, and the box
    // shows that version.
    const QString text = dialog->ItemText();
    memorise(box, dialog->ItemID(), text);
    ui::TextBox* t = txtProjectActivity_[box - 1];
    t->setText(text);
    t->setCursorPosition(int(text.size()));
    return true;
}

bool fSessionEditor::VerifyProject(const QString& sName)
{
    return qvcommon::reported(MODULE, QStringLiteral("VerifyProject"), [&] { return verify(1, sName); });
}

bool fSessionEditor::VerifyActivity(const QString& sName)
{
    return qvcommon::reported(MODULE, QStringLiteral("VerifyActivity"), [&] { return verify(2, sName); });
}

void fSessionEditor::txtProjectActivity_Change(int index)
{
    ui::TextBox* t = txtProjectActivity_[index];
    const QString text = t->text();
    const QString clean = listCell(text);
    if (clean != text) {
        // A pasted TAB or line break would break the lists' rows: it becomes a space.
        const int caret = t->cursorPosition();
        // Setting the cleaned text raises this event again, and that second run does the checks
        // below; hence the return. The caret is put back because setText moves it to the end.
        t->setText(clean);
        t->setCursorPosition(caret);
        return;
    }
    if (vb::Trim(text).isEmpty()) {
        memorise(index + 1, -1, QString());
        HideIntellisense();
        return;
    }
    // Whatever changed the text (a key, a paste, a drop, an input method), a name that is no
    // longer the memorised one has no id until it is found again.
    QLabel* id = index == 0 ? lblProjectID_ : lblActivityID_;
    // The comparison ignores case and outer spaces, so "marketing" keeps the id of "Marketing".
    // Adding one more letter makes it another name and the id goes.
    if ((index == 0 ? nProjectID_ : nActivityID_) != -1 &&
        vb::Trim(text).compare(id->property("tag").toString(), Qt::CaseInsensitive) != 0)
        memorise(index + 1, -1, QString());
}

// A name that came in whole (pasted, dropped) is taken as the stored one it equals.
bool fSessionEditor::findStored(int box, const QString& sName)
{
    const bool project = box == 1;
    const auto db = qvcommon::database();
    const QString sql = project ? QStringLiteral(" SELECT PROJECTNAME,PROJECTID FROM PROJECT WHERE EXPIRESON IS NULL "
                                                 "AND PROJECTNAME = '")
                                : QStringLiteral(" SELECT ACTIVITYNAME,ACTIVITYID FROM ACTIVITY WHERE EXPIRESON IS "
                                                 "NULL AND ACTIVITYNAME = '");
    const auto rs = db->CreateRecordset(sql + db->ParseSQLData(vb::Trim(sName)) + QLatin1Char('\''), 5);
    if (rs->isEOF())
        return false;
    const auto fields = rs->Fields();
    // The name is memorised as it is stored, so LostFocus can replace the user's spelling with it.
    memorise(box, vb::CLng(fields->Item(1)->Value()), listCell(textOf(fields->Item(0)->Value())));
    return true;
}

void fSessionEditor::txtProjectActivity_GotFocus(int index)
{
    ui::TextBox* t = txtProjectActivity_[index];
    setBack(t, nFocusColor_);
    if (!IsIntellisenseVisible())
        t->selectAll();
    // The focus comes back from the list or from a choice in it. The flag has done its work and is
    // cleared, and the list must not be set up again in the middle of that.
    if (bSkipValidation_) {
        bSkipValidation_ = false;
        return;
    }
    if (IsIntellisenseVisible())
        return;
    nIntelliSenseField_ = index + 1;
    // intelliTag_ holds the number of the box the list was last laid out for, until the Down key
    // puts the typed text into it. When it no longer gives this box's number, the rows of the
    // other box are thrown away and the columns are set again: the name fills the width, and the
    // other two are hidden.
    if (vb::Val(intelliTag_) != nIntelliSenseField_) {
        ui::FlexGrid* g = vgIntelliSense_;
        g->setRows(0);
        g->setWidthTwips(vb::pixelsToTwipsX(t->width()));
        g->setCols(3);
        g->setColWidth(0, g->widthTwips());
        g->setColHidden(1, true);
        g->setColHidden(2, true);
        g->setBackColorBkg(g->backColor());
        g->setSheetBorder(g->backColor());
        g->setBackColorSel(nFocusColor_);
        intelliTag_ = QString::number(nIntelliSenseField_);
    }
    // The key-up of a Tab that left a name box goes to the control that then has the focus, so the
    // flag can still be set on entry and is cleared here.
    bKeyInProgress_ = false;
}

void fSessionEditor::txtProjectActivity_KeyDown(int index, int& keyCode, int shift)
{
    // A key is still being handled, for instance one that is held down and repeats. Keeping out
    // preserves sTextBeforeKey_ as the text before the first press.
    if (bKeyInProgress_)
        return;
    ui::TextBox* t = txtProjectActivity_[index];
    bShiftDown_ = shift != 0;
    sTextBeforeKey_ = t->text();
    if (keyCode == ui::VK_DOWN) {
        if (IsIntellisenseVisible()) {
            // The flag is set before the focus moves, or leaving the box would check the name and
            // hide the list. The typed text is kept in intelliTag_, so that Up on the first row
            // can bring it back.
            bSkipValidation_ = true;
            intelliTag_ = t->text();
            vgIntelliSense_->setFocus();
            vgIntelliSense_->select(0, 0);
            t->setText(vgIntelliSense_->textMatrix(0, 0));
            keyCode = 0;
        }
    } else if (keyCode == ui::VK_UP) {
        keyCode = 0;
    } else if (keyCode == ui::VK_RETURN) {
        keyCode = 0;
        // Enter is turned into a Tab, so that both take the same way through
        // txtProjectActivity_KeyPress.
        vb::SendKeys(QStringLiteral("{TAB}"));
    }
}

void fSessionEditor::txtProjectActivity_KeyPress(int index, int& keyAscii)
{
    ui::TextBox* t = txtProjectActivity_[index];
    if (keyAscii == ui::VK_TAB || keyAscii == ui::KEYASCII_LINE_FEED || keyAscii == ui::VK_RETURN) {
        if (bKeyInProgress_)
            return;
        bKeyInProgress_ = true;
        // The check may open a dialog. The focus moves on if the name is valid; otherwise it stays
        // here, and the key is cleared in both cases.
        if (IsValid_ProjectActivity())
            SetFocusNextControl(QStringLiteral("txtProjectActivity"), index);
        keyAscii = 0;
    } else if (keyAscii == ui::VK_SPACE) {
        // A space at the start or after another space is refused, so a name has no leading or
        // doubled spaces from typing.
        if (t->text().endsWith(QLatin1Char(' ')) || vb::Trim(t->text()).isEmpty())
            keyAscii = 0;
    } else {
        bKeyInProgress_ = true;
    }
}

void fSessionEditor::txtProjectActivity_KeyUp(int index, int keyCode, int)
{
    // The lookup runs for keys that can change the text, by their key codes, which are the same
    // with and without Shift. Arrows, Tab and the like would otherwise search again and reset the
    // id. It runs on key-up because the box then already holds the new character.
    const bool starts = keyCode == ui::VK_BACK || keyCode == ui::VK_SPACE || keyCode == ui::VK_DELETE ||
                        (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z');
    if (!starts)
        return;
    ui::TextBox* t = txtProjectActivity_[index];
    if (!t->text().isEmpty()) {
        bLastKeyDeleted_ = keyCode == ui::VK_DELETE || keyCode == ui::VK_BACK;
        vb::HourglassGuard hourglass;
        IntelliSense(t->text(), index + 1);
    } else {
        HideIntellisense();
    }
}

void fSessionEditor::txtProjectActivity_LostFocus(int index)
{
    // The focus has gone to the list, which works on for this box: it stays open and the box keeps
    // its focus colour.
    if (bSkipValidation_)
        return;
    HideIntellisense();
    ui::TextBox* t = txtProjectActivity_[index];
    const bool project = index == 0;
    // A known id puts the stored spelling back, so "marketing" becomes "Marketing". Without an id
    // the text stays as typed.
    if ((project ? nProjectID_ : nActivityID_) != -1)
        t->setText((project ? lblProjectID_ : lblActivityID_)->property("tag").toString());
    setBack(t, WHITE);
}

void fSessionEditor::txtProjectActivity_Validate(int, bool& cancel)
{
    if (bSkipValidation_)
        return;
    cancel = !IsValid_ProjectActivity();
}

void fSessionEditor::vgIntelliSense_AfterSelChange(int oldRow, int newRow)
{
    // The box follows the selected row while the user moves through the list. This sets the name
    // alone; the id is taken when the row is accepted by Tab, Enter or the mouse.
    if ((nIntelliSenseField_ == 1 || nIntelliSenseField_ == 2) && vgIntelliSense_->rows() > 0 && newRow != oldRow &&
        newRow >= 0)
        txtProjectActivity_[nIntelliSenseField_ - 1]->setText(vgIntelliSense_->textMatrix(newRow, 0));
}

void fSessionEditor::vgIntelliSense_KeyDown(int& keyCode, int)
{
    const int box = nIntelliSenseField_;
    if (box != 1 && box != 2) {
        if (keyCode == ui::VK_TAB || keyCode == ui::VK_RETURN)
            keyCode = 0;
        return;
    }
    ui::TextBox* t = txtProjectActivity_[box - 1];
    ui::FlexGrid* g = vgIntelliSense_;
    if (keyCode == ui::VK_ESCAPE) {
        t->setFocus();
        vb::SendKeys(QStringLiteral("{ESC}"));
        keyCode = 0;
    } else if (keyCode == ui::VK_UP) {
        // Above the first row lies the box itself: Up there restores the typed text, drops the id
        // and returns the focus. On other rows the key is left to the grid.
        if (g->row() != 0)
            return;
        t->setText(intelliTag_);
        memorise(box, -1, QString());
        t->setFocus();
        if (box == 1)
            t->setCursorPosition(int(t->text().size()));
        else
            t->setSelection(caretOf(t), int(t->text().size()));
        keyCode = 0;
    } else if (keyCode == ui::VK_TAB || keyCode == ui::VK_RETURN) {
        // Pending events run first, so that the row read next is the current one.
        vb::DoEvents();
        const int row = g->row();
        if (row >= 0)
            memorise(box, vb::CLng(QVariant(g->textMatrix(row, 1))), g->textMatrix(row, 0));
        // The focus returns to the box before the list is hidden. If a widget with the focus is
        // hidden, Qt picks the next one by itself, and that could be another field.
        t->setFocus();
        t->setSelection(caretOf(t), int(t->text().size()));
        HideIntellisense();
        keyCode = 0;
    }
}

void fSessionEditor::vgIntelliSense_MouseDown()
{
    const int row = vgIntelliSense_->row();
    const int box = nIntelliSenseField_;
    // A click outside the rows picks nothing, and without a valid box there is no field to put the
    // name into.
    if (row == -1 || (box != 1 && box != 2))
        return;
    ui::TextBox* t = txtProjectActivity_[box - 1];
    const QString name = vgIntelliSense_->textMatrix(row, 0);
    memorise(box, vb::CLng(QVariant(vgIntelliSense_->textMatrix(row, 1))), name);
    t->setText(name);
    t->setFocus();
    t->setSelection(caretOf(t), int(t->text().size()));
    HideIntellisense();
    // The choice is complete, so the box is checked again when it is left, even if the focus
    // change above did not clear the flag.
    bSkipValidation_ = false;
}

void fSessionEditor::cmdSelect_Click(int box)
{
    ui::TextBox* t = txtProjectActivity_[box - 1];
    {
        flxPickList pick;
        {
            // The hourglass covers the loading alone; the block ends before exec, so the user
            // picks with the normal pointer.
            vb::HourglassGuard hourglass;
            pick.SetFormat(box);
            pick.RefreshPicklist();
        }
        pick.exec();
        takeFront();
        if (!pick.Cancelled()) {
            const QStringList row = pick.SelectedRow();
            // The row holds the name at 0 and the id at 2. The text goes in first: its change
            // event drops the former id, and the new one is stored after that. A cancelled list
            // leaves both as they were.
            t->setText(row.value(0));
            memorise(box, vb::CLng(QVariant(row.value(2))), row.value(0));
        }
    }
    // The list is destroyed at the end of the block above, and its remaining events run before the
    // focus is placed.
    vb::DoEvents();
    t->setFocus();
    if (box == 2)
        t->setSelection(1, int(t->text().size()));
}

void fSessionEditor::cmdSelect_KeyPress(const QString& name, int& keyAscii)
{
    // Tab alone is handled here; Enter and Space are left to the button.
    if (keyAscii == ui::VK_TAB) {
        SetFocusNextControl(name, -1);
        keyAscii = 0;
    }
}

} // namespace qvSessions
