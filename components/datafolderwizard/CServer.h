// The entry class qvWizSelectVale.CServer: starts a run and turns its controller's report into events.
#pragma once

#include "WizardBase.h"
#include "qvWizSelectVale.h"

namespace qvWizSelectVale {

class CServer : public qvcommon::WizardServer<ICServer, CServerEvents> {
public:
    void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, eWizardType inWizType) override;
};

} // namespace qvWizSelectVale
