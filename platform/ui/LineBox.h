// What a line box's own length limit does not know about the letters it holds.
#pragma once

#include "Export.h"

class QLineEdit;

namespace ui {

// A line box cuts a paste at its length limit by units and may leave half a letter of two at the
// end: takes that half away; True when it did. Called on each change of the box's text.
QV_PLATFORM_EXPORT bool dropCutLetter(QLineEdit* box);

} // namespace ui
