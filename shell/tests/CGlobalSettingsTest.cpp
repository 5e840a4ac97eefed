// The global session: translation, duration texts, colours, first day of the week, lifetime.
#include "ShellTestSupport.h"

#include "LocaleScope.h"
#include "MessageBoxes.h"

#include <gtest/gtest.h>

namespace {

using shelltest::SessionTest;

// Closes the chain on the session's error stack and answers No, so that its frames can be read.
QString closedCallStack(qvShell::CGlobalSettings& session)
{
    // The closing frame brings up the fault message box, so its answer has to be arranged before
    // the raise, and the guard has to live until the raise has returned.
    qvtest::ExpectMessageBox no(QMessageBox::No, QStringLiteral("Fault Manager"));
    QVariantList none;
    // This frame closes the chain and therefore comes last in the list, as the "fxTest" entry in
    // the expected texts. Its number 0 does not replace the number of the first frame.
    session.RaiseException(RAISE_OUTERMOST, QStringLiteral("fxTest"), QStringLiteral("1.0.0"),
                           QStringLiteral("frmTest"), QStringLiteral("Top"), 0, QString(), 0, none);
    return session.Errors()->CallStack();
}

TEST_F(SessionTest, TranslationWithoutATranslatorGivesTheDefaultsWithReplacements)
{
    // Two replacements are made: a single ampersand is doubled and %T becomes the product name.
    // The match is case-sensitive, so the lower-case %t in the next check stays as it is.
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("&Open %T")), QStringLiteral("&&Open Quorvale"));
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("%t")), QStringLiteral("%t"));
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("100%T")), QStringLiteral("100Quorvale"));
    EXPECT_EQ(session->TranslateLabel(QString()), QString());
    EXPECT_EQ(session->TranslateMessage(QStringLiteral("101"), QStringLiteral("A&B"), QStringLiteral("qvX")),
              QStringLiteral("A&&B"));
    // Asked once, released at once, never looked for again.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("translator created"), QStringLiteral("translator asked"),
                                  QStringLiteral("translator released")}));
}

TEST_F(SessionTest, TranslationsComeFromTheTranslatorWithTheSameReplacements)
{
    // The variable has to be set before the first translation, because that call is what creates
    // the translator.
    qputenv("QV_FX_TRANSLATOR", "on");
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("Save")), QStringLiteral("Sichern Quorvale && mehr"));
    // The fixture's translator has no text for this label, so the default is used, with the same
    // replacements as a translated one.
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("Cancel & %T")), QStringLiteral("Cancel && Quorvale"));
    EXPECT_EQ(session->TranslateMessage(QStringLiteral("101"), QStringLiteral("Sure?"), QStringLiteral("qvX")),
              QStringLiteral("Nachricht von qvX && Quorvale"));
    // Message 102 has no translation either, and the default passed by the caller comes back.
    EXPECT_EQ(session->TranslateMessage(QStringLiteral("102"), QStringLiteral("Sure?"), QStringLiteral("qvX")),
              QStringLiteral("Sure?"));
    // No release is logged: a translator that works is kept by the session and serves the later
    // calls without being created again.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("translator created"), QStringLiteral("translator asked")}));
}

TEST_F(SessionTest, ATranslatorWithoutItsInterfaceIsNotAskedAgain)
{
    qputenv("QV_FX_TRANSLATOR", "none");
    // The object is created but lacks the interface, so it is released without being asked. The
    // second call must add nothing to the log.
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("Save")), QStringLiteral("Save"));
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("Save")), QStringLiteral("Save"));
    EXPECT_EQ(log(), (QStringList{QStringLiteral("translator created"), QStringLiteral("translator released")}));
}

