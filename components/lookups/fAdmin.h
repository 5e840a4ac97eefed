// fAdmin: the projects or activities administration page, a list with New, Edit and Delete.
#pragma once

#include "AdminPage.h"
#include "PagePanels.h"
#include "QuorvaleAdmin.h"
#include "QuorvaleBrowser.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

class QFrame;

namespace ui {
class CommandButtonX;
}

namespace qvSessionLookups {

struct LookupTable;

// Every change is written at once, inside the host's open transaction, and told to the host.
class fAdmin : public QWidget, public AdminWindow {
public:
    fAdmin();
    ~fAdmin() override;

    void setDataType(int32_t RHS);

    // The page members the page classes pass on.
    bool IsDirty() const override { return dirty_; }
    QWidget* hWnd() override { return this; }
    QString PageCaption();
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) override;
    void SetupPage() override;
    void SetFocus() override;
    QStringList ExportMenu() override;
    QString ExportSQL(int32_t inExportMenuIDX) override;

    // The grid browser's events.
    void DblClick();

    // Releases the grid browser and the export menu; the window goes with its page class.
    void Form_QueryUnload() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const LookupTable& table() const;
    QString BrowserListSQL(const QString& filter) const;
    void SetBrowserListFormat();
    bool NewData();
    bool EditData(int32_t id);
    QString DeleteData(int32_t id);
    // The "ID" of the selected record; "" on the add-new record.
    QString selectedID();
    void changed();

    void cmdNew_Click();
    void cmdDeleteSession_Click();

    int32_t dataType_ = 0;
    com::ComPtr<IQuorvaleBrowser> browser_;
    com::ComPtr<IQuorvaleBrowserEvents> browserEvents_;
    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
    QStringList exportMenu_;
    bool exportMenuBuilt_ = false;
    bool dirty_ = false;

    QWidget* picPanel0_;
    std::unique_ptr<qvcommon::PagePanels> panels_;
    QFrame* frame1_;
    ui::CommandButtonX* cmdNew_;
    ui::CommandButtonX* cmdEdit_;
    ui::CommandButtonX* cmdDeleteSession_;
};

} // namespace qvSessionLookups
