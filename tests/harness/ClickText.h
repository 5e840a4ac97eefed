// A click into a line box on a part of its text, as a user clicks on what the box shows.
#pragma once

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

namespace qvtest {

// The digits of `part` as the box's locale writes them (Arabic-Indic under Egyptian Arabic).
inline QString inDigitsOf(const QLineEdit* box, const QString& part)
{
    const QString zero = box->locale().zeroDigit();
    if (zero.size() != 1 || zero == u"0")
        return part;
    QString shown = part;
    for (QChar& c : shown)
        if (c >= u'0' && c <= u'9')
            c = QChar(zero.at(0).unicode() + (c.unicode() - u'0'));
    return shown;
}

// Clicks `box` between the first two letters of the first `part` in its text; digits are
// looked for as the box shows them.
inline void clickIntoText(QLineEdit* box, const QString& part)
{
    const int inside = box->text().indexOf(inDigitsOf(box, part)) + 1;
    ASSERT_GT(inside, 0) << box->text().toStdString();
    const int y = box->height() / 2;
    for (int x = 0; x < box->width(); ++x) {
        if (box->cursorPositionAt(QPoint(x, y)) == inside) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, y));
            return;
        }
    }
    ADD_FAILURE() << "no place in the box for " << part.toStdString();
}

} // namespace qvtest
