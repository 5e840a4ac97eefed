// The password page (key "Password"): an optional password for a new data folder, typed twice.
#pragma once

#include "wzPage.h"

#include <QLineEdit>

namespace qvWizSelectVale {

class wzPassword : public wzPage {
public:
    wzPassword();

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    QLineEdit* txtPassword_;
    QLineEdit* txtConfirm_;
    QLabel* Label1_3_; // password caption
    QLabel* Label1_0_; // confirmation caption
    QLabel* Label1_1_; // when the password is asked for
};

} // namespace qvWizSelectVale
