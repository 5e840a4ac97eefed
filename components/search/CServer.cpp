// qvSearch.CServer: the supplier of the search page.
#include "CServer.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mTranslateDLL.h"
#include "qvPageSearch.h"
#include "qvSearch.h"

#include "com/Component.h"
#include "vb/Strings.h"

namespace qvSearch {

namespace {
// Offers the host one page, the search page, and makes it on request. Both methods first store the
// session they are given, because the translated texts and the page built here read it from
// qvcommon, and then do their work inside reported under this module name.
const QString MODULE = QStringLiteral("CServer");
} // namespace

// Each entry is caption, component name and page number, joined by semicolons; the number is the
// one GetQuorvalePageObject accepts.
QStringList CServer::QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePageRefSupplier_QuorvalePages"), [&] {
        return QStringList{vb::StrConv(qvcommon::TRANSLBL(1015), vb::vbProperCase) + QStringLiteral(";") +
                           qvcommon::componentName() + QStringLiteral(";") + QString::number(PAGE_Search)};
    });
}

com::ComPtr<IQuorvalePage> CServer::GetQuorvalePageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nID)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePageRefSupplier_GetQuorvalePageObject"),
                              [&]() -> com::ComPtr<IQuorvalePage> {
                                  // A number that is not this component's gives a null page, not
                                  // an error.
                                  if (nID != PAGE_Search)
                                      return nullptr;
                                  return com::make<qvPageSearch, IQuorvalePage>();
                              });
}

} // namespace qvSearch

QV_CLASS_TABLE(QV_CLASS("qvSearch.CServer", qvSearch::CLSID_CServer, qvSearch::CServer),
               QV_CLASS("qvSearch.qvPageSearch", qvSearch::CLSID_qvPageSearch, qvSearch::qvPageSearch))
