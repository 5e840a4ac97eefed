// Class id, class interface, events and edit options of the session editor component.
#pragma once

#include "com/Unknown.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

class QWidget;
struct IQuorvaleGlobalSession;

namespace qvSessions {

inline constexpr com::Guid CLSID_CServer{"{70954887-5583-4458-9BFF-CF916C8B3D37}"};

// Flags a host adds together for Refresh; a clear flag enables its button.
enum eQVSessionOptions : int32_t {
    NORESTRICTIONS = 0,
    NOEDIT = 1,
    NONEW = 2,
    NODELETE = 4,
    NOCOPYMOVE = 8,
};

// The session panel a host page embeds; the class also plays IQValeTextSupplier.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{FFE0BEC4-F636-4497-A016-3667DF7EF30F}"};
    virtual void DeleteSession() = 0;
    virtual void StartEditSession() = 0;
    // Keeps obj as the component's session (on every call) and returns the panel's window.
    virtual QWidget* LoadForm(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    // inSessionID -1 is the empty new row; inDate not a date clears the panel;
    // inOptions (eQVSessionOptions) is applied only when given (Empty when not).
    virtual void Refresh(int32_t inSessionID, const QVariant& inDate, int16_t inSessionNo, const QString& sLastEndTime,
                         const QVariant& inOptions = QVariant()) = 0;
};

struct CServerEvents : com::IUnknown {
    static constexpr com::Guid IID{"{F5B7B96A-6898-4670-A6C6-9CF2D3480E9F}"};
    virtual void SessionCreated(int32_t& outSessionID, QDateTime& outDate) = 0;
    virtual void SessionUpdated(int32_t& outSessionID) = 0;
    virtual void SessionDeleted(int32_t& outSessionID) = 0;
    // The host may call Refresh here to re-point the panel.
    virtual void SessionEditStart(bool& bNewSession) = 0;
    virtual void SessionEditEnd() = 0;
};

} // namespace qvSessions
