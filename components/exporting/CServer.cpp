// StartWizard and the two events of the export wizard; the library's class table.
#include "CServer.h"

#include "CWizExport.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mExportMain.h"
#include "mTranslateDLL.h"

#include "com/ComError.h"
#include "com/Component.h"
#include "com/Factory.h"

namespace qvExporting {

namespace {
// Starts the export wizard for a host session: StartWizard checks and publishes the session,
// stores the query in the shared export state and hands the title to runWizard.
const QString MODULE = QStringLiteral("CServer");
} // namespace

void CServer::StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sSQL, const QString& sCaption)
{
    qvcommon::reported(MODULE, QStringLiteral("StartWizard"), [&] {
        if (!obj)
            throw com::ComError(com::SYSTEM_ERROR, qvcommon::componentName(),
                                QStringLiteral("GLOBAL SESSION UNDEFINED!"));
        // Comes after the null check, so a failed call leaves the earlier session in place.
        qvcommon::setSession(obj);
        exportState().sExportSQL = sSQL;
        // The controller is made once and kept, so later calls do not hook the events a second
        // time.
        if (!controller_) {
            controller_ = new CWizExport;
            controller_->HookEvents(com::ComPtr<IwbnWizardEvents>(this));
        }
        runWizard(obj, qvcommon::TRANSMSG(116) + QStringLiteral(" ~ ") + sCaption);
    });
}

} // namespace qvExporting

QV_CLASS_TABLE(QV_CLASS("qvExporting.CServer", qvExporting::CLSID_CServer, qvExporting::CServer))
