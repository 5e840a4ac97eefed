// The shell's session over the real database component: its frames join the chain of their caller.
#include "EstablishDBaseConnection.h"
#include "ShellTestSupport.h"

#include "DataFile.h"
#include "MessageBoxes.h"

#include <gtest/gtest.h>

namespace {

using ConnectionChain = shelltest::SessionTest;

// Makes opening a data file fail inside the database component, then raises an outermost exception
// as the shell's frmStartup would and reads the finished call stack. The failed call has already
// left its frames with the session, so the caller's frame joins the same chain and is numbered
// last. No box may be left unexpected, because the outermost raise puts up a question.
TEST_F(ConnectionChain, TheDatabaseFramesComeFirstInTheReport)
{
    const QString path =
        qvtest::DataFile(env.dataFolder(), {}, QStringLiteral("QUORVALE.DAT"), QStringLiteral("another7password"))
            .path();
    EXPECT_THROW(qvcommon::EstablishDBaseConnection(path), com::ComError);
    EXPECT_FALSE(session->sysDB());

    qvtest::ExpectMessageBox no(QMessageBox::No);
    QVariantList none;
    // The raise names qvShell and gives no description, yet the component reported below stays
    // wbnDAO, where the fault began.
    session->RaiseException(RAISE_OUTERMOST, QStringLiteral("qvShell"), QStringLiteral("1.0.0"),
                            QStringLiteral("frmStartup"), QStringLiteral("Startup"), 3031, QString(), 0, none);
    const QStringList lines = session->Errors()->CallStack().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("(1) wbnDAO["))) << lines.first().toStdString();
    // The number of frames inside the database is left open; second from the end is the direct
    // callee of Startup.
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("] :mMain:EstablishDBaseConnection()")));
    EXPECT_EQ(lines.last(), QStringLiteral("(%1) qvShell[1.0.0] :frmStartup:Startup()").arg(lines.size()));
    EXPECT_EQ(session->Errors()->ErrNumber(), 3031);
    EXPECT_EQ(session->Errors()->Component(), QStringLiteral("wbnDAO"));
}

} // namespace
