// The options page (key "ActivateOptions"): create a new data folder or activate an existing one.
#pragma once

#include "wzPage.h"

#include <QRadioButton>
#include <array>

namespace qvWizSelectVale {

class wzActivateOptions : public wzPage {
public:
    wzActivateOptions();

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    // opt[0] activate, opt[1] create (upper, chosen at first), opt[2] restore a backup (hidden).
    std::array<QRadioButton*, 3> opt_{};

private:
    void opt_Click(int index);
};

} // namespace qvWizSelectVale
