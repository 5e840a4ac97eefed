// mInfo_FileSys: folder listing, the self-registration test through the run time's loader, paths.
#include "mInfo_FileSys.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"

#include "com/ComError.h"
#include "com/Factory.h"
#include "vb/Strings.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace qvcommon {
namespace mInfo_FileSys {

namespace {
// Lists the library files of a folder, tests whether a file is a component library and completes
// folder paths. Each public function hands its body to reported with this module name and its own
// name, so the work itself needs no error handling here. Nothing is kept between calls.
const QString MODULE = QStringLiteral("mInfo_FileSys:");

// The system's reason why a file does not load as a library.
int32_t loadErrorCode(const QString& sFile)
{
    // The order matters: a missing path is not readable either, so existence has to be asked
    // first. What passes these tests is a readable file, and its failure counts as ENOEXEC.
    const QFileInfo info(sFile);
    if (!info.exists())
        return ENOENT;
    if (info.isDir())
        return EISDIR;
    if (!info.isReadable())
        return EACCES;
    return ENOEXEC;
}
} // namespace

QString SearchForFiles(const QString& sPath)
{
    return qvcommon::reported(MODULE, QStringLiteral("SearchForFiles"), [&] {
        QString result;
        const QDir dir(sPath);
        // Hidden adds names that start with a dot, System adds broken links and special files.
        const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                QDir::Name | QDir::IgnoreCase);
        for (const QString& entry : names) {
            const QString name = vb::beforeNull(entry);
            // A name with "," cannot travel in the list: split later, it would name another file.
            if (name.contains(QLatin1Char(',')))
                continue;
            if (name.endsWith(QLatin1String(".so"), Qt::CaseInsensitive))
                result += sPath + name + QLatin1Char(',');
        }
        return result;
    });
}

bool IsDLLActiveX(const QString& sFile, bool bRaise)
{
    return qvcommon::reported(MODULE, QStringLiteral("IsDLLActiveX"), [&] {
        // isFile keeps folders and missing paths away from the loader; they end in the same null
        // as a library that does not load.
        const com::ComponentLibrary* lib = QFileInfo(sFile).isFile() ? com::loadLibrary(sFile) : nullptr;
        if (!lib) {
            if (!bRaise)
                return false;
            const int32_t code = loadErrorCode(sFile);
            // A missing file gives ENOENT, which is 2 on Linux, so the error number is 10002.
            throw com::ComError(10000 + code, QStringLiteral("IsDLLActiveX"),
                                QStringLiteral("LoadLibrary-Error: ") + QString::number(code));
        }
        return com::librarySymbol(*lib, "DllRegisterServer") != nullptr;
    });
}

QString QualifyPath(const QString& sPath)
{
    // A path that is already complete comes back unchanged, and an empty one becomes "/".
    return qvcommon::reported(MODULE, QStringLiteral("QualifyPath"),
                              [&] { return sPath.endsWith(QLatin1Char('/')) ? sPath : sPath + QLatin1Char('/'); });
}

} // namespace mInfo_FileSys
} // namespace qvcommon
