// The error-reporting helper: frames through the component's session, rethrow or end, the Qt guard.
#include "ErrorReporting.h"
#include "ComponentSession.h"
#include "ReporterFixture.h"

#include "MessageBoxes.h"
#include "TestSession.h"
#include "com/Factory.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace {

// Checks how an error is recorded on the session and then either passed on or ended. Inner reports
// and reraise throw the error again after recording it, while an outermost report and the guards
// stop it. The fixture's session collects the frames, and the tests read them to see which module,
// procedure and number arrived. Some tests swap or remove that session to show that the error's
// path does not depend on the recording.
class ErrorReporting : public ::testing::Test {
protected:
    void SetUp() override { qvcommon::setSession(session); }
    void TearDown() override { qvcommon::setSession(nullptr); }
    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
};

// Handed to report as an argument, so these tests need no exception in flight; the chain test
// leaves it out and reports from inside a catch.
const com::ComError refused(3022, QStringLiteral("wbnDAO"), QStringLiteral("duplicate key"));

TEST_F(ErrorReporting, InnerFrameCarriesTheComponentAndPassesTheSameErrorOn)
{
    try {
        qvcommon::report(RAISE_INNER, QStringLiteral("CFilesFolders"), QStringLiteral("CopyFile"), refused,
                         {QStringLiteral("/a/b"), 7});
        FAIL() << "raise type 0 passes the error on";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), 3022);
        EXPECT_EQ(e.description(), QStringLiteral("duplicate key"));
        // The source stays that of the first thrower; the reporting module appears in the frame
        // only.
        EXPECT_EQ(e.source(), QStringLiteral("wbnDAO"));
    }
    ASSERT_EQ(session->frames().size(), 1);
    const auto& f = session->frames().first();
    EXPECT_EQ(f.raiseType, RAISE_INNER);
    EXPECT_EQ(f.component, QStringLiteral("fxCommon"));
    EXPECT_EQ(f.version, QStringLiteral("1.4.3"));
    EXPECT_EQ(f.module, QStringLiteral("CFilesFolders"));
    EXPECT_EQ(f.procedure, QStringLiteral("CopyFile"));
    EXPECT_EQ(f.number, 3022);
    // The diagnostics are given as a text and a number, and both are compared as texts.
    EXPECT_EQ(f.diagnostics, (QStringList{QStringLiteral("/a/b"), QStringLiteral("7")}));
}

TEST_F(ErrorReporting, ChainOfRethrowsEndsAtTheOutermostFrame)
{
    auto inner = [] {
        try {
            throw com::ComError(91, QString(), QStringLiteral("Object variable not set"));
        } catch (...) {
            qvcommon::reraise(QStringLiteral("mMain"), QStringLiteral("EstablishDBaseConnection"));
        }
    };
    try {
        inner();
    } catch (...) {
        // The outermost report does not throw, so the test simply goes on after the catch.
        qvcommon::report(RAISE_OUTERMOST, QStringLiteral("frmStartup"), QStringLiteral("Startup"));
    }
    // The innermost procedure comes first, because each level reports before it passes the error
    // on.
    EXPECT_EQ(session->errors().procedures(),
              (QStringList{QStringLiteral("EstablishDBaseConnection"), QStringLiteral("Startup")}));
    EXPECT_EQ(session->frames().last().raiseType, RAISE_OUTERMOST);
    // The source names the first frame that reported, not the outermost one; the thrown error had
    // none of its own.
    EXPECT_EQ(session->errors().Source(), QStringLiteral("mMain:EstablishDBaseConnection()"));
    EXPECT_EQ(session->errors().ErrNumber(), 91);
}

TEST_F(ErrorReporting, OtherExceptionsTravelAsTheRunTimesNumbers)
{
    try {
        try {
            throw std::bad_alloc();
        } catch (...) {
            // bad_alloc carries no number. It gets one on the way, and the catcher and the frame
            // must both see the same.
            qvcommon::reraise(QStringLiteral("M"), QStringLiteral("P"));
        }
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ERR_OUT_OF_MEMORY);
    }
    EXPECT_EQ(session->frames().first().number, com::ERR_OUT_OF_MEMORY);
}

TEST_F(ErrorReporting, WithoutASessionTheErrorStillTravelsAndTheTopEnds)
{
    qvcommon::setSession(nullptr);
    EXPECT_THROW(qvcommon::report(RAISE_INNER, QStringLiteral("M"), QStringLiteral("P"), refused), com::ComError);
    EXPECT_NO_THROW(qvcommon::report(RAISE_OUTERMOST, QStringLiteral("M"), QStringLiteral("P"), refused));
    // The fixture still holds its session although the component no longer does, so it can be
    // asked whether anything reached it.
    EXPECT_TRUE(session->frames().isEmpty());
}

// A session whose own reporting fails: the component's error is still the one passed on.
class BrokenSession : public qvtest::TestSession {
public:
    void RaiseException(int32_t, const QString&, const QString&, const QString&, const QString&, int32_t,
                        const QString&, int32_t, QVariantList&) override
    {
        // Number 5 differs from the 3022 of the reported error, so the test can tell which of the
        // two came through.
        throw com::ComError(5, QStringLiteral("session"));
    }
};

