// Dates for SQL texts in any locale, and the system's start time through a 64-bit uptime.
#include "ComponentSession.h"
#include "clsDateFunctions.h"
#include "wbn_CConvert.h"

#include "ComErrors.h"
#include "LocaleScope.h"
#include "TestSession.h"
#include "vb/DateTime.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Checks the date text for SQL and the calculation of the system's start time. The tests change
// the default locale, which belongs to the whole process, so each holds a LocaleScope beside its
// session. The session is set before a test and removed after it, which lets the error test count
// exactly one frame.
class DateHelpers : public ::testing::Test {
protected:
    void SetUp() override { qvcommon::setSession(session); }
    void TearDown() override { qvcommon::setSession(nullptr); }
    qvtest::LocaleScope keepLocale;
    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
};

TEST_F(DateHelpers, EnglishUSDateIsTheSameInEveryLocale)
{
    const struct {
        QDate day;
        // The days show the month in front and no leading zeros: 5 March 2025 is 3/5/2025, and 25
        // December 2024 is 12/25/2024.
        const char* text;
    } cases[] = {{{2025, 3, 5}, "3/5/2025"}, {{2024, 12, 25}, "12/25/2024"}, {{1000, 1, 1}, "1/1/1000"}};
    for (const QLocale& locale :
         {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(locale);
        for (const auto& c : cases)
            EXPECT_EQ(qvcommon::wbn_CConvert().DateToEnglishUSFormat(vb::wallDate(c.day, QTime(13, 45))), c.text)
                << qPrintable(locale.name());
    }
}

TEST_F(DateHelpers, AnInvalidDateIsReportedUnderTheConverter)
{
    EXPECT_EQ(qvtest::errorOf([] { qvcommon::wbn_CConvert().DateToEnglishUSFormat(QDateTime()); }),
              com::ERR_TYPE_MISMATCH);
    ASSERT_EQ(session->frames().size(), 1);
    EXPECT_EQ(session->frames()[0].module, "wbn_CConvert");
    EXPECT_EQ(session->frames()[0].procedure, "DateToEnglishUSFormat");
}

TEST_F(DateHelpers, StartTimeHoldsAfterWeeksOfUptime)
{
    const QDateTime now = vb::wallDate(QDate(2026, 12, 26), QTime(18, 5, 30, 400));
    // Six weeks, two hours and a little: far beyond the 49.7 days of a 32-bit counter.
    const int64_t sixWeeks = int64_t(42) * 24 * 3600 * 1000 + int64_t(2) * 3600 * 1000 + 61'999;
    // 42 days back from 26 December is 14 November. The rest is 2 hours and 61.999 seconds, of
    // which only the 61 whole seconds count: 18:05:30.400 becomes 16:04:29.400.
    EXPECT_EQ(qvcommon::clsDateFunctions::startedAt(now, sixWeeks),
              vb::wallDate(QDate(2026, 11, 14), QTime(16, 4, 29, 400)));
    // Sixty days are 5,184,000,000 ms, more than 32 bits hold, so the product has to start from an
    // int64_t.
    const int64_t sixtyDays = int64_t(60) * 24 * 3600 * 1000;
    EXPECT_EQ(qvcommon::clsDateFunctions::startedAt(now, sixtyDays), now.addDays(-60));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString started = qvcommon::clsDateFunctions().time_WindowsStart();
    const QTime t = vb::TimeValue(started).time();
    // The start time depends on the machine, so only its form as a time can be checked.
    ASSERT_TRUE(t.isValid()) << qPrintable(started);
}

} // namespace
