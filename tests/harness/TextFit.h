// Whether every text of a window fits its box in the widget's own font, and every control lies
// inside what holds it: for the forms' suites and the journeys, offscreen and on a desktop.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace qvtest {

// Object names (or "parent/child" pairs) whose text the form shortens itself, or a list whose
// cells end in an ellipsis where they must: a text cut there, or the control running on past its
// parent's edge, is no fault.
struct Shortened {
    QStringList names;
};

// One line per fault in the visible widgets of `window`: a line box, label, button, check or
// option box, combo box or date box whose text does not fit its contents rectangle (for a box
// the user types into: its widest expected text, the property "qvWidestText" a form sets, a
// date box its widest date; a box of free text scrolls, and only its letters' height counts), a
// list cell cut without an ellipsis, and a child that sticks out of
// its parent. Empty when all is whole.
QStringList textFitFaults(const QWidget* window, const Shortened& shortened = {});

// The same as one line per fault, for a test's expectation of "".
std::string textFitReport(const QWidget* window, const Shortened& shortened = {});

// The widest text of a date box's range in its display format.
QString widestDate(const QWidget* dateBox);

} // namespace qvtest
