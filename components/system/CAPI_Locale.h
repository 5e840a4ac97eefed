// CAPI_Locale: the first day of the week and texts of the user's locale.
#pragma once

#include "qvAPI.h"

namespace qvAPI {

class CAPI_Locale : public com::ComObject<ICAPI_Locale> {
public:
    int32_t GetSystemFirstDayOfWeek() override;
    QVariant GetUserLocaleDateInfo(eLocaleDateSettings nSetting) override;

private:
    QString GetUserLocaleInfo(uint32_t inLCType);
};

} // namespace qvAPI
