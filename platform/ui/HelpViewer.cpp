// The help viewer over the desktop's document opening.
#include "ui/HelpViewer.h"

#include "system/DocumentLauncher.h"

#include <QFileInfo>

namespace ui {

bool showHelp(QWidget*, const QString& helpFile, int32_t command)
{
    if (command == HELP_QUIT || helpFile.isEmpty() || !QFileInfo(helpFile).isFile())
        return false;
    return sys::openDocument(QFileInfo(helpFile).absoluteFilePath());
}

} // namespace ui
