// The closing page of both wizards (key "Finished"), on which Cancel reads Finish.
#pragma once

#include "wzPage.h"

namespace qvWizSelectVale {

class wzFinished : public wzPage {
public:
    wzFinished();

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    QLabel* Label1_2_;
    QLabel* Label1_1_;
};

} // namespace qvWizSelectVale
