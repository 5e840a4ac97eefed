// CSystem: screen and user facts, errors reported through the session slot.
#include "CSystem.h"

#include "mShared.h"

#include "system/SystemInfo.h"

#include <QColor>

namespace qvAPI {

int32_t CSystem::SystemFontDPI()
{
    try {
        return sys::screenDpi();
    } catch (...) {
        mShared::ReportAndRaise(ClassName_, QStringLiteral("SystemFontDPI"));
    }
}

int32_t CSystem::ScreenSizePixels(eScreenAxis inAxis)
{
    try {
        if (inAxis == AXIS_Width)
            return sys::screenSize().width();
        if (inAxis == AXIS_Height)
            return sys::screenSize().height();
        return 0;
    } catch (...) {
        mShared::ReportAndRaise(ClassName_, QStringLiteral("ScreenSizePixels"));
    }
}

QString CSystem::UserName()
{
    try {
        return mShared::TrimNulls(sys::userName());
    } catch (...) {
        mShared::ReportAndRaise(ClassName_, QStringLiteral("UserName"));
    }
}

bool CSystem::IsSolidColor(int32_t inColor)
{
    try {
        // A colour value holds red in its lowest byte; a value with its top byte set is no
        // plain colour and never shows solid.
        const uint32_t c = uint32_t(inColor);
        if (c & 0xFF000000u)
            return false;
        const QColor wanted(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        return sys::nearestScreenColor(wanted) == wanted;
    } catch (...) {
        mShared::ReportAndRaise(ClassName_, QStringLiteral("IsSolidColor"));
    }
}

bool CSystem::Is256Colors()
{
    try {
        return GetDisplayColors() <= 256;
    } catch (...) {
        mShared::ReportAndRaise(ClassName_, QStringLiteral("Is256Colors"));
    }
}

int32_t CSystem::GetDisplayColors()
{
    try {
        const int bits = sys::colorDepth();
        if (bits == 32)
            return 257;
        if (bits >= 31)
            return INT32_MAX;
        return int32_t(1) << bits;
    } catch (...) {
        mShared::ReportAndRaise(ClassName_, QStringLiteral("GetDisplayColors"));
    }
}

} // namespace qvAPI
