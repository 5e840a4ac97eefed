// Start-up module of the grid browser: its help file.
#include "mBrowser.h"

namespace qvBrowser {

namespace {
QString& helpFileName()
{
    static QString name;
    return name;
}
} // namespace

QString helpFile()
{
    return helpFileName();
}

void setHelpFile(const QString& file)
{
    helpFileName() = file;
}

} // namespace qvBrowser
