// The start-up sequence: single instance, splash, data folder, database, schema, start-up
// components, help file, main window, tip of the day, and the one retry after a first error.
#include "frmStartup.h"

#include "CFilesFolders.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "EstablishDBaseConnection.h"
#include "cWizardEvents.h"
#include "frmSplash.h"
#include "mMain.h"
#include "qvShellMDI.h"

#include "QuorvaleAlerts.h"
#include "QuorvaleSession.h"
#include "QuorvaleSettings.h"
#include "com/Events.h"
#include "com/Factory.h"
#include "dao/Errors.h"
#include "qvAPI.h"
#include "qvComponentManager.h"
#include "qvWizSelectVale.h"
#include "system/SingleInstance.h"
#include "system/Temporaries.h"
#include "vb/Interaction.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>

namespace qvShell {

namespace {
// Used as the form's object name and as the module name in each guarded or re-raised error below.
const QString MODULE = QStringLiteral("frmStartup");
using qvcommon::DATA_FILE;
// Looked for in the program's own folder by SetHelpFile.
const QString HELP_FILE = QStringLiteral("QUORVALE.HLP");

// What copies of the program that no longer run left in its temporary folder.
void removeLeftTemporaries()
{
    // A failure here must not stop the start-up, so it ends in this function and never reaches
    // Startup's retry.
    try {
        sys::removeLeftTemporaries(sys::temporaryFolder());
    } catch (...) {
        // a folder that cannot be ours holds nothing of ours
    }
}

// A data file another program holds is no fault: the user is told and chooses again.
bool dataFileInUse(const QString& dataFolder)
{
    // Meant for Startup's catch block, where the current error is the one just caught. With any
    // other number it returns false without a message, and the error takes the ordinary one-retry
    // path.
    if (com::currentError().number() != dao::ERR_FILE_IN_USE)
        return false;
    vb::MsgBox(QStringLiteral("The data file is in use:\n%1\n\nAnother copy of Quorvale may have it open. Choose "
                              "another data folder, or close the other copy and start again.")
                   .arg(dataFolder + QLatin1Char('/') + DATA_FILE),
               vb::vbExclamation, QStringLiteral("Quorvale"));
    return true;
}
} // namespace

// The form's receiver of start-up alerts.
class cStartupEvents : public com::ComObject<IQuorvaleAlertEvents> {
public:
    // Components may hold the receiver longer than the form lives. The QPointer turns null when
    // the form is destroyed, and later alerts are then dropped.
    explicit cStartupEvents(frmStartup* form) : form_(form) {}
    void RaiseAlert(const QString& sTitle, const QString& sDetails, int32_t nAlertType) override
    {
        if (form_)
            form_->RaiseAlert(sTitle, sDetails, nAlertType);
    }

private:
    QPointer<frmStartup> form_;
};

// Keeps the splash time for Startup and makes the one alert receiver that the schema update and
// the start-up components share. Nothing is opened or shown until Startup is called.
frmStartup::frmStartup(int splashTime, QObject* parent) : QObject(parent), splashTime_(splashTime)
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] {
        setObjectName(MODULE);
        waitingForWizard_ = false;
        wizardCancelled_ = false;
        events_ = new cStartupEvents(this);
    });
}

frmStartup::~frmStartup()
{
    releaseWizard();
}

void frmStartup::Close()
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] { releaseWizard(); });
}

// Ends the event connection before letting go of the wizard, so that a wizard on its way out
// cannot call back into the form. It runs on several paths, also when there is no wizard.
void frmStartup::releaseWizard()
{
    oWizEvents_.disconnect();
    oWiz_ = nullptr;
}

void frmStartup::RaiseAlert(const QString&, const QString&, int32_t)
{
    // Start-up alerts are taken and not shown, logged or kept.
}

// Ends the wait in Startup with the cancelled mark set, which makes Startup leave its loop without
// a main window.
void frmStartup::oWiz_WizardCancelled()
{
    qvcommon::guarded(MODULE, QStringLiteral("oWiz_WizardCancelled"), [&] {
        wizardCancelled_ = true;
        if (splash_)
            splash_->setVisible(true);
        vb::DoEvents();
        // Cleared last: Startup's wait loop tests this flag, so the result and the splash must be
        // in place before it goes on.
        waitingForWizard_ = false;
    });
}

// Ends the same wait as a cancel, but Startup then goes on and reads the data folder from the
// settings again. The wizard passes no folder through this event.
void frmStartup::oWiz_WizardFinished()
{
    qvcommon::guarded(MODULE, QStringLiteral("oWiz_WizardFinished"), [&] {
        wizardCancelled_ = false;
        if (splash_)
            splash_->setVisible(true);
        vb::DoEvents();
        waitingForWizard_ = false;
    });
}

