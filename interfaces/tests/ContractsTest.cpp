// The contracts of pages, lists, wizards and export formats: distinct identifiers, answers by reference.
#include "QuorvaleAdmin.h"
#include "QuorvaleAlerts.h"
#include "QuorvaleBrowser.h"
#include "QuorvaleDescriptors.h"
#include "QuorvaleExportFormats.h"
#include "QuorvaleExports.h"
#include "QuorvalePages.h"
#include "QuorvaleSchema.h"
#include "QuorvaleSession.h"
#include "QuorvaleSettings.h"
#include "QuorvaleTextSupplier.h"
#include "QuorvaleToDoList.h"
#include "QuorvaleTranslator.h"
#include "QuorvaleWizard.h"
#include "com/Events.h"
#include "qvAdmin.h"
#include "qvBrowser.h"
#include "qvCalendar.h"
#include "qvComponentManager.h"
#include "qvExporting.h"
#include "qvRecorder.h"
#include "qvSearch.h"
#include "qvSessionLookups.h"
#include "qvSessions.h"
#include "qvToDoList.h"
#include "qvTranslatorAdmin.h"
#include "qvWizSelectVale.h"
#include "qvWizardEngine.h"
#include "wbnDatabase.h"
#include "wbnExportTXT.h"
#include "wbnExportXLS.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks two properties that the component interfaces rely on: the listed class and interface ids
// differ from one another, and an event sink can answer its raiser by writing into by-reference
// arguments. The first test compares a hand-kept table of ids pair by pair. The second uses small
// sinks and event sources defined here: a sink is attached with Advise, the source raises an event
// on its own local variables, and the test reads what the sink left in them. Unadvise with the
// cookie from Advise then ends each connection. The macro pairs an id with its own spelling, so a
// clash can be reported by name.
#define QV_ID(x) std::pair<const char*, com::Guid>(#x, x)

