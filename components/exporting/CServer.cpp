// StartWizard and the two events of the export wizard.
#include "CServer.h"

#include "CWizExport.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mExportMain.h"
#include "mTranslateDLL.h"

#include "com/ComError.h"
#include "com/Factory.h"

namespace qvExporting {

namespace {
const QString MODULE = QStringLiteral("CServer");
} // namespace

CServer::~CServer()
{
    if (controller_)
        controller_->HookEvents(nullptr);
}

void CServer::StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sSQL, const QString& sCaption)
{
    qvcommon::reported(MODULE, QStringLiteral("StartWizard"), [&] {
        if (!obj)
            throw com::ComError(com::SYSTEM_ERROR, qvcommon::componentName(),
                                QStringLiteral("GLOBAL SESSION UNDEFINED!"));
        qvcommon::setSession(obj);
        exportState().sExportSQL = sSQL;
        if (!controller_) {
            controller_ = new CWizExport;
            controller_->HookEvents(com::ComPtr<IwbnWizardEvents>(this));
        }
        if (!engine_)
            engine_ = com::CreateObject(QStringLiteral("qvWizardEngine.CServer")).as<IQValeWizEng>();
        if (!engine_)
            throw com::ComError(com::ERR_NOT_SUPPORTED, qvcommon::componentName());
        engine_->StartWizard(obj, controller_, qvcommon::TRANSMSG(116) + QStringLiteral(" ~ ") + sCaption);
    });
}

void CServer::WizCancelled()
{
    qvcommon::guarded(MODULE, QStringLiteral("IwbnWizardEvents_WizCancelled"),
                      [this] { raise(&CServerEvents::WizardCancelled); });
}

void CServer::WizFinished()
{
    qvcommon::guarded(MODULE, QStringLiteral("IwbnWizardEvents_WizFinished"),
                      [this] { raise(&CServerEvents::WizardFinished); });
}

} // namespace qvExporting
