// fPageSearch: the search page's window: the criteria, the sessions found, the bar that shows
// or hides the session panel, and the session panel, which views, edits and deletes them.
#pragma once

#include "QuorvaleBrowser.h"
#include "com/Events.h"
#include "qvSessions.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qvcommon {
class PagePanels;
}

namespace ui {
class CommandButtonX;
}

namespace qvSearch {

class SearchEvents;
class frmMain;

class fPageSearch : public QWidget {
public:
    // Loads the window hidden; its host embeds and shows it.
    fPageSearch();
    ~fPageSearch() override;

    // The form's events to its page: close the page, and sessions were changed.
    std::function<void()> ClosePage;
    std::function<void()> ChangesMade;

    // Creates the criteria, the session panel and the results once; prepares the bar.
    void SetupPage();
    // Releases the children and deletes the window.
    void UnloadPage();
    QStringList ExportMenu();
    QString ExportSQL(int32_t inExportMenuIDX);

    // The events of the results list, the criteria and the session panel.
    void SelChanged(const QString& ConsumerName);
    void oSearch_StartSearching(const QString& sLikeClause);
    void oSearch_CloseSearchPage();
    void oSession_SessionCreated(int32_t outSessionID, const QDateTime& outDate);
    void oSession_SessionUpdated(int32_t outSessionID);
    void oSession_SessionDeleted(int32_t outSessionID);
    void oSession_SessionEditStart(bool bNewSession);
    void oSession_SessionEditEnd();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum Panel { CRITERIA = 0, BAR = 1, RESULTS = 2, DETAIL = 3, PANELS = 4 };

    void Form_Load();
    void Form_QueryUnload();
    void SetEdgeStyle(bool extended, QWidget* window, uint32_t setBits, uint32_t clearBits);
    void SetBrowserListFormat();
    QString BrowserListSQL(const QString& sLikeClause, bool bExport);
    void cmdHideShowDetails_Click(int Index);
    // The search with the operand given: the list filled, the count and the total shown.
    void runSearch(const QString& sLikeClause);
    // A session saved, made or deleted through the panel: the last search again, and the news.
    void sessionsChanged();

    std::array<QWidget*, PANELS> picPanel_{};
    std::unique_ptr<qvcommon::PagePanels> panels_;
    std::array<ui::CommandButtonX*, 2> cmdHideShowDetails_{};

    com::ComPtr<SearchEvents> events_;
    QPointer<frmMain> oSearch_;
    com::ComPtr<qvSessions::ICServer> oSession_;
    com::EventConnection sessionEvents_;
    com::ComPtr<IQuorvaleBrowser> browser_;
    std::optional<QStringList> exportMenu_;

    bool detailsHidden_ = true;
    QString lastSearch_;
};

} // namespace qvSearch
