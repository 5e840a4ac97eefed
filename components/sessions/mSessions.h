// The session component's start-up module: its module name for reports and the shared validator.
#pragma once

#include <QString>

namespace qvSessions {

class clsValidate;

// The module under which VALIDATOR reports.
inline const QString MODULE_NAME = QStringLiteral("qvSessions:");

// The component's one validator for time texts, made at the first call.
clsValidate& VALIDATOR();

} // namespace qvSessions
