// fAdminRates: the rates administration page: the rate tables above, the rates of the selected
// table below.
#pragma once

#include "AdminPage.h"
#include "PagePanels.h"
#include "QuorvaleAdmin.h"
#include "QuorvaleBrowser.h"

#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace ui {
class CommandButtonX;
}

class QLabel;

namespace qvSessionLookups {

// Every change is written at once, inside the host's open transaction, and told to the host;
// deleting a rate table runs in a transaction of its own inside the host's.
class fAdminRates : public QWidget, public AdminWindow {
public:
    fAdminRates();
    ~fAdminRates() override;

    bool IsDirty() const override { return dirty_; }
    QWidget* hWnd() override { return this; }
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) override;
    void SetupPage() override;
    void SetFocus() override;
    QStringList ExportMenu() override;
    QString ExportSQL(int32_t inExportMenuIDX) override;
    void Form_QueryUnload() override;

    // The grid browsers' events, by the consumer name each was hooked with.
    void SelChanged(const QString& consumerName);
    void DblClick(const QString& consumerName);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetStaticRES();
    void SetFormatRTables();
    void SetFormatRates();
    QString BrowserListSQL1(const QString& condition) const;
    QString BrowserListSQL2(const QString& condition) const;
    // The selected row's text under a column key; "" without a selected row.
    QString selected(const com::ComPtr<IQuorvaleBrowser>& browser, const char* key) const;
    void requeryRates(const QString& rateTableID);
    void selectRate(const QString& rateID);
    void changed();
    void pic0_Resize();

    bool NewRateTable();
    bool EditRateTable(int32_t id);
    QString DeleteRateTable(int32_t id);
    bool EditRate(int32_t id);
    QString ClearRate(int32_t id);

    void cmdNewRateTable_Click();
    void cmdEditRateTable_Click();
    void cmdDeleteRateTable_Click();
    void cmdEditRate_Click();
    void cmdClearRate_Click();

    com::ComPtr<IQuorvaleBrowser> rateTables_;
    com::ComPtr<IQuorvaleBrowser> rates_;
    com::ComPtr<IQuorvaleBrowserEvents> browserEvents_;
    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
    QStringList exportMenu_;
    bool exportMenuBuilt_ = false;
    bool dirty_ = false;

    QLabel* label0_;
    QWidget* picPanel0_;
    ui::CommandButtonX* cmdNewRateTable_;
    ui::CommandButtonX* cmdEditRateTable_;
    ui::CommandButtonX* cmdDeleteRateTable_;
    QWidget* pic0_;
    QLabel* label1_;
    QWidget* picPanel1_;
    QWidget* pic1_;
    ui::CommandButtonX* cmdEditRate_;
    ui::CommandButtonX* cmdClearRate_;
    std::unique_ptr<qvcommon::PagePanels> panels_;
};

} // namespace qvSessionLookups
