// CShell: special folders from the platform; a folder it cannot give is the empty text.
#include "CShell.h"

#include "mShared.h"

#include "system/ShellFolders.h"

namespace qvAPI {

QString CShell::GetShellFolderPath(QWidget*, CSIDL_VALUES csidl, CSIDL_FLAGS dwflags)
{
    QString path;
    if (sys::shellFolderPath(int32_t(csidl) | int32_t(dwflags), path) != sys::FolderFound)
        return QString();
    return mShared::TrimNulls(path);
}

} // namespace qvAPI
