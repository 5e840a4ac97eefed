// The room a line box keeps for its text inside its frame and margins.
#pragma once

#include "Export.h"

class QLineEdit;
class QString;

namespace ui {

// The pixels a line box keeps of its own inside its frame and margins, on each side.
inline constexpr int LINE_BOX_MARGIN = 2;

// The room a line box leaves its text across: inside its frame and margins, less the toolkit's
// own pixels at each side and the caret.
QV_PLATFORM_EXPORT int textRoom(const QLineEdit* box);

// A box that holds texts of one shape (a time "00:00") keeps room for the widest of them in its
// font, frame and margins: where the design's width is too small it grows to the right, its
// place kept. Kept through later changes of the font, the frame or the margins; the text is the
// box's property "qvWidestText".
QV_PLATFORM_EXPORT void keepRoomFor(QLineEdit* box, const QString& widest);
// Fits a box again after its frame or margins changed; nothing for a box without a widest text.
QV_PLATFORM_EXPORT void keepWidestRoom(QLineEdit* box);

} // namespace ui
