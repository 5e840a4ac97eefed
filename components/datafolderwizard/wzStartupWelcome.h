// The welcome page of the start-up wizard (key "Welcome").
#pragma once

#include "wzPage.h"

namespace qvWizSelectVale {

class wzStartupWelcome : public wzPage {
public:
    wzStartupWelcome();

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    QLabel* Label1_1_;
    QLabel* Label1_3_;
};

} // namespace qvWizSelectVale
