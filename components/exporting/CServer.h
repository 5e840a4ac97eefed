// qvExporting.CServer: starts an export run and turns its controller's report into events.
#pragma once

#include "QuorvaleTextSupplier.h"
#include "QuorvaleWizard.h"
#include "com/Events.h"
#include "qvExporting.h"

namespace qvExporting {

class CWizExport;

class CServer : public com::ComObject<ICServer, IwbnWizardEvents, IQValeTextSupplier, com::EventSource<CServerEvents>> {
public:
    ~CServer() override;

    void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sSQL,
                     const QString& sCaption) override;
    void WizCancelled() override;
    void WizFinished() override;

private:
    com::ComPtr<IQuorvaleWizController> controller_;
    com::ComPtr<IQValeWizEng> engine_;
};

} // namespace qvExporting
