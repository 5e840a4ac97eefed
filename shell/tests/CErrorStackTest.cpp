// The error stack: chains, their report fields and call stack, and chains left over from a turn.
#include "CErrorStack.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Report lists end in this pair after the last entry too, so the number of pairs in a call stack
// equals its number of frames.
const QString CRLF = QStringLiteral("\r\n");

// GoogleTest builds a new fixture for every test, so each starts with its own stack and no chain
// or report from the test before.
class ErrorStack : public ::testing::Test {
protected:
    // Raises one frame with a fixed component, version and description, so the frames of a test
    // differ in type, place, number, diagnostics and line. In these tests RAISE_INNER leaves the
    // chain open and RAISE_OUTERMOST closes it, which fills the report.
    void frame(int32_t type, const QString& module, const QString& procedure, int32_t number = 91,
               const QVariant& diagnostics = QVariant(), int32_t line = 0)
    {
        stack->RaiseException(type, QStringLiteral("qvShell"), QStringLiteral("1.4.3"), module, procedure, number,
                              QStringLiteral("Object variable not set"), line, diagnostics, false);
    }
    // Runs one turn of the event loop, as a timer's handler does.
    static void inATurn(const std::function<void()>& body)
    {
        // The quit is posted from inside the handler, so the loop ends in a later turn than the
        // one that ran the body, and the stack gets the chance to notice that the body's turn is
        // over.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            body();
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
        });
        loop.exec();
    }

    com::ComPtr<qvShell::CErrorStack> stack{new qvShell::CErrorStack};
};

TEST_F(ErrorStack, ChainReportTakesTheFirstFrameAndListsEveryFrame)
{
    frame(RAISE_INNER, QStringLiteral("mMain"), QStringLiteral("EstablishDBaseConnection"), 91,
          QVariantList{QStringLiteral("A"), 2}, 12);
    // This frame has its own number, diagnostics and line, so a report wrongly taken from a later
    // frame would show 5, "C" or 40.
    frame(2, QStringLiteral("CFilesFolders"), QStringLiteral("CopyFile"), 5, QVariantList{QStringLiteral("C")}, 40);
    EXPECT_EQ(stack->Component(), QString()); // nothing reported until the chain closes
    frame(RAISE_OUTERMOST, QStringLiteral("frmStartup"), QStringLiteral("Startup"), 13);

    EXPECT_EQ(stack->Component(), QStringLiteral("qvShell"));
    EXPECT_EQ(stack->ComponentVersion(), QStringLiteral("1.4.3"));
    EXPECT_EQ(stack->Source(), QStringLiteral("mMain:EstablishDBaseConnection()"));
    EXPECT_EQ(stack->LineNumber(), 12);
    EXPECT_EQ(stack->ErrNumber(), 91);
    EXPECT_EQ(stack->ErrDesc(), QStringLiteral("Object variable not set"));
    // Diagnostics become text one value to a line: the list of "A" and 2 gives "A", CRLF, "2",
    // CRLF.
    EXPECT_EQ(stack->ErrDiag(), QStringLiteral("A") + CRLF + QStringLiteral("2") + CRLF);
    EXPECT_EQ(stack->CallStack(), QStringLiteral("(1) qvShell[1.4.3] :mMain:EstablishDBaseConnection()") + CRLF +
                                      QStringLiteral("(2) qvShell[1.4.3] :CFilesFolders:CopyFile()") + CRLF +
                                      QStringLiteral("(3) qvShell[1.4.3] :frmStartup:Startup()") + CRLF);
    EXPECT_FALSE(stack->hasOpenChain());
}

TEST_F(ErrorStack, EachClosedChainStartsTheNextAfresh)
{
    frame(RAISE_OUTERMOST, QStringLiteral("frmMain"), QStringLiteral("mnuClose_Click"), 70);
    EXPECT_EQ(stack->CallStack(), QStringLiteral("(1) qvShell[1.4.3] :frmMain:mnuClose_Click()") + CRLF);
    EXPECT_EQ(stack->ErrDiag(), QString());

    // This chain is left open and dropped by the reset; had it survived, the Form_Load frame below
    // would be listed as (2) and the number would read 326.
    frame(RAISE_INNER, QStringLiteral("mMain"), QStringLiteral("TRANSLATE"), 326, QVariantList{});
    stack->ResetErrorStacks();
    EXPECT_EQ(stack->ErrNumber(), 70); // the report outlives a reset
    frame(RAISE_OUTERMOST, QStringLiteral("frmMain"), QStringLiteral("Form_Load"), 5);
    EXPECT_EQ(stack->ErrNumber(), 5);
    EXPECT_EQ(stack->CallStack(), QStringLiteral("(1) qvShell[1.4.3] :frmMain:Form_Load()") + CRLF);
}

TEST_F(ErrorStack, AChainLeftOpenIsDroppedWhenItsTurnEnds)
{
    // A caller that catches the passed error without reporting leaves its frame behind.
    inATurn([&] { frame(RAISE_INNER, QStringLiteral("clsINI"), QStringLiteral("ReadValue"), 53); });
    EXPECT_FALSE(stack->hasOpenChain());
    // A second turn raises one closing frame. It must be numbered (1), with no trace of the
    // ReadValue frame.
    inATurn([&] { frame(RAISE_OUTERMOST, QStringLiteral("frmMain"), QStringLiteral("mnuAbout_Click"), 7); });
    EXPECT_EQ(stack->ErrNumber(), 7);
    EXPECT_EQ(stack->CallStack(), QStringLiteral("(1) qvShell[1.4.3] :frmMain:mnuAbout_Click()") + CRLF);
}

TEST_F(ErrorStack, ANestedLoopInsideTheChainKeepsIt)
{
    // The nested loop runs turns of its own while the chain is open. The end of such an inner turn
    // must not count as the end of the handler's turn, or the first frame would be lost and the
    // source would become frmStartup.
    inATurn([&] {
        frame(RAISE_INNER, QStringLiteral("mMain"), QStringLiteral("ApplyNewSchemaUpdates"), 3022);
        QEventLoop nested; // a modal box inside a handler
        QTimer::singleShot(0, &nested, &QEventLoop::quit);
        nested.exec();
        frame(RAISE_OUTERMOST, QStringLiteral("frmStartup"), QStringLiteral("Startup"), 3022);
    });
    EXPECT_EQ(stack->Source(), QStringLiteral("mMain:ApplyNewSchemaUpdates()"));
    EXPECT_EQ(stack->CallStack().count(CRLF), 2);
}

} // namespace
