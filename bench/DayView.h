// The recorder's day view driven as a user drives it, shared by the benchmarks that run it.
#pragma once

#include "com/ComError.h"
#include "ui/FlexGrid.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace bench {

// A click on day `d` of the month the calendar shows (the first weeks for a day before the
// 15th, the last ones after, so that a grey day of another month is not taken).
inline void clickDay(ui::FlexGrid* calendar, int d)
{
    for (int r = 1; r < calendar->rows(); r += 2)
        for (int c = 1; c <= 7; ++c)
            if (calendar->textMatrix(r, c) == QString::number(d) && (d < 15 ? r <= 5 : r >= 3)) {
                QTest::mouseClick(calendar->viewportOf(r), Qt::LeftButton, {}, calendar->cellRect(r, c).center());
                return;
            }
    throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("no day %1 in the calendar").arg(d));
}

// A time typed digit by digit into the field `i` of the session editor open now in `panel`.
inline void typeTime(QWidget* panel, int i, const char* digits)
{
    for (auto* t : panel->findChildren<QLineEdit*>(QStringLiteral("txtTime_%1").arg(i)))
        if (t->isVisible()) {
            t->setFocus();
            t->selectAll();
            QTest::keyClicks(t, QLatin1String(digits));
            return;
        }
    throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("no time field %1").arg(i));
}

// A click on the button `name` inside `root`.
inline void clickButton(QWidget* root, const char* name)
{
    auto* b = root->findChild<QAbstractButton*>(QLatin1String(name));
    if (!b)
        throw com::ComError(com::ERR_OBJECT_NOT_SET, QString(), QStringLiteral("no button ") + QLatin1String(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace bench
