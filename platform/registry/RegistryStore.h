// The registry: keys under four roots with typed values, kept in one SQLite file.
#pragma once

#include "Export.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace registry {

// The predefined root keys.
enum Root : uint32_t {
    ClassesRoot = 0x80000000u,
    CurrentUser = 0x80000001u,
    LocalMachine = 0x80000002u,
    Users = 0x80000003u,
};

// Value types, with the platform's numbers.
enum ValueType : uint32_t {
    NoneType = 0,
    StringType = 1,
    ExpandStringType = 2,
    BinaryType = 3,
    DWordType = 4,
    DWordBigEndianType = 5,
    LinkType = 6,
    MultiStringType = 7,
    ResourceListType = 8,
    FullResourceDescriptorType = 9,
    ResourceRequirementsListType = 10,
};

// Result codes, with the platform's numbers.
enum Result : int32_t {
    Ok = 0,
    NotFound = 2,
    AccessDenied = 5, // also: a key that still has subkeys cannot be deleted
    InvalidHandle = 6,
    InvalidData = 13,
    InvalidParameter = 87,
    MoreData = 234,
    NoMoreItems = 259,
    DiskFull = 112,      // the store file could not grow: its disk is full
    StoreFailure = 1016, // the store file could not be read or written
    KeyDeleted = 1018,
};

// Where the store lives: $QUORVALE_REGISTRY, else $XDG_CONFIG_HOME/Wexholm/registry.sqlite.
// Read at every call, so a changed environment takes effect at once.
QV_PLATFORM_EXPORT QString registryStorePath();
// Closes the process's connection to the store, leaving no journal beside it; the program
// calls it at exit. A later call opens the store again.
QV_PLATFORM_EXPORT void closeStore();

// One open key. Names of keys and values compare without regard to case and keep the
// spelling they were created with; enumeration runs in creation order. Every write is
// durable when the call returns, and several processes may use the store at once.
class QV_PLATFORM_EXPORT RegistryKey {
public:
    RegistryKey() = default;

    // Opens an existing key below a root; an empty path is the root itself. Path parts are
    // separated by "\".
    static int32_t open(uint32_t root, const QString& path, RegistryKey& key);
    // Opens a key, creating it and every missing key on its path.
    static int32_t create(uint32_t root, const QString& path, RegistryKey& key);
    // Deletes a key with its values; refused (AccessDenied) while it has subkeys.
    static int32_t remove(uint32_t root, const QString& path);

    bool isOpen() const { return id_ > 0; }
    void close() { id_ = 0; }

    // The stored type and bytes of a value; an empty name is the key's default value.
    int32_t queryValue(const QString& name, uint32_t& type, QByteArray& data) const;
    int32_t setValue(const QString& name, uint32_t type, const QByteArray& data);
    int32_t deleteValue(const QString& name);
    // The name of the value or subkey at a position (from 0); NoMoreItems past the end.
    int32_t enumValue(int32_t index, QString& name) const;
    int32_t enumKey(int32_t index, QString& name) const;
    // Counts of subkeys and values and the length of the longest value name.
    int32_t queryInfo(int32_t* subKeys, int32_t* values, int32_t* maxValueNameLength) const;

private:
    int64_t id_ = 0;
};

// A short English text for a result code.
QV_PLATFORM_EXPORT QString statusText(int32_t status);

// Text data as the platform stores it (UTF-16, little endian, with a terminating NUL).
QV_PLATFORM_EXPORT QByteArray stringData(const QString& text);
// The text of stored string data, without its terminating NUL; inner NULs stay.
QV_PLATFORM_EXPORT QString stringFromData(const QByteArray& data);

} // namespace registry
