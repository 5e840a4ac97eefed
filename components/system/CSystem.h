// CSystem: screen resolution and size, the user's name and the screen's colours.
#pragma once

#include "qvAPI.h"

namespace qvAPI {

class CSystem : public com::ComObject<ICSystem> {
public:
    int32_t SystemFontDPI() override;
    int32_t ScreenSizePixels(eScreenAxis inAxis) override;
    QString UserName() override;
    bool IsSolidColor(int32_t inColor) override;
    bool Is256Colors() override;

private:
    // 2 to the power of the screen's bits per pixel; 257 for 32 bits.
    int32_t GetDisplayColors();

    const QString ClassName_ = QStringLiteral("CSystem");
};

} // namespace qvAPI
