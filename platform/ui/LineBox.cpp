#include "LineBox.h"

#include <QLineEdit>

namespace ui {

bool dropCutLetter(QLineEdit* box)
{
    const QString text = box->text();
    if (text.isEmpty() || !text.back().isHighSurrogate())
        return false;
    box->setText(text.chopped(1));
    return true;
}

} // namespace ui
