// What the start-up and change-of-folder controllers share: pages, routes, cancel and the closing work.
#pragma once

#include "QuorvaleWizard.h"
#include "com/Unknown.h"

#include <QString>

namespace qvWizSelectVale {

class CWizController : public com::ComObject<IQuorvaleWizController> {
public:
    void StartWizard(const com::ComPtr<IQuorvaleWizard>& obj, const QString& sWizCaption) override;
    // The recipient is the component's CServer, which holds this controller: it is kept
    // without a reference, and the CServer unhooks itself before it goes.
    void HookEvents(const com::ComPtr<IwbnWizardEvents>& oEventsRecipient) override;
    void WizardClose() override;
    void BeforeUILoad() override {}
    void BeforeStep(int32_t Direction, bool& Cancel) override;
    void AfterStep() override {}
    void OnRequestHelp() override {}
    void OnCancel(bool& Cancel) override;
    com::ComPtr<IQuorvaleWizard> WizardHandle() override;

protected:
    CWizController(QString className, bool withWelcome);

private:
    // After a cancelled or failed run: the session back on the folder of SETTING_DATA_FOLDER, and
    // the folders this run created taken away while empty. Never fails.
    void undoRun();
    void reportCancelled();

    QString className_;
    bool withWelcome_;
    com::ComPtr<IQuorvaleWizard> wizard_;
    IwbnWizardEvents* recipient_ = nullptr;
};

} // namespace qvWizSelectVale
