// A component's string table: texts by number, compiled from its strings.tsv.
#pragma once

#include "Export.h"
#include "com/ComError.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>

namespace com {

struct StringEntry {
    int32_t id; // 0 ends the table
    const char* text;
};

namespace detail {
// Defined in each component by its generated string table.
const StringEntry* componentStrings();
} // namespace detail

// The component's own text `id`; a missing id fails with error 326.
inline QString LoadResString(int32_t id)
{
    static const QHash<int32_t, QString> table = [] {
        QHash<int32_t, QString> t;
        for (const StringEntry* e = detail::componentStrings(); e->text; ++e)
            t.insert(e->id, QString::fromUtf8(e->text));
        return t;
    }();
    const auto it = table.constFind(id);
    if (it == table.constEnd())
        throw ComError(326, QString(), QStringLiteral("Resource with identifier '%1' not found").arg(id));
    return *it;
}

// Reads the string table of a library file without creating any of its objects; ok is false
// when the file has none. An empty path reads the running program's own table.
QV_PLATFORM_EXPORT QList<QPair<int32_t, QString>> readStringTable(const QString& libraryPath, bool* ok = nullptr);

} // namespace com
