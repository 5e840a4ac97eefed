// Start-up module of the administration component: what its classes and windows share.
#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

namespace qvAdmin {

// A font of the forms' design.
QFont designFont(const QString& family, double points, bool bold = false, bool italic = false);

// Text in proper case: the first letter of every word in capitals, the rest small.
QString properCase(const QString& s);

// The session's colour setting as a colour number; error 91 without a session.
int32_t sessionColor(int32_t setting);

} // namespace qvAdmin
