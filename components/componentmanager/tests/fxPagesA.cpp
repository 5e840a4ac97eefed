// Fixture component: a page supplier and an administration-page supplier.
#include "fxSuppliers.h"

namespace fxPagesA {
// Puts one creatable class in the class table; PagesRole may refuse or lengthen its page list,
// while AdminRole passes its list on unchanged.
inline constexpr com::Guid CLSID_CServer{"{0A7D3E11-5B2C-4F8E-A1D6-3C9B7E2F4A01}"};

class CServer : public com::ComObject<fx::PagesRole, fx::AdminRole> {
public:
    QStringList pageItems() override
    {
        // The items are unsorted and mix upper and lower case; "Administration" alone has a fourth
        // field and a "*".
        return {QStringLiteral("Search;fxPagesA;1"), QStringLiteral("Search Results;fxPagesA;2"),
                QStringLiteral("alpha;fxPagesA;3"), QStringLiteral("Administration;fxPagesA;1*;1"),
                QStringLiteral("Zeta;fxPagesA;4")};
    }
    QStringList adminItems() override
    {
        return {QStringLiteral("Lookups;Rates;fxPagesA;3"), QStringLiteral("General Settings;Display;fxPagesA;2")};
    }
};
} // namespace fxPagesA

QV_CLASS_TABLE(QV_CLASS("fxPagesA.CServer", fxPagesA::CLSID_CServer, fxPagesA::CServer))
