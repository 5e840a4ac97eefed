// The format page (key "ExportFormat"): the list of every export format in the program folder.
#pragma once

#include "wzPage.h"

namespace ui {
class FlexGrid;
}

namespace qvExporting {

class wzExportFormat : public wzPage {
public:
    wzExportFormat();

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    ui::FlexGrid* vsFormats_;

private:
    void fillFormats();
};

} // namespace qvExporting
