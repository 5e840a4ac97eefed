// frmEditor: the modal window that creates or edits one project or one activity.
#include "frmEditor.h"

#include "ComponentSession.h"
#include "mSessionLookups.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/Place.h"
#include "ui/TextBox.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace qvSessionLookups {

namespace {

// Edits one row of the lookup table that the data type selects, with a new row and a stored one
// sharing the same window. NewData or EditData sets id_ and dataType_, fills the boxes while the
// window is still hidden, then blocks until the window is hidden again. Change events decide
// whether Save is enabled; Save looks for a row of the same name, writes the row and hides the
// window. The id is the shared switch: -1 means not stored yet, a positive value is the row to
// update. loadedName_ and loadedDate_ keep the stored values that later checks compare against.
const QString MODULE = QStringLiteral("frmEditor");
constexpr int NAME_LENGTH = 25;
constexpr int DESC_LENGTH = 255;

} // namespace

frmEditor::frmEditor() : LookupDialog(MODULE, 5220, 3795)
{
    const QFont bold = fontOf(QStringLiteral("Arial"), 8.25, true);
    const QFont fixed = fontOf(QStringLiteral("Courier New"), 9.75);
    label0_ = ui::place(this, QStringLiteral("Label1_0"), QRect(135, 180, 4905, 255), bold);
    txtName_ = ui::place<ui::TextBox>(this, QStringLiteral("txtName"), QRect(135, 405, 3885, 270), fixed);
    txtName_->setFrame(false);
    txtName_->setMaxLength(NAME_LENGTH);
    label1_ = ui::place(this, QStringLiteral("Label1_1"), QRect(135, 810, 4950, 255), bold);
    txtDesc_ = ui::place<ui::TextArea>(this, QStringLiteral("txtDesc"), QRect(150, 1035, 4965, 1485), fixed);
    txtDesc_->setFrameShape(QFrame::NoFrame);
    txtDesc_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDesc_->setTabChangesFocus(true);
    txtDesc_->setMaxLength(DESC_LENGTH);
    chkDisabled_ = ui::place<QCheckBox>(this, QStringLiteral("chkDisabled"), QRect(180, 2655, 4965, 330), bold);
    // Only EditData enables the box, so a new item cannot be created disabled and SaveData leaves
    // its expiry column alone.
    chkDisabled_->setEnabled(false);
    addButtons(vb::twipsRect(-135, 3195, 7260, 780), 2880, 4140);
    cmdSave_->setEnabled(false);

    colourOnFocus(txtName_, QStringLiteral("txtName"));
    colourOnFocus(txtDesc_, QStringLiteral("txtDesc"));
    // Qt emits clicked for a click but not for setChecked, so EditData can set the box without
    // running the handler.
    connect(chkDisabled_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("chkDisabled_Click"), [this] { chkDisabled_Click(); }));
    connect(txtName_, &ui::TextBox::change, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtName_Change"), [this] { txtName_Change(); }));
    connect(txtDesc_, &ui::TextArea::change, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtDesc_Change"), [this] { txtDesc_Change(); }));
}

frmEditor::~frmEditor() = default;

QString frmEditor::Title() const
{
    return txtName_->text();
}

// ---------------------------------------------------------------- loading

void frmEditor::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        using qvcommon::TRANSLBL;
        // The label depends on dataType_, so both opening methods set that before loadOnce. A type
        // without a table gives an empty title here.
        const LookupTable* t = findLookupTable(dataType_);
        setWindowTitle(t ? TRANSLBL(t->kindLabel).toUpper() : QString());
        label0_->setText(TRANSLBL(1017).toUpper());
        label1_->setText(TRANSLBL(1003).toUpper());
        chkDisabled_->setText(TRANSLBL(1002).toUpper());
        setButtonLook(cmdSave_, TRANSLBL(1018));
        setButtonLook(cmdCancel_, TRANSLBL(1019));
    });
}

void frmEditor::showModal()
{
    exec();
}

// ---------------------------------------------------------------- opening

void frmEditor::NewData(const QString& sName, int32_t inDataType)
{
    qvcommon::reported(MODULE, QStringLiteral("NewData"), [&] {
        id_ = -1;
        dataType_ = inDataType;
        loadOnce([this] { SetStaticRES(); }, {txtName_, txtDesc_}, 2);
        // The window is still hidden at this point, so the change rule alone would leave Save off;
        // that is why the button is set explicitly afterwards.
        txtName_->setText(sName);
        // A name handed in counts as typed; one of blanks alone would be stored as no name.
        cmdSave_->setEnabled(!nameIsBlank());
        showModal();
    });
}

void frmEditor::EditData(int32_t inID, int32_t inDataType)
{
    qvcommon::reported(MODULE, QStringLiteral("EditData"), [&] {
        id_ = inID;
        dataType_ = inDataType;
        loadOnce([this] { SetStaticRES(); }, {txtName_, txtDesc_}, 2);
        const LookupTable& t = lookupTable(dataType_);
        // The four names go in with one arg call and the id with a second, which fills the
        // remaining %5.
        auto rs = qvcommon::database()->CreateRecordset(QStringLiteral(" SELECT %1,%2,EXPIRESON FROM %3 WHERE %4 = %5")
                                                            .arg(t.nameCol, t.descCol, t.table, t.idCol)
                                                            .arg(id_),
                                                        5);
        if (rs->isEOF())
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("RECORD EXPECTED BUT NOT FOUND!"));
        auto fields = rs->Fields();
        // Kept so that ValidateForm can tell an unchanged name and skip the duplicate search.
        loadedName_ = textOf(fields->Item(0)->Value());
        txtName_->setText(loadedName_);
        txtDesc_->setPlainText(textOf(fields->Item(1)->Value()));
        // A null EXPIRESON means the row is enabled. Its text form is kept because
        // chkDisabled_Click and SaveData read an empty loadedDate_ as "was enabled".
        const QVariant expires = fields->Item(2)->Value();
        loadedDate_ = textOf(expires);
        chkDisabled_->setChecked(!expires.isNull());
        chkDisabled_->setEnabled(true);
        showModal();
    });
}

