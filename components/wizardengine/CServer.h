// The wizard engine's entry class: starts one wizard run per call.
#pragma once

#include "QuorvaleTextSupplier.h"
#include "QuorvaleWizard.h"
#include "com/Unknown.h"
#include "qvWizardEngine.h"

namespace qvWizardEngine {

class CServer : public com::ComObject<ICServer, IQValeWizEng, IQValeTextSupplier> {
public:
    CServer() = default;
    ~CServer() override;

    void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, const com::ComPtr<IQuorvaleWizController>& obj2,
                     const QVariant& sWizCaption = QVariant()) override;
};

} // namespace qvWizardEngine
