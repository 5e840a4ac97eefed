// The environment snapshot of a fault report: five sections of indented lines, each built
// from the facts it could read, a fact that cannot be read leaving its part out.
#pragma once

#include "system/MachineInfo.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace qvFaultMgr {

// The product key, under both roots.
inline const QString PRODUCT_KEY = QStringLiteral("Software\\Wexholm\\Quorvale");

// The marks of one registry root: the product key exists, a key could be written below it
// and removed again.
struct RegistryMarks {
    bool exists = false;
    bool written = false;
    bool deleted = false;
};

struct QuorvaleFacts {
    RegistryMarks hklm, hkcu;
    // The data file's attributes and whether its folder is on a network drive; nothing when
    // the file or the folder cannot be read.
    struct DataFile {
        int32_t attributes = 0;
        bool network = false;
    };
    std::optional<DataFile> dataFile;
};

struct ProcessorFacts {
    bool slowMachine = false;
    int architecture = 0;
    int level = 0;
    int revision = 0;
    int type = 0;
};

// A folder's path as the OS section reads it: whether a folder is there, and the attributes of
// whatever is there (a file named in place of a folder has them too).
struct FolderFacts {
    bool exists = false;
    int32_t attributes = 0;
};

struct OsFacts {
    std::optional<QString> version;
    std::optional<ProcessorFacts> processor;
    std::optional<bool> admin;
    // The TEMP, TMP and system folders; nothing where no attributes can be read.
    std::optional<FolderFacts> temp, tmp, system;
    std::optional<sys::MemoryStatus> memory;
};

// Empty texts and numbers below 0 are facts that could not be read.
struct CodePageFacts {
    QString ansiCodePage, oemCodePage, keyboardLayout, language, country, countryCode;
    int calendarType = -1;
    int shortDateOrder = -1;
    int longDateOrder = -1;
    int timeFormat = -1;
};

struct DisplayFacts {
    int widthPixels = 0;
    int heightPixels = 0;
    int twipsPerPixelX = 0;
    int twipsPerPixelY = 0;
    int fontDpi = 0;
};

// The sections from given facts.
QString quorvaleSection(const QuorvaleFacts& facts);
QString osSection(const OsFacts& facts);
QString codePageSection(const CodePageFacts& facts);
QString timeZoneSection(const sys::TimeZoneInfo& facts);
QString displaySection(const DisplayFacts& facts);

// The facts of this machine.
RegistryMarks registryMarks(uint32_t root);
QuorvaleFacts quorvaleFacts(const QString& dataFolder);
OsFacts osFacts();
CodePageFacts codePageFacts();
DisplayFacts displayFacts();

// The five sections of this machine; none of them fails.
QString GetQuorvaleInfo(const QString& dataFolder);
QString GetOSInfo();
QString GetCodePageInfo();
QString GetTimeZoneInfo();
QString GetDisplayInfo();

} // namespace qvFaultMgr
