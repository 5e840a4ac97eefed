// frmReminder: the modal editor of one reminder; it writes the row itself.
#include "frmReminder.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/DesignFont.h"
#include "ui/Place.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"
#include "vb/Variant.h"
#include "wbnDatabase.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace qvToDoList {

namespace {

// Shows a reminder's text with its creation time and age, and stores the text on Save. After
// construction NewItem or EditItem fills the form before it is shown, and reminderID_ then tells
// SaveReminder whether to add a row or edit one. Each change of the text passes through two
// signals, which together hold it to the column's width and switch the Save button. Closing only
// hides the form, and cancelled_ keeps which way it was closed.
const QString MODULE = QStringLiteral("frmReminder");
// The width of REMINDERS.Reminder.
constexpr int MAX_LENGTH = 255;

QFont fixedPitch()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9);
    return f;
}

com::ComPtr<IwbnRecordset> editable(const QString& sql)
{
    return qvcommon::database()->CreateRecordset(sql, 1);
}

} // namespace

frmReminder::frmReminder(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(MODULE);
    setModal(true);
    setFont(ui::fontOf(QStringLiteral("Arial"), 8.25));
    setFixedSize(vb::twipsToPixelsX(6645), vb::twipsToPixelsY(2625));

    txtReminder_ =
        ui::place<QPlainTextEdit>(this, QStringLiteral("txtReminder"), QRect(45, 45, 6540, 1500), fixedPitch());
    txtReminder_->setFrameShape(QFrame::NoFrame);
    txtReminder_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtReminder_->setTabChangesFocus(true);

    QFont bold = font();
    bold.setBold(true);
    lblCreatedOnCaption_ = ui::place(this, QString(), QRect(90, 1620, 1335, 255), bold);
    lblCreatedOn_ = ui::place(this, QStringLiteral("lblCreatedOn"), QRect(1485, 1605, 2010, 255), fixedPitch());
    lblAgeCaption_ = ui::place(this, QString(), QRect(3555, 1620, 975, 255), bold);
    lblAge_ = ui::place(this, QStringLiteral("lblAge"), QRect(4590, 1605, 1995, 255), fixedPitch());
    for (QLabel* caption : {lblCreatedOnCaption_, lblAgeCaption_})
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Stays for a new reminder and for one without a creation time; EditItem replaces it when it
    // can work out an age.
    lblAge_->setText(QStringLiteral("~"));

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(0, vb::twipsToPixelsY(2025), width(), 2);

    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSizeF(9.75);
    buttonFont.setBold(true);
    cmdSave_ = ui::place<ui::CommandButtonX>(this, QStringLiteral("cmdSave"), QRect(4095, 2205, 1140, 330), buttonFont);
    cmdCancel_ =
        ui::place<ui::CommandButtonX>(this, QStringLiteral("cmdCancel"), QRect(5355, 2205, 1140, 330), buttonFont);
    // QDialog would otherwise let Enter press one of the buttons.
    for (auto* b : {cmdSave_, cmdCancel_})
        b->setAutoDefault(false);
    cmdSave_->setEnabled(false);

    // Comes before textChanged and notes where the insertion ended, which textChanged does not
    // tell: 5 letters put in at position 10 give lastEnd_ 15 and lastAdded_ 5.
    connect(txtReminder_->document(), &QTextDocument::contentsChange, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtReminder_Change"), [this](int position, int, int added) {
                lastEnd_ = position + added;
                lastAdded_ = added;
            }));
    connect(txtReminder_, &QPlainTextEdit::textChanged, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtReminder_Change"), [this] { txtReminder_Change(); }));
    connect(cmdSave_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); }));
    connect(cmdCancel_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); }));

    // Runs last, as it captions, borders and locks controls that must exist by then.
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [this] { Form_Load(); });
}

frmReminder::~frmReminder() = default;

void frmReminder::Form_Load()
{
    SetStaticRES();
    // Cancelled until Save is clicked, so a form that goes away in another way does not count as
    // saved.
    cancelled_ = true;
    reminderID_ = -1;
    const auto windows = com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows);
    windows->AddOfficeBorder(txtReminder_, 2, 2);
    windows->CenterFormOnForm(this, qvcommon::session()->MDI());
    // An edit in progress elsewhere: the reminder is shown, not changed, and only Cancel closes.
    txtReminder_->setReadOnly(qvcommon::database()->ActiveTransactions() != 0);
}

