// frmRateTable: the modal window that creates or edits one rate table, one period of the chain.
#include "frmRateTable.h"

#include "ComponentSession.h"
#include "NestedTransaction.h"
#include "mSessionLookups.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"
#include "wbn_CConvert.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/DatePicker.h"
#include "ui/Place.h"
#include "ui/TextBox.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace qvSessionLookups {

namespace {

// Keeps the rate tables a chain of periods, where a table's expiry is worked out from its
// neighbours and not typed in. NewItem or EditItem fills the window and blocks; Save then
// validates the start date and stores the result. Validation does the reasoning: it looks up the
// neighbours, may move the start behind existing sessions with the user's consent, and leaves its
// answer in workStart_, workExpiry_ and precedingID_. SaveItem trusts those three fields, so it
// must run only after a validation that returned true. It writes the preceding table's new expiry,
// the table itself and any new rates in one transaction.
const QString MODULE = QStringLiteral("frmRateTable");
const QString QUORVALE_TITLE = QStringLiteral("Quorvale");
constexpr int COMMENTS_LENGTH = 255;
constexpr int RATE_CODES = 15; // "A" to "O"

// Drops the time of day, so that starts, expiries and sessions are compared as whole days. Columns
// that may be null go through optionalDate instead.
QDate dateOf(const QVariant& v)
{
    return vb::CDate(v).date();
}

// An empty result carries meaning for the callers: an expiry that is open, or a MIN or MAX over no
// sessions.
std::optional<QDate> optionalDate(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return dateOf(v);
}

// For text shown to the user. Dates inside SQL use DateToEnglishUSFormat instead, whatever the
// regional settings are.
QString shortDate(const QDate& d)
{
    return vb::Format(QVariant(vb::wallDate(d)), QStringLiteral("Short Date"));
}

} // namespace

frmRateTable::frmRateTable() : LookupDialog(MODULE, 5235, 4200)
{
    const QFont bold = fontOf(QStringLiteral("Arial"), 8.25, true);
    label0_ = ui::place(this, QStringLiteral("Label1_0"), QRect(-135, 315, 2925, 210), bold);
    label0_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dtStarts_ = ui::place<ui::DatePicker>(this, QStringLiteral("dtStarts"), QRect(2835, 270, 1410, 330));
    lblTableNumber_ = ui::place(this, QStringLiteral("lblTableNumber"), QRect(4635, 225, 495, 255),
                                fontOf(QStringLiteral("MS Sans Serif"), 8.25, true));
    lblTableNumber_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Stays hidden as a mere holder of the number: the caption is built from it and SaveItem reads
    // it back for a new table.
    lblTableNumber_->hide();
    label1_ = ui::place(this, QStringLiteral("Label1_1"), QRect(1710, 675, 1080, 255), bold);
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblExpires_ = ui::place(this, QStringLiteral("lblExpires"), QRect(2900, 675, 2475, 255));
    lblExpires_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label2_ = ui::place(this, QStringLiteral("Label1_2"), QRect(135, 1080, 2115, 255), bold);
    label2_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txtComments_ = ui::place<ui::TextArea>(this, QStringLiteral("txtComments"), QRect(150, 1305, 4965, 1710),
                                           fontOf(QStringLiteral("Courier New"), 9.75));
    txtComments_->setFrameShape(QFrame::NoFrame);
    txtComments_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtComments_->setTabChangesFocus(true);
    txtComments_->setMaxLength(COMMENTS_LENGTH);
    chkCopy_ = ui::place<QCheckBox>(this, QStringLiteral("chkCopy"), QRect(180, 3105, 4920, 330), bold);
    // NewItem shows the box only once it has found a table to copy from.
    chkCopy_->hide();
    addButtons(vb::twipsRect(-90, 3555, 7260, 780), 2790, 4050);

    colourOnFocus(txtComments_, QStringLiteral("txtComments"));
}

frmRateTable::~frmRateTable() = default;

// ---------------------------------------------------------------- loading

void frmRateTable::Form_Load()
{
    loadOnce([this] { SetStaticRES(); }, {txtComments_}, 2);
}

