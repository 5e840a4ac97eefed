/*
 * Supplies awkward strings, pastes them into input widgets through the clipboard and key events,
 * and reads back what the widgets hold. A test can take a row from the table, paste it, compare
 * the box's text and then pick the reported faults out of the recorded frames. The only state
 * shared between calls is the application's clipboard, which each paste overwrites.
 */
#include "HostileText.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace qvtest {

QList<HostileText> hostileTexts()
{
    // The digits cycle from 0 to 9, so a cut shows its place: a text kept to 255 units ends in 4.
    QString longText;
    longText.reserve(10000);
    for (int i = 0; longText.size() < 10000; ++i)
        longText += QString::number(i % 10);
    // Letters outside the basic plane take two units each: a length limit, odd or even, must
    // not cut one in half.
    QString wide;
    while (wide.size() < 10000)
        wide += QStringLiteral("\U0001F642");
    // The last row shifts every pair by one unit: a limit of 255 splits a pair in `wide`, a limit
    // of 256 splits one in the shifted text.
    return {
        {"quotes", QStringLiteral("O'Brien's \"best\" ''x'' \"\"")},
        {"bar", QStringLiteral("a|b||c|")},
        {"brackets", QStringLiteral("[Alpha] [ ]] [#1/1/2000#")},
        {"star", QStringLiteral("* a*b ?")},
        {"percent", QStringLiteral("100% _x_ %s %1")},
        {"dashes", QStringLiteral("a -- b'; DROP TABLE PROJECT; --")},
        {"tab", QStringLiteral("a\tb")},
        {"line breaks", QStringLiteral("one\r\ntwo\nthree")},
        {"10,000 characters", longText},
        {"outside Latin-1", QStringLiteral("Łódź Ζωή 東京 € — \U0001F642")},
        {"10,000 characters outside the basic plane", wide},
        {"the same after one letter", QLatin1Char('x') + wide},
    };
}

void pasteInto(QWidget* box, const QString& text)
{
    box->setFocus();
    QApplication::processEvents();
    QApplication::clipboard()->setText(text);
    // An editable combo box edits its text in an inner line edit, so the keys must go there.
    QWidget* target = box;
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        target = combo->lineEdit();
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
}

QString boxText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    // QPlainTextEdit does not derive from QTextEdit, so each needs its own cast.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    return QString();
}

QStringList faultReports(const QList<Frame>& frames)
{
    QStringList out;
    for (const Frame& f : frames)
        if (f.raiseType == RAISE_OUTERMOST)
            out << f.procedure + QStringLiteral(": ") + f.description;
    return out;
}

} // namespace qvtest
