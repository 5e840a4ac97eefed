// Component-wide state of the wizard engine and the helpers its window shares.
#pragma once

#include "QuorvaleWizard.h"
#include "com/Unknown.h"

#include <QPixmap>
#include <QString>
#include <QVariant>

class QWidget;

namespace qvWizardEngine {

// The controller of the last StartWizard, kept until the next one or the entry object's end.
com::ComPtr<IQuorvaleWizController>& componentController();

// False for a page parameter that names nothing: Empty, Null, a list or an empty text.
bool IsValidVariant(const QVariant& v);

// The page's form; a page object that is no window fails with "Type mismatch".
QWidget* CForm(const com::ComPtr<IQuorvaleWizPage>& page);

// The wizard logo of the header band, 32 x 32.
QPixmap wizardLogo();

} // namespace qvWizardEngine
