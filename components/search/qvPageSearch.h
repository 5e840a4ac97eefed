// qvPageSearch: the search page the main window hosts, a thin wrapper over its window.
#pragma once

#include "QuorvaleExports.h"
#include "QuorvalePages.h"

#include <QPointer>

namespace qvSearch {

class fPageSearch;

// Creates the window on first use (whichever member comes first) and forwards to it.
class qvPageSearch : public com::ComObject<IQuorvalePage, IQuorvaleExports> {
public:
    ~qvPageSearch() override;

    void Refresh() override;
    bool IsModal() override;
    QString Caption() override;
    QWidget* PageHandle() override;
    void ClosePage() override;
    void SetupPage() override;
    void SetupPageWithEvents(const com::ComPtr<com::IUnknown>& oClient) override;
    void HookEvents(const com::ComPtr<IQuorvalePageEvents>& oEventsRecipient, const QString& ConsumerName) override;

    QStringList ExportMenu() override;
    QString ExportSQL(int32_t inExportMenuIDX) override;

private:
    // The window, created and loaded when the page holds none.
    fPageSearch* oPage();
    void oPage_ClosePage();
    void oPage_ChangesMade();

    QPointer<fPageSearch> page_;
    com::ComPtr<IQuorvalePageEvents> events_;
    QString consumerName_;
};

} // namespace qvSearch