void frmReminder::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        setWindowTitle(qvcommon::TRANSLBL(1004));
        lblCreatedOnCaption_->setText(vb::UCase(qvcommon::TRANSMSG(101)) + QStringLiteral(" :"));
        lblAgeCaption_->setText(vb::UCase(qvcommon::TRANSLBL(1001)) + QStringLiteral(" :"));
        cmdSave_->setCaption(qvcommon::TRANSLBL(1002));
        cmdCancel_->setCaption(qvcommon::TRANSLBL(1003));
        const auto s = qvcommon::session();
        const QColor face = vb::toQColor(vb::CLng(s->sysColor(SYSCOLOR_BUTTON_FACE)));
        const QPixmap clickable = s->IconClickable();
        for (auto* b : {cmdSave_, cmdCancel_}) {
            b->setBackColor(face);
            b->setMouseIcon(clickable);
            b->setMousePointer(vb::vbCustom);
        }
    });
}

void frmReminder::NewItem()
{
    qvcommon::reported(MODULE, QStringLiteral("NewItem"), [&] {
        reminderID_ = -1;
        txtReminder_->setPlainText(QString());
        // For display only: the time that is stored is taken by SaveReminder when the row is
        // added.
        lblCreatedOn_->setText(vb::generalDateText(vb::Date()));
    });
}

void frmReminder::EditItem(int32_t id)
{
    const QString sql =
        QStringLiteral(" SELECT REMINDER, CREATEDON FROM REMINDERS WHERE REMINDERID = ") + QString::number(id);
    try {
        auto rs = qvcommon::database()->CreateRecordset(sql, 5);
        // A row deleted since the list was read ends here, and the error is passed on below with
        // the SQL and the id.
        if (rs->isEOF())
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("RECORD EXPECTED BUT NONE FOUND!"));
        auto fields = rs->Fields();
        const QVariant text = fields->Item(0)->Value();
        txtReminder_->setPlainText(vb::isNull(text) ? QString() : vb::CStr(text));
        const QVariant created = fields->Item(1)->Value();
        if (vb::isNull(created) || !created.isValid()) {
            lblCreatedOn_->clear();
        } else {
            // The age counts midnights passed, not full 24 hours: made at 23:50 and opened at
            // 00:10, a reminder is 1 day old.
            const QDateTime when = vb::CDate(created);
            lblCreatedOn_->setText(vb::generalDateText(when));
            // Day boundaries of the local calendar, so a change of clock for summer time never
            // moves a reminder's age.
            lblAge_->setText(QString::number(vb::DateDiff(QStringLiteral("d"), when, vb::Now())) + u' ' +
                             vb::UCase(qvcommon::TRANSLBL(1005)));
        }
        // Set only once everything was read, so a failed load does not point a later save at this
        // row.
        reminderID_ = id;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("EditItem"), QVariantList{sql, id});
    }
}

void frmReminder::SaveReminder()
{
    qvcommon::reported(MODULE, QStringLiteral("SaveReminder"), [&] {
        com::ComPtr<IwbnRecordset> rs;
        int32_t id = reminderID_;
        if (id > 0) {
            rs = editable(QStringLiteral(" SELECT * FROM REMINDERS ") + QStringLiteral(" WHERE REMINDERID = ") +
                          QString::number(id));
            // A row that has gone in the meantime is an error; it is not quietly added again.
            if (rs->isEOF())
                throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("RECORD EXPECTED BUT NOT FOUND!"));
            rs->Edit();
        } else {
            rs = editable(QStringLiteral(" SELECT * FROM REMINDERS "));
            rs->AddNew();
            // The counter is read while the new row is still pending, so no second query is needed
            // to learn the id.
            id = vb::CLng(rs->Fields()->Item(QStringLiteral("REMINDERID"))->Value());
            rs->Fields()->Item(QStringLiteral("CREATEDON"))->setValue(vb::Now());
        }
        // The width was checked on the untrimmed text, so the trimmed one fits the column too.
        rs->Fields()->Item(QStringLiteral("REMINDER"))->setValue(txtReminder_->toPlainText().trimmed());
        rs->Update();
        // Only a stored row is this editor's: a new reminder whose update failed is added
        // again by the next Save, not looked for.
        reminderID_ = id;
    });
}

// ---------------------------------------------------------------- events

