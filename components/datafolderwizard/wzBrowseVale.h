// The existing-folder page (key "BrowseVale"): checks the folder, its data file, owner and password.
#pragma once

#include "mWizSelectVale.h"
#include "wzPage.h"

#include "ui/TextBox.h"

namespace ui {
class BrowseBox;
}

namespace qvWizSelectVale {

class wzBrowseVale : public wzPage {
public:
    wzBrowseVale();

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    ui::BrowseBox* txtFolder_;
    ui::TextBox* txtPassword_;
    QLabel* lblFlash_;
    QLabel* Label1_0_; // folder caption
    QLabel* Label1_1_; // password caption

private:
    void refuse(const QString& message, QWidget* focus);
    bool readableVale(const QString& dataFile, ValeCredentials& stored);
};

} // namespace qvWizSelectVale
