// Start-up module of the calendar: the library's help file. The session, version text and help
// file are common's.
#pragma once

#include "ComponentSession.h"

namespace qvCalendar {

using qvcommon::helpFile;
using qvcommon::setHelpFile;

} // namespace qvCalendar
