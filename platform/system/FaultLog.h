// Where the fault log is written: one answer for the shell and the fault manager.
#pragma once

#include "Export.h"

#include <QString>

namespace sys {

// The program folder when it is writable, else $XDG_STATE_HOME/Wexholm (created).
QV_PLATFORM_EXPORT QString faultLogFolder();

} // namespace sys

// The shell and the fault manager call it by this name.
using sys::faultLogFolder;
