// CSystem, CAPI_Locale, CFiles and CShell against the facts that can be known here.
#include "qvAPI.h"

#include "LocaleScope.h"
#include "OpenedUrls.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "system/PathCompaction.h"
#include "vb/Screen.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QScreen>
#include <QUrl>
#include <gtest/gtest.h>

using namespace qvAPI;

namespace {

// Compares the helper classes with answers obtained independently: from Qt, from the id command,
// from sys::compactPath and from the temporary environment. Each test creates its object through
// the class table, by name or by class id. The tests that pass a session to CFiles finish with a
// call that passes null, because the library keeps the last session it was given.
class SystemFacts : public qvtest::Test {};

TEST_F(SystemFacts, ScreenAndUser)
{
    auto system = com::CreateObject<ICSystem>("qvAPI.CSystem");
    QProcess id;
    // The system's own answer serves as the reference; trimmed() below removes the line end that
    // the command prints.
    id.start("id", {"-un"});
    ASSERT_TRUE(id.waitForFinished());
    EXPECT_EQ(system->UserName(), QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed());
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(system->ScreenSizePixels(AXIS_Width), screen->size().width());
    EXPECT_EQ(system->ScreenSizePixels(AXIS_Height), screen->size().height());
    // Numbers that stand for no axis give 0 rather than an error.
    EXPECT_EQ(system->ScreenSizePixels(eScreenAxis(0)), 0);
    EXPECT_EQ(system->ScreenSizePixels(eScreenAxis(3)), 0);
    EXPECT_EQ(system->SystemFontDPI(), qRound(screen->logicalDotsPerInchX()));
    // The offscreen screen has 32 bits per pixel: more than 256 colours, every colour solid.
    ASSERT_EQ(screen->depth(), 32);
    EXPECT_FALSE(system->Is256Colors());
    EXPECT_TRUE(system->IsSolidColor(0x123456));
    EXPECT_FALSE(system->IsSolidColor(int32_t(0x80000005))); // a system colour number
}

TEST_F(SystemFacts, FirstDayOfTheWeekAndDateTextsOfTheLocale)
{
    auto locale = com::CreateObject<ICAPI_Locale>(CLSID_CAPI_Locale);
    // Days count from Sunday as 1, so Monday in Germany is 2 and Saturday in Egypt is 7.
    struct Case {
        const char* name;
        int32_t day;
    } cases[] = {{"de_DE", 2}, {"en_US", 1}, {"ar_EG", 7}};
    // setDefault changes the locale of the whole process, so it must not outlast this test.
    qvtest::LocaleScope keepLocale;
    for (const auto& c : cases) {
        QLocale::setDefault(QLocale(c.name));
        EXPECT_EQ(locale->GetSystemFirstDayOfWeek(), c.day) << c.name;
    }
    QLocale::setDefault(QLocale("en_US"));
    EXPECT_EQ(locale->GetUserLocaleDateInfo(LOCALE_SLANGUAGE), QVariant(QString("English (United States)")));
    EXPECT_EQ(locale->GetUserLocaleDateInfo(LOCALE_SSHORTDATE).toString(), QLocale().dateFormat(QLocale::ShortFormat));
    // An unknown setting gives an empty text, not an invalid variant.
    EXPECT_EQ(locale->GetUserLocaleDateInfo(eLocaleDateSettings(0x7777)), QVariant(QString()));
}

TEST_F(SystemFacts, CompactPathToTheLabelsWidthLessFive)
{
    auto files = com::CreateObject<ICFiles>(CLSID_CFiles);
    auto session = com::make<qvtest::TestSession, IQuorvaleGlobalSession>();
    QLabel label;
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    label.setFont(font);
    const QFontMetrics fm(font);
    const QString path = "/home/somebody/Documents/Projects/Quorvale/data/archive/QUORVALE.DAT";

    // Scale mode 1 means twips: the width passed is 200 pixels in twips, and taking off 5 leaves
    // the 195 used in the comparison.
    const QString twips = files->CompactPath(session, &label, 1, float(200 * vb::Screen::twipsPerPixelX()), path);
    EXPECT_EQ(twips, sys::compactPath(path, fm, 195));
    EXPECT_LE(fm.horizontalAdvance(twips), 195);
    // Guards against a path that fits anyway, which would make the comparison above prove nothing.
    EXPECT_NE(twips, path);
    // Scale mode 3 means pixels, so 300 less 5 gives 295 without conversion.
    const QString pixels = files->CompactPath(session, &label, 3, 300, path);
    EXPECT_EQ(pixels, sys::compactPath(path, fm, 295));
    // 2995 pixels are more than the path needs, so it comes back unshortened.
    EXPECT_EQ(files->CompactPath(session, &label, 3, 3000, path), path);
    // A null session replaces the stored one, so the library no longer holds this test's object; a
    // null label is accepted as well.
    files->CompactPath(nullptr, nullptr, 3, 300, "/short");
}

TEST_F(SystemFacts, DocLaunchOpensPathsAsGivenAndIgnoresMissingOnes)
{
    qvtest::OpenedUrls opened({"file"});
    QFile f(env.path("export-%QV_EXPORTS%.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The variable is given a real value, so expanding the percent signs in the file name would
    // lead to a different path and fail the test.
    qputenv("QV_EXPORTS", QFile::encodeName(env.root()));
    auto files = com::CreateObject<ICFiles>(CLSID_CFiles);
    auto session = com::make<qvtest::TestSession, IQuorvaleGlobalSession>();
    files->DocLaunch(session, nullptr, env.path("export-%QV_EXPORTS%.xlsx"));
    files->DocLaunch(session, nullptr, env.path("missing.xlsx"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(env.path("export-%QV_EXPORTS%.xlsx")));
    // The missing file is passed over without an error report to the session.
    EXPECT_TRUE(static_cast<qvtest::TestSession*>(session.get())->frames().isEmpty());
    // Releases the session from the library's slot; the empty path opens nothing.
    files->DocLaunch(nullptr, nullptr, "");
}

TEST_F(SystemFacts, DocumentsFolderOfTheUser)
{
    auto shell = com::CreateObject<ICShell>(CLSID_CShell);
    EXPECT_EQ(shell->GetShellFolderPath(nullptr, CSIDL_PERSONAL), env.home() + "/Documents");
    // The variable now points to a folder that does not exist: without the create flag the result
    // is empty, with it the path is returned.
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(env.path("nowhere")));
    EXPECT_EQ(shell->GetShellFolderPath(nullptr, CSIDL_PERSONAL), "");
    EXPECT_EQ(shell->GetShellFolderPath(nullptr, CSIDL_PERSONAL, CSIDL_FLAG_CREATE), env.path("nowhere"));
    EXPECT_EQ(shell->GetShellFolderPath(nullptr, CSIDL_BITBUCKET), "");
}

} // namespace
