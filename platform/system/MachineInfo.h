// Facts about the machine for the fault report: system version, memory, processor, time
// zone, the user's rights, network folders; and starting a program of our own.
#pragma once

#include "Export.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace sys {

// The running system: the kernel's release numbers and the distribution's name.
struct OsVersion {
    int major = 0;
    int minor = 0;
    int build = 0;
    QString name;  // "Linux"
    QString extra; // "Debian GNU/Linux 12 (bookworm)"
};
QV_PLATFORM_EXPORT OsVersion osVersion();

// Memory counts in bytes; the page file is memory and swap together, as the platform counts it.
struct MemoryStatus {
    int memoryLoad = 0; // percent of physical memory in use
    int64_t totalPhysical = 0;
    int64_t availablePhysical = 0;
    int64_t totalPageFile = 0;
    int64_t availablePageFile = 0;
    int64_t totalVirtual = 0; // the process's address space
    int64_t availableVirtual = 0;
};
// False when the system does not tell.
QV_PLATFORM_EXPORT bool memoryStatus(MemoryStatus& status);

// Processor codes with the platform's numbers: architecture 0 x86, 5 ARM, 9 x64, 12 ARM64;
// type 586 (x86), 8664 (x64), 0 otherwise; level the family, revision model * 256 + stepping.
struct ProcessorInfo {
    int architecture = 0;
    int type = 0;
    int level = 0;
    int revision = 0;
    int count = 1;
    int pageSize = 4096;
};
QV_PLATFORM_EXPORT ProcessorInfo processorInfo();

// The system's time zone; biases in minutes as the platform gives them (UTC = local time +
// bias), the daylight bias added to the bias while daylight saving is in force.
struct TimeZoneInfo {
    QString standardName;
    QString daylightName;
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
};
QV_PLATFORM_EXPORT TimeZoneInfo timeZoneInfo();

// The local time zone fixed for the run, as a program's first step: without TZ the C library
// looks at the system's zone file again at every local time it converts (each date read or
// shown). A TZ the user set stays.
QV_PLATFORM_EXPORT void holdLocalTimeZone();

// True for the superuser and for members of the administrators' groups (sudo, wheel, admin).
QV_PLATFORM_EXPORT bool isUserAdmin();

// True when the path (or the nearest folder above it that exists) is on a network file system.
QV_PLATFORM_EXPORT bool isNetworkPath(const QString& path);

// The platform's attribute bits of a file or folder: 1 read-only, 2 hidden (a name beginning
// with "."), 16 folder, 32 file; -1 when there is no such file or folder.
QV_PLATFORM_EXPORT int32_t fileAttributes(const QString& path);

// The folder of the system's own libraries ("/usr/lib").
QV_PLATFORM_EXPORT QString systemFolder();

// Starts a program with its arguments, without a shell, so no text of the arguments is ever
// read as a command. It runs in a session of its own and is not waited for; while the caller's
// event loop runs, its end is collected at once, so no ended program stays a defunct child.
QV_PLATFORM_EXPORT bool startProgram(const QString& program, const QStringList& arguments = QStringList(),
                                     const QString& workingFolder = QString());

} // namespace sys