TEST_F(ErrorReporting, AFailingReportDoesNotReplaceTheError)
{
    qvcommon::setSession(com::ComPtr<IQuorvaleGlobalSession>(new BrokenSession));
    try {
        qvcommon::report(RAISE_INNER, QStringLiteral("M"), QStringLiteral("P"), refused);
        FAIL();
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), 3022);
    }
    // The outermost report has to swallow the session's failure too, or it would escape from the
    // end of the chain.
    EXPECT_NO_THROW(qvcommon::report(RAISE_OUTERMOST, QStringLiteral("M"), QStringLiteral("P"), refused));
}

TEST_F(ErrorReporting, GuardEndsTheChainAndGivesTheDefaultValue)
{
    // The body never returns a value, so the guard supplies the default of its return type, false
    // for a bool.
    const bool handled = qvcommon::guarded(QStringLiteral("frmMain"), QStringLiteral("Form_KeyDown"),
                                           []() -> bool { throw com::ComError(13, QString()); });
    EXPECT_FALSE(handled);
    EXPECT_EQ(qvcommon::guarded(QStringLiteral("frmMain"), QStringLiteral("x"), [] { return 7; }), 7);
    // One frame after two guarded calls: the body that returned 7 reported nothing.
    ASSERT_EQ(session->frames().size(), 1);
    EXPECT_EQ(session->frames().first().raiseType, RAISE_OUTERMOST);
    EXPECT_EQ(session->frames().first().procedure, QStringLiteral("Form_KeyDown"));
}

TEST_F(ErrorReporting, GuardedSlotKeepsTheEventLoopSafe)
{
    QTimer timer;
    timer.setSingleShot(true);
    bool ran = false;
    QObject::connect(&timer, &QTimer::timeout, &timer,
                     qvcommon::guardedSlot(QStringLiteral("frmMain"), QStringLiteral("tmrStart_Timer"), [&] {
                         ran = true;
                         throw std::runtime_error("refused");
                     }));
    timer.start(0);
    // ran is set before the throw, so it alone would not show that the error was reported; the
    // wait asks for the frame as well.
    ASSERT_TRUE(qvtest::waitUntil([&] { return ran && !session->frames().isEmpty(); }));
    const auto& f = session->frames().first();
    EXPECT_EQ(f.raiseType, RAISE_OUTERMOST);
    EXPECT_EQ(f.module, QStringLiteral("frmMain"));
    // An exception of the standard library brings its what() text along as the description.
    EXPECT_EQ(f.description, QStringLiteral("refused"));
}

// A queued call of a private signal (a thread's finished, a timer's timeout) carries no object
// for the signal's tag: the slot must not take it, nor more than its body takes.
TEST_F(ErrorReporting, GuardedSlotTakesOnlyTheArgumentsItsBodyTakes)
{
    QTimer timer;
    timer.setSingleShot(true);
    int runs = 0;
    QObject::connect(
        &timer, &QTimer::timeout, &timer,
        qvcommon::guardedSlot(QStringLiteral("frmMain"), QStringLiteral("tmrStart_Timer"), [&] { ++runs; }),
        Qt::QueuedConnection);
    QObject::connect(&timer, &QObject::objectNameChanged, &timer,
                     qvcommon::guardedSlot(QStringLiteral("frmMain"), QStringLiteral("tmrStart_Change"),
                                           [&](const QString& name) { runs += name.size(); }),
                     Qt::QueuedConnection);
    timer.start(0);
    timer.setObjectName(QStringLiteral("ab"));
    // One run comes from the timeout and two from the length of "ab", so 3 is reached only when
    // both slots ran and the name arrived whole.
    ASSERT_TRUE(qvtest::waitUntil([&] { return runs == 3; }));
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(ErrorReporting, EachDeliverableReportsThroughItsOwnSessionUnderItsOwnName)
{
    // A second session, given only to the reporter's library. The fixture's own must stay without
    // frames, which shows that the two do not share one.
    com::ComPtr<qvtest::TestSession> theirs(new qvtest::TestSession);
    const auto reporter = com::CreateObject<fx::IReporter>(fx::CLSID_Reporter);
    reporter->Keep(theirs);
    EXPECT_THROW(reporter->Fail(), com::ComError);
    EXPECT_TRUE(session->frames().isEmpty());
    ASSERT_EQ(theirs->frames().size(), 1);
    EXPECT_EQ(theirs->frames().first().component, QStringLiteral("fxReporter"));
    EXPECT_EQ(theirs->frames().first().version, QStringLiteral("2.4.13"));

    // The library's cleanup export lets its session go, and again for a session kept after it.
    const uint32_t held = theirs->refCount();
    com::cleanupLibraries();
    EXPECT_EQ(theirs->refCount(), held - 1);
    reporter->Keep(theirs);
    com::cleanupLibraries();
    EXPECT_EQ(theirs->refCount(), held - 1);
}

} // namespace
