// The test session records the frames of a chain and answers as the session does.
#include "TestSession.h"
#include "LocaleScope.h"

#include "com/ComError.h"

#include <gtest/gtest.h>

namespace {

// Exercises the test session through its public calls. The first test raises a two-frame chain and
// reads it back as recorded frames, as source and diagnostics, and as a printed call stack; the
// second goes through translation, colours, durations, settings and the first day of the week.
// Each test makes its own session, but within a test the order matters, as later expectations rest
// on values set earlier.
TEST(TestSession, RecordsEveryFrameAndClosesTheChainOnRaiseTypeOne)
{
    auto session = com::make<qvtest::TestSession>();
    QVariantList inner{QStringLiteral("/data/QUORVALE.DAT"), 7};
    QVariantList outer{QStringLiteral("ignored")};
    session->RaiseException(RAISE_INNER, QStringLiteral("wbnDAO"), QStringLiteral("1.4.3"), QStringLiteral("CDatabase"),
                            QStringLiteral("IwbnDatabase_ExecuteSQL"), 3022, QStringLiteral("duplicate"), 100, inner);
    session->RaiseException(RAISE_OUTERMOST, QStringLiteral("qvShell"), QStringLiteral("2.0.1"),
                            QStringLiteral("frmStartup"), QStringLiteral("Startup"), 91, QStringLiteral("later"), 0,
                            outer);

    ASSERT_EQ(session->frames().size(), 2);
    const auto& f = session->frames().first();
    EXPECT_EQ(f.raiseType, RAISE_INNER);
    EXPECT_EQ(f.component, QStringLiteral("wbnDAO"));
    EXPECT_EQ(f.number, 3022);
    EXPECT_EQ(f.line, 100);
    // A frame keeps its diagnostics as text, so the integer 7 comes back as "7".
    EXPECT_EQ(f.diagnostics, (QStringList{QStringLiteral("/data/QUORVALE.DAT"), QStringLiteral("7")}));
    EXPECT_EQ(session->errors().procedures(),
              (QStringList{QStringLiteral("IwbnDatabase_ExecuteSQL"), QStringLiteral("Startup")}));

    // Source, number and diagnostics come from the innermost frame: 91 and "ignored" of the outer
    // report show up in none of them. Only the call stack lists both frames.
    auto errors = session->Errors();
    EXPECT_EQ(errors->Source(), QStringLiteral("CDatabase:IwbnDatabase_ExecuteSQL()"));
    EXPECT_EQ(errors->ErrNumber(), 3022);
    EXPECT_EQ(errors->ErrDiag(), QStringLiteral("/data/QUORVALE.DAT\r\n7\r\n"));
    EXPECT_EQ(errors->CallStack(), QStringLiteral("(1) wbnDAO[1.4.3] :CDatabase:IwbnDatabase_ExecuteSQL()\r\n"
                                                  "(2) qvShell[2.0.1] :frmStartup:Startup()\r\n"));

    // The next report starts a new chain.
    QVariantList none;
    session->RaiseException(RAISE_OUTERMOST, QStringLiteral("qvRecorder"), QStringLiteral("1.0.0"), QStringLiteral("m"),
                            QStringLiteral("p"), 5, QStringLiteral("d"), 0, none);
    // `errors` was fetched before this report and still shows the new chain, so the object follows
    // the session rather than being a snapshot.
    EXPECT_EQ(errors->CallStack(), QStringLiteral("(1) qvRecorder[1.0.0] :m:p()\r\n"));
    EXPECT_EQ(errors->ErrDiag(), QString());
}

TEST(TestSession, TranslatesNothingAndKeepsSettingsInMemory)
{
    auto session = com::make<qvtest::TestSession>();
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("&Open %T")), QStringLiteral("&Open %T"));
    EXPECT_EQ(session->TranslateMessage(QStringLiteral("101"), QStringLiteral("Text"), QStringLiteral("qvShell")),
              QStringLiteral("Text"));

    EXPECT_EQ(session->sysColor(SYSCOLOR_HIGHLIGHT).toInt(), 0x00CFE0D6);
    // The literal is too large for a signed 32-bit integer, hence the cast to compare it with
    // toInt().
    EXPECT_EQ(session->sysColor(SYSCOLOR_SEARCH_PANEL).toInt(), static_cast<int32_t>(0x8000000F));
    EXPECT_FALSE(session->sysColor(500).isValid());
    // Colours may be given as Visual Basic hex text: "&HFF" reads as 255. A null string brings the
    // default back.
    session->setSysColor(SYSCOLOR_HIGHLIGHT, QStringLiteral("&HFF"));
    EXPECT_EQ(session->sysColor(SYSCOLOR_HIGHLIGHT).toInt(), 0xFF);
    session->setSysColor(SYSCOLOR_HIGHLIGHT, QString());
    EXPECT_EQ(session->sysColor(SYSCOLOR_HIGHLIGHT).toInt(), 0x00CFE0D6);

    EXPECT_EQ(session->DurationFormat(), 1);
    EXPECT_EQ(session->sysDurationFormat(2.5f), qvtest::inLocale("2.50"));
    session->setDurationFormat(2);
    // 12.05 hours are 12 hours and 3 minutes. 1.999 hours are 119.94 minutes, which must round to
    // 120 and carry into the hour, giving "02:00" and not "01:60".
    for (const auto& [hours, text] : {std::pair{12.05f, "12:03"}, {1.999f, "02:00"}, {-1.5f, "-01:30"}})
        EXPECT_EQ(session->sysDurationFormat(hours), QString::fromLatin1(text)) << hours;

    auto settings = session->Settings();
    settings->REGBeginTrans();
    settings->SaveUserSetting(session, SETTING_DATA_FOLDER, QStringLiteral(" /data "));
    EXPECT_EQ(settings->GetUserSetting(session, SETTING_DATA_FOLDER).toString(), QStringLiteral("/data"));
    // Transactions do not nest: a second begin throws, and the first one stays open for the
    // rollback below.
    EXPECT_THROW(settings->REGBeginTrans(), com::ComError);
    settings->REGRollback();
    EXPECT_EQ(settings->GetUserSetting(session, SETTING_DATA_FOLDER, QStringLiteral("none")).toString(),
              QStringLiteral("none"));

    for (const auto& [given, stored] : {std::pair{"2", "2"}, {" 3x", "3"}, {"", "0"}}) {
        session->setSysFirstDayOfWeek(QString::fromLatin1(given));
        EXPECT_EQ(session->sysFirstDayOfWeek(), QString::fromLatin1(stored)) << given;
    }
}

} // namespace
