// modFormFX: the minimum-size hook of a form.
#pragma once

#include <cstdint>

class QWidget;

namespace qvAPI::modFormFX {

// The minimum track size the hook gives; library-wide, as the last frm_SetMinHeightWidth set it.
extern int16_t MinTrackWidth;
extern int16_t MinTrackHeight;

// Keeps `frm` from being sized below the stored minimum; a form already hooked only takes
// the new minimum.
void HookMinSize(QWidget* frm);
// Gives the form back the minimum it had before the hook; the stored sizes stay.
void UnhookMinSize(QWidget* frm);

} // namespace qvAPI::modFormFX