TEST_F(SessionTest, ATranslatorThatCannotBeCreatedIsReportedAndSoughtAgain)
{
    qputenv("QV_FX_TRANSLATOR", "fail");
    try {
        session->TranslateLabel(QStringLiteral("Save"));
        FAIL() << "the failure reaches the caller";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ERR_CANNOT_CREATE);
    }
    // Two session frames are expected for one failure: the start of the translator raises the
    // inner one and the label method adds its own while passing the error on.
    EXPECT_EQ(closedCallStack(*session), QStringLiteral("(1) qvShell[1.0.0] :CGlobalSettings:StartTranslator()\r\n"
                                                        "(2) qvShell[1.0.0] :CGlobalSettings:"
                                                        "IQuorvaleGlobalSession_TranslateLabel()\r\n"
                                                        "(3) fxTest[1.0.0] :frmTest:Top()\r\n"));
    // A failed creation is not remembered as "no translator", so the same session succeeds as soon
    // as creation works.
    qputenv("QV_FX_TRANSLATOR", "on");
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("Save")), QStringLiteral("Sichern Quorvale && mehr"));
}

// One row of the duration table: the stored format, the hours given and the expected text, written
// with a point and converted to the current locale before comparing.
struct DurationCase {
    const char* setting;
    float hours;
    const char* text;
};

TEST_F(SessionTest, DurationTextFollowsTheDurationFormat)
{
    // An empty setting acts like format 1, two decimals; format 2 is hours and minutes; 3 and 0
    // give no text. In format 2, 12.05 hours leave 0.05 * 60 = 3 minutes, so 12:03. For 1.999 the
    // 59.94 minutes round to 60 and carry into 02:00. The sign is kept for -0.25 but dropped for
    // -0.0001, which rounds to zero minutes.
    const DurationCase cases[] = {
        {"", 2.5f, "2.50"},     {"", 0.25f, "0.25"},    {"1", 7.125f, "7.13"},   {"1", -1.5f, "-1.50"},
        {"2", 7.5f, "07:30"},   {"2", 0.25f, "00:15"},  {"2", 12.05f, "12:03"},  {"2", 123.5f, "123:30"},
        {"2", 1.999f, "02:00"}, {"2", -1.5f, "-01:30"}, {"2", -0.25f, "-00:15"}, {"2", -0.0001f, "00:00"},
        {"3", 2.5f, ""},        {"0", 2.5f, ""},
    };
    for (const auto& c : cases) {
        session->Settings()->SaveUserSetting(session, SETTING_DURATION_FORMAT, QString::fromLatin1(c.setting));
        EXPECT_EQ(session->sysDurationFormat(c.hours), qvtest::inLocale(QString::fromLatin1(c.text)))
            << "format " << c.setting << ", " << c.hours << " hours";
    }
}

TEST_F(SessionTest, DurationFormatReadsSetting1100)
{
    // Nothing has been saved yet, so this is the default format.
    EXPECT_EQ(session->DurationFormat(), 1);
    session->setDurationFormat(2);
    EXPECT_EQ(session->DurationFormat(), 2);
    EXPECT_EQ(session->Settings()->GetUserSetting(session, SETTING_DURATION_FORMAT).toString(), QStringLiteral("2"));

    // Text that is no number can be saved; the error comes when the format is read. Both failing
    // calls leave their frame in the same open chain, because nothing closes it between them.
    session->Settings()->SaveUserSetting(session, SETTING_DURATION_FORMAT, QStringLiteral("hours"));
    EXPECT_THROW(session->sysDurationFormat(1.0f), com::ComError);
    EXPECT_THROW(session->DurationFormat(), com::ComError);
    EXPECT_EQ(closedCallStack(*session),
              QStringLiteral("(1) qvShell[1.0.0] :CGlobalSettings:IQuorvaleGlobalSession_sysDurationFormat()\r\n"
                             "(2) qvShell[1.0.0] :CGlobalSettings:IQuorvaleGlobalSession_DurationFormat()\r\n"
                             "(3) fxTest[1.0.0] :frmTest:Top()\r\n"));
    // The type mismatch of the first frame is reported, not the 0 that the helper raises to close
    // the chain.
    EXPECT_EQ(session->Errors()->ErrNumber(), com::ERR_TYPE_MISMATCH);
}

