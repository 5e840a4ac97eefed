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

    QLabel* lbl_0;
    QLabel* lbl_1;
    QLabel* lblExportFormat;
    QLabel* lblExportDest;
    QCheckBox* chkOpenFile;
};

} // namespace qvExporting
