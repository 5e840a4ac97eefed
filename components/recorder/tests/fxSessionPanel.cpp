// Fixture session panel: the session editor's contract with just enough behind it to book,
// edit and delete sessions, and to show what its host asked of it.
//   Widget properties the tests read or set: "refreshes" (every Refresh as
//   "id|yyyy-MM-dd|number|last end"), "refreshesDuringStart" (how many came while its own New
//   raised SessionEditStart), "failStart" (StartEditSession fails after raising
//   SessionEditStart), "saveDay" (a date: new sessions are saved on that day instead).
#include "StandInSessionPanel.h"
#include "WeekKey.h"
#include "wbn_CConvert.h"

#include "com/Factory.h"
#include "vb/DateTime.h"

#include <QTime>

namespace fxSessionPanel {

// Shows one SESSION row in two text boxes, writes it back with direct SQL and tells its host by
// events. Refresh picks the record and day; StartEditSession or the New button raises
// SessionEditStart and then opens the edit; save commits the row and raises SessionCreated or
// SessionUpdated. The members id_, day_ and editing_ carry the state between these calls, so a
// Refresh has to come before an edit that is to be saved.
class CServer : public StandInPanel {
public:
    void Refresh(int32_t inSessionID, const QVariant& inDate, int16_t inSessionNo, const QString& sLastEndTime,
                 const QVariant&) override
    {
        // A value that is no date leaves the record shown before in place and is not logged.
        if (!panel_ || !inDate.canConvert<QDateTime>())
            return;
        id_ = inSessionID;
        day_ = inDate.toDateTime().date();
        // Logged before the row is read, so a Refresh for an id with no row still counts.
        logRefresh(
            QStringLiteral("%1|%2|%3|%4").arg(id_).arg(day_.toString(Qt::ISODate)).arg(inSessionNo).arg(sLastEndTime));
        // Emptied first, so a new session or a missing row does not show the times of the previous
        // one.
        txtStart_->clear();
        txtEnd_->clear();
        if (id_ > 0) {
            auto rs = qvcommon::database()->CreateRecordset(
                QStringLiteral("SELECT STARTTIME, ENDTIME FROM SESSION WHERE SESSIONID = %1").arg(id_), 5);
            if (!rs->isEOF()) {
                txtStart_->setText(rs->Fields()->Item(0)->Value().toString());
                txtEnd_->setText(rs->Fields()->Item(1)->Value().toString());
            }
        }
    }

    void StartEditSession() override
    {
        if (!panel_ || editing_)
            return;
        // The panel holds itself for the rest of the call, as a handler of the event may let go of
        // it.
        com::SelfRef keep(static_cast<qvSessions::ICServer*>(this));
        bool isNew = false;
        raise(&qvSessions::CServerEvents::SessionEditStart, isNew);
        // By now the host has heard the start, but begin() is not reached, so the host meets an
        // error in the middle of its own change of state.
        if (panel_->property("failStart").toBool())
            throw com::ComError(com::ERR_INVALID_CALL, QStringLiteral("fxSessionPanel"),
                                QStringLiteral("Start failed"));
        begin();
    }

private:
    void addControls() override
    {
        txtStart_ = addBox("txtStart");
        txtEnd_ = addBox("txtEnd");
        addButton("cmdNew", &CServer::cmdNew);
    }

    void cmdNew()
    {
        if (editing_)
            return;
        // The edit opens on the record the host points the panel at while it hears the start.
        bool isNew = true;
        // With 3 entries before the event and 5 after it, the host refreshed 2 times while hearing
        // the start.
        const int before = panel_->property("refreshes").toStringList().size();
        // isNew goes to the host only. save() looks at id_, so it inserts a row only if the panel
        // stands on an id of zero or less.
        raise(&qvSessions::CServerEvents::SessionEditStart, isNew);
        panel_->setProperty("refreshesDuringStart", panel_->property("refreshes").toStringList().size() - before);
        begin();
    }

    void save() override
    {
        auto db = qvcommon::database();
        const QTime start = QTime::fromString(txtStart_->text(), QStringLiteral("HH:mm"));
        const QTime end = QTime::fromString(txtEnd_->text(), QStringLiteral("HH:mm"));
        // 09:00 to 11:30 is 9000 seconds, stored as 2.5. A time that cannot be read gives 0.
        const float hours = float(start.secsTo(end)) / 3600.0f;
        const QVariant saveDay = panel_->property("saveDay");
        // saveDay diverts new sessions only; an existing one keeps its day, which the UPDATE below
        // does not touch.
        const QDate day = id_ <= 0 && saveDay.isValid() ? saveDay.toDate() : day_;
        if (id_ <= 0) {
            db->ExecuteSQL(QStringLiteral("INSERT INTO SESSION (DAYDATE, WEEKNO, WEEKDAY, STARTTIME, ENDTIME, BREAK, "
                                          "HOURS) VALUES (#%1#, '%2', '%3', '%4', '%5', '00:00', %6)")
                               .arg(qvcommon::wbn_CConvert().DateToEnglishUSFormat(vb::wallDate(day, QTime(0, 0))),
                                    qvcommon::weekKey(day, 1), day.toString(QStringLiteral("ddd")).toUpper(),
                                    txtStart_->text(), txtEnd_->text(), QString::number(hours)));
            // The highest id is taken for the row just inserted, which relies on ids that grow.
            auto rs = db->CreateRecordset(QStringLiteral("SELECT MAX(SESSIONID) FROM SESSION"), 5);
            int32_t id = rs->Fields()->Item(0)->Value().toInt();
            rs = nullptr;
            db->CommitTrans();
            // Cleared before the event, so a handler may start the next edit; StartEditSession
            // returns at once while editing_ is set.
            editing_ = false;
            QDateTime when = vb::wallDate(day);
            raise(&qvSessions::CServerEvents::SessionCreated, id, when);
        } else {
            db->ExecuteSQL(QStringLiteral("UPDATE SESSION SET STARTTIME = '%1', ENDTIME = '%2', HOURS = %3 "
                                          "WHERE SESSIONID = %4")
                               .arg(txtStart_->text(), txtEnd_->text(), QString::number(hours))
                               .arg(id_));
            db->CommitTrans();
            editing_ = false;
            // A local copy goes out with the event, so a handler's Refresh, which sets id_, leaves
            // the reported id alone.
            int32_t id = id_;
            raise(&qvSessions::CServerEvents::SessionUpdated, id);
        }
    }

    QLineEdit* txtStart_ = nullptr;
    QLineEdit* txtEnd_ = nullptr;
    QDate day_;
};

} // namespace fxSessionPanel

QV_CLASS_TABLE(QV_CLASS("qvSessions.CServer", qvSessions::CLSID_CServer, fxSessionPanel::CServer))
