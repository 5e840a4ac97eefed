// The fault log's folder.
#include "system/FaultLog.h"

#include "com/Factory.h"
#include "system/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace sys {

QString faultLogFolder()
{
    const QString program = com::programFolder();
    // access() asks with the real user's rights, and W_OK fails on a read-only mount too, so the
    // log then goes to the state folder.
    if (::access(QFile::encodeName(program).constData(), W_OK) == 0)
        return program;
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Unset and empty both end in ~/.local/state.
    if (state.isEmpty())
        state = QDir::homePath() + QLatin1String("/.local/state");
    const QString folder = state + QLatin1String("/Wexholm");
    makePrivateFolder(folder);
    return folder;
}

} // namespace sys
