// The hidden start-up form frmStartup: the road from the program's entry to the main window.
#pragma once

#include "com/Events.h"
#include "com/Unknown.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace qvWizSelectVale {
struct ICServer;
}
namespace sys {
class SingleInstance;
}

namespace qvShell {

class frmSplash;
class qvShellMDI;
class cStartupEvents;

class frmStartup : public QObject {
public:
    // Form_Load. `splashTime` is the splash window's minimum time in milliseconds.
    explicit frmStartup(int splashTime = 3500, QObject* parent = nullptr);
    ~frmStartup() override;

    void Startup();
    // Form_QueryUnload: releases the data-folder wizard.
    void Close();

    // After Startup: the main window it showed (null when none), and whether the run gave up
    // after a second error.
    qvShellMDI* mainWindow() const { return main_; }
    bool failed() const { return failed_; }
    // The copy's answer to a second start; kept for the whole run.
    sys::SingleInstance* instance() const { return instance_; }

    // IQuorvaleAlertEvents: alerts are taken and ignored.
    void RaiseAlert(const QString& sTitle, const QString& sDetails, int32_t nAlertType);
    void oWiz_WizardCancelled();
    void oWiz_WizardFinished();

private:
    void ActivatePrevInstance();
    void CreateAppMutex();
    QString GetDBLocation();
    void ExecuteStartupObjects();
    void LoadStartupObject(const QString& className);
    void SetHelpFile();
    void InitialiseSystemSettings();
    void startWizard();
    void releaseWizard();
    void closeEveryWindow();

    QString dataFolder_;
    bool waitingForWizard_ = false;
    bool wizardCancelled_ = false;
    bool failed_ = false;
    int splashTime_;
    com::ComPtr<qvWizSelectVale::ICServer> oWiz_;
    com::EventConnection oWizEvents_;
    com::ComPtr<cStartupEvents> events_;
    QPointer<frmSplash> splash_;
    QPointer<qvShellMDI> main_;
    sys::SingleInstance* instance_ = nullptr;
};

} // namespace qvShell
