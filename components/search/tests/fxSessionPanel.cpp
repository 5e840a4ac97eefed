// Fixture session panel: the session editor's contract with just enough behind it to edit the
// details of a session and delete it, and to show what its host asked of it.
//   Widget properties the tests read: "refreshes" (every Refresh as
//   "id|yyyy-MM-dd or none|number|last end|options or none").
//   Buttons cmdEdit and cmdDelete follow the options of the last Refresh; cmdSave stores the
//   details typed into txtDetails, cmdCancel drops them.
#include "ComponentSession.h"
#include "qvSessions.h"
#include "wbnDatabase.h"

#include "com/Component.h"
#include "com/Events.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace fxSessionPanel {

class CServer : public com::ComObject<qvSessions::ICServer, com::EventSource<qvSessions::CServerEvents>> {
public:
    ~CServer() override
    {
        if (panel_)
            panel_->deleteLater();
    }

    QWidget* LoadForm(const com::ComPtr<IQuorvaleGlobalSession>& obj) override
    {
        qvcommon::setSession(obj);
        if (!panel_)
            build();
        return panel_;
    }

    void Refresh(int32_t inSessionID, const QVariant& inDate, int16_t inSessionNo, const QString& sLastEndTime,
                 const QVariant& inOptions) override
    {
        if (!panel_)
            return;
        const bool dated = vb::IsDate(inDate);
        QStringList log = panel_->property("refreshes").toStringList();
        log << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(inSessionID)
                   .arg(dated ? vb::CDate(inDate).date().toString(Qt::ISODate) : QStringLiteral("none"))
                   .arg(inSessionNo)
                   .arg(sLastEndTime)
                   .arg(inOptions.isValid() ? QString::number(inOptions.toInt()) : QStringLiteral("none"));
        panel_->setProperty("refreshes", log);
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
        qvcommon::database()->BeginTrans();
        editing_ = true;
    }

    void DeleteSession() override
    {
        if (!panel_ || editing_ || id_ <= 0)
            return;
        com::SelfRef keep(static_cast<qvSessions::ICServer*>(this));
        qvcommon::database()->ExecuteSQL(QStringLiteral("DELETE FROM SESSION WHERE SESSIONID = %1").arg(id_));
        int32_t id = id_;
        raise(&qvSessions::CServerEvents::SessionDeleted, id);
    }

private:
    void build()
    {
        panel_ = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        panel_->setObjectName(QStringLiteral("fxSessionPanel"));
        auto* row = new QHBoxLayout(panel_);
        txtDetails_ = new QLineEdit(panel_);
        txtDetails_->setObjectName(QStringLiteral("txtDetails"));
        row->addWidget(txtDetails_);
        auto button = [&](const char* name, void (CServer::*slot)()) {
            auto* b = new QPushButton(QString::fromLatin1(name), panel_);
            b->setObjectName(QString::fromLatin1(name));
            row->addWidget(b);
            QObject::connect(b, &QPushButton::clicked, panel_, [this, slot] {
                com::SelfRef keep(static_cast<qvSessions::ICServer*>(this));
                (this->*slot)();
            });
            return b;
        };
        cmdEdit_ = button("cmdEdit", &CServer::StartEditSession);
        cmdDelete_ = button("cmdDelete", &CServer::DeleteSession);
        button("cmdSave", &CServer::cmdSave);
        button("cmdCancel", &CServer::cmdCancel);
    }

    void cmdSave()
    {
        if (!editing_)
            return;
        auto db = qvcommon::database();
        db->ExecuteSQL(QStringLiteral("UPDATE SESSION SET DETAILS = '%1' WHERE SESSIONID = %2")
                           .arg(db->ParseSQLData(txtDetails_->text()))
                           .arg(id_));
        db->CommitTrans();
        editing_ = false;
        int32_t id = id_;
        raise(&qvSessions::CServerEvents::SessionUpdated, id);
        raise(&qvSessions::CServerEvents::SessionEditEnd);
    }

    void cmdCancel()
    {
        if (!editing_)
            return;
        qvcommon::database()->RollBack();
        editing_ = false;
        raise(&qvSessions::CServerEvents::SessionEditEnd);
    }

    QPointer<QWidget> panel_;
    QLineEdit* txtDetails_ = nullptr;
    QPushButton* cmdEdit_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
    int32_t id_ = -1;
    bool editing_ = false;
};

} // namespace fxSessionPanel

QV_CLASS_TABLE(QV_CLASS("qvSessions.CServer", qvSessions::CLSID_CServer, fxSessionPanel::CServer))
