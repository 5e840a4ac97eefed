// The translator as the session uses it: the file chosen by SETTING_TRANSLATION_FILE, labels and messages.
#include "qvTranslate.h"

#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"
#include "com/Factory.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using qvtest::writeFile;

// Runs the translator through its public interface against a test session and real files.
// isTranslating stores a setting and asks a new translator, while the lookup tests keep one
// translator, because the chosen path lives in that object. The program folder's file is shared by
// the tests, so TearDown removes it; otherwise one test's file would decide the next one's result.
class Translator : public qvtest::Test {
protected:
    void SetUp() override { session->setSysDB(nullptr); }
    void TearDown() override { QFile::remove(programFile); }

    com::ComPtr<IQuorvaleTranslator> translator()
    {
        return com::CreateObject<IQuorvaleTranslator>(QStringLiteral("qvTranslator.CServer"));
    }
    // A null setting removes the stored value, while "" stores an empty text, so both ways of
    // having no choice can be tested.
    bool isTranslating(const char* setting)
    {
        if (setting)
            session->settings().user[SETTING_TRANSLATION_FILE] = QString::fromLatin1(setting);
        else
            session->settings().user.remove(SETTING_TRANSLATION_FILE);
        return translator()->IsTranslating(session);
    }

    const QString programFile = QDir(qvtest::testFolder()).filePath(QStringLiteral("QVALETEXT.INI"));
    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
};

TEST_F(Translator, CreatedByItsOwnClassNameOnly)
{
    EXPECT_TRUE(translator().as<qvTranslate::ICServer>());
    EXPECT_TRUE(com::CreateObject(qvTranslate::CLSID_CServer));
    // The registered name differs from the C++ namespace: qvTranslator creates the object,
    // qvTranslate does not.
    EXPECT_THROW(com::CreateObject(QStringLiteral("qvTranslate.CServer")), com::ComError);
}

