// Fixture qvSearch: a modal page with one export.
#include "fxPages.h"

namespace fxSearch {
inline constexpr com::Guid CLSID_CServer{"{6C1D2E3F-4A5B-4C6D-8E7F-9A0B1C2D3E42}"};
class CServer : public fx::PageServer {
public:
    CServer()
        : PageServer(QStringLiteral("Search;qvSearch;1"), QStringLiteral("search"), true, {QStringLiteral("Results")})
    {
    }
};
} // namespace fxSearch

QV_CLASS_TABLE(QV_CLASS("qvSearch.CServer", fxSearch::CLSID_CServer, fxSearch::CServer))
