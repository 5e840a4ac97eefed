// mInfo_FileSys: the library files of a folder, the component-library test and folder paths, for
// the component manager and the translation administration.
#pragma once

#include <QString>

namespace qvcommon {
namespace mInfo_FileSys {

// For every entry of the folder whose name ends in ".so" (any case), in name order without regard
// to case: sPath, the name and ",".
// sPath ends in "/"; empty when nothing matches or the folder cannot be read.
QString SearchForFiles(const QString& sPath);

// True when the file loads as a library and exports DllRegisterServer. A file that does not
// load gives false, or with bRaise error 10000 plus the system's error code.
bool IsDLLActiveX(const QString& sFile, bool bRaise = false);

// The path with "/" appended when it does not end in one.
QString QualifyPath(const QString& sPath);

} // namespace mInfo_FileSys
} // namespace qvcommon
