// frmRate: the modal window in which one rate gets its name, its description and the default flag.
#include "frmRate.h"

#include "ComponentSession.h"
#include "NestedTransaction.h"
#include "mSessionLookups.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/Place.h"
#include "ui/TextBox.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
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
// Loads one existing rate into a modal window and writes it back when the user saves. EditItem
// reads the rate with its table's number, fills the controls, switches Save off and blocks until
// the window is hidden. The three editable controls share one rule, updateSave, and a save runs in
// a nested transaction covering both the texts and the default flag. The flag concerns the whole
// RATES table, so its loaded value is remembered and the other rates are touched only if it
// changed.
const QString MODULE = QStringLiteral("frmRate");
constexpr int NAME_LENGTH = 35;
constexpr int DESC_LENGTH = 255;
} // namespace

frmRate::frmRate() : LookupDialog(MODULE, 5235, 3825)
{
    const QFont bold = fontOf(QStringLiteral("Arial"), 8.25, true);
    const QFont fixed = fontOf(QStringLiteral("Courier New"), 9.75);
    label0_ = ui::place(this, QStringLiteral("Label1_0"), QRect(135, 180, 5040, 255), bold);
    txtRateName_ = ui::place<ui::TextBox>(this, QStringLiteral("txtRateName"), QRect(135, 405, 4650, 270), fixed);
    txtRateName_->setFrame(false);
    txtRateName_->setMaxLength(NAME_LENGTH);
    label1_ = ui::place(this, QStringLiteral("Label1_1"), QRect(135, 855, 4995, 255), bold);
    txtRateDesc_ = ui::place<ui::TextArea>(this, QStringLiteral("txtRateDesc"), QRect(135, 1080, 4965, 1485), fixed);
    txtRateDesc_->setFrameShape(QFrame::NoFrame);
    txtRateDesc_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRateDesc_->setTabChangesFocus(true);
    txtRateDesc_->setMaxLength(DESC_LENGTH);
    chkDefault_ = ui::place<QCheckBox>(this, QStringLiteral("chkDefault"), QRect(180, 2745, 4965, 330), bold);
    addButtons(vb::twipsRect(-90, 3195, 7260, 780), 2880, 4140);
    cmdSave_->setEnabled(false);
    // Hidden, outside the client area: they hold the caption's parts.
    lblCode_ = ui::place(this, QStringLiteral("lblCode"), QRect(6075, 3420, 765, 255), bold);
    lblCode_->hide();
    lblRateTable_ = ui::place(this, QStringLiteral("lblRateTable"), QRect(6075, 3735, 1080, 255), bold);
    lblRateTable_->setText(QStringLiteral("???"));
    lblRateTable_->hide();

    setTabOrder(txtRateName_, txtRateDesc_);
    setTabOrder(txtRateDesc_, cmdSave_);
    setTabOrder(cmdSave_, cmdCancel_);
    // The check box comes last, after Cancel, although it stands above the buttons.
    setTabOrder(cmdCancel_, chkDefault_);

    colourOnFocus(txtRateName_, QStringLiteral("txtRateName"));
    colourOnFocus(txtRateDesc_, QStringLiteral("txtRateDesc"));
    // Connected to clicked, which setChecked does not emit; loading the flag therefore does not
    // count as a change.
    connect(chkDefault_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("chkDefault_Click"), [this] { updateSave(); }));
    connect(txtRateName_, &ui::TextBox::change, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtRateName_Change"), [this] { updateSave(); }));
    connect(txtRateDesc_, &ui::TextArea::change, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("txtRateDesc_Change"), [this] { updateSave(); }));
}

frmRate::~frmRate() = default;

// ---------------------------------------------------------------- loading

void frmRate::Form_Load()
{
    // The margin message's value as the set-up has always passed it.
    loadOnce([this] { SetStaticRES(); }, {txtRateName_, txtRateDesc_}, 65535);
}

void frmRate::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        using qvcommon::TRANSLBL;
        setWindowTitle(TRANSLBL(1020).toUpper());
        label0_->setText(TRANSLBL(1017).toUpper());
        label1_->setText(TRANSLBL(1003).toUpper());
        chkDefault_->setText(TRANSLBL(1021).toUpper());
        setButtonLook(cmdSave_, TRANSLBL(1018));
        setButtonLook(cmdCancel_, TRANSLBL(1019));
    });
}

// Rate code A of table 3: RATE 'A' in Table #3.
void frmRate::setCaption()
{
    setWindowTitle(qvcommon::TRANSLBL(1020).toUpper() + QStringLiteral(" '") + lblCode_->text() + QStringLiteral("' ") +
                   qvcommon::TRANSMSG(124) + QStringLiteral(" #") + lblRateTable_->text());
}