// A copied identifier would make a role test answer for the wrong role.
TEST(Contracts, EveryIdentifierIsDistinct)
{
    // The table is filled by hand, so a new class or interface id is compared only once it has a
    // row here. Class ids and interface ids share one table, which also catches an interface id
    // pasted in as a class id. A row entered twice fails the test too, since it equals its own
    // copy.
    const std::vector<std::pair<const char*, com::Guid>> ids = {
        QV_ID(com::IUnknown::IID),
        QV_ID(com::IEventSource::IID),
        // The shared interfaces of the session, database, pages, settings and schema.
        QV_ID(IQuorvaleErrorHandler::IID),
        QV_ID(IQuorvaleGlobalSession::IID),
        QV_ID(IQuorvalePageEvents::IID),
        QV_ID(IQuorvalePage::IID),
        QV_ID(IQuorvalePageRefSupplier::IID),
        QV_ID(IQuorvaleExports::IID),
        QV_ID(IQuorvaleAlertEvents::IID),
        QV_ID(IQuorvaleAlertsSupplier::IID),
        QV_ID(IQuorvaleStartupObject::IID),
        QV_ID(IQuorvaleTranslator::IID),
        QV_ID(IQValeSettingsMgr::IID),
        QV_ID(DDLObject::IID),
        QV_ID(SchemaPatch::IID),
        QV_ID(SchemaPatchList::IID),
        QV_ID(IQuorvaleSchemaGenerator::IID),
        QV_ID(IwbnDBserver::IID),
        QV_ID(IwbnDatabase::IID),
        QV_ID(IwbnDBaseMaintenance::IID),
        QV_ID(IwbnRecordset::IID),
        QV_ID(IwbnRecordsetFields::IID),
        QV_ID(IwbnField::IID),
        QV_ID(IQValeTextSupplier::IID),
        QV_ID(IQuorvalePageRef::IID),
        QV_ID(IQuorvalePageRefColl::IID),
        QV_ID(IQuorvaleAdminTocEntry::IID),
        QV_ID(IQuorvaleAdminTocEntryColl::IID),
        QV_ID(IQuorvaleXPortFmt::IID),
        QV_ID(IQuorvaleXPortFmtColl::IID),
        QV_ID(IQuorvaleBrowser::IID),
        QV_ID(IQuorvaleBrowserEvents::IID),
        QV_ID(IQuorvaleAdminPage::IID),
        QV_ID(IQuorvaleAdminPageEvents::IID),
        QV_ID(IQuorvaleAdminPageSupplier::IID),
        QV_ID(IQuorvaleAidToDoList::IID),
        QV_ID(IQValeWizEng::IID),
        QV_ID(IQuorvaleWizard::IID),
        QV_ID(IQuorvaleWizController::IID),
        QV_ID(IQuorvaleWizPage::IID),
        QV_ID(IwbnWizardEvents::IID),
        QV_ID(IQuorvaleXPortFmtSupplier::IID),
        QV_ID(IQuorvaleXportFmtOptions::IID),
        QV_ID(IQuorvaleXportFmtOptPage::IID),
        QV_ID(qvComponentManager::CLSID_CServer),
        QV_ID(qvComponentManager::ICServer::IID),
        QV_ID(qvComponentManager::CLSID_CQuorvalePageRef),
        QV_ID(qvComponentManager::CLSID_CQuorvalePageRefColl),
        QV_ID(qvComponentManager::CLSID_CAdminTocEntry),
        QV_ID(qvComponentManager::CLSID_collAdminTocEntries),
        QV_ID(qvComponentManager::CLSID_CXportFmt),
        QV_ID(qvComponentManager::CLSID_CXportFmtColl),
        QV_ID(qvComponentManager::ICQuorvalePageRef::IID),
        QV_ID(qvComponentManager::ICQuorvalePageRefColl::IID),
        QV_ID(qvComponentManager::ICAdminTocEntry::IID),
        QV_ID(qvComponentManager::IcollAdminTocEntries::IID),
        QV_ID(qvComponentManager::ICXportFmt::IID),
        QV_ID(qvComponentManager::ICXportFmtColl::IID),
        QV_ID(qvSessions::CLSID_CServer),
        QV_ID(qvSessions::ICServer::IID),
        QV_ID(qvSessions::CServerEvents::IID),
        QV_ID(qvBrowser::CLSID_CServer),
        QV_ID(qvBrowser::ICServer::IID),
        QV_ID(qvCalendar::CLSID_CServer),
        QV_ID(qvCalendar::ICServer::IID),
        QV_ID(qvCalendar::CServerEvents::IID),
        QV_ID(qvRecorder::CLSID_CServer),
        QV_ID(qvRecorder::CLSID_qvPageRecorder),
        QV_ID(qvRecorder::ICServer::IID),
        QV_ID(qvRecorder::IqvPageRecorder::IID),
        QV_ID(qvSessionLookups::CLSID_CServer),
        QV_ID(qvSessionLookups::CLSID_CAdminActivities),
        QV_ID(qvSessionLookups::CLSID_CAdminProjects),
        QV_ID(qvSessionLookups::CLSID_CAdminRates),
        QV_ID(qvSessionLookups::CLSID_CProjectActivity),
        QV_ID(qvSessionLookups::CLSID_CRate),
        QV_ID(qvSessionLookups::CLSID_CRateTable),
        QV_ID(qvSessionLookups::ICServer::IID),
        QV_ID(qvSessionLookups::ICProjectActivity::IID),
        QV_ID(qvSessionLookups::ICAdminActivities::IID),
        QV_ID(qvSessionLookups::ICAdminProjects::IID),
        QV_ID(qvSessionLookups::ICAdminRates::IID),
        QV_ID(qvSearch::CLSID_CServer),
        QV_ID(qvSearch::CLSID_qvPageSearch),
        QV_ID(qvToDoList::CLSID_CServer),
        QV_ID(qvToDoList::ICServer::IID),
        QV_ID(qvWizardEngine::CLSID_CServer),
        QV_ID(qvWizardEngine::ICServer::IID),
        QV_ID(qvWizSelectVale::CLSID_CServer),
        QV_ID(qvWizSelectVale::ICServer::IID),
        QV_ID(qvWizSelectVale::CServerEvents::IID),
        QV_ID(qvAdmin::CLSID_CServer),
        QV_ID(qvAdmin::CLSID_CAdminPage),
        QV_ID(qvAdmin::CLSID_qvPageAdmin),
        QV_ID(qvAdmin::ICServer::IID),
        QV_ID(qvAdmin::ICAdminPage::IID),
        QV_ID(qvAdmin::IqvPageAdmin::IID),
        QV_ID(qvExporting::CLSID_CServer),
        QV_ID(qvExporting::ICServer::IID),
        QV_ID(qvExporting::CServerEvents::IID),
        QV_ID(wbnExportXLS::CLSID_CServer),
        QV_ID(wbnExportXLS::CLSID_CExportXLS),
        QV_ID(wbnExportTXT::CLSID_CServer),
        QV_ID(wbnExportTXT::CLSID_CExportTXT),
        QV_ID(qvTranslatorAdmin::CLSID_CServer),
        QV_ID(qvTranslatorAdmin::CLSID_CAdminPage),
    };
    // Starting j at i + 1 compares each pair once and keeps an id from being compared with itself;
    // with three rows the pairs are 0-1, 0-2 and 1-2. EXPECT rather than ASSERT lets the loops run
    // on, so one run reports all clashes, each with both names.
    for (size_t i = 0; i < ids.size(); ++i)
        for (size_t j = i + 1; j < ids.size(); ++j)
            EXPECT_FALSE(ids[i].second == ids[j].second) << ids[i].first << " and " << ids[j].first;
}

