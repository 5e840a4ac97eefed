// fPageLists: the administration host form: the table of contents of every component's
// administration pages, the docked page, Save and Cancel, around one database transaction
// and one settings-registry transaction.
#pragma once

#include "QuorvaleAdmin.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

class QFrame;
class QLabel;

namespace qvcommon {
class PagePanels;
}

namespace ui {
class CommandButtonX;
class FlexGrid;
} // namespace ui

namespace qvAdmin {

class fPageLists : public QWidget {
    Q_OBJECT

public:
    fPageLists();
    ~fPageLists() override;

    // The form's window handle.
    QWidget* hWnd() { return this; }
    void SetupPage();
    // Commits both transactions and lets the docked page go; once per visit.
    void UnloadPage();

    // IQuorvaleAdminPageEvents, through the form's events object.
    void PageHasBeenChanged(bool bRestartRequired);

    // IQuorvaleExports, forwarded to the docked page.
    QStringList ExportMenu();
    QString ExportSQL(int32_t inExportMenuIDX);

signals:
    void RefreshExportsMenu();
    void ClosePage();
    void ChangesMade();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetStaticRES();
    void GetAdminPages();
    // The page's title row of the table of contents?
    bool isPageRow(int row) const;
    void LoadAdminPage(int row);
    com::ComPtr<IQuorvaleAdminPage> LoadExternalAdminPage(const QString& key);
    // Gives the docked page's window back to its component and releases the page.
    void releaseCurrentPage();
    void SetEdgeStyle();
    bool currentPageIsDirty();
    void rollBackSettings();
    void rollBackDatabase();

    void cmdOk_Click();
    void cmdCancel_Click();
    void vgOptions_BeforeSelChange(int newRowSel, bool& cancel);
    void vgOptions_AfterSelChange(int newRowSel);

    QFrame* Frame2_;
    QLabel* lblPageCaption_;
    QLabel* lblSection_;
    ui::FlexGrid* vgOptions_;
    QWidget* pic_;
    QFrame* frame1_;
    ui::CommandButtonX* cmdOk_;
    ui::CommandButtonX* cmdCancel_;

    com::ComPtr<IQuorvaleAdminPageEvents> events_;
    com::ComPtr<IQuorvaleAdminPage> currentPage_;
    std::unique_ptr<qvcommon::PagePanels> panels_;
    QPointer<QWidget> pageWindowParent_;
    // The Or of every bRestartRequired received.
    bool restartRequired_ = false;
    // A dirty page was saved because the user moved away from it.
    bool pageSavedOnLeaving_ = false;
    // Any page reported a change during the visit.
    bool changesReported_ = false;
    // The selection is being set by the form itself: no page is loaded for it.
    bool selecting_ = false;
    // Each transaction of this visit still open, which the unload commits: one counts as ended
    // only once it has been rolled back or committed.
    bool registryOpen_ = false;
    bool databaseOpen_ = false;
    bool unloaded_ = false;
};

} // namespace qvAdmin
