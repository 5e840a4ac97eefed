// Fixture session panel: the session editor's contract with just enough behind it to book,
// edit and delete sessions, and to show what its host asked of it.
//   Widget properties the tests read or set: "refreshes" (every Refresh as
//   "id|yyyy-MM-dd|number|last end"), "refreshesDuringStart" (how many came while its own New
//   raised SessionEditStart), "failStart" (StartEditSession fails after raising
//   SessionEditStart), "saveDay" (a date: new sessions are saved on that day instead).
#include "ComponentSession.h"
#include "WeekKey.h"
#include "qvSessions.h"
#include "wbnDatabase.h"
#include "wbn_CConvert.h"

#include "com/Component.h"
#include "com/Events.h"
#include "com/Factory.h"
#include "vb/DateTime.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTime>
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
                 const QVariant&) override
    {
        if (!panel_ || !inDate.canConvert<QDateTime>())
            return;
        id_ = inSessionID;
        day_ = inDate.toDateTime().date();
        QStringList log = panel_->property("refreshes").toStringList();
        log << QStringLiteral("%1|%2|%3|%4")
                   .arg(id_)
                   .arg(day_.toString(Qt::ISODate))
                   .arg(inSessionNo)
                   .arg(sLastEndTime);
        panel_->setProperty("refreshes", log);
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
        com::SelfRef keep(static_cast<qvSessions::ICServer*>(this));
        bool isNew = false;
        raise(&qvSessions::CServerEvents::SessionEditStart, isNew);
        if (panel_->property("failStart").toBool())
            throw com::ComError(com::ERR_INVALID_CALL, QStringLiteral("fxSessionPanel"),
                                QStringLiteral("Start failed"));
        begin();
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
        txtStart_ = new QLineEdit(panel_);
        txtStart_->setObjectName(QStringLiteral("txtStart"));
        txtEnd_ = new QLineEdit(panel_);
        txtEnd_->setObjectName(QStringLiteral("txtEnd"));
        row->addWidget(txtStart_);
        row->addWidget(txtEnd_);
        auto button = [&](const char* name, auto slot) {
            auto* b = new QPushButton(QString::fromLatin1(name), panel_);
            b->setObjectName(QString::fromLatin1(name));
            row->addWidget(b);
            QObject::connect(b, &QPushButton::clicked, panel_, [this, slot] {
                com::SelfRef keep(static_cast<qvSessions::ICServer*>(this));
                (this->*slot)();
            });
        };
        button("cmdNew", &CServer::cmdNew);
        button("cmdSave", &CServer::cmdSave);
        button("cmdCancel", &CServer::cmdCancel);
    }

    void begin()
    {
        qvcommon::database()->BeginTrans();
        editing_ = true;
    }

    void cmdNew()
    {
        if (editing_)
            return;
        // The edit opens on the record the host points the panel at while it hears the start.
        bool isNew = true;
        const int before = panel_->property("refreshes").toStringList().size();
        raise(&qvSessions::CServerEvents::SessionEditStart, isNew);
        panel_->setProperty("refreshesDuringStart", panel_->property("refreshes").toStringList().size() - before);
        begin();
    }

    void cmdSave()
    {
        if (!editing_)
            return;
        auto db = qvcommon::database();
        const QTime start = QTime::fromString(txtStart_->text(), QStringLiteral("HH:mm"));
        const QTime end = QTime::fromString(txtEnd_->text(), QStringLiteral("HH:mm"));
        const float hours = float(start.secsTo(end)) / 3600.0f;
        const QVariant saveDay = panel_->property("saveDay");
        const QDate day = id_ <= 0 && saveDay.isValid() ? saveDay.toDate() : day_;
        if (id_ <= 0) {
            db->ExecuteSQL(QStringLiteral("INSERT INTO SESSION (DAYDATE, WEEKNO, WEEKDAY, STARTTIME, ENDTIME, BREAK, "
                                          "HOURS) VALUES (#%1#, '%2', '%3', '%4', '%5', '00:00', %6)")
                               .arg(qvcommon::wbn_CConvert().DateToEnglishUSFormat(vb::wallDate(day, QTime(0, 0))),
                                    qvcommon::weekKey(day, 1), day.toString(QStringLiteral("ddd")).toUpper(),
                                    txtStart_->text(), txtEnd_->text(), QString::number(hours)));
            auto rs = db->CreateRecordset(QStringLiteral("SELECT MAX(SESSIONID) FROM SESSION"), 5);
            int32_t id = rs->Fields()->Item(0)->Value().toInt();
            rs = nullptr;
            db->CommitTrans();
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
            int32_t id = id_;
            raise(&qvSessions::CServerEvents::SessionUpdated, id);
        }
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
    QLineEdit* txtStart_ = nullptr;
    QLineEdit* txtEnd_ = nullptr;
    int32_t id_ = -1;
    QDate day_;
    bool editing_ = false;
};

} // namespace fxSessionPanel

QV_CLASS_TABLE(QV_CLASS("qvSessions.CServer", qvSessions::CLSID_CServer, fxSessionPanel::CServer))
