// Replacing a file whole: the new bytes under a temporary name, renamed into place only when
// every byte was written.
#pragma once

#include "Export.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace sys {

// QSaveFile::commit() reports success after a failed flush (a full disk), and renames a cut-short
// file over the old one. This commits only when every write and the flush succeeded; otherwise
// the temporary file goes and the old file stays. `error` receives the reason of a failure.
QV_PLATFORM_EXPORT bool commitWhole(QSaveFile& file, QString* error = nullptr);

// Writes `bytes` as the whole new contents of `path` through commitWhole; a new file is the
// user's alone (PrivateFiles.h), an existing one keeps its mode. `directFallback`
// lets a file in a folder that takes no new files be written in place.
QV_PLATFORM_EXPORT bool saveWhole(const QString& path, const QByteArray& bytes, bool directFallback = false,
                                  QString* error = nullptr);

} // namespace sys
