// Opening a document or an address with the program the desktop associates with it.
#pragma once

#include "Export.h"

#include <QString>

namespace sys {

// Opens `document` (a path, relative ones taken from `workingFolder`, or an address such as
// "https://..." or "mailto:..."). A path is taken as it is, "%NAME%" included. Shows no message;
// false when there is nothing to open or the desktop refused it.
QV_PLATFORM_EXPORT bool openDocument(const QString& document, const QString& workingFolder = QString());

} // namespace sys
