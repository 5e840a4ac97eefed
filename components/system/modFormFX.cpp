// modFormFX: minimum size through the window's own minimum, kept per form.
#include "modFormFX.h"

#include "com/ComError.h"
#include "ui/WindowHandles.h"

#include <QWidget>

namespace qvAPI::modFormFX {

int16_t MinTrackWidth = 0;
int16_t MinTrackHeight = 0;

void HookMinSize(QWidget* frm)
{
    if (!frm)
        throw com::ComError(com::ERR_OBJECT_NOT_SET);
    ui::setMinimumTrackSize(frm, QSize(MinTrackWidth, MinTrackHeight));
}

void UnhookMinSize(QWidget* frm)
{
    if (!frm)
        throw com::ComError(com::ERR_OBJECT_NOT_SET);
    ui::resetMinimumTrackSize(frm);
}

} // namespace qvAPI::modFormFX
