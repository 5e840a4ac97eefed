// Replacing a file whole.
#include "system/SaveFile.h"

#include "system/PrivateFiles.h"

#include <QFileInfo>

namespace sys {

bool commitWhole(QSaveFile& file, QString* error)
{
    // A write error QSaveFile saw is kept even when a later flush clears the device's own.
    const bool flushed =
        file.isOpen() && file.error() == QFileDevice::NoError && file.flush() && file.error() == QFileDevice::NoError;
    if (!flushed) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit(); // only removes the temporary file
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool saveWhole(const QString& path, const QByteArray& bytes, bool directFallback, QString* error)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(directFallback);
    const bool isNew = !QFileInfo::exists(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (isNew) // a file that exists keeps its mode
        file.setPermissions(PRIVATE_FILE);
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
    return commitWhole(file, error);
}

} // namespace sys
