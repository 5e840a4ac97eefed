// A click into a line box on a part of its text, as a user clicks on what the box shows.
#pragma once

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace qvtest {

// Clicks `box` between the first two letters of the first `part` in its text.
inline void clickIntoText(QLineEdit* box, const QString& part)
{
    const int inside = box->text().indexOf(part) + 1;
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
