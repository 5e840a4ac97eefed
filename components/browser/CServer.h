// CServer: the grid browser's public class, the interface adapter over its list window.
#pragma once

#include "QuorvaleBrowser.h"
#include "flxBrowserList.h"
#include "qvBrowser.h"

#include <QPointer>

namespace qvBrowser {

// Forwards IQuorvaleBrowser to its list window and relays the window's events to the host,
// tagged with the host's consumer name.
class CServer : public com::ComObject<ICServer, IQuorvaleBrowser>, private flxBrowserListEvents {
public:
    CServer();
    ~CServer() override;

    vb::Collection<QVariant> RowData(int32_t nRow) override;
    void HighlightAddNewRow() override;
    void PrintGrid() override;
    void RefreshSelectedRow(const QString& inSQL) override;
    void DeleteSelectedRow() override;
    vb::Collection<QVariant> SelectedRow() override;
    void HookEvents(const com::ComPtr<IQuorvaleBrowserEvents>& oEventsRecipient, const QString& ConsumerName) override;
    QWidget* FormHandle() override;
    float ColTotal(int16_t inColIdx) override;
    int32_t RowCount() override;
    void Requery(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sSQL) override;
    void CreateCol(const QString& sName, float nWidth, const QString& sCaption, int32_t nAlignment, int32_t nStyleSet,
                   const QString& sNumberFormat, int32_t nDataType, int32_t inLevel, bool bVisible, bool bTotal,
                   int32_t nCaptionAlign) override;
    void SetGridFormat(const com::ComPtr<IQuorvaleGlobalSession>& obj, bool inShowAddNewRow, bool bEllipsis,
                       bool bWatermark, bool bHighlightWithFocus) override;
    void DestroyGridFormat() override;

private:
    // The list window, created and loaded on first use.
    flxBrowserList* BrowserList();

    void SelChanged() override;
    void DblClicked() override;
    void KeyDown(int16_t& KeyCode, int16_t& Shift) override;

    QPointer<flxBrowserList> list_;
    com::ComPtr<IQuorvaleBrowserEvents> recipient_;
    QString consumerName_;
};

} // namespace qvBrowser
