// Files and folders the program makes for the user's data and settings: the user's alone.
// Every place that makes one goes through here, whatever the umask: folders 0700, files 0600.
// What exists already keeps its mode; a document the user asks for is not made here.
#pragma once

#include "Export.h"

#include <QFileDevice>
#include <QString>

namespace sys {

constexpr QFileDevice::Permissions PRIVATE_FILE = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Makes `path` and every missing folder above it, each 0700; true when it is a folder at the end.
QV_PLATFORM_EXPORT bool makePrivateFolder(const QString& path);

// Makes `path` an empty file when nothing is there: 0600, or the mode of the file `modeOf`
// when one is named and exists (a copy as private as its original). An existing file is left
// as it is. False when it could not be made (errno tells why).
QV_PLATFORM_EXPORT bool makePrivateFile(const QString& path, const QString& modeOf = QString());

} // namespace sys
