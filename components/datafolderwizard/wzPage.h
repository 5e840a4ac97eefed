// What every page of the data-folder wizard shares: its form and its texts.
#pragma once

#include "ErrorReporting.h"
#include "QuorvaleWizard.h"
#include "com/Unknown.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace qvWizSelectVale {

class wzPage : public QWidget, public com::ComObject<IQuorvaleWizPage> {
protected:
    // formName: the form's object name, the module its reports name.
    explicit wzPage(const QString& formName);

    // A field caption: the text in proper case followed by " :".
    static QString fieldCaption(const QString& text);
    static QString properCase(const QString& text);
    // Whether the step under way goes back (a lower step than the current one).
    static bool goingBack(const com::ComPtr<IQuorvaleWizard>& wizard, int16_t nextStep);

    QLabel* newLabel(const QString& objectName, bool bold = false, bool darkRed = false);
};

} // namespace qvWizSelectVale
