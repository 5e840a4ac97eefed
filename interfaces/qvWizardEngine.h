// Class id and class interface of the wizard engine.
#pragma once

#include "com/Unknown.h"

namespace qvWizardEngine {

inline constexpr com::Guid CLSID_CServer{"{F0F17852-F7C1-4BBD-9396-3AE78F425773}"};

// No members: the class plays IQValeWizEng and IQValeTextSupplier.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{9719D039-DA43-4839-97AF-DDDCE76C222F}"};
};

} // namespace qvWizardEngine
