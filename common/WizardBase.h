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

#include <span>

namespace qvcommon {

// A step the route between a wizard's pages fixes: from the page of key `from`, going in
// `direction` (1 Next, -1 Back), to `to`, which the controller turns into the step.
struct WizardRoute {
    int32_t direction;
    const char* from;
    const char* to;
};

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
    // Before a step: the first of `routes` from the current page in `direction` sets the next
    // step to target(route.to). Nothing before the first page is shown or without a route.
    template <class Target> void nextStep(int32_t direction, std::span<const WizardRoute> routes, Target&& target)
    {
        if (!wizard_ || wizard_->CurrentStep().toInt() < 1)
            return;
        const QVariant key = wizard_->PageKey(static_cast<int16_t>(wizard_->CurrentStep().toInt()));
        for (const WizardRoute& r : routes) {
            if (r.direction != direction || key != QVariant(QString::fromLatin1(r.from)))
                continue;
            wizard_->setNextStep(target(r.to));
            return;
        }
    }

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
