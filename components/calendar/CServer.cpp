// CServer: the calendar component's public class, a thin front for its month grid window.
#include "CServer.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mGlobals.h"

#include "com/Component.h"
#include "com/Factory.h"

#include <QDir>

namespace qvCalendar {

namespace {
// Puts the month window behind the component's public class. DisplayCalendar stores the session,
// creates the window if there is none and initialises it on every call; the window's date changes
// come back through DateChanged and go on to the host. Without a window the two setters do
// nothing, while the two getters throw. Each forwarding method adds its module and procedure name
// to an error before passing it on.
const QString MODULE = QStringLiteral("qvCalendar:CServer");
} // namespace

CServer::CServer()
{
    setHelpFile(QDir(com::programFolder()).filePath(QStringLiteral("qvRecorder.hlp")));
}

// The owner is cleared first, so Terminate cannot call back into an object being destroyed; errors
// stop here because a destructor must not throw.
CServer::~CServer()
{
    try {
        if (oCal_) {
            oCal_->setOwner(nullptr);
            oCal_->Terminate();
        }
    } catch (...) {
    }
}

flxCalendar* CServer::shownCalendar() const
{
    if (!oCal_)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, MODULE);
    return oCal_;
}

void CServer::SetDate(const QDateTime& inDate)
{
    // Holds a reference for the whole call, in case a host's event handler drops the last one.
    com::SelfRef keep(static_cast<ICServer*>(this));
    try {
        if (oCal_)
            oCal_->SelectDate(inDate);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SetDate"));
    }
}

void CServer::SetCalendarCellValue(int16_t inDay, const QString& inText)
{
    try {
        if (oCal_)
            oCal_->SetDayCellText(inDay, inText);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SetCalendarCellValue"));
    }
}

QDateTime CServer::DateSelected()
{
    try {
        return shownCalendar()->SelectedDate();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("DateSelected"));
    }
}

QString CServer::WeekNo()
{
    try {
        return shownCalendar()->WeekNo();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("WeekNo"));
    }
}

QWidget* CServer::DisplayCalendar(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QVariant& inDate)
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    // Stored first, so that every report below has a session to go to.
    qvcommon::setSession(obj);
    try {
        // The QPointer is null again if the window was deleted elsewhere, so a later call builds a
        // new one.
        if (!oCal_) {
            oCal_ = new flxCalendar();
            oCal_->setOwner(this);
        }
        oCal_->InitialiseCalendar(inDate);
        return oCal_;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("DisplayCalendar"));
    }
}

// Both arguments are passed on by reference, so a handler's changes reach the window.
void CServer::DateChanged(QDateTime& dDate, bool& MonthChanged)
{
    try {
        raise(&CServerEvents::DateChanged, dDate, MonthChanged);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("oCal_DateChanged"));
    }
}

} // namespace qvCalendar

QV_CLASS_TABLE(QV_CLASS("qvCalendar.CServer", qvCalendar::CLSID_CServer, qvCalendar::CServer))