void frmRateTable::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        using qvcommon::TRANSLBL;
        using qvcommon::TRANSMSG;
        setWindowTitle(TRANSLBL(1022).toUpper());
        label0_->setText(TRANSMSG(125).toUpper() + QStringLiteral(" :"));
        label1_->setText(TRANSLBL(1023).toUpper() + QStringLiteral(" :"));
        label2_->setText(TRANSLBL(1015).toUpper());
        chkCopy_->setText(TRANSMSG(126).toUpper());
        setButtonLook(cmdSave_, TRANSLBL(1018));
        setButtonLook(cmdCancel_, TRANSLBL(1019));
    });
}

void frmRateTable::setTableNumber(const QString& number)
{
    lblTableNumber_->setText(number);
    qvcommon::guarded(MODULE, QStringLiteral("lblTableNumber_Change"), [&] { lblTableNumber_Change(); });
}

void frmRateTable::lblTableNumber_Change()
{
    setWindowTitle(qvcommon::TRANSLBL(1022).toUpper() + QStringLiteral(" #") + lblTableNumber_->text());
}

// Supplies the text between the # signs of the SQL date literals, which are read in US order. With
// a day-first text, 5 March could be taken for 3 May.
QString frmRateTable::DateToEnglishUSFormat(const QDate& d) const
{
    return qvcommon::reported(MODULE, QStringLiteral("DateToEnglishUSFormat"),
                              [&] { return qvcommon::wbn_CConvert().DateToEnglishUSFormat(vb::wallDate(d)); });
}

// ---------------------------------------------------------------- opening

void frmRateTable::EditItem(int32_t inItemID)
{
    qvcommon::reported(MODULE, QStringLiteral("EditItem"), [&] {
        rateTableID_ = inItemID;
        auto rs = qvcommon::database()->CreateRecordset(
            QStringLiteral(" SELECT RATETABLEID, TABLENUMBER, STARTDATE, EXPIRYDATE, COMMENTS FROM RATE_TABLES "
                           "WHERE RATETABLEID = %1")
                .arg(inItemID),
            5);
        if (rs->isEOF())
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("RECORD EXPECTED BUT NOT FOUND!"));
        Form_Load();
        auto fields = rs->Fields();
        setTableNumber(textOf(fields->Item(1)->Value()));
        // Shown for information only. What gets stored comes from workExpiry_, which validation
        // computes.
        const auto expiry = optionalDate(fields->Item(3)->Value());
        lblExpires_->setText(expiry ? shortDate(*expiry) : QString());
        dtStarts_->setValue(dateOf(fields->Item(2)->Value()));
        txtComments_->setPlainText(textOf(fields->Item(4)->Value()));
        chkCopy_->hide();
        // Clears a source left by an earlier NewItem on this window, so that saving an edited
        // table cannot copy rates into it.
        copySource_ = 0;
        exec();
    });
}

void frmRateTable::NewItem(const QVariant& vCopyRTID)
{
    qvcommon::reported(MODULE, QStringLiteral("NewItem"), [&] {
        rateTableID_ = -1;
        copySource_ = 0;
        Form_Load();
        // Sorted downwards so that the first row holds the highest number. The same set is
        // searched for the copy source further down, which is why whole rows are read.
        auto rs = qvcommon::database()->CreateRecordset(
            QStringLiteral(" SELECT * FROM RATE_TABLES ORDER BY TABLENUMBER DESC "), 5);
        lblExpires_->setText(QString());
        chkCopy_->hide();
        if (rs->isEOF()) {
            setTableNumber(QStringLiteral("1"));
        } else {
            const int32_t highest = vb::CLng(rs->Fields()->Item(QStringLiteral("TABLENUMBER"))->Value());
            // SaveItem converts the number with CInt, whose range ends at 32767. The next number
            // would not fit, so the window is not opened.
            if (highest >= 32767)
                throw com::ComError(com::ERR_OVERFLOW);
            // One above the highest, so 12 is followed by 13; gaps lower down are not filled.
            setTableNumber(QString::number(highest + 1));
            // Null, an invalid variant and an empty text all mean that there is nothing to copy
            // from.
            if (!vCopyRTID.isNull() && vCopyRTID.isValid() && !vCopyRTID.toString().isEmpty()) {
                const int32_t source = vb::CLng(vCopyRTID);
                // Moves the set from the highest table to the source, so the TABLENUMBER read next
                // is the source's own.
                rs->FindFirst(QStringLiteral("RATETABLEID=%1").arg(source));
                // A source that is no rate table offers no copy.
                if (!rs->NoMatch()) {
                    chkCopy_->setText(qvcommon::TRANSMSG(127) + QStringLiteral(" #") +
                                      textOf(rs->Fields()->Item(QStringLiteral("TABLENUMBER"))->Value()));
                    // Unticked at each opening, so rates are copied only if the user asks for it
                    // this time.
                    chkCopy_->setChecked(false);
                    chkCopy_->show();
                    copySource_ = source;
                }
            }
        }
        // Today is only a suggestion; it is validated like any other date when saved.
        dtStarts_->setValue(vb::Date().date());
        cmdSave_->setEnabled(true);
        exec();
    });
}

