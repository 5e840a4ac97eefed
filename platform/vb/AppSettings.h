// The run time's per-user application settings (GetSetting, SaveSetting, DeleteSetting).
#pragma once

#include "Export.h"

#include <QString>

namespace vb {

// Texts kept per user by application, section and key, in the registry store under
// HKEY_CURRENT_USER "Software\VB and VBA Program Settings\<appname>\<section>".
QV_PLATFORM_EXPORT QString GetSetting(const QString& appname, const QString& section, const QString& key,
                                      const QString& defaultValue = QString());
// Fails with the run time's error 5 when the store cannot be written.
QV_PLATFORM_EXPORT void SaveSetting(const QString& appname, const QString& section, const QString& key,
                                    const QString& setting);
// Removes one key, or the whole section when key is empty; missing ones are no error.
QV_PLATFORM_EXPORT void DeleteSetting(const QString& appname, const QString& section, const QString& key = QString());

} // namespace vb
