// The export run: the pages in step order, Back past the options of a format without any, and
// the export when the wizard closes on its last page.
#include "CWizExport.h"

#include "CFilesFolders.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mExportMain.h"
#include "mTranslateDLL.h"
#include "wzExportDestination.h"
#include "wzExportFormat.h"
#include "wzExportOptions.h"
#include "wzFinished.h"

#include "com/ComError.h"
#include "system/DocumentLauncher.h"
#include "system/PrivateFiles.h"
#include "system/SaveFile.h"
#include "system/Temporaries.h"
#include "vb/Interaction.h"

#include <QFile>
#include <QSaveFile>

namespace qvExporting {

using qvcommon::TRANSMSG;

namespace {

const QString MODULE = QStringLiteral("CWizExport");

// A route's `to` is a page key; nullptr: the options when the format has them, else the format page.
const qvcommon::WizardRoute ROUTES[] = {
    {-1, "Finished", "ExportDestination"},     {-1, "ExportDestination", nullptr},
    {-1, "ExportOptions", "ExportFormat"},     {1, "ExportFormat", "ExportOptions"},
    {1, "ExportOptions", "ExportDestination"}, {1, "ExportDestination", "Finished"},
};

// A new empty file in the program's temporary folder, named to end in "." and the extension.
QString newTemporaryFile(const QString& extension)
{
    QString error;
    const QString file = sys::makeTemporaryFile(sys::temporaryFolder(), QStringLiteral("qvExport"),
                                                QLatin1Char('.') + extension, &error);
    if (file.isEmpty())
        throw com::ComError(com::ERR_PATH_FILE_ACCESS, qvcommon::componentName(), error);
    return file;
}

// The target becomes a copy of the exported file in one step: written beside it and renamed,
// keeping the permissions of a target that exists.
void replaceWith(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw com::ComError(com::ERR_FILE_NOT_FOUND, qvcommon::componentName(), in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw com::ComError(com::ERR_PERMISSION_DENIED, qvcommon::componentName(), out.errorString());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        // A short write sets no error (the disk is full); uncommitted, the save drops its
        // unfinished copy and the target stays as it was.
        if (out.write(chunk) != chunk.size())
            throw com::ComError(com::ERR_DISK_FULL, qvcommon::componentName(),
                                QStringLiteral("%1: %2").arg(com::errorText(com::ERR_DISK_FULL), target));
    QString error;
    if (in.error() != QFileDevice::NoError || !sys::commitWhole(out, &error))
        throw com::ComError(com::ERR_DISK_FULL, qvcommon::componentName(), error);
}

} // namespace

void CWizExport::StartWizard(const com::ComPtr<IQuorvaleWizard>& obj, const QString& sWizCaption)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizController_StartWizard"), [&] {
        wizard_ = obj;
        obj->setClientHandle(this);
        obj->AddPage(com::make<wzExportFormat, IQuorvaleWizPage>(), QStringLiteral("ExportFormat"));
        obj->AddPage(com::make<wzExportOptions, IQuorvaleWizPage>(), QStringLiteral("ExportOptions"));
        obj->AddPage(com::make<wzExportDestination, IQuorvaleWizPage>(), QStringLiteral("ExportDestination"));
        obj->AddPage(com::make<wzFinished, IQuorvaleWizPage>(), QStringLiteral("Finished"));
        obj->setWizCaption(sWizCaption);
        obj->Start();
    });
}

void CWizExport::BeforeStep(int32_t Direction, bool&)
{
    qvcommon::guarded(MODULE, QStringLiteral("IQuorvaleWizController_BeforeStep"), [&] {
        nextStep(Direction, ROUTES, [this](const char* to) {
            QString key = QString::fromLatin1(to ? to : "");
            if (!to) {
                const auto& format = exportState().oExportFormat;
                key = format && format.as<IQuorvaleXportFmtOptions>() ? QStringLiteral("ExportOptions")
                                                                      : QStringLiteral("ExportFormat");
            }
            return QVariant(wizard_->FindPageByKey(key));
        });
    });
}

void CWizExport::OnCancel(bool& Cancel)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizController_OnCancel"), [&] {
        // Cancel on the last step reads Finish: the export runs.
        Cancel = wizard_->CurrentStep().toInt() != wizard_->StepCount();
        if (!Cancel)
            return;
        // The format and its options window go with the run, not with the library.
        exportState().dropFormat();
        if (recipient_)
            recipient_->WizCancelled();
    });
}

void CWizExport::WizardClose()
{
    try {
        runExport();
    } catch (...) {
        // The shell waits for one of the two events: a failed export ends the run cancelled,
        // and leaves no temporary file behind.
        exportState().dropFormat();
        try {
            if (recipient_)
                recipient_->WizCancelled();
        } catch (...) {
        }
        qvcommon::reraise(MODULE, QStringLiteral("IQuorvaleWizController_WizardClose"));
    }
}

void CWizExport::runExport()
{
    auto& s = exportState();
    qvcommon::CFilesFolders fso;
    const QString temporary = newTemporaryFile(s.sExportExtension);
    try {
        if (fso.FileExists(s.sExportFile)) {
            fso.CopyFile(s.sExportFile, temporary, true);
            QFile::setPermissions(temporary, sys::PRIVATE_FILE); // the copy took the target's mode
        }
        Export(temporary);
        replaceWith(temporary, s.sExportFile);
        fso.DeleteFile(temporary, false);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // The export stands whether or not the desktop has a program for the file; the user learns
    // when it could not be opened.
    if (s.bOpenFile && !sys::openDocument(s.sExportFile))
        vb::MsgBox(TRANSMSG(120) + QStringLiteral("\n\n") + s.sExportFile, vb::vbExclamation);
    s.dropFormat();
    if (recipient_)
        recipient_->WizFinished();
}

} // namespace qvExporting
