// CAPI_Locale: locale items from the platform, errors raised again with the class's prefix.
#include "CAPI_Locale.h"

#include "mShared.h"

#include "com/ComError.h"
#include "system/LocaleInfo.h"
#include "vb/Conversion.h"

namespace qvAPI {

namespace {
// Turns the platform's locale texts into results for callers and passes failures on with a longer
// source text. Both public methods read through GetUserLocaleInfo, which adds its own name to the
// error source before the public method's handler raises it again under the class name.
const QString MODULE = QStringLiteral("CAPI_Locale");
}

int32_t CAPI_Locale::GetSystemFirstDayOfWeek()
{
    try {
        const int16_t n = vb::CInt(QVariant(GetUserLocaleInfo(sys::FirstDayOfWeek)));
        // The locale counts from 0 = Monday; the system from 1 = Sunday.
        if (n >= 0 && n <= 5)
            return n + 2;
        // Sunday wraps round: Monday 0 becomes 2 and Saturday 5 becomes 7, but 6 + 2 would give 8.
        if (n == 6)
            return 1;
        // Thrown inside the try, so it gets the prefix too.
        throw com::ComError(com::SYSTEM_ERROR, QString(),
                            QStringLiteral("API returned unrecognised LOCALE_IFIRSTDAYOFWEEK = %1").arg(n));
    } catch (...) {
        mShared::RaisePrefixed(MODULE, QStringLiteral("GetSystemFirstDayOfWeek"));
    }
}

QVariant CAPI_Locale::GetUserLocaleDateInfo(eLocaleDateSettings nSetting)
{
    try {
        return GetUserLocaleInfo(uint32_t(nSetting));
    } catch (...) {
        mShared::RaisePrefixed(MODULE, QStringLiteral("GetUserLocaleDateInfo"));
    }
}

QString CAPI_Locale::GetUserLocaleInfo(uint32_t inLCType)
{
    try {
        return sys::localeInfo(inLCType);
    } catch (...) {
        const com::ComError e = com::currentError();
        // Number and description pass through unchanged.
        throw com::ComError(e.number(), QStringLiteral("GetUserLocaleInfo().") + e.source(), e.description());
    }
}

} // namespace qvAPI
