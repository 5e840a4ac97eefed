// Class id, class interface, events and wizard types of the data-folder wizard.
#pragma once

#include "com/Unknown.h"

#include <cstdint>

struct IQuorvaleGlobalSession;

namespace qvWizSelectVale {

inline constexpr com::Guid CLSID_CServer{"{5A956022-5B2D-4A0A-898B-E4B44A45D6D3}"};

enum eWizardType : int32_t {
    WIZ_Startup = 1,
    WIZ_ChangeQuorvale = 2,
};

// Also plays IwbnWizardEvents and IQValeTextSupplier.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{2AE5F994-47E8-422A-9055-92C261AB6040}"};
    // Returns while the wizard window is open; the end of the run comes as an event.
    virtual void StartWizard(const com::ComPtr<IQuorvaleGlobalSession>& obj, eWizardType inWizType) = 0;
};

struct CServerEvents : com::IUnknown {
    static constexpr com::Guid IID{"{0E90965D-8DA2-41D7-85A1-BB9E82819E3B}"};
    virtual void WizardCancelled() = 0;
    virtual void WizardFinished() = 0;
};

} // namespace qvWizSelectVale
