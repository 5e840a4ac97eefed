// CServer: the one administration page of the translation administration.
#include "CServer.h"

#include "CAdminPage.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mTranslateDLL.h"

#include "com/Component.h"
#include "vb/Strings.h"

namespace qvTranslatorAdmin {

namespace {
const QString MODULE = QStringLiteral("CServer:");
constexpr int32_t PAGE_Translator = 1;
} // namespace

QStringList CServer::QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // The session is stored for the whole component first; the page built later reads it back
    // through qvcommon::session().
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPageSupplier_QuorvaleAdminPages"), [&] {
        // The list holds one row per page, its fields joined with semicolons. The last field is
        // the page number, here 1, the same number GetQuorvaleAdminPageObject compares nID with.
        return QStringList{QStringList{vb::StrConv(qvcommon::TRANSMSG(105), vb::vbProperCase),
                                       vb::StrConv(qvcommon::TRANSLBL(1004), vb::vbProperCase),
                                       qvcommon::componentName(), QString::number(PAGE_Translator)}
                               .join(QLatin1Char(';'))};
    });
}

com::ComPtr<IQuorvaleAdminPage> CServer::GetQuorvaleAdminPageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                                    int32_t nID)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPageSupplier_GetQuorvaleAdminPageObject"), [&] {
        // A number other than 1 gives a null pointer, not an error.
        return nID == PAGE_Translator ? com::make<CAdminPage, IQuorvaleAdminPage>() : com::ComPtr<IQuorvaleAdminPage>();
    });
}

} // namespace qvTranslatorAdmin

// The translation file builder creates a library's class by the library's base name plus
// ".CServer", so the first name here has to agree with the library's file name for these texts to
// be found.
QV_CLASS_TABLE(QV_CLASS("qvTranslatorAdmin.CServer", qvTranslatorAdmin::CLSID_CServer, qvTranslatorAdmin::CServer),
               QV_CLASS("qvTranslatorAdmin.CAdminPage", qvTranslatorAdmin::CLSID_CAdminPage,
                        qvTranslatorAdmin::CAdminPage))