void frmReminder::txtReminder_Change()
{
    // Typing or pasting beyond the column's width: the part that went beyond is cut off
    // the text just put in, as a text box with a maximum length refuses it.
    const int excess = txtReminder_->toPlainText().size() - MAX_LENGTH;
    // A deletion adds nothing, so it cuts nothing, even from a text still over the width.
    if (excess > 0 && lastAdded_ > 0) {
        // Qt can count the document's closing paragraph mark among the added characters, so the
        // end is held to the text's length.
        const int end = std::min(lastEnd_, int(txtReminder_->toPlainText().size()));
        // Pasting 20 letters at position 100 into a text of 250 makes 270, an excess of 15. The
        // end is 120 and the cut starts at 105, so the first 5 pasted letters stay and the text
        // has 255.
        int from = std::max(0, end - std::min(excess, lastAdded_));
        // A letter of two units goes whole.
        if (from > 0 && txtReminder_->document()->characterAt(from - 1).isHighSurrogate())
            --from;
        QTextCursor c(txtReminder_->document());
        c.setPosition(from);
        c.setPosition(end, QTextCursor::KeepAnchor);
        // Cleared before the removal runs this method again, so the old figure cannot lead to a
        // second cut.
        lastAdded_ = 0;
        c.removeSelectedText(); // comes back here with the text within the width
        // The nested call has already set the Save button for the shortened text.
        return;
    }
    // Text filled in before the form is shown leaves Save off, so it takes a change in the open
    // form to enable it. Blanks alone do not count as text.
    cmdSave_->setEnabled(isVisible() && !txtReminder_->isReadOnly() &&
                         !txtReminder_->toPlainText().trimmed().isEmpty());
}

void frmReminder::cmdSave_Click()
{
    cancelled_ = false;
    SaveReminder();
    // Reached only if the save did not throw, so after such an error the form stays open with its
    // text. Hiding a QDialog also ends its exec().
    hide();
    vb::DoEvents();
}

void frmReminder::cmdCancel_Click()
{
    cancelled_ = true;
    hide();
    vb::DoEvents();
}

void frmReminder::showEvent(QShowEvent* e)
{
    // The labels are measured on showing, not in the constructor, because NewItem and EditItem set
    // their texts in between.
    qvcommon::guarded(MODULE, QStringLiteral("Form_Activate"), [this] { fitLine(); });
    QDialog::showEvent(e);
}

// The texts under the reminder follow the translation and the regional date format: a caption
// grows to the left of its place, a value to the right, so neither is cut off.
void frmReminder::fitLine()
{
    for (QLabel* caption : {lblCreatedOnCaption_, lblAgeCaption_}) {
        const int right = caption->geometry().right();
        const int width = std::max(caption->width(), caption->sizeHint().width());
        // The right edge stays put: a caption at x 20 and 80 wide that needs 95 moves to x 5. The
        // 1 is added because QRect::right() is the last pixel inside.
        caption->setGeometry(std::max(0, right + 1 - width), caption->y(), width, caption->height());
    }
    for (QLabel* value : {lblCreatedOn_, lblAge_})
        value->resize(std::max(value->width(), value->sizeHint().width()), value->height());
    // A long creation time (Korean writes its hours and minutes in words) moves the age along.
    const int taken = lblCreatedOn_->x() + lblCreatedOn_->sizeHint().width() + fontMetrics().horizontalAdvance(u' ');
    // The caption is right-aligned, so its visible text starts at its right edge less the text's
    // width, not at its x.
    const int ageLeft = lblAgeCaption_->geometry().right() + 1 - lblAgeCaption_->sizeHint().width();
    if (ageLeft < taken) {
        // If the creation time needs room up to 260 and the age caption's text starts at 240,
        // caption and value both move by 20. On a later showing with the same texts the gap is
        // already there, and nothing moves again.
        const int shift = taken - ageLeft, ageX = lblAge_->x() + shift;
        lblAgeCaption_->move(lblAgeCaption_->x() + shift, lblAgeCaption_->y());
        // The form grows only when the moved value would run over its edge: at x 330 and 90 wide
        // it needs 420.
        if (ageX + lblAge_->sizeHint().width() > width())
            setFixedWidth(ageX + lblAge_->sizeHint().width());
        // Uses the width just set, so the value fills what is left of the form.
        lblAge_->setGeometry(ageX, lblAge_->y(), std::max(lblAge_->sizeHint().width(), width() - ageX),
                             lblAge_->height());
    }
}

// QDialog calls this for Esc and for closing the window, so both take the same path as the Cancel
// button.
void frmReminder::reject()
{
    qvcommon::guarded(MODULE, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); });
}

} // namespace qvToDoList