TEST_F(Translator, FileChoiceBySetting1200)
{
    EXPECT_FALSE(isTranslating(nullptr));
    EXPECT_FALSE(isTranslating("2"));
    // An empty file is enough, since the choice depends on the file's existence and not on its
    // contents.
    writeFile(programFile, "");
    struct Case {
        const char* setting;
        // " 2 " passes because the setting is trimmed; "0" and "3" are numbers without a folder,
        // and "text" is no number at all.
        bool expected;
    } cases[] = {{nullptr, true}, {"", true}, {" 2 ", true}, {"0", false}, {"3", false}, {"text", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isTranslating(c.setting), c.expected) << (c.setting ? c.setting : "never stored");
    // Having no translation is an ordinary answer, so none of these cases may leave an error
    // frame.
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(Translator, Setting1ChoosesTheDocumentsFolder)
{
    writeFile(programFile, "[labels]\nx=program\n");
    // The program folder has a file, yet setting 1 does not fall back to it.
    EXPECT_FALSE(isTranslating("1"));
    const QString documents = env.home() + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    writeFile(documents + QStringLiteral("/QVALETEXT.INI"), "[labels]\nx=documents\n");
    auto t = translator();
    ASSERT_TRUE(t->IsTranslating(session));
    // The two files hold different values for x, so the answer shows which one was read.
    EXPECT_EQ(t->TranslateLabel("x"), "documents");
}

TEST_F(Translator, LabelsAndMessages)
{
    writeFile(programFile, "[labels]\n&Name=&Nom\nEmpty=\n%T Options=Options de %T\n"
                           "[QVSESSIONS]\n12=Message douze\n13=\n");
    auto t = translator();
    ASSERT_TRUE(t->IsTranslating(session));
    // Keys match whatever their letter case, and the & is part of the key.
    EXPECT_EQ(t->TranslateLabel("&name"), "&Nom");
    EXPECT_EQ(t->TranslateLabel("%T Options"), "Options de %T");
    // An empty value and a missing key look alike to the caller: both give an empty text.
    EXPECT_EQ(t->TranslateLabel("Empty"), "");
    EXPECT_EQ(t->TranslateLabel("Not there"), "");
    // In the file the first = ends the key, so no line can hold a key named "a=b".
    EXPECT_EQ(t->TranslateLabel("a=b"), "");
    EXPECT_EQ(t->TranslateMessage("12", "qvSessions"), "Message douze");
    EXPECT_EQ(t->TranslateMessage("13", "qvSessions"), "");
    // Number 12 exists, but only in another component's section.
    EXPECT_EQ(t->TranslateMessage("12", "qvRecorder"), "");

    // Nothing is cached: an edit is seen by the next lookup, a deleted file comes back empty.
    writeFile(programFile, "[labels]\n&Name=Changed\n");
    EXPECT_EQ(t->TranslateLabel("&Name"), "Changed");
    QFile::remove(programFile);
    EXPECT_EQ(t->TranslateLabel("&Name"), "");
    EXPECT_TRUE(QFile::exists(programFile));
}

TEST_F(Translator, ALookupOfAnUnopenableFileFailsWithOneFramePerLevel)
{
    writeFile(programFile, "[labels]\nx=y\n");
    auto t = translator();
    ASSERT_TRUE(t->IsTranslating(session));
    QFile::remove(programFile);
    ASSERT_TRUE(QDir().mkpath(programFile)); // a folder where the file was: cannot be opened for appending
    EXPECT_THROW(t->TranslateLabel("x"), com::ComError);
    // Cleared here because QFile::remove in TearDown does not delete a folder.
    QDir().rmdir(programFile);
    // Frames run from the innermost procedure outwards, so back() below is the translator's own
    // frame.
    EXPECT_EQ(session->errors().procedures(),
              QStringList({"primeINIFile", "GetKeyValue", "IQuorvaleTranslator_TranslateLabel"}));
    EXPECT_EQ(session->frames().back().component, "qvTranslate");
    EXPECT_EQ(session->frames().back().module, "CServer:");
}

TEST_F(Translator, AFileThatCannotBeWrittenIsStillRead)
{
    writeFile(programFile, "[labels]\n&Name=Nom\n");
    auto t = translator();
    ASSERT_TRUE(t->IsTranslating(session));
    {
        // The lock is held only within this block, so that TearDown can delete the file
        // afterwards.
        qvtest::Immutable locked(programFile);
        if (!locked.active())
            GTEST_SKIP() << "no immutable files here";
        // The file cannot be opened for appending, but that alone does not fail a lookup as long
        // as it can be read.
        EXPECT_EQ(t->TranslateLabel("&Name"), "Nom");
        EXPECT_EQ(t->TranslateLabel("&New label"), "");
    }
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(Translator, AFailingSettingsManagerFailsIsTranslating)
{
    // Stands in for a settings store that throws; the Session below returns it from Settings(),
    // which is where TranslationFile gets its settings.
    struct Failing : qvtest::TestSettings {
        QVariant GetUserSetting(const com::ComPtr<IQuorvaleGlobalSession>&, int32_t, const QVariant&) override
        {
            throw com::ComError(26001, "cRegistry", "Registry failure");
        }
    };
    struct Session : qvtest::TestSession {
        com::ComPtr<IQValeSettingsMgr> failing{new Failing};
        com::ComPtr<IQValeSettingsMgr> Settings() override { return failing; }
    };
    com::ComPtr<Session> s(new Session);
    EXPECT_THROW(translator()->IsTranslating(s), com::ComError);
    EXPECT_EQ(s->errors().procedures(), QStringList({"TranslationFile", "IQuorvaleTranslator_IsTranslating"}));
    // The first frame keeps the number of the original error, 26001, although it passed through
    // two levels.
    EXPECT_EQ(s->frames().front().number, 26001);
}

} // namespace
