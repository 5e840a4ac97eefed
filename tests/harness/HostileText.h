// The texts a user may type or paste into any box: quotes, the characters that mean something
// to the engine's SQL and patterns, control characters, a very long text and letters outside
// Latin-1. Each form's suite puts every one into each of its boxes and checks what it stores.
#pragma once

#include "TestSession.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace qvtest {

struct HostileText {
    const char* what;
    QString text;
};

// The table, in the order the suites run it.
QList<HostileText> hostileTexts();

// Replaces the text of `box` (a line box, a multi-line box or an editable list box) as a user
// pasting it does: focus, select all, Ctrl+V. A line box keeps what it takes of line breaks and
// its own length limit, as it would for the user.
void pasteInto(QWidget* box, const QString& text);

// The text a box shows now, whatever its kind.
QString boxText(QWidget* box);

// The faults among `frames` that reached the top and were reported, as "procedure: description";
// an inner frame that its caller handled as bad input is none.
QStringList faultReports(const QList<Frame>& frames);

} // namespace qvtest
