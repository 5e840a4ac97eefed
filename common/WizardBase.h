// What every wizard component keeps the same: its controller's hold on the wizard it runs and
// on the recipient of its two closing events, and the entry class that hands the controller to
// the wizard engine and turns those two events into its own.
#pragma once

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "QuorvaleTextSupplier.h"
#include "QuorvaleWizard.h"
#include "com/ComError.h"
#include "com/Events.h"
#include "com/Factory.h"
#include "com/Unknown.h"

namespace qvcommon {

class WizControllerBase : public com::ComObject<IQuorvaleWizController> {
public:
    // The recipient is the component's CServer, which holds this controller: it is kept
    // without a reference, and the CServer unhooks itself before it goes.
    void HookEvents(const com::ComPtr<IwbnWizardEvents>& oEventsRecipient) override
    {
        recipient_ = oEventsRecipient.get();
    }
    com::ComPtr<IQuorvaleWizard> WizardHandle() override { return wizard_; }
    void BeforeUILoad() override {}
    void AfterStep() override {}
    void OnRequestHelp() override {}

protected:
    com::ComPtr<IQuorvaleWizard> wizard_;
    IwbnWizardEvents* recipient_ = nullptr;
};

// WizardServer: the entry class CServer of a wizard component, Server its class interface,
// Events its outgoing events.
template <class Server, class Events>
class WizardServer : public com::ComObject<Server, IwbnWizardEvents, IQValeTextSupplier, com::EventSource<Events>> {
public:
    ~WizardServer() override
    {
        if (controller_)
            controller_->HookEvents(nullptr);
    }

    void WizCancelled() override
    {
        guarded(QStringLiteral("CServer"), QStringLiteral("IwbnWizardEvents_WizCancelled"),
                [this] { this->raise(&Events::WizardCancelled); });
    }
    void WizFinished() override
    {
        guarded(QStringLiteral("CServer"), QStringLiteral("IwbnWizardEvents_WizFinished"),
                [this] { this->raise(&Events::WizardFinished); });
    }

protected:
    // Hands the controller to the wizard engine, made on first need, to run under `caption`.
    void runWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& caption)
    {
        if (!engine_)
            engine_ = com::CreateObject(QStringLiteral("qvWizardEngine.CServer")).template as<IQValeWizEng>();
        if (!engine_)
            throw com::ComError(com::ERR_NOT_SUPPORTED, componentName());
        engine_->StartWizard(obj, controller_, caption);
    }

    com::ComPtr<IQuorvaleWizController> controller_;

private:
    com::ComPtr<IQValeWizEng> engine_;
};

} // namespace qvcommon
