// qvPageAdmin: the Administration page of the main window; it holds the host form and relays
// the form's events to the main window.
#pragma once

#include "QuorvaleExports.h"
#include "QuorvalePages.h"
#include "qvAdmin.h"

#include <QPointer>

namespace qvAdmin {

class fPageLists;

class qvPageAdmin : public com::ComObject<IqvPageAdmin, IQuorvalePage, IQuorvaleExports> {
public:
    qvPageAdmin();
    ~qvPageAdmin() override;

    void Refresh() override {}
    bool IsModal() override { return true; }
    QString Caption() override;
    QWidget* PageHandle() override;
    void ClosePage() override;
    void SetupPage() override;
    void SetupPageWithEvents(const com::ComPtr<com::IUnknown>&) override {}
    void HookEvents(const com::ComPtr<IQuorvalePageEvents>& oEventsRecipient, const QString& ConsumerName) override;

    QStringList ExportMenu() override;
    QString ExportSQL(int32_t inExportMenuIDX) override;

private:
    // Relays one event of the host form to the main window.
    void relay(void (IQuorvalePageEvents::*event)());
    // Unloads the form (which commits) and lets its window go.
    void dropForm();

    QPointer<fPageLists> form_;
    com::ComPtr<IQuorvalePageEvents> recipient_;
    QString consumerName_;
};

} // namespace qvAdmin
