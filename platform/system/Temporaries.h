// The program's temporary files: each carries the program's mark and the process id of the copy
// that made it, and lies where the program looks again (its own folder under the temporary
// folder, or beside the file it is made for), so that what a copy killed midway left behind is
// removed by the next start, or by the next temporary made in the same folder.
#pragma once

#include "Export.h"

#include <QString>

namespace sys {

// The program's own folder under the temporary folder, for the user alone (0700), made when
// missing. Throws 70 "Permission denied" when the name is taken by anything else (a link, a
// folder of another account or one others may enter).
QV_PLATFORM_EXPORT QString temporaryFolder();

// A QTemporaryFile template in `folder`: `prefix`, the mark with this process's id, six random
// characters and `suffix`. Removes first what copies no longer running left in `folder`.
QV_PLATFORM_EXPORT QString temporaryTemplate(const QString& folder, const QString& prefix,
                                             const QString& suffix = QString());

// A new empty temporary file of that name in `folder`, for the user alone (0600), kept until
// the caller removes it: its path, or empty text with the reason in `error`.
QV_PLATFORM_EXPORT QString makeTemporaryFile(const QString& folder, const QString& prefix,
                                             const QString& suffix = QString(), QString* error = nullptr);

// Removes the temporaries in `folder` whose copy no longer runs (names that only carry the
// mark inside, as a temporary written beside one of ours, count too); returns how many.
QV_PLATFORM_EXPORT int removeLeftTemporaries(const QString& folder);

} // namespace sys
