// StartWizard and the two events of the data-folder wizard.
#include "CServer.h"

#include "com/Component.h"

#include "CWizStartup.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "cWizChangeQuorvale.h"
#include "mTranslateDLL.h"
#include "mWizSelectVale.h"

#include "com/ComError.h"
#include "com/Factory.h"
#include "vb/Strings.h"

namespace qvWizSelectVale {

namespace {
// Starts a run of the data-folder wizard: it stores the session, resets the run state, picks the
// controller for the wizard type, hooks itself up for that controller's events and only then runs
// the wizard. The controller later reads the same run state to finish or undo the run.
const QString MODULE = QStringLiteral("CServer");
} // namespace

void CServer::StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, eWizardType inWizType)
{
    try {
        if (!obj)
            throw com::ComError(com::SYSTEM_ERROR, qvcommon::componentName(),
                                QStringLiteral("GLOBAL SESSION UNDEFINED!"));
        qvcommon::setSession(obj);
        // Unhooked before it is released, so an earlier run's controller reports here no more.
        if (controller_) {
            controller_->HookEvents(nullptr);
            controller_ = nullptr;
        }
        runState().createdFolders.clear();
        runState().builtDataFile.clear();
        // Noted before the wizard can change the session's database; undoing a run goes back to
        // this folder, and empty means there was none.
        runState().startFolder = obj->sysDB() ? obj->sysDB()->DBFolder() : QString();

        QString caption;
        if (inWizType == WIZ_Startup) {
            controller_ = new CWizStartup;
            caption = QStringLiteral("Quorvale ") + vb::StrConv(qvcommon::TRANSMSG(129), vb::vbProperCase);
        } else if (inWizType == WIZ_ChangeQuorvale) {
            controller_ = new cWizChangeQuorvale;
            caption = QStringLiteral("Quorvale ") + vb::StrConv(qvcommon::TRANSLBL(1007), vb::vbProperCase);
        }
        // A type other than the two above ends here.
        if (!controller_)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, qvcommon::componentName());
        controller_->HookEvents(com::ComPtr<IwbnWizardEvents>(this));

        runWizard(obj, caption);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("StartWizard"));
    }
}

} // namespace qvWizSelectVale

QV_CLASS_TABLE(QV_CLASS("qvWizSelectVale.CServer", qvWizSelectVale::CLSID_CServer, qvWizSelectVale::CServer))
