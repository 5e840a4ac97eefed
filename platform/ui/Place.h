// A form's control at its design place: made on its parent, named, in its font and set at its
// rectangle in twips, as the forms' constructors lay out their tables of controls.
#pragma once

#include "vb/Screen.h"

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

#include <optional>

namespace ui {

// No font keeps the parent's.
template <class Control = QLabel>
Control* place(QWidget* parent, const QString& name, const QRect& twips, const std::optional<QFont>& font = {})
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    if (font)
        control->setFont(*font);
    control->setGeometry(vb::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return control;
}

// A row of a form's table of controls: the control's name, its rectangle in twips and the text
// it shows from the start, if any.
struct Placement {
    const char* name;
    QRect twips;
    const char* text = nullptr;
};

template <class Control = QLabel>
Control* place(QWidget* parent, const Placement& at, const std::optional<QFont>& font = {})
{
    auto* control = place<Control>(parent, QLatin1String(at.name), at.twips, font);
    if constexpr (requires { control->setText(QString()); })
        if (at.text)
            control->setText(QString::fromUtf8(at.text));
    return control;
}

} // namespace ui