// Host sinks answer the raiser through by-reference arguments.
struct BrowserHost : com::ComObject<IQuorvaleBrowserEvents> {
    // Overwritten by each of the three events, so it holds only the consumer of the latest one.
    QString lastConsumer;
    void SelChanged(QString& ConsumerName) override { lastConsumer = ConsumerName; }
    void DblClick(QString& ConsumerName) override { lastConsumer = ConsumerName; }
    void KeyDown(int16_t& KeyCode, int16_t&, QString& ConsumerName) override
    {
        lastConsumer = ConsumerName;
        // Writing 0 into KeyCode changes the raiser's variable and so tells it that the key has
        // been dealt with. Other codes stay as they came, which is how the raiser sees that the
        // key is still its own to handle.
        if (KeyCode == 46)
            KeyCode = 0; // Delete is the host's own key
    }
};

// Stands in for a list control: it raises browser events to its attached sinks and reports what
// they answered.
struct BrowserList : com::ComObject<com::EventSource<IQuorvaleBrowserEvents>> {
    // Returns the key as the sinks left it: 46 comes back as 0 from BrowserHost, 34 comes back as
    // 34. The parameters are taken by value because the event needs variables it can write to,
    // while the caller passes literals and temporaries.
    int16_t pressKey(int16_t key, QString consumer)
    {
        // KeyDown takes the shift state as a non-const reference, so a named variable is needed
        // even though its answer is not read.
        int16_t shift = 0;
        raise(&IQuorvaleBrowserEvents::KeyDown, key, shift, consumer);
        return key;
    }
};

// Only SessionEditStart gives an answer; the other handlers are empty because the interface's pure
// virtual methods must be overridden before the sink can be created.
struct SessionHost : com::ComObject<qvSessions::CServerEvents> {
    void SessionCreated(int32_t&, QDateTime&) override {}
    void SessionUpdated(int32_t&) override {}
    void SessionDeleted(int32_t&) override {}
    // Answers with the opposite of the true that the test sends, so a lost answer can't pass for a
    // real one.
    void SessionEditStart(bool& bNewSession) override { bNewSession = false; }
    void SessionEditEnd() override {}
};

struct SessionPanel : com::ComObject<com::EventSource<qvSessions::CServerEvents>> {
    // Raises the event on its own copy of the flag and returns that copy, so the result is the
    // sink's answer, or the value passed in if no sink changes it.
    bool startEdit(bool bNewSession)
    {
        raise(&qvSessions::CServerEvents::SessionEditStart, bNewSession);
        return bNewSession;
    }
};

// Fails if raise hands the sinks copies of its arguments instead of the caller's variables:
// pressKey(46) would then return 46 and startEdit(true) would return true.
TEST(Contracts, EventAnswersComeBackByReference)
{
    auto host = com::make<BrowserHost, IQuorvaleBrowserEvents>();
    auto list = com::make<BrowserList, BrowserList>();
    // The cookie identifies this connection and is valid for this source only; it is kept for the
    // Unadvise below.
    const int32_t cookie = list->Advise(host.get());
    EXPECT_EQ(list->pressKey(46, QStringLiteral("SESSIONS")), 0);
    EXPECT_EQ(list->pressKey(34, QStringLiteral("SEARCH")), 34);
    // The host is held through its event interface, which has no lastConsumer, so it is cast back
    // to the type it was made as. The second key press has replaced "SESSIONS" with "SEARCH".
    EXPECT_EQ(static_cast<BrowserHost*>(host.get())->lastConsumer, QStringLiteral("SEARCH"));
    list->Unadvise(cookie);

    auto sessionHost = com::make<SessionHost, qvSessions::CServerEvents>();
    auto panel = com::make<SessionPanel, SessionPanel>();
    const int32_t c2 = panel->Advise(sessionHost.get());
    EXPECT_FALSE(panel->startEdit(true));
    panel->Unadvise(c2);
}

} // namespace