// ---------------------------------------------------------------- Save and Cancel

void frmRateTable::cmdSave_Click()
{
    // A refused date keeps the window open, and the work fields are then not used.
    if (!ValidateForm())
        return;
    SaveItem();
    hideWindow(false);
}

bool frmRateTable::ValidateForm()
{
    // NewItem sets -1, and SaveItem replaces it with the real id once the table is stored.
    return qvcommon::reported(MODULE, QStringLiteral("ValidateForm"),
                              [&] { return rateTableID_ == -1 ? ValidateNewRateTable() : ValidateUpdatedRateTable(); });
}

// ---------------------------------------------------------------- the chain

void frmRateTable::showClash()
{
    using qvcommon::TRANSMSG;
    vb::MsgBox(TRANSMSG(130) + QStringLiteral("\n\n") + TRANSMSG(131), vb::vbOKOnly | vb::vbInformation, LISTS_TITLE);
}

// Does not exclude the table being edited. ValidateUpdatedRateTable returns before this call when
// the start equals the stored one, so a match there is another table.
bool frmRateTable::clashes(const QDate& start)
{
    auto rs = qvcommon::database()->CreateRecordset(
        QStringLiteral(" SELECT RATETABLEID FROM RATE_TABLES WHERE STARTDATE = #%1#").arg(DateToEnglishUSFormat(start)),
        5);
    return !rs->isEOF();
}

// Finds the table with the latest start strictly before the given day. With starts on 1 January, 1
// April and 1 July, 1 May gives the April table; passing that table as otherThan gives the January
// one.
std::optional<frmRateTable::Neighbour> frmRateTable::preceding(const QDate& start, int32_t otherThan)
{
    QString sql = QStringLiteral(" SELECT * FROM RATE_TABLES "
                                 " WHERE STARTDATE = ("
                                 "    SELECT MAX(STARTDATE) FROM RATE_TABLES "
                                 "    WHERE STARTDATE < #%1#")
                      .arg(DateToEnglishUSFormat(start));
    // The exclusion belongs inside the subquery. Outside it, MAX could still pick the excluded
    // table's own start, and the outer query would then find no row.
    if (otherThan > 0)
        sql += QStringLiteral("     AND RATETABLEID <> %1").arg(otherThan);
    sql += QStringLiteral(")");
    auto rs = qvcommon::database()->CreateRecordset(sql, 5);
    // Without an earlier table MAX is null, and a comparison with null matches no row.
    if (rs->isEOF())
        return std::nullopt;
    auto fields = rs->Fields();
    return Neighbour{vb::CLng(fields->Item(QStringLiteral("RATETABLEID"))->Value()),
                     dateOf(fields->Item(QStringLiteral("STARTDATE"))->Value()),
                     optionalDate(fields->Item(QStringLiteral("EXPIRYDATE"))->Value())};
}

