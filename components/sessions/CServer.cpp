// CServer: the sessions component's public class: the session panel for a host page.
#include "CServer.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "com/Component.h"
#include "com/Factory.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Variant.h"

#include <QDir>

namespace qvSessions {

namespace {
// The name that failures in this class are reported under, joined below by the name of the member
// they came through.
const QString MODULE = QStringLiteral("CServer");
} // namespace

// The help file path is built from the program folder, so it does not depend on the current
// directory.
CServer::CServer()
{
    qvcommon::setHelpFile(QDir(com::programFolder()).filePath(QStringLiteral("qvRecorder.hlp")));
}

// Detaches the panel before unloading it, so that the panel does not keep an owner that is going
// away. Nothing may escape a destructor, or the program would end, hence the empty catch.
CServer::~CServer()
{
    try {
        if (oSession_) {
            oSession_->setOwner(nullptr);
            oSession_->Terminate();
            // Later: the panel may be inside one of its own handlers, raising an event.
            oSession_->deleteLater();
        }
    } catch (...) {
    }
}

QWidget* CServer::LoadForm(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // Keeps this object alive until the call returns, even if the host drops its last reference
    // meanwhile.
    com::SelfRef keep(static_cast<ICServer*>(this));
    // Taken first, so that every report below goes through the new session.
    qvcommon::setSession(obj);
    try {
        // A later call returns the panel already made. The QPointer turns null when the widget is
        // destroyed elsewhere, for example with its parent, and then a new panel is made.
        if (!oSession_) {
            oSession_ = new fSessionView();
            oSession_->setOwner(this);
        }
        return oSession_;
    } catch (...) {
        // Does not return: the function has no value to give after this point.
        qvcommon::reraise(MODULE, QStringLiteral("LoadForm"));
    }
}

void CServer::Refresh(int32_t inSessionID, const QVariant& inDate, int16_t inSessionNo, const QString& sLastEndTime,
                      const QVariant& inOptions)
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    try {
        if (!oSession_)
            return;
        // A missing argument and a Null both mean "leave the edit options as they are"; 0 is a
        // real value and is passed on.
        const bool hasOptions = inOptions.isValid() && !vb::isNull(inOptions);
        // Without a readable date the panel is emptied, whatever the session id says.
        if (vb::IsDate(inDate)) {
            oSession_->RefreshSessionDetails(inSessionID, vb::CDate(inDate), inSessionNo, sLastEndTime);
            if (hasOptions)
                oSession_->SetEditOptions(vb::CLng(inOptions));
        } else {
            if (hasOptions)
                oSession_->SetEditOptions(vb::CLng(inOptions));
            oSession_->ClearExistingValues();
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("Refresh"));
    }
}

void CServer::StartEditSession()
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    try {
        if (oSession_)
            oSession_->StartSessionEdit(false, 0);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("StartEditSession"));
    }
}

void CServer::DeleteSession()
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    try {
        if (oSession_)
            oSession_->DeleteCurrentSession();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("DeleteSession"));
    }
}

void CServer::SessionCreated(int32_t& outSessionID, QDateTime& outDate)
{
    // The lambda captures by reference, so raise works on the panel's own variables and not on
    // copies. The same holds for the other relays that carry arguments.
    qvcommon::reported(MODULE, QStringLiteral("oSession_SessionCreated"),
                       [&] { raise(&CServerEvents::SessionCreated, outSessionID, outDate); });
}

void CServer::SessionUpdated(int32_t& outSessionID)
{
    qvcommon::reported(MODULE, QStringLiteral("oSession_SessionUpdated"),
                       [&] { raise(&CServerEvents::SessionUpdated, outSessionID); });
}

void CServer::SessionDeleted(int32_t& outSessionID)
{
    qvcommon::reported(MODULE, QStringLiteral("oSession_SessionDeleted"),
                       [&] { raise(&CServerEvents::SessionDeleted, outSessionID); });
}

void CServer::SessionEditStart(bool& bNewSession)
{
    qvcommon::reported(MODULE, QStringLiteral("oSession_SessionEditStart"),
                       [&] { raise(&CServerEvents::SessionEditStart, bNewSession); });
}

void CServer::SessionEditEnd()
{
    qvcommon::reported(MODULE, QStringLiteral("oSession_SessionEditEnd"),
                       [&] { raise(&CServerEvents::SessionEditEnd); });
}

} // namespace qvSessions

// The test fixture registers its panel under the same name and class id, so a host can be given
// either one without changing its own code.
QV_CLASS_TABLE(QV_CLASS("qvSessions.CServer", qvSessions::CLSID_CServer, qvSessions::CServer))
