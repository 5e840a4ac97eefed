// The options page (key "ExportOptions"): shows the chosen format's own options window.
#pragma once

#include "QuorvaleExportFormats.h"
#include "wzPage.h"

#include <QPointer>

namespace qvExporting {

class wzExportOptions : public wzPage {
public:
    wzExportOptions();
    // Gives the embedded window back before the page goes: it belongs to its format.
    ~wzExportOptions() override;

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    QWidget* pic_;

private:
    // The options of the format whose window this page embedded.
    com::ComPtr<IQuorvaleXportFmtOptions> options_;
    QPointer<QWidget> embedded_;
};

} // namespace qvExporting
