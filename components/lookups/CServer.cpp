// CServer: the lookups component's entry class.
#include "CServer.h"

#include "CAdminProjAct.h"
#include "CAdminRates.h"
#include "CProjectActivity.h"
#include "CRate.h"
#include "CRateTable.h"
#include "ComponentSession.h"
#include "mSessionLookups.h"
#include "mTranslateDLL.h"

#include "com/Component.h"

namespace qvSessionLookups {

namespace {

// Gives callers the project and activity dialogs and tells the administration host which pages
// exist. The entry points first hand the caller's session to qvcommon and then do their work. The
// two dialogs are made once and kept until the server goes, whereas a page object is made anew for
// each request. The adminPages table ties both page calls together: QuorvaleAdminPages publishes
// its numbers, and GetQuorvaleAdminPageObject finds the class by the number it gets back.
const QString MODULE = QStringLiteral("CServer");

// The administration pages of the component, in the order the component manager lists them.
struct AdminPage {
    // Comes back as nID when the host asks for the page, so each row needs its own number.
    int32_t number;
    int32_t titleLabel;
    com::ComPtr<IQuorvaleAdminPage> (*create)();
};

// Gives the page classes one function signature, so that the table can hold a plain pointer for
// each.
template <class Page> com::ComPtr<IQuorvaleAdminPage> createPage()
{
    return com::make<Page, IQuorvaleAdminPage>();
}

// Row order and number are independent: the activities page is listed first but has number 2, so
// rows can be moved without changing what a number stands for.
const AdminPage adminPages[] = {
    {2, 1004, &createPage<CAdminActivities>},
    {1, 1006, &createPage<CAdminProjects>},
    {3, 1008, &createPage<CAdminRates>},
};

} // namespace

CServer::CServer() = default;

CServer::~CServer()
{
    // Each dialog closes its window as it goes; errors ignored.
    try {
        projectDialog_ = nullptr;
        activityDialog_ = nullptr;
    } catch (...) {
    }
}

// The cached reference is one of the two members, so the first call fills it and later calls
// return the same dialog, with the results of its last run still readable.
com::ComPtr<ICProjectActivity> CServer::dialog(com::ComPtr<ICProjectActivity>& cached, eDataType type)
{
    if (!cached) {
        // Kept as the class type for now, because setDataType is not part of the ICProjectActivity
        // interface.
        auto d = com::make<CProjectActivity>();
        d->setDataType(type);
        cached = d;
    }
    return cached;
}

com::ComPtr<ICProjectActivity> CServer::GetProjectDialog(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    // Comes first because code that runs later, such as fAdmin::SetupPage, takes the session from
    // qvcommon and raises an error without one.
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("GetProjectDialog"),
                              [&] { return dialog(projectDialog_, DATA_Project); });
}

com::ComPtr<ICProjectActivity> CServer::GetActivityDialog(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("GetActivityDialog"),
                              [&] { return dialog(activityDialog_, DATA_Activity); });
}

QStringList CServer::QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPageSupplier_QuorvaleAdminPages"), [&] {
        const QString section = properCase(qvcommon::TRANSMSG(137));
        QStringList items;
        // Each entry has four fields in a fixed order, section;title;component;number, so the
        // activities entry ends in ";2".
        for (const AdminPage& p : adminPages)
            items << QStringList{section, properCase(qvcommon::TRANSLBL(p.titleLabel)), qvcommon::componentName(),
                                 QString::number(p.number)}
                         .join(QLatin1Char(';'));
        return items;
    });
}

com::ComPtr<IQuorvaleAdminPage> CServer::GetQuorvaleAdminPageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                                    int32_t nID)
{
    qvcommon::setSession(obj);
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPageSupplier_GetQuorvaleAdminPageObject"), [&] {
        for (const AdminPage& p : adminPages)
            if (p.number == nID)
                return p.create();
        // An unknown number gives a null pointer, not an error, so the caller has to test the
        // result.
        return com::ComPtr<IQuorvaleAdminPage>();
    });
}

} // namespace qvSessionLookups

// Ties each public class name and class ID to the C++ class behind it. A new class that is to be
// created by name or ID needs an entry here; the objects CServer makes itself go through com::make
// and name their class directly.
QV_CLASS_TABLE(QV_CLASS("qvSessionLookups.CServer", qvSessionLookups::CLSID_CServer, qvSessionLookups::CServer),
               QV_CLASS("qvSessionLookups.CAdminActivities", qvSessionLookups::CLSID_CAdminActivities,
                        qvSessionLookups::CAdminActivities),
               QV_CLASS("qvSessionLookups.CAdminProjects", qvSessionLookups::CLSID_CAdminProjects,
                        qvSessionLookups::CAdminProjects),
               QV_CLASS("qvSessionLookups.CAdminRates", qvSessionLookups::CLSID_CAdminRates,
                        qvSessionLookups::CAdminRates),
               QV_CLASS("qvSessionLookups.CProjectActivity", qvSessionLookups::CLSID_CProjectActivity,
                        qvSessionLookups::CProjectActivity),
               QV_CLASS("qvSessionLookups.CRate", qvSessionLookups::CLSID_CRate, qvSessionLookups::CRate),
               QV_CLASS("qvSessionLookups.CRateTable", qvSessionLookups::CLSID_CRateTable,
                        qvSessionLookups::CRateTable))