// Drops the wizard of an earlier pass, then connects the events before StartWizard so that none is
// missed. Without a session it throws, and Startup's catch block handles that like any other
// start-up error.
void frmStartup::startWizard()
{
    releaseWizard();
    oWiz_ = com::CreateObject<qvWizSelectVale::ICServer>(qvWizSelectVale::CLSID_CServer);
    oWizEvents_ = connectWizard<qvWizSelectVale::CServerEvents>(oWiz_, this, &frmStartup::oWiz_WizardCancelled,
                                                                &frmStartup::oWiz_WizardFinished);
    const auto s = qvcommon::session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("Object variable not set"));
    oWiz_->StartWizard(s, qvWizSelectVale::WIZ_Startup);
}

// Each turn of the loop is one attempt. A data file in use asks for a new folder and may do so
// repeatedly, as it leaves errorSeen alone; the first other error is reported and retried once;
// the second ends the loop. So in use, error, in use, error makes four attempts.
void frmStartup::Startup()
{
    bool errorSeen = false;
    bool retry = false;
    bool shown = false;
    for (;;) {
        try {
            // These steps run on the first attempt only. If one of them throws, the next attempt
            // does not repeat them, so splash_ can still be null there; hence the tests of it
            // below.
            if (!retry) {
                instance_ = new sys::SingleInstance(this);
                // The lock decides: of copies started at once, one runs, the others hand over.
                if (!instance_->claim()) {
                    ActivatePrevInstance();
                    break;
                }
                CreateAppMutex();
                removeLeftTemporaries();
                splash_ = new frmSplash(nullptr, splashTime_);
                splash_->show();
                // Lets the splash paint before the steps that follow keep the thread busy.
                vb::DoEvents();
                dataFolder_ = GetDBLocation();
            }
            // The folder test.
            if (dataFolder_.isEmpty()) {
                startWizard();
                // The splash stays on top of other windows and would cover the wizard.
                if (splash_)
                    splash_->setVisible(false);
                waitingForWizard_ = true;
                // Sleeps between events and ends when one of the two wizard handlers clears the
                // flag.
                while (waitingForWizard_)
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            if (wizardCancelled_)
                break;
            if (dataFolder_.isEmpty())
                dataFolder_ = GetDBLocation();
            if (dataFolder_.isEmpty())
                throw com::ComError(com::SYSTEM_ERROR, QString(),
                                    QStringLiteral("UNABLE TO GET LOCATION OF QUORVALE FOLDER"));
            const QString path = dataFolder_ + QLatin1Char('/') + DATA_FILE;
            qvcommon::EstablishDBaseConnection(path);
            ApplyNewSchemaUpdates(com::ComPtr<com::IUnknown>(events_.get()));
            ExecuteStartupObjects();
            SetHelpFile();
            // The splash's timer has run since it was constructed, so only the remainder is waited
            // for: with 3500 ms set and 2000 ms spent on the steps above, about 1500 ms. The
            // events must be processed even when the time is over, as the timer's slot is what
            // ends Waiting().
            while (splash_ && splash_->Waiting())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            qvcommon::EstablishDBaseConnection(path);
            InitialiseSystemSettings();
            main_ = new qvShellMDI;
            main_->Startup();
            main_->show();
            // From here on a second error, such as one from the tip of the day, leaves the main
            // window open.
            shown = true;
            main_->ShowTipOfTheDay();
            break;
        } catch (...) {
            if (!dataFolder_.isEmpty() && dataFileInUse(dataFolder_)) {
                if (main_)
                    main_->close();
                // An empty folder sends the next attempt to the wizard; GetDBLocation is not asked
                // first, as it could return the same folder.
                dataFolder_.clear();
                retry = true;
                continue;
            }
            if (!errorSeen) {
                errorSeen = true;
                qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("Startup"));
                if (main_)
                    main_->close();
                dataFolder_.clear();
                retry = true;
                continue;
            }
            // A second error ends the start-up; a main window it has not shown would keep a
            // hidden program running, so every window closes and the program ends.
            if (!shown) {
                failed_ = true;
                closeEveryWindow();
            }
            break;
        }
    }
    // The exit path.
    if (splash_) {
        // The splash has no parent and does not delete itself on closing, so it is deleted here. A
        // start that handed over to a running copy has none.
        splash_->hide();
        vb::DoEvents();
        splash_->close();
        delete splash_;
    }
    Close();
}

