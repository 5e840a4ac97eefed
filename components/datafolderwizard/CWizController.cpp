// The controllers' members, each reported as "IQuorvaleWizController_<member>" under the controller's class.
#include "CWizController.h"

#include "CFilesFolders.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "EstablishDBaseConnection.h"
#include "mTranslateDLL.h"
#include "mWizSelectVale.h"
#include "wzActivateOptions.h"
#include "wzBrowseVale.h"
#include "wzFinished.h"
#include "wzNewVale.h"
#include "wzPassword.h"
#include "wzStartupWelcome.h"

#include "com/ComError.h"
#include "vb/Interaction.h"

#include <QDir>
#include <QFile>

namespace qvWizSelectVale {

namespace {

// A route's `to` is a page key; nullptr: the step the wizard came from. RestoreBackup and
// BackupLocation stand for steps that no page bears yet.
const qvcommon::WizardRoute ROUTES[] = {
    {-1, "ActivateOptions", "Welcome"}, {-1, "BrowseVale", "ActivateOptions"},
    {-1, "NewVale", "ActivateOptions"}, {-1, "RestoreBackup", "ActivateOptions"},
    {-1, "Finished", nullptr},          {1, "Welcome", "ActivateOptions"},
    {1, "NewVale", "Password"},         {1, "BrowseVale", "Finished"},
    {1, "Password", "Finished"},        {1, "RestoreBackup", "Finished"},
    {1, "BackupLocation", "Finished"},
};

} // namespace

CWizController::CWizController(QString className, bool withWelcome)
    : className_(std::move(className)), withWelcome_(withWelcome)
{
}

void CWizController::StartWizard(const com::ComPtr<IQuorvaleWizard>& obj, const QString& sWizCaption)
{
    qvcommon::reported(className_, QStringLiteral("IQuorvaleWizController_StartWizard"), [&] {
        wizard_ = obj;
        obj->setClientHandle(this);
        if (withWelcome_)
            obj->AddPage(com::make<wzStartupWelcome, IQuorvaleWizPage>(), QStringLiteral("Welcome"));
        obj->AddPage(com::make<wzActivateOptions, IQuorvaleWizPage>(), QStringLiteral("ActivateOptions"));
        obj->AddPage(com::make<wzBrowseVale, IQuorvaleWizPage>(), QStringLiteral("BrowseVale"));
        obj->AddPage(com::make<wzNewVale, IQuorvaleWizPage>(), QStringLiteral("NewVale"));
        obj->AddPage(com::make<wzPassword, IQuorvaleWizPage>(), QStringLiteral("Password"));
        obj->AddPage(com::make<wzFinished, IQuorvaleWizPage>(), QStringLiteral("Finished"));
        obj->setWizCaption(sWizCaption);
        obj->Start();
    });
}

void CWizController::BeforeStep(int32_t Direction, bool&)
{
    qvcommon::reported(className_, QStringLiteral("IQuorvaleWizController_BeforeStep"), [&] {
        nextStep(Direction, ROUTES,
                 [this](const char* to) { return to ? QVariant(QString::fromLatin1(to)) : wizard_->LastStep(); });
    });
}

void CWizController::OnCancel(bool& Cancel)
{
    qvcommon::reported(className_, QStringLiteral("IQuorvaleWizController_OnCancel"), [&] {
        // Cancel on the last step reads Finish: the run completes.
        Cancel = wizard_->CurrentStep().toInt() != wizard_->StepCount();
        if (!Cancel)
            return;
        undoRun();
        reportCancelled();
    });
}

void CWizController::WizardClose()
{
    try {
        auto& run = runState();
        const auto s = qvcommon::session();
        if (run.chosenAction == 3) {
            // Restoring a backup has no route yet: said as the options page says it, and the run ends cancelled.
            vb::MsgBox(qvcommon::TRANSMSG(131), vb::vbExclamation | vb::vbOKOnly, QStringLiteral("Quorvale"));
            undoRun();
            reportCancelled();
            return;
        }
        if (run.chosenAction == 2) {
            CreateNewDB(run.chosenFolder);
            StoreNewValeOwner();
        } else if (run.chosenAction != 1 || run.chosenFolder.isEmpty()) {
            throw com::ComError(com::SYSTEM_ERROR, qvcommon::componentName(),
                                QStringLiteral("This functionality has not been implemented yet!"));
        }
        s->Settings()->SaveUserSetting(s, s->SystemSetting(SETTING_DATA_FOLDER), run.chosenFolder);
        run.createdFolders.clear();
        run.builtDataFile.clear();
        if (recipient_)
            recipient_->WizFinished();
    } catch (...) {
        // The shell waits for one of the two events: a failed closing work ends the run cancelled.
        undoRun();
        reportCancelled();
        qvcommon::reraise(className_, QStringLiteral("IQuorvaleWizController_WizardClose"));
    }
}

void CWizController::reportCancelled()
{
    try {
        if (recipient_)
            recipient_->WizCancelled();
    } catch (...) {
    }
}

void CWizController::undoRun()
{
    auto& run = runState();
    try {
        // The database the session had when the run began comes back; a session that had none
        // (the start-up's run) is left without one, whatever folder the settings name.
        const auto s = qvcommon::session();
        const QString startFolder = run.startFolder;
        const auto db = s->sysDB();
        if (!db || !sameFolder(db->DBFolder(), startFolder)) {
            if (!startFolder.isEmpty() && qvcommon::CFilesFolders().FileExists(dataFilePath(startFolder)))
                qvcommon::EstablishDBaseConnection(dataFilePath(startFolder));
            else if (db)
                s->setSysDB(nullptr);
        }
    } catch (...) {
        try {
            qvcommon::report(RAISE_OUTERMOST, className_, QStringLiteral("undoRun"));
        } catch (...) {
        }
    }
    // The session has let go of a data file this run built: it goes, so that the folder can be chosen again.
    if (!run.builtDataFile.isEmpty())
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(run.builtDataFile + QLatin1String(suffix));
    run.builtDataFile.clear();
    for (const QString& folder : run.createdFolders)
        if (!QDir().rmdir(folder))
            break;
    run.createdFolders.clear();
    run.chosenFolder.clear();
}

} // namespace qvWizSelectVale
