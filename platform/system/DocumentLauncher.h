// Opening a document or an address with the program the desktop associates with it.
#pragma once

#include "Export.h"

#include <QString>

namespace sys {

// Opens `document` (a path, relative ones taken from `workingFolder`, or an address such as
// "https://..." or "mailto:..."). %NAME% references are expanded first. Shows no message;
// false when there is nothing to open or the desktop refused it.
QV_PLATFORM_EXPORT bool openDocument(const QString& document, const QString& workingFolder = QString());

} // namespace sys
