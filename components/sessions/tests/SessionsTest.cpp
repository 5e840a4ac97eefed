// The component's texts, its time rules and the session record.
#include "CSession.h"
#include "clsValidate.h"
#include "mSessions.h"

#include "ComponentSession.h"
#include "mTranslateDLL.h"

#include "ComErrors.h"
#include "LocaleScope.h"
#include "MessageBoxes.h"
#include "TestSession.h"
#include "com/StringTable.h"
#include "vb/DateTime.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

using qvSessions::CSession;
using qvSessions::VALIDATOR;

namespace {

// Checks the session component's texts, time arithmetic, key filters and session record against
// tables of inputs and expected results. SetUp makes a test session current, and the component
// code under test takes its settings from it and records its errors there as frames. Tests
// therefore change the first day of the week on that session, or read its frames after a refused
// call. TearDown withdraws the session while the fixture still holds it, so no later test meets a
// session left over from this one.
class Sessions : public ::testing::Test {
protected:
    void SetUp() override
    {
        session->setSysFirstDayOfWeek("2");
        qvcommon::setSession(session);
    }
    void TearDown() override { qvcommon::setSession(nullptr); }
    qvtest::LocaleScope keepLocale;
    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
};

float diff(const QString& start, const QString& end, int32_t type = qvSessions::tdDecimalHours)
{
    return VALIDATOR().TimeDiff(start, end, type);
}

TEST_F(Sessions, TheStringTableHoldsEveryTextAndTheLookupUsesIt)
{
    // Ids 112 and 113 are left out, so 19 of the 21 ids from 101 to 121 must yield a text.
    for (int id = 101; id <= 121; ++id)
        if (id != 112 && id != 113) {
            EXPECT_FALSE(com::LoadResString(id).isEmpty()) << id;
        }
    for (int id = 1001; id <= 1023; ++id)
        EXPECT_FALSE(com::LoadResString(id).isEmpty()) << id;
    EXPECT_EQ(qvcommon::TRANSLBL(1017), "Save");
    EXPECT_EQ(qvcommon::TRANSMSG(105), "This Session is split across midnight. Continue?");
    EXPECT_EQ(qvcommon::TRANSMSG(121), "This Session overlaps with one or more existing Sessions.");
    EXPECT_EQ(qvcommon::componentName(), "qvSessions");
    // Comparing addresses proves that repeated calls hand out the same validator and not a new
    // one.
    EXPECT_EQ(&VALIDATOR(), &VALIDATOR());
}

TEST_F(Sessions, TimeTextsConvertToEachUnit)
{
    // Unit 3 is hours, 2 minutes and 1 seconds: "08:30" gives 8.5, 510 or 30600. Hours are rounded
    // to two decimals, so 20 minutes, 0.3333 hours, become 0.33. The last column is the text after
    // the call: underscores beside a digit turn into zeros, "_1:3_" becoming "01:30", while a text
    // without digits gives 0 and stays as it was.
    const struct {
        const char* text;
        int32_t unit;
        float result;
        const char* after;
    } cases[] = {
        {"08:30", 3, 8.5f, "08:30"},   {"08:30", 2, 510, "08:30"},   {"08:30", 1, 30600, "08:30"},
        {"00:20", 3, 0.33f, "00:20"},  {"00:50", 3, 0.83f, "00:50"}, {"00:10", 3, 0.17f, "00:10"},
        {"23:59", 3, 23.98f, "23:59"}, {"__:__", 3, 0, "__:__"},     {"", 3, 0, ""},
        {"   ", 3, 0, "   "},          {" __:__ ", 3, 0, " __:__ "}, {"_1:3_", 3, 1.5f, "01:30"},
        {"__:15", 2, 15, "00:15"},
    };
    for (const auto& c : cases) {
        // The call may rewrite its text argument, so every row works on its own modifiable copy.
        QString text = QString::fromLatin1(c.text);
        int32_t unit = c.unit;
        EXPECT_FLOAT_EQ(VALIDATOR().ConvertTimeString(text, unit), c.result) << c.text << " unit " << c.unit;
        EXPECT_EQ(text, c.after) << c.text;
    }
}

TEST_F(Sessions, TimeTextsOutOfShapeOrRangeAreRefusedWithTheirStep)
{
    // The line column tells at which step the text was refused: 102 for a missing colon, 106 for
    // the hour's conversion, 108 for the minute's, 110 for the range and 126 for the unit. "-1:30"
    // gets as far as 110 because -1 converts to a number and fails on range alone, whereas 99999
    // already overflows at 106.
    const struct {
        const char* text;
        int32_t unit;
        int32_t error;
        const char* description;
        int32_t line;
    } cases[] = {
        {"0830", 3, com::SYSTEM_ERROR, "Not a valid time string - should be HH:NN", 102},
        {"25:75", 3, com::SYSTEM_ERROR, "Not a valid time string - should be HH:NN", 110},
        {"24:00", 3, com::SYSTEM_ERROR, "Not a valid time string - should be HH:NN", 110},
        {"08:60", 3, com::SYSTEM_ERROR, "Not a valid time string - should be HH:NN", 110},
        {"-1:30", 3, com::SYSTEM_ERROR, "Not a valid time string - should be HH:NN", 110},
        {"ab:cd", 3, com::ERR_TYPE_MISMATCH, nullptr, 106},
        {"08:ab", 3, com::ERR_TYPE_MISMATCH, nullptr, 108},
        {"99999:00", 3, com::ERR_OVERFLOW, nullptr, 106},
        {"08:30", 4, com::SYSTEM_ERROR, "THIS CONVERSION UNIT IS NOT IMPLEMENTED!", 126},
    };
    for (const auto& c : cases) {
        // Frames pile up in the session shared by the rows; without clearing them the count of one
        // below would fail from the second row on.
        session->errors().clearFrames();
        QString text = QString::fromLatin1(c.text), description;
        int32_t unit = c.unit;
        EXPECT_EQ(qvtest::errorOf([&] { VALIDATOR().ConvertTimeString(text, unit); }, &description), c.error) << c.text;
        // Rows with a null description are conversion errors, for which the error number alone is
        // compared.
        if (c.description) {
            EXPECT_EQ(description, c.description) << c.text;
        }
        // This has to be an ASSERT, since the next statement indexes the first frame and must not
        // run on an empty list.
        ASSERT_EQ(session->frames().size(), 1) << c.text;
        const auto& f = session->frames()[0];
        EXPECT_EQ(f.module, "clsValidate");
        EXPECT_EQ(f.procedure, "ConvertTimeString");
        EXPECT_EQ(f.line, c.line) << c.text;
        // The diagnostics carry the arguments as the caller passed them, text first and unit
        // second.
        EXPECT_EQ(f.diagnostics, QStringList({QString::fromLatin1(c.text), QString::number(c.unit)}));
    }
}

TEST_F(Sessions, TimeDifferencesRunIntoTheNextDay)
{
    // An end that is not later than the start belongs to the next day: 22:00 to 02:00 is 4 hours,
    // and equal times are a full 24 rather than 0. Seven minutes are 0.1167 hours and round to
    // 0.12. A blank or impossible time gives 0 here, although ConvertTimeString raises an error
    // for "25:75".
    const struct {
        const char* start;
        const char* end;
        float hours;
    } cases[] = {
        {"08:00", "12:30", 4.5f}, {"22:00", "02:00", 4},  {"08:00", "00:00", 16},
        {"00:00", "00:00", 24},   {"08:00", "08:00", 24}, {"08:10", "08:17", 0.12f},
        {"__:__", "10:00", 0},    {"08:00", "", 0},       {"08:00", "25:75", 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(diff(c.start, c.end), c.hours) << c.start << "-" << c.end;
    EXPECT_EQ(diff("08:00", "12:30", qvSessions::tdSeconds), 0);
    // Ten minutes before midnight and ten after it make 20. A blank time gives no value at all,
    // which keeps it distinct from a span of zero minutes.
    EXPECT_EQ(VALIDATOR().MinutesBetween("23:50", "00:10"), 20);
    EXPECT_EQ(VALIDATOR().MinutesBetween("__:__", "00:10"), std::nullopt);

    // The expectation has to exist before the call, because the box comes up during TimeDiff.
    qvtest::ExpectMessageBox box(QMessageBox::Ok, "Time Difference Type not yet implemented!");
    EXPECT_EQ(diff("08:00", "12:30", 2), 0);
    EXPECT_TRUE(box.wait());
    EXPECT_EQ(box.title(), "Quorvale Session Editor");
}

TEST_F(Sessions, DecimalAmountsConvertBetweenUnits)
{
    const struct {
        // Amounts are scaled by 60 or 3600: 1.5 hours are 90 minutes and 1.25 hours are 4500
        // seconds. The pairs 1 to 3 and 3 to 9 yield 0 instead of raising an error.
        const char* text;
        int32_t from, to;
        float result;
    } cases[] = {{"1.5", 3, 2, 90}, {"90", 2, 3, 1.5f}, {"1.25", 3, 1, 4500}, {"2", 1, 3, 0}, {"2", 3, 9, 0}};
    for (const auto& c : cases) {
        QString text = qvtest::inLocale(QString::fromLatin1(c.text));
        int32_t from = c.from, to = c.to;
        EXPECT_FLOAT_EQ(VALIDATOR().Convert(text, from, to), c.result) << c.text;
    }
    // A text that is no number is an error and not 0, and the message quotes the text.
    QString text = "abc", description;
    int32_t from = 3, to = 2;
    EXPECT_EQ(qvtest::errorOf([&] { VALIDATOR().Convert(text, from, to); }, &description), com::SYSTEM_ERROR);
    EXPECT_EQ(description, "'abc' MUST BE NUMERIC");
}

TEST_F(Sessions, KeyMasksAdmitTheirCharacterClasses)
{
    // Every mask from 3 to 32 in this table admits digits and adds its own characters: a slash for
    // 8, a dot for 3, a colon and the letters of AM and PM for 16. Mask 0 admits none of the keys
    // tried, not even backspace.
    const struct {
        int32_t mask;
        const char* admitted;
        const char* refused;
    } cases[] = {
        {4, "0123456789\b", ": aZ.\r\t\x1b/"},
        {16, "09:AaMmPp\b", "/.xZ "},
        {8, "7/\b", ".:"},
        {3, "5.\b", ":/a"},
        {32, "aZ09 .-_", ":/\\*?\"<>|"},
        {0, "", "09\b:a"},
    };
    for (const auto& c : cases) {
        for (const char* k = c.admitted; *k; ++k) {
            // The key is passed by reference, and the validator refuses it by setting it to 0. The
            // loops stop at the terminating zero, so 0 is never itself a sample and can only mean
            // a refusal.
            int16_t key = int16_t(*k);
            VALIDATOR().ValidateKeyPress(key, c.mask);
            EXPECT_EQ(key, int16_t(*k)) << "mask " << c.mask << " key " << int(*k);
        }
        for (const char* k = c.refused; *k; ++k) {
            int16_t key = int16_t(*k);
            VALIDATOR().ValidateKeyPress(key, c.mask);
            EXPECT_EQ(key, 0) << "mask " << c.mask << " key " << int(*k);
        }
    }
}

TEST_F(Sessions, ANewRecordIsEmptyUntilATextOrAnIdIsSet)
{
    CSession s;
    // Unset ids are -1 because 0 counts as a real id: setting project 0 further down makes the
    // record non-empty.
    EXPECT_EQ(s.SessionID(), -1);
    EXPECT_EQ(s.ProjectID(), -1);
    EXPECT_EQ(s.ActivityID(), -1);
    EXPECT_EQ(s.RateID(), -1);
    EXPECT_EQ(s.LockingID(), -1);
    EXPECT_EQ(s.SessionNumber(), "0");
    // 30 December 1899 is day zero of Automation dates, which is what an unset date holds.
    EXPECT_EQ(s.DayDate(), vb::wallDate(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Hours(), 0);
    EXPECT_FALSE(s.IsUnstable());
    s.setIsUnstable(true);
    EXPECT_TRUE(s.IsUnstable());

    // Neither a rate nor details made of blanks count as content.
    s.setRateID(3);
    s.setDetails("   ");
    EXPECT_TRUE(s.IsEmpty());
    // One field alone is enough to make a record non-empty. The texts are not checked for sense at
    // this point, so even "_" as a break or "x" as an end time counts.
    const std::function<void(CSession&)> fills[] = {
        [](CSession& r) { r.setProjectID(0); },    [](CSession& r) { r.setActivityID(5); },
        [](CSession& r) { r.setStartTime(" 8"); }, [](CSession& r) { r.setEndTime("x"); },
        [](CSession& r) { r.setBreak("_"); },      [](CSession& r) { r.setDetails(" ü "); },
    };
    for (const auto& fill : fills) {
        // A fresh record per setter shows that this field did it, not one filled earlier.
        CSession r;
        fill(r);
        EXPECT_FALSE(r.IsEmpty());
    }
}

TEST_F(Sessions, NetHoursAreRoundedOnceFromMinutes)
{
    // The break is taken off in minutes and the result rounded once. For 08:00 to 08:20 less 00:10
    // that is 10 minutes, or 0.17 hours; rounding both parts first would give 0.33 - 0.17 = 0.16.
    // A break longer than the session gives a negative result: 60 - 90 = -30 minutes. An empty
    // start yields 0 and ignores the break, but "__:__" counts as a span of zero from which the
    // break is still taken.
    const struct {
        const char* start;
        const char* end;
        const char* pause;
        float hours;
        int32_t minutes;
    } cases[] = {
        {"08:00", "12:30", "00:30", 4, 240},    {"22:00", "02:00", "", 4, 240},
        {"08:00", "00:00", "", 16, 960},        {"08:00", "08:00", "", 24, 1440},
        {"08:10", "08:17", "", 0.12f, 7},       {"08:00", "09:00", "01:30", -0.5f, -30},
        {"", "10:00", "00:30", 0, 0},           {"__:__", "10:00", "00:30", -0.5f, -30},
        {"08:00", "08:20", "00:10", 0.17f, 10}, {"09:00", "09:20", "", 0.33f, 20},
        {"08:00", "08:20", "__:__", 0.33f, 20},
    };
    for (const auto& c : cases) {
        CSession s;
        s.setStartTime(c.start);
        s.setEndTime(c.end);
        s.setBreak(c.pause);
        EXPECT_FLOAT_EQ(s.Hours(), c.hours) << c.start << "-" << c.end << " less " << c.pause;
        EXPECT_EQ(s.NetMinutes(), c.minutes) << c.start << "-" << c.end << " less " << c.pause;
    }
    CSession s;
    s.setStartTime("08:00");
    s.setEndTime("12:00");
    // Computing the hours also writes the completed break back to the record: 240 - 15 = 225
    // minutes are 3.75 hours, and "__:15" becomes "00:15".
    s.setBreak("__:15");
    EXPECT_FLOAT_EQ(s.Hours(), 3.75f);
    EXPECT_EQ(s.Break(), "00:15");
    s.setStartTime("");
    s.setBreak("_1:__");
    // The result is dropped; the call is made to see whether it touches the break.
    s.Hours();
    EXPECT_EQ(s.Break(), "_1:__") << "no times: the break is not read";
}

TEST_F(Sessions, SymArithRoundsHalfAwayFromZero)
{
    CSession s;
    // 0.125 is exact in binary, so scaling gives exactly 12.5, a true half. It goes to 13 and
    // -12.5 to -13, where rounding to even would give 12.
    EXPECT_FLOAT_EQ(s.SymArith(0.125, 100), 0.13f);
    EXPECT_FLOAT_EQ(s.SymArith(-0.125, 100), -0.13f);
    EXPECT_FLOAT_EQ(s.SymArith(0.12499, 100), 0.12f);
    EXPECT_EQ(s.SymArith(0, 100), 0);
    // The factor is also the divisor when scaling back, so 0 is refused with a division error.
    EXPECT_EQ(qvtest::errorOf([&] { s.SymArith(1, 0); }), com::ERR_DIVISION_BY_ZERO);
    ASSERT_EQ(session->frames().size(), 1);
    EXPECT_EQ(session->frames()[0].module, "CSession");
    EXPECT_EQ(session->frames()[0].procedure, "SymArith");
}

TEST_F(Sessions, FailuresOfTheBreakAndTheSessionNumberReachTheCaller)
{
    CSession s;
    s.setStartTime("08:00");
    s.setEndTime("09:00");
    // The setter accepts a break without a colon; the error appears when Hours converts it.
    s.setBreak("0030");
    QString description;
    EXPECT_EQ(qvtest::errorOf([&] { s.Hours(); }, &description), com::SYSTEM_ERROR);
    EXPECT_EQ(description, "Not a valid time string - should be HH:NN");
    // The innermost procedure comes first, as frames are added while the error travels outwards.
    EXPECT_EQ(session->errors().procedures(), QStringList({"ConvertTimeString", "Hours"}));
    s.setBreak("xx:30");
    EXPECT_EQ(qvtest::errorOf([&] { s.Hours(); }), com::ERR_TYPE_MISMATCH);

    s.setSessionNumber("12");
    EXPECT_EQ(s.SessionNumber(), "12");
    // 40000 lies above 32767, the limit of a 16-bit integer. A refused number leaves the former
    // one in place, hence the final check for "12".
    EXPECT_EQ(qvtest::errorOf([&] { s.setSessionNumber("40000"); }), com::ERR_OVERFLOW);
    EXPECT_EQ(qvtest::errorOf([&] { s.setSessionNumber("two"); }), com::ERR_TYPE_MISMATCH);
    EXPECT_EQ(s.SessionNumber(), "12");
}

// The week of a day counted independently: week 1 holds 1 January and begins on firstDay.
int expectedWeek(const QDate& d, int firstDay)
{
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 1 and Monday into 2.
    const int jan1 = QDate(d.year(), 1, 1).dayOfWeek() % 7 + 1; // 1 = Sunday
    const int offset = (jan1 - firstDay + 7) % 7;               // days of week 1 before 1 January
    // With Sunday first, 1 January 2000 is a Saturday, so the offset is 6. Day 366 then gives (365
    // + 6) / 7 + 1 = 54, the highest week a year can have.
    return (d.dayOfYear() - 1 + offset) / 7 + 1;
}

TEST_F(Sessions, WeekKeysAtTheYearsEdgesForEachFirstDay)
{
    // The key joins the calendar year and the week, so a week across New Year is split: 31
    // December 2024 is 202453 and the next day 202501. With Sunday first, week 1 of 2000 is a
    // single Saturday and 2 January opens week 2.
    const struct {
        const char* firstDay;
        QDate day;
        const char* key;
    } cases[] = {
        {"2", {2024, 12, 31}, "202453"}, {"2", {2025, 1, 1}, "202501"},   {"1", {2000, 1, 1}, "200001"},
        {"1", {2000, 1, 2}, "200002"},   {"1", {2000, 12, 31}, "200054"},
    };
    for (const auto& c : cases) {
        session->setSysFirstDayOfWeek(c.firstDay);
        CSession s;
        s.setDayDate(vb::wallDate(c.day, QTime(0, 0)));
        EXPECT_EQ(s.WeekNo(), c.key) << qPrintable(c.day.toString(Qt::ISODate));
    }
    for (int first = 1; first <= 7; ++first) {
        session->setSysFirstDayOfWeek(QString::number(first));
        for (int year : {2000, 2023, 2024, 2025, 2028})
            for (const QDate& d : {QDate(year, 1, 1), QDate(year, 1, 7), QDate(year, 1, 8), QDate(year, 12, 31)}) {
                CSession s;
                // A time of 09:30 shows that the hour of the day has no influence on the week.
                s.setDayDate(vb::wallDate(d, QTime(9, 30)));
                // The week is padded to two digits, so week 1 of 2025 reads "202501" and not
                // "20251".
                EXPECT_EQ(s.WeekNo(), QStringLiteral("%1%2").arg(year).arg(expectedWeek(d, first), 2, 10, QChar('0')))
                    << qPrintable(d.toString(Qt::ISODate)) << " first day " << first;
            }
    }
}

TEST_F(Sessions, DayNamesFollowTheUsersLanguage)
{
    CSession s;
    s.setDayDate(vb::wallDate(QDate(2025, 3, 5), QTime(0, 0)));
    // The default locale is changed under an existing record, so the name must be looked up at
    // each call and not kept.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(s.WeekDay(), "WED");
    session->setSysFirstDayOfWeek("1");
    EXPECT_EQ(s.WeekDay(), "WED") << "the first day of the week does not change the name";
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The name is the first three letters of Mittwoch in capitals, not the usual two-letter German
    // short form.
    EXPECT_EQ(s.WeekDay(), "MIT");
    s.setDayDate(vb::wallDate(QDate(2025, 3, 8), QTime(0, 0)));
    EXPECT_EQ(s.WeekDay(), "SAM");

    // The setting must lie within 1 to 7. WeekDay fails on 8 and -1 too, although a valid first
    // day makes no difference to its result.
    for (const char* bad : {"8", "-1"}) {
        session->setSysFirstDayOfWeek(bad);
        EXPECT_NE(qvtest::errorOf([&] { s.WeekDay(); }), 0) << bad;
        EXPECT_NE(qvtest::errorOf([&] { s.WeekNo(); }), 0) << bad;
    }
}

} // namespace
