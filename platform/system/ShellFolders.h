// The platform's special folders (documents, application data, ...) from the XDG folders.
#pragma once

#include "Export.h"

#include <QString>
#include <cstdint>

namespace sys {

// Results of a folder query, with the platform's numbers.
enum FolderResult : int32_t {
    FolderFound = 0,                                  // S_OK
    FolderMissing = 1,                                // S_FALSE: known, but not there
    FolderUnknown = static_cast<int32_t>(0x80070057), // E_INVALIDARG: no such folder here
};

// Special folder numbers the system asks for; the others of the platform's list are
// mapped in the .cpp file or have no place here.
enum SpecialFolder : int32_t {
    FolderDesktop = 0x00,
    FolderPersonal = 0x05, // the user's documents
    FolderAppData = 0x1A,
    FolderLocalAppData = 0x1C,
    FolderProfile = 0x28,
};
constexpr int32_t FolderFlagCreate = 0x8000;
constexpr int32_t FolderFlagMask = 0xFF00;

// The path of special folder `folder` (flags may be or-ed in) without a trailing "/".
// A folder that does not exist gives FolderMissing and an empty path, unless
// FolderFlagCreate asks for it to be created.
QV_PLATFORM_EXPORT int32_t shellFolderPath(int32_t folder, QString& path);

} // namespace sys
