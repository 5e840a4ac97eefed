// The new-folder page (key "NewVale"): an empty folder, created when missing, and its owner.
#pragma once

#include "wzPage.h"

#include <QLineEdit>

namespace ui {
class BrowseBox;
}

namespace qvWizSelectVale {

class wzNewVale : public wzPage {
public:
    wzNewVale();

    QString PageTitle() override;
    QString PageDescription() override;
    void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override;
    void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override;

    // Whether a typed character may follow `text` in a folder path (the key filter of txtFolder).
    static bool acceptsKey(const QString& text, QChar key);

    ui::BrowseBox* txtFolder_;
    QLineEdit* txtOwner_;
    QLabel* lblFlash_;
    QLabel* Label1_0_; // folder caption
    QLabel* Label1_1_; // owner caption

private:
    void refuse(const QString& message, bool focusFolder);
};

} // namespace qvWizSelectVale
