// The start-up wizard's controller: the welcome page, then the folder choice.
#pragma once

#include "CWizController.h"

namespace qvWizSelectVale {

class CWizStartup : public CWizController {
public:
    CWizStartup() : CWizController(QStringLiteral("CWizStartup"), true) {}
};

} // namespace qvWizSelectVale
