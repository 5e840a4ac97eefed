// The closing page (key "Finished"): the chosen format and file, and whether to open the file.
#pragma once

#include "wzPage.h"

class QCheckBox;

namespace qvExporting {

class wzFinished : public wzPage {
public:
    wzFinished();

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    QLabel* lbl_0_;
    QLabel* lbl_1_;
    QLabel* lblExportFormat_;
    QLabel* lblExportDest_;
    QCheckBox* chkOpenFile_;
};

} // namespace qvExporting
