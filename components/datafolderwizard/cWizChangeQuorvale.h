// The change-of-folder wizard's controller: the folder choice without a welcome page.
#pragma once

#include "CWizController.h"

namespace qvWizSelectVale {

class cWizChangeQuorvale : public CWizController {
public:
    cWizChangeQuorvale() : CWizController(QStringLiteral("cWizChangeQuorvale"), false) {}
};

} // namespace qvWizSelectVale
