// What the start-up and change-of-folder controllers share: pages, routes, cancel and the closing work.
#pragma once

#include "WizardBase.h"

#include <QString>

namespace qvWizSelectVale {

class CWizController : public qvcommon::WizControllerBase {
public:
    void StartWizard(const com::ComPtr<IQuorvaleWizard>& obj, const QString& sWizCaption) override;
    void WizardClose() override;
    void BeforeStep(int32_t Direction, bool& Cancel) override;
    void OnCancel(bool& Cancel) override;

protected:
    CWizController(QString className, bool withWelcome);

private:
    // After a cancelled or failed run: the session back on the folder of SETTING_DATA_FOLDER, and
    // the folders this run created taken away while empty. Never fails.
    void undoRun();
    void reportCancelled();

    QString className_;
    bool withWelcome_;
};

} // namespace qvWizSelectVale
