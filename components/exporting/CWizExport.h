// CWizExport: the export wizard's controller: its four pages, the routes between them and the export.
#pragma once

#include "WizardBase.h"

namespace qvExporting {

class CWizExport : public qvcommon::WizControllerBase {
public:
    void StartWizard(const com::ComPtr<IQuorvaleWizard>& obj, const QString& sWizCaption) override;
    void WizardClose() override;
    void BeforeStep(int32_t Direction, bool& Cancel) override;
    void OnCancel(bool& Cancel) override;

private:
    void runExport();
};

} // namespace qvExporting
