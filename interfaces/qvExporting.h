// Class id, class interface and events of the export wizard.
#pragma once

#include "com/Unknown.h"

#include <QString>

struct IQuorvaleGlobalSession;

namespace qvExporting {

inline constexpr com::Guid CLSID_CServer{"{F57828F1-F19D-407F-B9DF-F40A27ED4BD4}"};

// Also plays IwbnWizardEvents and IQValeTextSupplier.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{840D9CFD-A511-4936-8675-FF9F07118ACC}"};
    // sSQL: the export entry's query; sCaption: its menu caption. Returns while the wizard is open.
    virtual void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sSQL,
                             const QString& sCaption) = 0;
};

struct CServerEvents : com::IUnknown {
    static constexpr com::Guid IID{"{06182C6E-DE19-4DEB-8A6A-761E609B0A45}"};
    virtual void WizardCancelled() = 0;
    virtual void WizardFinished() = 0;
};

} // namespace qvExporting
