// qvExporting.CServer: starts an export run and turns its controller's report into events.
#pragma once

#include "WizardBase.h"
#include "qvExporting.h"

namespace qvExporting {

class CWizExport;

class CServer : public qvcommon::WizardServer<ICServer, CServerEvents> {
public:
    void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sSQL,
                     const QString& sCaption) override;
};

} // namespace qvExporting
