// Whether another program holds a file open for its own use.
#pragma once

#include "Export.h"

#include <QString>

namespace sys {

// True when a write lock of another open (an fcntl or open-file-description lock, as office
// programs and our own writers take) covers the file, or when an office program's lock file
// ".~lock.<name>#" stands beside it. A missing file, or one that cannot be opened, is not in use.
QV_PLATFORM_EXPORT bool fileInUse(const QString& path);

} // namespace sys
