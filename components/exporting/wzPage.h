// What the export wizard's pages share: the borderless form, its message line and its reports.
#pragma once

#include "ErrorReporting.h"
#include "QuorvaleWizard.h"
#include "com/Unknown.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace qvExporting {

class wzPage : public QWidget, public com::ComObject<IQuorvaleWizPage> {
public:
    QLabel* lblFlash_;

protected:
    // formName: the form's object name, the module its reports name; widthTwips by 3150 twips;
    // the message line at flashTop, flashWidth twips wide.
    wzPage(const QString& formName, int widthTwips, int flashTop, int flashWidth);

    // Whether the step under way goes back (a lower step than the current one).
    static bool goingBack(const com::ComPtr<IQuorvaleWizard>& wizard, int16_t nextStep);
    // Shows a refusal and keeps the wizard on the page.
    void refuse(const QString& message, bool& Cancel);
};

} // namespace qvExporting
