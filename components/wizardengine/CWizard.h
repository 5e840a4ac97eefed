// The wizard window CWizard: the page table, the step machine and the window of one run.
#pragma once

#include "QuorvaleWizard.h"
#include "com/Unknown.h"
#include "ui/CommandButtonX.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <vector>

class QLabel;

namespace qvWizardEngine {

class CWizard;

using WizardButton = ui::CommandButtonX;

// The page area: passes the focus on to the current page.
class CWizardPageArea : public QWidget {
public:
    CWizardPageArea(CWizard* owner, QWidget* parent);
    CWizard* owner_;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

// The window's widgets and its Qt entry points; the state lives in CWizard.
class CWizardForm : public QDialog {
public:
    explicit CWizardForm(CWizard* owner);

    CWizard* owner_;
    QWidget* Shape1_;
    QLabel* lblPageTitle_;
    QLabel* lblPageDescription_;
    QLabel* imgWizLogo_;
    CWizardPageArea* picPage_;
    WizardButton* cmdStepBack_;
    WizardButton* cmdStepFwd_;
    WizardButton* cmdTerminate_;

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class CWizard : public com::ComObject<IQuorvaleWizard> {
public:
    CWizard();
    ~CWizard() override;

    void setWizCaption(const QString& RHS) override;
    int16_t FindPageByKey(const QVariant& Key) override;
    QVariant PageKey(int16_t inIDX) override;
    QVariant LastStep() override;
    QVariant NextStep() override;
    void setNextStep(const QVariant& vData) override;
    QVariant CurrentStep() override;
    bool Frozen() override;
    void AddPage(const com::ComPtr<IQuorvaleWizPage>& hPage, const QVariant& Key = QVariant()) override;
    void setCurrentStep(const QVariant& vData) override;
    com::ComPtr<IQuorvaleWizPage> PageHandle(const QVariant& Index) override;
    int16_t StepCount() override;
    com::ComPtr<IQuorvaleWizController> ClientHandle() override;
    void setClientHandle(const com::ComPtr<IQuorvaleWizController>& vData) override;
    void StepTo(const QVariant& Step) override;
    void Start(const QVariant& FirstStep = QVariant()) override;
    void finish() override;
    void Step(int32_t Direction) override;
    bool FinishedLoading() override;
    void setFrozen(bool vData) override;
    void TransferFocus() override;
    void TranslateKey(int16_t& KeyCode, int16_t& Shift) override;

    // Ends a run that failed to start: the pages go back, the main window is enabled again;
    // the controller is not asked.
    void abortRun();

private:
    friend class CWizardForm;
    friend class CWizardPageArea;

    struct WizardPageEntry {
        QVariant Key;
        com::ComPtr<IQuorvaleWizPage> Page;
        QPointer<QWidget> PriorParent;
        bool Hosted = false;
    };

    template <class F> auto member(const char* procedure, F&& fn) -> decltype(fn());

    int16_t ResolvePageIndexByParam(const QVariant& v);
    bool InitStep(int16_t from, int16_t& to);
    void hostPage(WizardPageEntry& entry);
    void giveBack(WizardPageEntry& entry);
    void SetStaticRES();
    void NotifyPageChange();
    void OnLastStep();
    void OnFirstStep();
    void setButtonStates();
    void setDefaultButton(WizardButton* button);
    void CenterMeOnScreen();
    void finishPages();

    CWizardForm* ensureForm();
    void load();
    void closeRun();
    void closeWhenAsked();
    void unload();

    // Qt entry points of the window.
    void Form_Activate();
    void cmdStepBack_Click();
    void cmdStepFwd_Click();
    void cmdTerminate_Click();
    void picPage_GotFocus();
    void stepByButton(WizardButton* button, int32_t direction, const char* procedure);

    int16_t currentStep_ = -1;
    int16_t lastStep_ = -1;
    int16_t nextStep_ = -1;
    int16_t stepCount_ = -1;
    bool stepping_ = false;
    bool finishedLoading_ = false;
    bool frozen_ = false;
    bool captionGiven_ = false;
    bool loaded_ = false;
    bool closing_ = false;
    bool closePending_ = false;
    com::ComPtr<IQuorvaleWizController> client_;
    QPointer<QWidget> focusButton_;
    std::vector<WizardPageEntry> pages_;
    QPointer<CWizardForm> form_;
    QPointer<QWidget> disabledMain_;
    // A loaded window keeps its object alive until it unloads.
    com::ComPtr<IQuorvaleWizard> loadedRef_;
};

} // namespace qvWizardEngine