// The mirror of preceding: the earliest start strictly after the day. It may return the table
// being edited, so callers compare the id where that matters.
std::optional<frmRateTable::Neighbour> frmRateTable::following(const QDate& start)
{
    auto rs = qvcommon::database()->CreateRecordset(QStringLiteral(" SELECT * FROM RATE_TABLES "
                                                                   " WHERE STARTDATE = ("
                                                                   "    SELECT MIN(STARTDATE) FROM RATE_TABLES "
                                                                   "    WHERE STARTDATE > #%1#)")
                                                        .arg(DateToEnglishUSFormat(start)),
                                                    5);
    if (rs->isEOF())
        return std::nullopt;
    auto fields = rs->Fields();
    return Neighbour{vb::CLng(fields->Item(QStringLiteral("RATETABLEID"))->Value()),
                     dateOf(fields->Item(QStringLiteral("STARTDATE"))->Value()),
                     optionalDate(fields->Item(QStringLiteral("EXPIRYDATE"))->Value())};
}

// Sessions refer to a rate, not to a table, so the way to the table leads through RATES. The given
// day itself is included.
std::optional<QDate> frmRateTable::lastSessionFrom(int32_t rateTableID, const QDate& day)
{
    auto rs = qvcommon::database()->CreateRecordset(QStringLiteral(" SELECT MAX(DAYDATE) "
                                                                   " FROM SESSION SL, RATES R "
                                                                   " WHERE SL.RATEID = R.RATEID "
                                                                   " AND R.RATETABLEID = %1"
                                                                   " AND SL.DAYDATE >= #%2#")
                                                        .arg(rateTableID)
                                                        .arg(DateToEnglishUSFormat(day)),
                                                    5);
    // An aggregate without grouping returns one row even when nothing matches, so there is no
    // end-of-set test; the value is then null.
    return optionalDate(rs->Fields()->Item(0)->Value());
}

// The start of the next table other than the one in the window. If an April table is moved to 1
// March, following finds that table itself, so the search goes on from its start. A new table has
// id -1, which matches none.
std::optional<QDate> frmRateTable::nextStart(const QDate& start)
{
    auto after = following(start);
    if (after && after->id == rateTableID_)
        after = following(after->start);
    return after ? std::optional<QDate>(after->start) : std::nullopt;
}

// Handles sessions that the preceding table would lose if it ended just before start. None means
// there are none, Accepted means start has been moved, and Declined means the user has already
// seen a message and the save must stop.
frmRateTable::Proposal frmRateTable::proposeAfterSessions(int32_t precedingID, QDate& start)
{
    const auto last = lastSessionFrom(precedingID, start);
    if (!last)
        return Proposal::None;
    using qvcommon::TRANSMSG;
    // The first day after the last such session: with start on 10 March and a last session on 14
    // March, 15 March is proposed.
    const QDate proposed = last->addDays(1);
    // Sessions of the preceding table on or after the next table's start: no day keeps the chain.
    if (const auto next = nextStart(start); next && proposed >= *next) {
        showClash();
        return Proposal::Declined;
    }
    // start is changed only after OK, so a declined proposal leaves the caller's date as it was.
    if (vb::MsgBox(TRANSMSG(135) + QStringLiteral("\n\n") + TRANSMSG(136) + QStringLiteral(" ") + shortDate(proposed) +
                       QStringLiteral("."),
                   vb::vbOKCancel | vb::vbInformation, QUORVALE_TITLE) != vb::vbOK)
        return Proposal::Declined;
    start = proposed;
    return Proposal::Accepted;
}

bool frmRateTable::ValidateNewRateTable()
{
    return qvcommon::reported(MODULE, QStringLiteral("ValidateNewRateTable"), [&] {
        QDate start = dtStarts_->value().date();
        // A proposed date is checked again like the user's own.
        for (;;) {
            // A start day identifies one table in the chain; two with the same start would have no
            // order between them.
            if (clashes(start)) {
                showClash();
                return false;
            }
            std::optional<QDate> expiry;
            int32_t precedingID = 0;
            if (const auto before = preceding(start, 0)) {
                // Accepted makes the loop begin again, because the moved date may have other
                // neighbours. If the preceding table is still the same, it now has no session on
                // or after the start and the answer becomes None.
                if (const Proposal p = proposeAfterSessions(before->id, start); p != Proposal::None) {
                    if (p == Proposal::Declined)
                        return false;
                    continue;
                }
                // The new table takes over the rest of the preceding period.
                precedingID = before->id;
                // Empty if the preceding period is open. A following table overrides this: with
                // the next start on 1 July, the new table expires on 30 June.
                expiry = before->expiry;
            }
            if (const auto after = following(start))
                expiry = after->start.addDays(-1);
            // The result is published only once the checks have passed. SaveItem takes the three
            // values from here.
            workStart_ = start;
            workExpiry_ = expiry;
            precedingID_ = precedingID;
            return true;
        }
    });
}

