// Fixture component in a file ending ".SO": one export format.
#include "fxSuppliers.h"

namespace fxUpper {
inline constexpr com::Guid CLSID_CServer{"{0A7D3E11-5B2C-4F8E-A1D6-3C9B7E2F4A03}"};

class CServer : public com::ComObject<fx::FormatsRole> {
public:
    QStringList formatItems() override { return {QStringLiteral("Spreadsheet;fxUpper;csv;9")}; }
};
} // namespace fxUpper

QV_CLASS_TABLE(QV_CLASS("fxUpper.CServer", fxUpper::CLSID_CServer, fxUpper::CServer))
