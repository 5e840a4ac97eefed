// Start-up module of the calendar: the library's help file.
#include "mGlobals.h"

namespace qvCalendar {

namespace {
QString& helpFileVariable()
{
    static QString file;
    return file;
}
} // namespace

QString helpFile()
{
    return helpFileVariable();
}

void setHelpFile(const QString& file)
{
    helpFileVariable() = file;
}

} // namespace qvCalendar
