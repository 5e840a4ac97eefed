// Start-up module of the calendar: the library's help file. The session and version text are common's.
#pragma once

#include <QString>

namespace qvCalendar {

QString helpFile();
void setHelpFile(const QString& file);

} // namespace qvCalendar