bool frmRateTable::ValidateUpdatedRateTable()
{
    return qvcommon::reported(MODULE, QStringLiteral("ValidateUpdatedRateTable"), [&] {
        using qvcommon::TRANSMSG;
        auto rs = qvcommon::database()->CreateRecordset(
            QStringLiteral(" SELECT * FROM RATE_TABLES WHERE RateTableID = %1").arg(rateTableID_), 5);
        if (rs->isEOF())
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("Record expected but not found!"));
        // The reference is the stored period, read afresh, and not what the window shows.
        const QDate storedStart = dateOf(rs->Fields()->Item(QStringLiteral("STARTDATE"))->Value());
        const auto storedExpiry = optionalDate(rs->Fields()->Item(QStringLiteral("EXPIRYDATE"))->Value());
        rs = nullptr;
        const QString invalidTitle = TRANSMSG(129).toUpper();
        // The table before this one in the chain: the new start may not reach back past its start.
        const auto chainBefore = preceding(storedStart, rateTableID_);
        QDate start = dtStarts_->value().date();
        for (;;) {
            // Set before the checks, so that an unchanged start leaves with the stored dates and
            // no preceding table; saving then changes the comments alone.
            workStart_ = start;
            workExpiry_ = storedExpiry;
            precedingID_ = 0;
            if (start == storedStart)
                return true;
            // A start after the table's own expiry would turn the period round. The case of equal
            // days is refused further down with a message of its own.
            if (storedExpiry && start > *storedExpiry) {
                vb::MsgBox(TRANSMSG(128), vb::vbOKOnly | vb::vbExclamation, invalidTitle);
                return false;
            }
            // Going back past the start of the table before would swap the two in the chain. With
            // that start on 1 January, 2 January passes this test and 31 December does not.
            if (clashes(start) || (chainBefore && start < chainBefore->start)) {
                showClash();
                return false;
            }
            // A moved start must leave at least one more day before the expiry: with an expiry on
            // 31 March, 30 March is the latest.
            if (storedExpiry && start == *storedExpiry) {
                vb::MsgBox(TRANSMSG(132), vb::vbOKOnly | vb::vbExclamation, QUORVALE_TITLE);
                return false;
            }
            // MINDATE is the first day already recorded against one of this table's rates; null if
            // there is none.
            auto first = qvcommon::database()->CreateRecordset(QStringLiteral(" SELECT MIN(SL.DayDate) AS MinDate "
                                                                              " FROM SESSION AS SL, RATES AS R "
                                                                              " WHERE SL.RATEID = R.RATEID "
                                                                              " AND R.RATETABLEID = %1")
                                                                   .arg(rateTableID_),
                                                               5);
            const auto earliest = optionalDate(first->Fields()->Item(QStringLiteral("MINDATE"))->Value());
            // Sessions must not fall before their own table begins. With the earliest on 5 March,
            // a start on 5 March is accepted and 6 March is refused.
            if (earliest && start > *earliest) {
                vb::MsgBox(TRANSMSG(133) + QStringLiteral(" ") + shortDate(*earliest) + QStringLiteral(" ") +
                               TRANSMSG(134),
                           vb::vbOKOnly | vb::vbExclamation, invalidTitle);
                return false;
            }
            // The table itself is left out: when the start moves later, its stored start is the
            // latest one before the new date and would be found as its own predecessor.
            if (const auto before = preceding(start, rateTableID_)) {
                if (const Proposal p = proposeAfterSessions(before->id, start); p != Proposal::None) {
                    if (p == Proposal::Declined)
                        return false;
                    // The accepted date goes through the whole set of checks again, including
                    // those against this table's expiry and its first session.
                    continue;
                }
                // Tells SaveItem to move that table's expiry, so the two periods still meet after
                // the start has shifted.
                precedingID_ = before->id;
            }
            // The table after the new start is this one itself while the start moves earlier.
            if (const auto after = following(start); after && after->id != rateTableID_)
                workExpiry_ = after->start.addDays(-1);
            return true;
        }
    });
}

