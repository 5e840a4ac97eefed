// Start-up module of the grid browser: its help file, and its procedures run under the
// system's error convention (common/ErrorReporting.h).
#pragma once

#include "ErrorReporting.h"

#include <QString>
#include <utility>

namespace qvBrowser {

QString helpFile();
void setHelpFile(const QString& file);

// Runs a procedure's body: a failure is reported with one frame through the component's
// session and raised again to the caller (the first error itself when no session is known).
template <class F> auto reported(const QString& module, const QString& procedure, F&& f) -> decltype(f())
{
    try {
        return std::forward<F>(f)();
    } catch (...) {
        qvcommon::reraise(module, procedure);
    }
}

} // namespace qvBrowser
