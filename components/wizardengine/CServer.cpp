// The wizard engine's entry class: starts one wizard run per call.
#include "CServer.h"

#include "CWizard.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "QuorvaleSession.h"
#include "com/ComError.h"
#include "com/Component.h"
#include "com/Events.h"
#include "modWizard.h"
#include "vb/Conversion.h"

namespace qvWizardEngine {

namespace {
const QString ClassName = QStringLiteral("CServer");
}

CServer::~CServer()
{
    try {
        // Empties the shared controller slot that StartWizard filled. The catch-all is needed
        // because an exception leaving a destructor would end the process.
        componentController() = nullptr;
    } catch (...) {
    }
}

void CServer::StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                          const com::ComPtr<IQuorvaleWizController>& obj2, const QVariant& sWizCaption)
{
    com::SelfRef keep(static_cast<ICServer*>(this));
    try {
        // The session has to be in place before the controller runs, because the window's
        // captions, colours and owner window are looked up through it.
        qvcommon::setSession(obj);
        componentController() = obj2;
        const auto window = com::make<CWizard>();
        const QString caption = vb::CStr(sWizCaption);
        if (!obj2)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        try {
            // The controller is expected to add its pages and call Start inside this call, since
            // FinishedLoading is tested as soon as it returns.
            obj2->StartWizard(com::ComPtr<IQuorvaleWizard>(window), caption);
        } catch (...) {
            // Unloading here also enables the main window again, which loading the wizard may have
            // disabled.
            window->abortRun();
            throw;
        }
        // A run that never showed its window would leave the caller waiting for its end.
        if (!window->FinishedLoading()) {
            window->abortRun();
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("WIZARD NOT STARTED!"));
        }
    } catch (...) {
        qvcommon::reraise(ClassName, QStringLiteral("IQValeWizEng_StartWizard"));
    }
}

} // namespace qvWizardEngine

QV_CLASS_TABLE(QV_CLASS("qvWizardEngine.CServer", qvWizardEngine::CLSID_CServer, qvWizardEngine::CServer))