TEST_F(SessionTest, ColoursComeFromTheSettingsOrTheirDefaults)
{
    // An unknown colour number gives an invalid variant rather than an error.
    EXPECT_FALSE(session->sysColor(500).isValid());
    EXPECT_TRUE(log(true).isEmpty()); // no setting read, nothing created

    EXPECT_EQ(session->sysColor(SYSCOLOR_HIGHLIGHT).toInt(), 0x00CFE0D6);
    EXPECT_EQ(session->sysColor(SYSCOLOR_BUTTON_FACE).toInt(), 0x00E0E0E0);
    // The literal does not fit a signed 32-bit integer, so it is cast to the negative value with
    // the same bits, which is what toInt returns.
    EXPECT_EQ(session->sysColor(SYSCOLOR_SEARCH_PANEL).toInt(), static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(session->sysColor(SYSCOLOR_SESSION_EDITOR).toInt(), static_cast<int32_t>(0x8000000F));
    EXPECT_EQ(session->sysColor(SYSCOLOR_HEADINGS).toInt(), 0x00808000);

    // Colours are stored as text and read back as numbers: "&HFF" is hexadecimal and gives 255,
    // while "12345" is decimal.
    session->setSysColor(SYSCOLOR_HIGHLIGHT, QStringLiteral("&HFF"));
    session->setSysColor(SYSCOLOR_HEADINGS, QStringLiteral("12345"));
    session->setSysColor(SYSCOLOR_BUTTON_FACE, QString()); // the administration page's way back to the default
    EXPECT_EQ(session->sysColor(SYSCOLOR_HIGHLIGHT).toInt(), 0xFF);
    EXPECT_EQ(session->sysColor(SYSCOLOR_HEADINGS).toInt(), 12345);
    EXPECT_EQ(session->sysColor(SYSCOLOR_BUTTON_FACE).toInt(), 0x00E0E0E0);

    // Saving accepts the word; the conversion fails only when the colour is read.
    session->setSysColor(SYSCOLOR_SEARCH_PANEL, QStringLiteral("red"));
    EXPECT_THROW(session->sysColor(SYSCOLOR_SEARCH_PANEL), com::ComError);
    EXPECT_EQ(log().count(QStringLiteral("system created")), 1); // the display is tested once
}

TEST_F(SessionTest, LowColourDisplaysGetTheirOwnDefaults)
{
    // Set before the first colour is read, since the kind of display is tested once and then
    // remembered by the session.
    qputenv("QV_FX_256COLOURS", "1");
    EXPECT_EQ(session->sysColor(SYSCOLOR_HIGHLIGHT).toInt(), 0x0000FFFF);
    EXPECT_EQ(session->sysColor(SYSCOLOR_BUTTON_FACE).toInt(), 0x00FFFFFF);
    EXPECT_EQ(session->sysColor(SYSCOLOR_HEADINGS).toInt(), 0x00808000);
    // The environment belongs to the whole process, so the variable is removed here to keep it
    // from reaching later tests.
    qunsetenv("QV_FX_256COLOURS");
}

TEST_F(SessionTest, FirstDayOfTheWeekKeepsTheLeadingNumber)
{
    // Before anything is stored the text is empty; once the setter has run, even an empty text is
    // stored as "0".
    EXPECT_EQ(session->sysFirstDayOfWeek(), QString());
    // Reading stops at the first character that cannot belong to the number, so " 3x" gives 3 and
    // "abc" gives 0. Blanks are skipped even between digits, which turns a tab, 1, blank, 0 into
    // 10.
    const std::pair<const char*, const char*> cases[] = {{"2", "2"},   {" 3x", "3"}, {"7", "7"},
                                                         {"abc", "0"}, {"", "0"},    {"\t1 0", "10"}};
    for (const auto& [given, stored] : cases) {
        session->setSysFirstDayOfWeek(QString::fromLatin1(given));
        EXPECT_EQ(session->sysFirstDayOfWeek(), QString::fromLatin1(stored)) << given;
    }
}

TEST_F(SessionTest, ServicesAreCreatedOnFirstRequestAndKept)
{
    // The number passed in comes straight back, negative ones included, and no service is created
    // for it.
    EXPECT_EQ(session->SystemSetting(SETTING_DATA_FOLDER), SETTING_DATA_FOLDER);
    EXPECT_EQ(session->SystemSetting(-5), -5);
    EXPECT_TRUE(log().isEmpty());
    const auto settings = session->Settings();
    EXPECT_TRUE(settings.sameObject(session->Settings()));
    const auto errors = session->Errors();
    EXPECT_TRUE(errors.sameObject(session->Errors()));
    const QPixmap icon = session->IconClickable();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    // Equal cache keys mean that both calls return the same pixmap data, not a second image that
    // merely looks alike.
    EXPECT_EQ(session->IconClickable().cacheKey(), icon.cacheKey());
    EXPECT_EQ(log(), QStringList{QStringLiteral("settings created")});
}

TEST_F(SessionTest, TerminateSessionReleasesInOrderOnceAndLetsServicesComeBack)
{
    qputenv("QV_FX_TRANSLATOR", "on");
    // The translator, the settings and the database must exist before the session ends, or there
    // would be no releases to put in order. The log is cleared afterwards so that it holds just
    // those releases.
    session->TranslateLabel(QStringLiteral("Save"));
    session->Settings();
    session->setSysDB(com::make<shelltest::FolderOnlyDatabase, IwbnDatabase>(QStringLiteral("/data")));
    // Holding this reference keeps the old error stack alive, so the new one cannot land at its
    // address and pass for the same object in the comparison below.
    const auto oldErrors = session->Errors();
    session->setCLineArgs(QStringLiteral("WBNDEV"));
    clearLog();

    session->TerminateSession();
    EXPECT_EQ(log(), (QStringList{QStringLiteral("translator released"), QStringLiteral("settings released"),
                                  QStringLiteral("database released")}));
    EXPECT_FALSE(session->sysDB());
    // The command line arguments are plain data and outlive the services.
    EXPECT_EQ(session->CLineArgs(), QStringLiteral("WBNDEV"));
    // A second call finds nothing left to release, so the log stays at three entries.
    session->TerminateSession();
    EXPECT_EQ(log().size(), 3);

    // The translator is not started again; the texts are the defaults.
    EXPECT_EQ(session->TranslateLabel(QStringLiteral("Save")), QStringLiteral("Save"));
    EXPECT_FALSE(session->Errors().sameObject(oldErrors));
    // Unlike the translator, the settings manager is created anew on the next request.
    session->Settings();
    EXPECT_EQ(log().last(), QStringLiteral("settings created"));
}

TEST_F(SessionTest, ASettingsManagerThatCannotBeCreatedIsReportedTwice)
{
    qputenv("QV_FX_SETTINGS", "fail");
    EXPECT_THROW(session->Settings(), com::ComError);
    // One failed creation leaves two session frames, from the inner Settings method and from the
    // interface method that calls it.
    EXPECT_EQ(closedCallStack(*session),
              QStringLiteral("(1) qvShell[1.0.0] :CGlobalSettings:Settings()\r\n"
                             "(2) qvShell[1.0.0] :CGlobalSettings:IQuorvaleGlobalSession_Settings()\r\n"
                             "(3) fxTest[1.0.0] :frmTest:Top()\r\n"));
    // The failure is not remembered: with the variable gone, the same session creates its settings
    // manager on the next request.
    qunsetenv("QV_FX_SETTINGS");
    EXPECT_TRUE(session->Settings());
}

} // namespace