// The main window is closed by name because the loop passes over hidden windows, and it may not
// have been shown yet. The splash is left to Startup's exit path.
void frmStartup::closeEveryWindow()
{
    releaseWizard();
    if (main_)
        main_->close();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != splash_ && w->isVisible())
            w->close();
}

void frmStartup::ActivatePrevInstance()
{
    try {
        // The running copy brings its own main window forward, restored when minimised.
        instance_->activateRunning();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ActivatePrevInstance"));
    }
}

// Needs instance_ to have claimed the lock first. A failure to listen is raised as a start-up
// error.
void frmStartup::CreateAppMutex()
{
    try {
        // The named mutex "WBN_qvShell" has no counterpart here: the running copy's mark is
        // its answer on the single-instance socket, where a second start asks for its window.
        if (!instance_->listen())
            throw com::ComError(com::SYSTEM_ERROR, QString(),
                                QStringLiteral("The running copy's socket could not be opened: ") +
                                    sys::SingleInstance::socketName());
        connect(instance_, &sys::SingleInstance::activationRequested, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("ActivateMainWindow"), [this] {
                    // A second start may ask while this one is still at the splash or the wizard;
                    // the request is then dropped.
                    if (!main_)
                        return;
                    main_->showNormal();
                    main_->raise();
                    main_->activateWindow();
                }));
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("CreateAppMutex"));
    }
}

// Returns an empty string both when no folder is set and when the set folder no longer holds the
// data file, so Startup opens the wizard in either case.
QString frmStartup::GetDBLocation()
{
    try {
        const auto s = qvcommon::session();
        const QString folder = s->Settings()->GetUserSetting(s, s->SystemSetting(SETTING_DATA_FOLDER)).toString();
        qvcommon::CFilesFolders files;
        if (!folder.isEmpty() && !files.FileExists(folder + QLatin1Char('/') + DATA_FILE))
            return QString();
        return folder;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("GetDBLocation"));
    }
}

// Turns each component name into a class name, "qvSample" into "qvSample.CServer", and starts them
// in the order given. One that cannot be created is skipped; an error from one that was created
// stops the rest.
void frmStartup::ExecuteStartupObjects()
{
    try {
        const auto manager = com::CreateObject<qvComponentManager::ICServer>(qvComponentManager::CLSID_CServer);
        const QStringList names = manager->StartupComponents(qvcommon::session());
        for (const QString& name : names)
            LoadStartupObject(name + QStringLiteral(".CServer"));
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ExecuteStartupObjects"));
    }
}

void frmStartup::LoadStartupObject(const QString& className)
{
    try {
        com::ComPtr<com::IUnknown> object;
        // A failed creation only leaves the object null, which the test below turns into an alert
        // instead of an error.
        try {
            object = com::CreateObject(className);
        } catch (...) {
        }
        if (!object) {
            RaiseAlert(QStringLiteral("Startup Process Failed ~ ") + className,
                       QStringLiteral("Quorvale was unable to complete this startup process because the component "
                                      "is not registered correctly."),
                       1);
            return;
        }
        // Both interfaces are optional. Alerts are hooked up before OnStartup so that those raised
        // during it reach the receiver.
        if (const auto alerts = object.as<IQuorvaleAlertsSupplier>())
            alerts->HookEvents(com::ComPtr<IQuorvaleAlertEvents>(events_.get()));
        if (const auto startup = object.as<IQuorvaleStartupObject>())
            startup->OnStartup(qvcommon::session());
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("LoadStartupObject"));
    }
}

void frmStartup::SetHelpFile()
{
    try {
        const QString path = com::programFolder() + QLatin1Char('/') + HELP_FILE;
        qvcommon::CFilesFolders files;
        // Without the file the session gets an empty path, not one that leads nowhere.
        qvcommon::session()->setSysHelpFile(files.FileExists(path) ? path : QString());
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SetHelpFile"));
    }
}

// Fills in the first day of the week from the system only while the session has none, so a value
// already there is kept.
void frmStartup::InitialiseSystemSettings()
{
    try {
        const auto s = qvcommon::session();
        if (!s->sysFirstDayOfWeek().isEmpty())
            return;
        const auto locale = com::CreateObject<qvAPI::ICAPI_Locale>(qvAPI::CLSID_CAPI_Locale);
        s->setSysFirstDayOfWeek(QString::number(locale->GetSystemFirstDayOfWeek()));
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("InitialiseSystemSettings"));
    }
}

} // namespace qvShell
