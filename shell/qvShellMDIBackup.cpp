// The copy of the data file at exit.
#include "qvShellMDI.h"

#include "EstablishDBaseConnection.h"

#include "dao/IntegrityCheck.h"
#include "vb/Interaction.h"

#include <QFile>
#include <QStringList>

#include <filesystem>
#include <utility>

namespace qvShell {

using qvcommon::DATA_FILE;

namespace {

// The data folders whose main windows have closed, in the order they closed.
QStringList& closedFolders()
{
    static QStringList folders;
    return folders;
}

void backupFolder(const QString& dataFolder)
{
    const QString source = dataFolder + QLatin1Char('/') + DATA_FILE;
    const QString backup = source + QStringLiteral(".BAK");
    const QString copy = backup + QStringLiteral(".new");
    // The copy is written beside the backup and replaces it only when it is whole, so a
    // failing copy never costs the backup there is.
    QString failure;
    switch (dao::backupDataFile(source, copy)) {
    case dao::BackupResult::SourceMissing:
        failure = QStringLiteral("The data file was not found.");
        break;
    case dao::BackupResult::NotWritten:
        failure = QStringLiteral("The copy could not be written.");
        break;
    case dao::BackupResult::NotWhole:
        failure = QStringLiteral("The copy did not pass the integrity check.");
        break;
    case dao::BackupResult::Done: {
        std::error_code ec;
        std::filesystem::rename(copy.toStdString(), backup.toStdString(), ec);
        if (ec)
            failure = QStringLiteral("The backup could not be replaced.");
    }
    }
    if (failure.isEmpty())
        return;
    QFile::remove(copy);
    vb::MsgBox(QStringLiteral("The backup copy of the data file could not be made:\n%1\n\n%2\n\nThe earlier backup, if "
                              "any, is left as it was.")
                   .arg(backup, failure),
               vb::vbExclamation, QStringLiteral("Quorvale"));
}

} // namespace

void ScheduleExitBackup(const QString& dataFolder)
{
    if (!dataFolder.isEmpty() && !closedFolders().contains(dataFolder))
        closedFolders().append(dataFolder);
}

void MakeExitBackup()
{
    for (const QString& folder : std::exchange(closedFolders(), {}))
        backupFolder(folder);
}

} // namespace qvShell
