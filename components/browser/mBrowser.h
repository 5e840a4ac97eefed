// Start-up module of the grid browser: its help file, and its procedures run under the
// system's error convention (common/ErrorReporting.h).
#pragma once

#include "ErrorReporting.h"

#include <QString>

namespace qvBrowser {

QString helpFile();
void setHelpFile(const QString& file);

// Procedures report through the one inner-procedure wrapper.
using qvcommon::reported;

} // namespace qvBrowser
