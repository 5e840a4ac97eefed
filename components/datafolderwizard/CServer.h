// The entry class qvWizSelectVale.CServer: starts a run and turns its controller's report into events.
#pragma once

#include "QuorvaleTextSupplier.h"
#include "QuorvaleWizard.h"
#include "com/Events.h"
#include "qvWizSelectVale.h"

namespace qvWizSelectVale {

class CServer : public com::ComObject<ICServer, IwbnWizardEvents, IQValeTextSupplier, com::EventSource<CServerEvents>> {
public:
    CServer() = default;
    ~CServer() override;

    void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, eWizardType inWizType) override;
    void WizCancelled() override;
    void WizFinished() override;

private:
    com::ComPtr<IQuorvaleWizController> controller_;
    com::ComPtr<IQValeWizEng> engine_;
};

} // namespace qvWizSelectVale
