// CWizExport: the export wizard's controller: its four pages, the routes between them and the export.
#pragma once

#include "QuorvaleWizard.h"
#include "com/Unknown.h"

namespace qvExporting {

class CWizExport : public com::ComObject<IQuorvaleWizController> {
public:
    void StartWizard(const com::ComPtr<IQuorvaleWizard>& obj, const QString& sWizCaption) override;
    // The recipient is the CServer that holds this controller: kept without a reference; the
    // CServer unhooks itself before it goes.
    void HookEvents(const com::ComPtr<IwbnWizardEvents>& oEventsRecipient) override;
    void WizardClose() override;
    void BeforeUILoad() override {}
    void BeforeStep(int32_t Direction, bool& Cancel) override;
    void AfterStep() override {}
    void OnRequestHelp() override {}
    void OnCancel(bool& Cancel) override;
    com::ComPtr<IQuorvaleWizard> WizardHandle() override;

private:
    void runExport();

    com::ComPtr<IQuorvaleWizard> wizard_;
    IwbnWizardEvents* recipient_ = nullptr;
};

} // namespace qvExporting
