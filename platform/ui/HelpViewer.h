// The help viewer: shows a help file with the program the desktop associates with it.
#pragma once

#include "Export.h"

#include <QString>

class QWidget;

namespace ui {

// The help commands the system passes (the platform's HELP_ numbers).
enum HelpCommand : int32_t {
    HELP_CONTEXT = 1,
    HELP_QUIT = 2,
    HELP_INDEX = 3,
    HELP_FINDER = 11,
};

// Opens `helpFile` for `command`; every command shows the file as a whole. False when the
// file does not exist or the desktop has no program for it; nothing is shown then.
QV_PLATFORM_EXPORT bool showHelp(QWidget* owner, const QString& helpFile, int32_t command);

} // namespace ui