// ---------------------------------------------------------------- storing

void frmRateTable::SaveItem()
{
    qvcommon::reported(MODULE, QStringLiteral("SaveItem"), [&] {
        auto db = qvcommon::database();
        const bool exists = rateTableID_ > 0;
        // The preceding table's new expiry, the table and its rates: all of it or nothing.
        int32_t id = rateTableID_;
        qvcommon::NestedTransaction trans(MODULE, QStringLiteral("SaveItem"));
        // The preceding table ends the day before this one starts: a start on 1 April gives it 31
        // March. Zero means there is none, or that the start is unchanged.
        if (precedingID_ > 0)
            db->ExecuteSQL(QStringLiteral(" UPDATE RATE_TABLES "
                                          " SET EXPIRYDATE = #%1# "
                                          " WHERE RATETABLEID = %2")
                               .arg(DateToEnglishUSFormat(workStart_.addDays(-1)))
                               .arg(precedingID_));
        QString sql = QStringLiteral(" SELECT * FROM RATE_TABLES ");
        if (exists)
            sql += QStringLiteral(" WHERE RATETABLEID = %1").arg(rateTableID_);
        auto rs = db->CreateRecordset(sql, 1);
        if (!exists) {
            rs->AddNew();
            // The number is given once, at creation; editing a table does not renumber it.
            rs->Fields()->Item(QStringLiteral("TABLENUMBER"))->setValue(vb::CInt(lblTableNumber_->text()));
            // Read from the added row before Update, and needed below as the owner of the new
            // rates.
            id = vb::CLng(rs->Fields()->Item(QStringLiteral("RATETABLEID"))->Value());
        } else {
            if (rs->isEOF())
                throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("RECORD EXPECTED BUT NOT FOUND!"));
            rs->Edit();
        }
        auto fields = rs->Fields();
        fields->Item(QStringLiteral("STARTDATE"))->setValue(vb::wallDate(workStart_));
        // Null is stored for an open period, the same form that optionalDate reads back.
        fields->Item(QStringLiteral("EXPIRYDATE"))
            ->setValue(workExpiry_ ? QVariant(vb::wallDate(*workExpiry_)) : QVariant::fromValue(nullptr));
        fields->Item(QStringLiteral("COMMENTS"))->setValue(txtComments_->toPlainText());
        // The table is stored before its rates, which refer to it by id.
        rs->Update();
        rs = nullptr;
        // Both conditions are needed: the box may keep a tick from an earlier opening, whereas
        // copySource_ is set anew by each one.
        if (chkCopy_->isChecked() && copySource_ > 0) {
            db->ExecuteSQL(QStringLiteral(" INSERT INTO RATES (RATECODE, RATETABLEID, RATENAME, RATEDESC, "
                                          "DEFAULTRATE) "
                                          " SELECT RATECODE, %1, RATENAME, RATEDESC, DEFAULTRATE "
                                          " FROM RATES WHERE RATETABLEID = %2")
                               .arg(id)
                               .arg(copySource_));
        } else if (!exists) {
            // Without a copy, a new table gets one rate per code with just the code and the table
            // id filled in: i = 0 gives "A" and i = 14 gives "O". frmRate later edits these rows.
            auto rates = db->CreateRecordset(QStringLiteral(" SELECT * FROM RATES "), 1);
            for (int i = 0; i < RATE_CODES; ++i) {
                rates->AddNew();
                rates->Fields()->Item(QStringLiteral("RATECODE"))->setValue(QString(QChar(u'A' + i)));
                rates->Fields()->Item(QStringLiteral("RATETABLEID"))->setValue(id);
                rates->Update();
            }
        }
        trans.commit();
        // Taken only once stored: a failed save leaves the window a new item, to be saved again.
        rateTableID_ = id;
    });
}

} // namespace qvSessionLookups
