// Fixture component: an export-format supplier and an administration-page supplier.
#include "fxSuppliers.h"

namespace fxFormats {
// Puts one creatable class in the class table whose two supplier roles answer with the fixed item
// lists below.
inline constexpr com::Guid CLSID_CServer{"{0A7D3E11-5B2C-4F8E-A1D6-3C9B7E2F4A02}"};

class CServer : public com::ComObject<fx::FormatsRole, fx::AdminRole> {
public:
    QStringList formatItems() override
    {
        return {QStringLiteral("Text Delimited;fxFormats;TXT;1"), QStringLiteral("Spreadsheet;fxFormats;xlsx;2")};
    }
    QStringList adminItems() override
    {
        // Both items share their first field, and the one ending in 4 stands before the one ending
        // in 1.
        return {QStringLiteral("General Settings;Colours;fxFormats;4"),
                QStringLiteral("General Settings;Activities;fxFormats;1")};
    }
};
} // namespace fxFormats

QV_CLASS_TABLE(QV_CLASS("fxFormats.CServer", fxFormats::CLSID_CServer, fxFormats::CServer))
