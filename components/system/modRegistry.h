// modRegistry: reading and writing one registry value for clsRegistry, reporting its errors.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

namespace qvAPI::modRegistry {

// A text, a byte array or a number by the stored type; Empty when the key or value is missing.
QVariant RegistryGetKeyValue(uint32_t inRoot, const QString& strKeyName, const QString& strValueName);
// Writes data as a REG_SZ, REG_BINARY or REG_DWORD value, creating the key when missing.
void RegistrySetKeyValue(uint32_t inRoot, const QString& strKeyName, const QString& strValueName, const QVariant& vData,
                         int32_t inType);

} // namespace qvAPI::modRegistry
