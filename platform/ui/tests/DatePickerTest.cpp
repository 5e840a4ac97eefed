// The date picker on a real offscreen widget: a whole day in, a whole day out, typed or set.
#include "ui/DatePicker.h"

#include "ClickText.h"
#include "ComErrors.h"
#include "LocaleScope.h"
#include "vb/DateTime.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks that a date picker holds whole days: the time of day is dropped from what it is given,
// and values it cannot hold raise an error and leave the old day. Further tests cover its width
// under several locales and fonts, its change signal, and typing into a single part of the date.
// Tests that click, type or measure text first show the widget and wait until it is exposed.
TEST(DatePicker, KeepsOnlyTheDayOfWhatItIsGiven)
{
    ui::DatePicker picker;
    picker.setValue(vb::wallDate(QDate(2003, 3, 5), QTime(17, 45, 30)));
    EXPECT_EQ(picker.value(), vb::wallDate(QDate(2003, 3, 5), QTime(0, 0)));
    picker.setValue(QDate(2000, 2, 29));
    EXPECT_EQ(picker.value(), vb::wallDate(QDate(2000, 2, 29), QTime(0, 0)));
}

TEST(DatePicker, AtItsSizeHintEveryDayOfTheYearShowsWhole)
{
    // Short formats with month names, weekday names and plain numbers.
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedKingdom),
                               QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::French, QLocale::France)};
    qvtest::LocaleScope keepLocale;
    for (const QLocale& l : locales) {
        SCOPED_TRACE(l.name().toStdString());
        // The default locale must change before the picker is built, since a widget takes its
        // locale on creation.
        QLocale::setDefault(l);
        ui::DatePicker picker;
        picker.resize(picker.sizeHint());
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        auto* edit = picker.findChild<QLineEdit*>();
        // Steps through all 365 days until the year turns, so each month and weekday name gets its
        // turn at the size hint.
        for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1)) {
            picker.setValue(d);
            // The text, its side margins and the cursor fit the box beside the drop-down button.
            const int needed = edit->fontMetrics().horizontalAdvance(edit->text()) + 5;
            if (needed > edit->contentsRect().width()) {
                ADD_FAILURE() << edit->text().toStdString() << " needs " << needed << " of "
                              << edit->contentsRect().width();
                // One day too wide is enough to report for a locale; the outer loop goes on with
                // the next.
                break;
            }
        }
    }
}

// A form's design width too small for this platform's fonts: the box grows to the right, from
// its place, and again when its font grows.
TEST(DatePicker, ADesignWidthTooSmallGrowsFromItsPlace)
{
    QWidget form;
    form.resize(400, 100);
    ui::DatePicker picker(&form);
    picker.setGeometry(150, 15, 60, 25);
    EXPECT_EQ(picker.geometry().topLeft(), QPoint(150, 15));
    // The 60 asked for gives way to the size hint, while the left edge stays at 150.
    EXPECT_EQ(picker.width(), picker.sizeHint().width());
    QFont big = picker.font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    picker.setFont(big);
    EXPECT_EQ(picker.x(), 150);
    EXPECT_EQ(picker.width(), picker.sizeHint().width());
    // Makes sure the hint exceeds the width asked for; otherwise the checks above would show no
    // growth.
    EXPECT_GT(picker.width(), 60);
}

TEST(DatePicker, RefusesAValueThatIsNoDateAndKeepsItsOwn)
{
    ui::DatePicker picker;
    picker.setValue(QDate(2003, 3, 5));
    EXPECT_EQ(qvtest::errorOf([&] { picker.setValue(QDateTime()); }), 380);
    // One day past the end of year 9999 is a valid QDate, yet the picker refuses it just like the
    // invalid value above.
    EXPECT_EQ(qvtest::errorOf([&] { picker.setValue(QDate(10000, 1, 1)); }), 380);
    EXPECT_EQ(picker.value().date(), QDate(2003, 3, 5));
}

TEST(DatePicker, ReportsEveryNewDayOnceWhetherSetOrTyped)
{
    ui::DatePicker picker;
    // A fixed format keeps the test independent of the locale.
    picker.setDisplayFormat("dd/MM/yyyy");
    picker.setValue(QDate(2003, 3, 5));
    // Attached after the first value is set, so that change is not counted.
    QSignalSpy changed(&picker, &ui::DatePicker::valueChanged);
    picker.setValue(vb::wallDate(QDate(2003, 3, 5), QTime(9, 0))); // the same day
    EXPECT_EQ(changed.count(), 0);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    picker.setFocus();
    picker.setSelectedSection(QDateTimeEdit::DaySection);
    // Up adds one to the selected section, taking 5 March to 6 March.
    QTest::keyClick(&picker, Qt::Key_Up);
    ASSERT_EQ(changed.count(), 1);
    // The first argument of the first signal carries the new day at midnight.
    EXPECT_EQ(changed.at(0).at(0).toDateTime(), vb::wallDate(QDate(2003, 3, 6), QTime(0, 0)));
    EXPECT_EQ(picker.value(), vb::wallDate(QDate(2003, 3, 6), QTime(0, 0)));
}

TEST(DatePicker, ADayMonthOrYearTypedAfterAClickIntoItReplacesIt)
{
    // Day 25, month 11 and year 2003 look different in each format, so a click can be aimed at one
    // part by its text.
    const QDate shown(2003, 11, 25);
    const struct {
        const char* format;
        const char* part; // as shown for 25 November 2003
        const char* typed;
        // Just the typed part changes: 11/25/2003 with 4 typed into the month gives 25 April 2003.
        QDate want;
    } cases[] = {
        {"dd/MM/yyyy", "25", "12", {2003, 11, 12}},     {"dd/MM/yyyy", "11", "04", {2003, 4, 25}},
        {"dd/MM/yyyy", "2003", "1999", {1999, 11, 25}}, {"M/d/yyyy", "11", "4", {2003, 4, 25}},
        {"M/d/yyyy", "25", "9", {2003, 11, 9}},         {"M/d/yyyy", "2003", "2010", {2010, 11, 25}},
        {"dd.MM.yy", "25", "01", {2003, 11, 1}},        {"d MMM yyyy", "2003", "1987", {1987, 11, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.part);
        ui::DatePicker picker;
        picker.setDisplayFormat(c.format);
        picker.setValue(shown);
        // Wide enough for each format to show whole, so the clicked part is in view.
        picker.resize(200, 30);
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        // The part's text is unique in the box.
        qvtest::clickIntoText(picker.findChild<QLineEdit*>(), c.part);
        // Nothing is selected or deleted first; the digits themselves must replace the old part.
        QTest::keyClicks(&picker, c.typed);
        EXPECT_EQ(picker.date(), c.want);
    }
}

} // namespace