// ---------------------------------------------------------------- change rules

bool frmEditor::nameIsBlank() const
{
    return txtName_->text().trimmed().isEmpty();
}

// Filling the boxes before exec may raise change events too; the isVisible test keeps those from
// enabling Save.
void frmEditor::updateSaveFromName()
{
    cmdSave_->setEnabled(!nameIsBlank() && isVisible());
}

void frmEditor::txtName_Change()
{
    const LookupTable* t = findLookupTable(dataType_);
    setWindowTitle((t ? qvcommon::TRANSLBL(t->kindLabel).toUpper() : QString()) + QStringLiteral(" : ") +
                   txtName_->text());
    updateSaveFromName();
}

void frmEditor::txtDesc_Change()
{
    updateSaveFromName();
}

void frmEditor::chkDisabled_Click()
{
    // Compares the box with the stored state, not with the previous click. For an enabled row
    // loadedDate_ is empty: ticking gives true == true, a change; unticking again gives true ==
    // false, no change.
    const bool changed = loadedDate_.isEmpty() == chkDisabled_->isChecked();
    // A name cleared to blanks stays unsaveable whatever the box says.
    cmdSave_->setEnabled(changed && !nameIsBlank());
}

void frmEditor::boxGotFocus(QWidget* box)
{
    if (box != txtName_) {
        LookupDialog::boxGotFocus(box);
        return;
    }
    setBoxColor(txtName_, highlight_);
    // Captured before the flag is set and passed by value, because the queued code runs later,
    // when nameHadFocus_ is already true.
    const bool first = !nameHadFocus_;
    nameHadFocus_ = true;
    // After the box's own handling of the focus, which may select or place the caret.
    QTimer::singleShot(0, txtName_, [this, first] {
        if (first) {
            txtName_->deselect();
            txtName_->end(false);
        } else {
            txtName_->selectAll();
        }
    });
}

// ---------------------------------------------------------------- Save and Cancel

void frmEditor::cmdSave_Click()
{
    // A refused name leaves the window open with what was typed.
    if (!ValidateForm())
        return;
    SaveData();
    hideWindow(false);
}

bool frmEditor::ValidateForm()
{
    return qvcommon::reported(MODULE, QStringLiteral("ValidateForm"), [&] {
        // Looked up as it will be stored, so that blanks around a name hide no duplicate.
        const QString name = txtName_->text().trimmed();
        // The comparison is exact, so a change of letter case alone still goes through the search.
        if (name == loadedName_)
            return true;
        const LookupTable& t = lookupTable(dataType_);
        auto db = qvcommon::database();
        QString sql =
            QStringLiteral("SELECT EXPIRESON FROM %1 WHERE %2 = '%3'").arg(t.table, t.nameCol, db->ParseSQLData(name));
        // The row being edited is no duplicate of itself, whatever the letter case.
        if (id_ > 0)
            sql += QStringLiteral(" AND %1 <> %2").arg(t.idCol).arg(id_);
        // No row means the name is free. Otherwise the first match decides the wording: a non-null
        // EXPIRESON adds the two messages about a disabled row.
        auto rs = db->CreateRecordset(sql, 5);
        if (rs->isEOF())
            return true;
        using qvcommon::TRANSMSG;
        QString message = TRANSMSG(t.existsMsg);
        if (!rs->Fields()->Item(0)->Value().isNull())
            message +=
                QStringLiteral("\r\n\r\n") + TRANSMSG(t.disabledMsg) + QStringLiteral("\r\n") + TRANSMSG(t.reenableMsg);
        vb::MsgBox(message, vb::vbInformation | vb::vbOKOnly, LISTS_TITLE);
        txtName_->setFocus();
        return false;
    });
}

void frmEditor::SaveData()
{
    qvcommon::reported(MODULE, QStringLiteral("SaveData"), [&] {
        const LookupTable& t = lookupTable(dataType_);
        const bool isNew = id_ <= 0;
        // The fields are addressed by position below, so editorSelect must deliver id, name,
        // description and expiry in that order.
        QString sql = t.editorSelect;
        if (!isNew)
            sql += QStringLiteral(" WHERE %1 = %2").arg(t.idCol).arg(id_);
        auto rs = qvcommon::database()->CreateRecordset(sql, 1);
        int32_t id = id_;
        if (isNew) {
            rs->AddNew();
            // The id is read from the added row before Update and held in a local until the row is
            // stored.
            id = vb::CLng(rs->Fields()->Item(0)->Value());
        } else {
            if (rs->isEOF())
                throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("RECORD EXPECTED BUT NOT FOUND!"));
            rs->Edit();
        }
        auto fields = rs->Fields();
        fields->Item(1)->setValue(txtName_->text().trimmed());
        fields->Item(2)->setValue(txtDesc_->toPlainText().trimmed());
        // The date is written only when the state flips: enabled and ticked stores the current
        // time, disabled and unticked stores null. A row that was disabled and stays so keeps its
        // first date.
        if (loadedDate_.isEmpty() && chkDisabled_->isChecked())
            fields->Item(3)->setValue(vb::Now());
        else if (!loadedDate_.isEmpty() && !chkDisabled_->isChecked())
            fields->Item(3)->setValue(QVariant::fromValue(nullptr));
        rs->Update();
        // Taken only once stored: a refused row leaves the window a new item, to be saved again.
        id_ = id;
    });
}

} // namespace qvSessionLookups
