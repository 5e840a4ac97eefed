// The part of the session panel's contract that the pages' stand-in panels share: the panel
// window, a row of boxes and buttons, deleting the session shown, saving and cancelling an
// edit in the data file's transaction. A suite's stand-in adds its boxes, what a Refresh shows
// and what a save stores.
//   Widget property the tests read: "refreshes" (every Refresh, as the stand-in writes it).
#pragma once

#include "ComponentSession.h"
#include "qvSessions.h"
#include "wbnDatabase.h"

#include "com/Component.h"
#include "com/Events.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace fxSessionPanel {

class StandInPanel : public com::ComObject<qvSessions::ICServer, com::EventSource<qvSessions::CServerEvents>> {
public:
    ~StandInPanel() override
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

    void DeleteSession() override
    {
        if (!panel_ || editing_ || id_ <= 0)
            return;
        com::SelfRef keep(static_cast<qvSessions::ICServer*>(this));
        qvcommon::database()->ExecuteSQL(QStringLiteral("DELETE FROM SESSION WHERE SESSIONID = %1").arg(id_));
        int32_t id = id_;
        raise(&qvSessions::CServerEvents::SessionDeleted, id);
    }

protected:
    // The suite's boxes and buttons, ahead of cmdSave and cmdCancel.
    virtual void addControls() = 0;
    // Stores the edit, commits it and tells the host what was saved.
    virtual void save() = 0;

    QLineEdit* addBox(const char* name)
    {
        auto* box = new QLineEdit(panel_);
        box->setObjectName(QString::fromLatin1(name));
        row_->addWidget(box);
        return box;
    }
    template <class Panel> QPushButton* addButton(const char* name, void (Panel::*slot)())
    {
        auto* b = new QPushButton(QString::fromLatin1(name), panel_);
        b->setObjectName(QString::fromLatin1(name));
        row_->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, panel_, [this, slot] {
            com::SelfRef keep(static_cast<qvSessions::ICServer*>(this));
            (static_cast<Panel*>(this)->*slot)();
        });
        return b;
    }
    void logRefresh(const QString& entry)
    {
        QStringList log = panel_->property("refreshes").toStringList();
        log << entry;
        panel_->setProperty("refreshes", log);
    }
    void begin()
    {
        qvcommon::database()->BeginTrans();
        editing_ = true;
    }

    QPointer<QWidget> panel_;
    int32_t id_ = -1;
    bool editing_ = false;

private:
    void build()
    {
        panel_ = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        panel_->setObjectName(QStringLiteral("fxSessionPanel"));
        row_ = new QHBoxLayout(panel_);
        addControls();
        addButton("cmdSave", &StandInPanel::cmdSave);
        addButton("cmdCancel", &StandInPanel::cmdCancel);
    }
    void cmdSave()
    {
        if (!editing_)
            return;
        save();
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

    QHBoxLayout* row_ = nullptr;
};

} // namespace fxSessionPanel
