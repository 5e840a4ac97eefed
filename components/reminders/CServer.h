// qvToDoList.CServer: the reminders list for a host page, its export and its schema patch.
#pragma once

#include "QuorvaleExports.h"
#include "QuorvaleSchema.h"
#include "QuorvaleTextSupplier.h"
#include "QuorvaleToDoList.h"
#include "qvToDoList.h"

#include <QPointer>

namespace qvToDoList {

class frmReminderList;

// Creates the list window on the first RefreshList and keeps it for its own life; the
// export is the window's.
class CServer : public com::ComObject<ICServer, IQuorvaleAidToDoList, IQuorvaleExports, IQuorvaleSchemaGenerator,
                                      IQValeTextSupplier> {
public:
    ~CServer() override;

    QWidget* hWnd() override;
    void RefreshList(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;

    QStringList ExportMenu() override;
    QString ExportSQL(int32_t inExportMenuIDX) override;

    com::ComPtr<SchemaPatchList> SchemaPatches(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;

private:
    QPointer<frmReminderList> list_;
};

} // namespace qvToDoList
