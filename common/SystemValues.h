// Named system values of the machine's configuration (HKEY_LOCAL_MACHINE "SOFTWARE\Wexholm\Quorvale").
#pragma once

#include <QString>

namespace qvcommon {

// The text stored under `name`, or `defaultValue` when the value is missing or empty.
QString systemValue(const QString& name, const QString& defaultValue);

// The data-file password every data file is opened and created with ("DataFilePassword").
QString dataFilePassword();

} // namespace qvcommon
