// CServer: the sessions component's public class: the session panel for a host page.
#pragma once

#include "QuorvaleTextSupplier.h"
#include "com/Events.h"
#include "fSessionView.h"
#include "qvSessions.h"

#include <QPointer>

namespace qvSessions {

// Owns at most one panel, made by the first LoadForm and unloaded with the class; relays the
// panel's events to the host unchanged.
class CServer : public com::ComObject<ICServer, com::EventSource<CServerEvents>, IQValeTextSupplier>,
                private fSessionViewEvents {
public:
    CServer();
    ~CServer() override;

    void DeleteSession() override;
    void StartEditSession() override;
    QWidget* LoadForm(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    void Refresh(int32_t inSessionID, const QVariant& inDate, int16_t inSessionNo, const QString& sLastEndTime,
                 const QVariant& inOptions = QVariant()) override;

private:
    void SessionCreated(int32_t& outSessionID, QDateTime& outDate) override;
    void SessionUpdated(int32_t& outSessionID) override;
    void SessionDeleted(int32_t& outSessionID) override;
    void SessionEditStart(bool& bNewSession) override;
    void SessionEditEnd() override;

    QPointer<fSessionView> oSession_;
};

} // namespace qvSessions
