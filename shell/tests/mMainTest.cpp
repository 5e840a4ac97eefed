// The shell's texts through the real text provider, and the schema run with its alert receiver.
#include "mMain.h"
#include "ShellTestSupport.h"

#include "MessageBoxes.h"

#include "QuorvaleAlerts.h"
#include "com/Factory.h"

#include <gtest/gtest.h>

namespace {

// Runs the shell's text lookup and its schema update against components created through their
// class tables. ShellTexts puts a provider into the shell's global slot and hands it the session;
// TRANSLATE then finds texts through that slot. The schema tests need no provider and judge the
// run by the alerts received and by the fixture's log.
class ShellTexts : public shelltest::SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        auto& provider = qvShell::textProvider();
        provider = com::CreateObject<ShellTextProvider::IShellTextProvider>(ShellTextProvider::CLSID_CServer);
        com::ComPtr<IQuorvaleGlobalSession> s = session;
        provider->Initialise(s);
    }
    void TearDown() override
    {
        // The provider keeps a reference to the session, so it goes before the base takes the
        // session down.
        qvShell::textProvider() = nullptr;
        SessionTest::TearDown();
    }
};

TEST_F(ShellTexts, EveryTextTheMainWindowAsksForIsThere)
{
    for (int32_t id : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1012})
        EXPECT_FALSE(qvShell::TRANSLATE(id, 1).isEmpty()) << id;
    // The second argument picks the kind of text: 1 for labels, 2 for messages. The same number
    // can be asked for as either.
    for (int32_t id : {101, 102, 103, 107, 112, 113, 114, 115, 116, 117, 119})
        EXPECT_FALSE(qvShell::TRANSLATE(id, 2).isEmpty()) << id;
    EXPECT_EQ(qvShell::TRANSLATE(1006, 1), QStringLiteral("Exit"));
    EXPECT_EQ(qvShell::TRANSLATE(119, 2), QStringLiteral("About Quorvale"));
    // The ampersand comes back doubled, so a menu shows it instead of taking it for an access key.
    EXPECT_EQ(qvShell::TRANSLATE(114, 5), QStringLiteral("Support && Discussion Forums..."));
}

TEST_F(ShellTexts, MessagesAreTranslatedUnderTheProvidersComponentName)
{
    qputenv("QV_FX_TRANSLATOR", "on");
    // The translator answered "Nachricht von %1 & %T": %1 became the provider's component name, %T
    // became Quorvale, and the & was doubled.
    EXPECT_EQ(qvShell::TRANSLATE(101, 2), QStringLiteral("Nachricht von ShellTextProvider && Quorvale"));
    // A label of the same number is a label: the translator knows no such label.
    EXPECT_EQ(qvShell::TRANSLATE(101, 1), QStringLiteral("Are you sure you want to close Quorvale?"));
}

TEST_F(ShellTexts, WithoutAProviderTheLookupFailsAndIsReported)
{
    qvShell::textProvider() = nullptr;
    EXPECT_THROW(qvShell::TRANSLATE(1001, 1), com::ComError);
    qvtest::ExpectMessageBox no(QMessageBox::No);
    QVariantList none;
    // Raised with number 0 and no text; the source is nevertheless TRANSLATE, because the failed
    // lookup had already put its frame on the stack.
    session->RaiseException(RAISE_OUTERMOST, QStringLiteral("qvShell"), QStringLiteral("1.0.0"),
                            QStringLiteral("qvShellMDI"), QStringLiteral("SetFormCaptions"), 0, QString(), 0, none);
    EXPECT_EQ(session->Errors()->Source(), QStringLiteral("mMain:TRANSLATE()"));
}

// The start-up form's role: it hears the schema manager's alerts.
class AlertReceiver : public com::ComObject<IQuorvaleAlertEvents> {
public:
    QStringList alerts;
    void RaiseAlert(const QString& sTitle, const QString& sDetails, int32_t) override
    {
        alerts << sTitle + QLatin1Char(':') + sDetails;
    }
};

// An object without the alert interface, to show that the schema run does without a hook then.
class Probe : public com::ComObject<com::IUnknown> {};

using SchemaRun = shelltest::SessionTest;

TEST_F(SchemaRun, SchemaRunHooksOnlyAReceiverOfAlerts)
{
    com::ComPtr<AlertReceiver> receiver(new AlertReceiver);
    // The receiver goes in as a plain IUnknown; whether it takes alerts is found out by the
    // function under test.
    qvShell::ApplyNewSchemaUpdates(receiver.as<com::IUnknown>());
    EXPECT_EQ(receiver->alerts, QStringList{QStringLiteral("Schema:updated")});
    // Hooking has to precede the run or the alert would be lost. The plain "schema run" line also
    // shows that the fixture was given a session.
    EXPECT_EQ(log(), (QStringList{QStringLiteral("schema hooked"), QStringLiteral("schema run")}));

    clearLog();
    qvShell::ApplyNewSchemaUpdates(com::ComPtr<com::IUnknown>(new Probe));
    EXPECT_EQ(log(), QStringList{QStringLiteral("schema run")});
}

TEST_F(SchemaRun, AFailingSchemaRunReachesTheCaller)
{
    qputenv("QV_FX_SCHEMA", "fail");
    try {
        // A null receiver is allowed: the error that arrives is the fixture's 3022, not one about
        // the missing receiver.
        qvShell::ApplyNewSchemaUpdates(nullptr);
        FAIL();
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), 3022);
    }
    qunsetenv("QV_FX_SCHEMA");
}

} // namespace