void frmRate::EditItem(int32_t inItemID)
{
    qvcommon::reported(MODULE, QStringLiteral("EditItem"), [&] {
        rateID_ = inItemID;
        // The join supplies the table number for the caption. A rate whose table does not exist
        // gives no row and ends in the error below.
        auto rs = qvcommon::database()->CreateRecordset(
            QStringLiteral(" SELECT R.RATEID, R.RATECODE, RT.TABLENUMBER, R.RATENAME, R.RATEDESC, R.DEFAULTRATE "
                           " FROM RATES R, RATE_TABLES RT "
                           " WHERE R.RATETABLEID = RT.RATETABLEID "
                           " AND R.RATEID = %1")
                .arg(inItemID),
            5);
        if (rs->isEOF())
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("RECORD EXPECTED BUT NOT FOUND!"));
        Form_Load();
        auto fields = rs->Fields();
        lblCode_->setText(textOf(fields->Item(1)->Value()));
        qvcommon::guarded(MODULE, QStringLiteral("lblCode_Change"), [&] { setCaption(); });
        lblRateTable_->setText(textOf(fields->Item(2)->Value()));
        qvcommon::guarded(MODULE, QStringLiteral("lblRateTable_Change"), [&] { setCaption(); });
        const QVariant isDefault = fields->Item(5)->Value();
        // Null is tested before the conversion and counts as not default.
        chkDefault_->setChecked(!isDefault.isNull() && vb::CBool(isDefault));
        // SaveItem compares against this text, so it has to use the same "0" and "1".
        defaultAsLoaded_ = chkDefault_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        txtRateName_->setText(textOf(fields->Item(3)->Value()));
        txtRateDesc_->setPlainText(textOf(fields->Item(4)->Value()));
        rateID_ = vb::CLng(fields->Item(0)->Value());
        // Releases the recordset before exec, so that it is not held while the user works in the
        // window.
        rs = nullptr;
        // Filling the window changed nothing the user typed.
        cmdSave_->setEnabled(false);
        txtRateName_->setFocus();
        exec();
    });
}

// ---------------------------------------------------------------- change rules

// Save needs a name that is not blank and a change made in the shown window.
void frmRate::updateSave()
{
    cmdSave_->setEnabled(!txtRateName_->text().trimmed().isEmpty() && isVisible());
}

// ---------------------------------------------------------------- Save and Cancel

void frmRate::cmdSave_Click()
{
    // Names are not compared with those of other rates, so two rates may share one. A blank name
    // is kept out earlier, by updateSave.
    SaveItem();
    hideWindow(false);
}

void frmRate::SaveItem()
{
    qvcommon::reported(MODULE, QStringLiteral("SaveItem"), [&] {
        // The name and the default flag together, or neither.
        qvcommon::NestedTransaction trans(MODULE, QStringLiteral("SaveItem"));
        auto rs = qvcommon::database()->CreateRecordset(
            QStringLiteral(" SELECT * FROM RATES  WHERE RATEID = %1").arg(rateID_), 1);
        if (rs->isEOF())
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("RECORD EXPECTED BUT NOT FOUND!"));
        rs->Edit();
        // Stored exactly as typed, with any blanks around the name; updateSave trims only for its
        // test.
        rs->Fields()->Item(QStringLiteral("RATENAME"))->setValue(txtRateName_->text());
        rs->Fields()->Item(QStringLiteral("RATEDESC"))->setValue(txtRateDesc_->toPlainText());
        rs->Update();
        // The row is updated and its recordset released before SetRateDefault runs, because that
        // method updates the same table by SQL and may touch this very row.
        rs = nullptr;
        const QString now = chkDefault_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // With an unchanged flag, editing the texts of a rate leaves the default where it is, even
        // if another rate holds it.
        if (now != defaultAsLoaded_)
            SetRateDefault();
        // Comes last, so an exception thrown in any step above skips it.
        trans.commit();
    });
}

// One default rate over every rate table, or none.
void frmRate::SetRateDefault()
{
    qvcommon::reported(MODULE, QStringLiteral("SetRateDefault"), [&] {
        auto db = qvcommon::database();
        // Clears before setting, which keeps the default single. If rate 7 is the default and the
        // box is ticked for rate 12, this clears 7 and the next statement sets 12. If the box is
        // unticked for rate 7, only this statement runs and no default remains.
        db->ExecuteSQL(QStringLiteral(" UPDATE RATES SET DEFAULTRATE = False WHERE DEFAULTRATE = True"));
        if (chkDefault_->isChecked())
            db->ExecuteSQL(QStringLiteral(" UPDATE RATES SET DEFAULTRATE = True WHERE RATEID = %1").arg(rateID_));
    });
}

} // namespace qvSessionLookups
