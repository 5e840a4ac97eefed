// qvPageRecorder: the default page, a thin wrapper over its day-view window.
#pragma once

#include "QuorvaleExports.h"
#include "QuorvalePages.h"
#include "qvRecorder.h"

#include <QPointer>

namespace qvRecorder {

class fPageRecorder2;

// Creates the day view on first use (whichever member comes first) and forwards to it.
class qvPageRecorder : public com::ComObject<IqvPageRecorder, IQuorvalePage, IQuorvaleExports> {
public:
    ~qvPageRecorder() override;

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
    fPageRecorder2* qvPage();

    QPointer<fPageRecorder2> page_;
    // Kept and never called.
    com::ComPtr<IQuorvalePageEvents> events_;
};

} // namespace qvRecorder
