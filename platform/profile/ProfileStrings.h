// INI profile files: entries in sections, read and written with the profile functions' rules.
#pragma once

#include "Export.h"

#include <QString>
#include <QStringList>

// The file rules: section lines "[name]", entry lines "key=value", lines beginning with ";"
// are comments. Names compare without regard to case; names and values lose the blanks
// around them, and a value in matching quotes loses the quotes. Sections of one name count as
// one section, the first entry of a name wins. Files are UTF-8 (a line in another code page reads
// as Latin-1, and a write keeps every line it does not change byte for byte); every call reads
// or writes the file anew, nothing is cached. Values and lists come back whole, however long. A
// write that cannot be finished (a full disk) fails with 75 and leaves the file as it was.
namespace profile {

// The value of the entry, or `defaultValue` when the file, the section or the entry is missing.
QV_PLATFORM_EXPORT QString readString(const QString& file, const QString& section, const QString& key,
                                      const QString& defaultValue = QString());
// The section names in file order (first spelling); empty for a missing file.
QV_PLATFORM_EXPORT QStringList sectionNames(const QString& file);
// The entry names of a section in file order; empty for a missing file or section.
QV_PLATFORM_EXPORT QStringList keyNames(const QString& file, const QString& section);

// Whether `key` can stand as an entry name: it reads back as itself (blanks at its ends aside)
// and changes nothing else of the file's structure.
QV_PLATFORM_EXPORT bool isEntryName(const QString& key);

// Creates or replaces the entry, creating the section and the file when missing; a value that
// would read back otherwise (blanks at its ends, quotes around it) is stored in quotes. A name that
// cannot stand in the file (a line break, "=" or "]" where the rules read it otherwise, an empty
// name) fails with error 5; a file that cannot be written fails with 76, 70 or 75, and the file
// stays as it was.
QV_PLATFORM_EXPORT void writeString(const QString& file, const QString& section, const QString& key,
                                    const QString& value);
// One entry to write.
struct Entry {
    QString section, key, value;
};
// The writes of writeString, in order, with one reading and one writing of the file: all are
// written or, when one name cannot stand or the file cannot be written, none.
QV_PLATFORM_EXPORT void writeStrings(const QString& file, const QList<Entry>& entries);

// Removes the entry; nothing to remove is no error.
QV_PLATFORM_EXPORT void removeKey(const QString& file, const QString& section, const QString& key);
// Removes the section with all its entries.
QV_PLATFORM_EXPORT void removeSection(const QString& file, const QString& section);

// Opens the file for appending and closes it: a missing file is created empty, an existing one
// keeps its contents. Fails with 76 (no such folder), 70 or 75 (not writable).
QV_PLATFORM_EXPORT void touchFile(const QString& file);

} // namespace profile
