// Fixture session panel: the session editor's contract with just enough behind it to edit the
// details of a session and delete it, and to show what its host asked of it.
//   Widget properties the tests read: "refreshes" (every Refresh as
//   "id|yyyy-MM-dd or none|number|last end|options or none").
//   Buttons cmdEdit and cmdDelete follow the options of the last Refresh; cmdSave stores the
//   details typed into txtDetails, cmdCancel drops them.
#include "StandInSessionPanel.h"

#include "vb/Conversion.h"
#include "vb/DateTime.h"

namespace fxSessionPanel {

class CServer : public StandInPanel {
public:
    void Refresh(int32_t inSessionID, const QVariant& inDate, int16_t inSessionNo, const QString& sLastEndTime,
                 const QVariant& inOptions) override
    {
        if (!panel_)
            return;
        const bool dated = vb::IsDate(inDate);
        logRefresh(QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(inSessionID)
                       .arg(dated ? vb::CDate(inDate).date().toString(Qt::ISODate) : QStringLiteral("none"))
                       .arg(inSessionNo)
                       .arg(sLastEndTime)
                       .arg(inOptions.isValid() ? QString::number(inOptions.toInt()) : QStringLiteral("none")));
        if (inOptions.isValid()) {
            cmdEdit_->setEnabled(!(inOptions.toInt() & qvSessions::NOEDIT));
            cmdDelete_->setEnabled(!(inOptions.toInt() & qvSessions::NODELETE));
        }
        txtDetails_->clear();
        id_ = dated ? inSessionID : -1;
        if (!dated) {
            cmdEdit_->setEnabled(false);
            cmdDelete_->setEnabled(false);
            return;
        }
        if (id_ > 0) {
            auto rs = qvcommon::database()->CreateRecordset(
                QStringLiteral("SELECT DETAILS FROM SESSION WHERE SESSIONID = %1").arg(id_), 5);
            if (!rs->isEOF())
                txtDetails_->setText(rs->Fields()->Item(0)->Value().toString());
        }
    }

    void StartEditSession() override
    {
        if (!panel_ || editing_ || id_ <= 0)
            return;
        com::SelfRef keep(static_cast<qvSessions::ICServer*>(this));
        bool isNew = false;
        raise(&qvSessions::CServerEvents::SessionEditStart, isNew);
        begin();
    }

private:
    void addControls() override
    {
        txtDetails_ = addBox("txtDetails");
        cmdEdit_ = addButton("cmdEdit", &CServer::StartEditSession);
        cmdDelete_ = addButton("cmdDelete", &CServer::DeleteSession);
    }

    void save() override
    {
        auto db = qvcommon::database();
        db->ExecuteSQL(QStringLiteral("UPDATE SESSION SET DETAILS = '%1' WHERE SESSIONID = %2")
                           .arg(db->ParseSQLData(txtDetails_->text()))
                           .arg(id_));
        db->CommitTrans();
        editing_ = false;
        int32_t id = id_;
        raise(&qvSessions::CServerEvents::SessionUpdated, id);
    }

    QLineEdit* txtDetails_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
};

} // namespace fxSessionPanel

QV_CLASS_TABLE(QV_CLASS("qvSessions.CServer", qvSessions::CLSID_CServer, fxSessionPanel::CServer))
