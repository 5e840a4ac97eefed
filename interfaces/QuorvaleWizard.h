// The step wizard: the engine's entry, the wizard window, a run's controller and pages, and the run's report.
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <QVariant>
#include <cstdint>

struct IQuorvaleGlobalSession;
struct IQuorvaleWizard;
struct IQuorvaleWizController;
struct IQuorvaleWizPage;
struct IwbnWizardEvents;

// Offered by the wizard engine's CServer.
struct IQValeWizEng : com::IUnknown {
    static constexpr com::Guid IID{"{7FF33B0A-4816-45DE-954E-3C04046DAEBF}"};
    // Returns when the controller's StartWizard returns; the window stays open, modeless.
    virtual void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                             const com::ComPtr<IQuorvaleWizController>& obj2,
                             const QVariant& sWizCaption = QVariant()) = 0;
};

// The window of one run. A page parameter (vData, Index, Step, FirstStep) is a key or a step number from 1.
struct IQuorvaleWizard : com::IUnknown {
    static constexpr com::Guid IID{"{A9E2C8AC-10B1-405E-BE1B-32A39CF3421F}"};
    virtual void setWizCaption(const QString& RHS) = 0;
    // The lowest step whose key equals Key exactly; -1 when none.
    virtual int16_t FindPageByKey(const QVariant& Key) = 0;
    virtual QVariant PageKey(int16_t inIDX) = 0;
    virtual QVariant LastStep() = 0;
    virtual QVariant NextStep() = 0;
    // Acts only while a step is under way: routes it.
    virtual void setNextStep(const QVariant& vData) = 0;
    virtual QVariant CurrentStep() = 0;
    virtual bool Frozen() = 0;
    // A second page under an existing text key is not registered.
    virtual void AddPage(const com::ComPtr<IQuorvaleWizPage>& hPage, const QVariant& Key = QVariant()) = 0;
    virtual void setCurrentStep(const QVariant& vData) = 0;
    virtual com::ComPtr<IQuorvaleWizPage> PageHandle(const QVariant& Index) = 0;
    // -1 until the first page is registered.
    virtual int16_t StepCount() = 0;
    virtual com::ComPtr<IQuorvaleWizController> ClientHandle() = 0;
    // No object ends the run's pages (finish).
    virtual void setClientHandle(const com::ComPtr<IQuorvaleWizController>& vData) = 0;
    virtual void StepTo(const QVariant& Step) = 0;
    virtual void Start(const QVariant& FirstStep = QVariant()) = 0;
    virtual void finish() = 0;
    // Direction: -1 back, 1 forward, 0 to NextStep.
    virtual void Step(int32_t Direction) = 0;
    virtual bool FinishedLoading() = 0;
    virtual void setFrozen(bool vData) = 0;
    virtual void TransferFocus() = 0;
    virtual void TranslateKey(int16_t& KeyCode, int16_t& Shift) = 0;
};

// One run's routing, implemented by the component that owns the wizard.
struct IQuorvaleWizController : com::IUnknown {
    static constexpr com::Guid IID{"{811763C5-6F00-4E9B-B45E-54B67C3AC4D2}"};
    // Keeps the wizard, becomes its ClientHandle, adds the pages in step order and calls Start.
    virtual void StartWizard(const com::ComPtr<IQuorvaleWizard>& obj, const QString& sWizCaption) = 0;
    virtual void HookEvents(const com::ComPtr<IwbnWizardEvents>& oEventsRecipient) = 0;
    // The closing work of a completed run; ends with WizFinished.
    virtual void WizardClose() = 0;
    virtual void BeforeUILoad() = 0;
    // May write the wizard's NextStep to route the step, or set Cancel to refuse it.
    virtual void BeforeStep(int32_t Direction, bool& Cancel) = 0;
    virtual void AfterStep() = 0;
    virtual void OnRequestHelp() = 0;
    // True: the run ends cancelled (the controller reports WizCancelled itself); false: WizardClose follows.
    virtual void OnCancel(bool& Cancel) = 0;
    virtual com::ComPtr<IQuorvaleWizard> WizardHandle() = 0;
};

// One step. The page object is also its form: its class derives from QWidget, and the wizard
// takes the window with dynamic_cast<QWidget*>; a page that is no QWidget fails there.
struct IQuorvaleWizPage : com::IUnknown {
    static constexpr com::Guid IID{"{74459E7B-6C38-44AF-BDE7-C8B61A1A9260}"};
    virtual QString PageTitle() = 0;
    virtual QString PageDescription() = 0;
    // CurrentStep: the step being left, 0 on the first step.
    virtual void BeforePageShow(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) = 0;
    // May set Cancel, or redirect the step through NextStep.
    virtual void BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) = 0;
};

// A controller's report to its own component.
struct IwbnWizardEvents : com::IUnknown {
    static constexpr com::Guid IID{"{7A06022D-3423-43ED-8EF1-A52A055AB44E}"};
    virtual void WizCancelled() = 0;
    virtual void WizFinished() = 0;
};
