// The text lookup: the component's string table through the session's translation.
#include "mTranslateDLL.h"
#include "ComponentSession.h"

#include "TestSession.h"
#include "com/ComError.h"

#include <gtest/gtest.h>

namespace {

// Answers as a translator would and keeps what it was asked.
class TranslatingSession : public qvtest::TestSession {
public:
    // The calls in the order they came, each starting with its kind, so that a test sees which
    // method was used and with what arguments.
    QStringList asked;
    QString TranslateLabel(const QString& inDefaultText) override
    {
        asked << QStringLiteral("label:") + inDefaultText;
        // Square brackets mark a label and angle brackets a message, so the returned text alone
        // shows which way it went.
        return QStringLiteral("[") + inDefaultText + QStringLiteral("]");
    }
    QString TranslateMessage(const QString& inID, const QString& inDefaultText, const QString& inComponent) override
    {
        // The overload of arg with several strings fills all places in one pass, so a percent sign
        // inside a text is not taken for a place to fill.
        asked << QStringLiteral("message:%1:%2:%3").arg(inID, inDefaultText, inComponent);
        return QStringLiteral("<") + inDefaultText + QStringLiteral(">");
    }
};

class TextLookup : public ::testing::Test {
protected:
    void SetUp() override { qvcommon::setSession(session); }
    void TearDown() override { qvcommon::setSession(nullptr); }
    com::ComPtr<TranslatingSession> session{new TranslatingSession};
};

TEST_F(TextLookup, LabelsAndMessagesPassThroughTheSession)
{
    EXPECT_EQ(qvcommon::TRANSLBL(1017), QStringLiteral("[Save]"));
    EXPECT_EQ(qvcommon::TRANSMSG(105), QStringLiteral("<Split at %T & midnight?>"));
    // The number arrives as text, together with the default text and the component's name; the
    // percent sign and the ampersand pass unchanged.
    EXPECT_EQ(session->asked, (QStringList{QStringLiteral("label:Save"),
                                           QStringLiteral("message:105:Split at %T & midnight?:fxCommon")}));
}

TEST_F(TextLookup, AMissingNumberIsReportedAndPassedOn)
{
    try {
        qvcommon::TRANSMSG(112);
        // Reached only if nothing was thrown; FAIL() leaves the test, so the frame checks below
        // are not run then.
        FAIL() << "no text 112";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), 326);
    }
    ASSERT_EQ(session->frames().size(), 1);
    EXPECT_EQ(session->frames().first().module, QStringLiteral("mTranslateDLL:"));
    EXPECT_EQ(session->frames().first().procedure, QStringLiteral("TRANSMSG"));
    EXPECT_EQ(session->frames().first().number, 326);
}

TEST_F(TextLookup, WithoutASessionTheLookupFails)
{
    // SetUp has already set a session, so it is taken away again before the lookup.
    qvcommon::setSession(nullptr);
    EXPECT_THROW(qvcommon::TRANSLBL(1017), com::ComError);
}

} // namespace
