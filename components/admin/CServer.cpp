// CServer: the administration component's entry class.
#include "CServer.h"

#include "CAdminPage.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mLists.h"
#include "mTranslateDLL.h"
#include "qvPageAdmin.h"

#include "com/Component.h"

namespace qvAdmin {

namespace {
const QString MODULE = QStringLiteral("CServer");
}

QStringList CServer::QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // Set before the texts are fetched, because the lookups go through the component's session.
    // Each of the four methods does this for itself, so a caller may start with any of them.
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPageSupplier_QuorvaleAdminPages"), [&] {
        // One page, described as four fields joined by semicolons: two texts, the component's name
        // and the page number. The number is the one GetQuorvaleAdminPageObject compares with nID.
        return QStringList{QStringList{properCase(qvcommon::TRANSMSG(115)), properCase(qvcommon::TRANSLBL(1001)),
                                       qvcommon::componentName(), QString::number(PAGE_Colours)}
                               .join(QLatin1Char(';'))};
    });
}

com::ComPtr<IQuorvaleAdminPage> CServer::GetQuorvaleAdminPageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                                    int32_t nID)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPageSupplier_GetQuorvaleAdminPageObject"), [&] {
        if (nID == PAGE_Colours)
            return com::make<CAdminPage, IQuorvaleAdminPage>();
        // An unknown number is answered with a null pointer, not with an error; the caller has to
        // test for it, as fPageLists::LoadAdminPage does.
        return com::ComPtr<IQuorvaleAdminPage>();
    });
}

QStringList CServer::QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePageRefSupplier_QuorvalePages"), [&] {
        // Three fields here instead of four: a single text, then the component's name and the page
        // number.
        return QStringList{
            QStringList{properCase(qvcommon::TRANSLBL(1009)), qvcommon::componentName(), QString::number(PAGE_Admin)}
                .join(QLatin1Char(';'))};
    });
}

com::ComPtr<IQuorvalePage> CServer::GetQuorvalePageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nID)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePageRefSupplier_GetQuorvalePageObject"), [&] {
        if (nID == PAGE_Admin)
            return com::make<qvPageAdmin, IQuorvalePage>();
        // As for the administration pages, a number not known here gives null and no report.
        return com::ComPtr<IQuorvalePage>();
    });
}

} // namespace qvAdmin

// Ties each creatable name and class ID to its class. fPageLists makes suppliers by component name
// plus ".CServer", so the first entry has to keep that ending.
QV_CLASS_TABLE(QV_CLASS("qvAdmin.CServer", qvAdmin::CLSID_CServer, qvAdmin::CServer),
               QV_CLASS("qvAdmin.CAdminPage", qvAdmin::CLSID_CAdminPage, qvAdmin::CAdminPage),
               QV_CLASS("qvAdmin.qvPageAdmin", qvAdmin::CLSID_qvPageAdmin, qvAdmin::qvPageAdmin))
