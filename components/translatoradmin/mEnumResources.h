// mEnumResources: walks the string table of a library file and reports every string to a receiver.
#pragma once

#include <QMap>
#include <QString>
#include <cstdint>

namespace qvTranslatorAdmin {

// A module being walked: the texts of its string table by id. Receivers load strings from it.
struct ResourceModule {
    QMap<int32_t, QString> strings;
};
using HMODULE = const ResourceModule*;

// The receiver of a walk, private to this component. A type is reported with an empty name;
// a string of the string table with the name "#" and its id and the type "#6". Setting
// Continue to false asks the walk to stop.
class IEnumResources {
public:
    virtual void EnumResourceSink(HMODULE hModule, const QString& ResName, const QString& ResType, bool& Continue) = 0;

protected:
    ~IEnumResources() = default;
};

namespace mEnumResources {

// The string-table type.
inline constexpr int32_t RT_STRING = 6;

// Walks the module for `receiver`; false at once while another walk runs.
bool EnumResourcesEx(IEnumResources* receiver, const QString& moduleName);
// Walks one module (an empty name: the running program); false when another walk is in
// progress or the module cannot be opened. Without a receiver nothing is reported.
bool EnumResources(const QString& moduleName);
// "#" followed by the number.
QString DecodeResTypeName(int32_t value);
// String `id` of the module, whole; empty when it is missing.
QString LoadString(HMODULE hModule, int32_t id);

} // namespace mEnumResources
} // namespace qvTranslatorAdmin
