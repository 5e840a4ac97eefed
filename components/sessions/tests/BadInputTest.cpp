// Any text a user pastes into the session editor's boxes: the details are stored as the box
// shows them and shown again the same; a time field keeps its time; nothing is reported as a
// fault.
#include "CServer.h"
#include "fSessionEditor.h"
#include "fSessionView.h"

#include "HostileText.h"
#include "MessageBoxes.h"
#include "SessionsFixture.h"
#include "ui/CommandButtonX.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Pastes awkward texts into a running session panel and compares what the box shows, what the data
// file holds and what a new edit shows. The fixture loads the panel through the server, as a host
// page would, and works it by mouse clicks on its command buttons. One test treats the times and
// details of a stored session, the other a project name that has to be created first. Both end by
// checking that no transaction is left open and no fault was reported. The enumerators are the
// indexes passed to the panel's cmd(), so their order must match the panel's buttons.
enum { NEW, EDIT, DEL, TRANSFER, SAVE, CANCEL };

class SessionBadInput : public qvsessionstest::DataFileTest {
protected:
    SessionBadInput()
    {
        session->setMDI(&host);
        server = com::make<qvSessions::CServer, qvSessions::ICServer>();
        host.resize(700, 300);
    }
    ~SessionBadInput() override
    {
        // The server goes first, and the pending events run while the host window still exists.
        server = nullptr;
        QApplication::processEvents();
    }
    void load()
    {
        QWidget* w = server->LoadForm(session);
        panel = static_cast<qvSessions::fSessionView*>(w);
        // Changing the parent hides a widget in Qt, so show() has to come after it.
        w->setParent(&host);
        w->show();
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void click(int command)
    {
        QTest::mouseClick(panel->cmd(command), Qt::LeftButton);
        QApplication::processEvents();
    }

    QWidget host;
    com::ComPtr<qvSessions::ICServer> server;
    qvSessions::fSessionView* panel = nullptr;
};

TEST_F(SessionBadInput, AnyPastedDetailsAreStoredAsShownAndTimesStayTimes)
{
    load();
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        // Each round loads session 4 again and overwrites the details that the round before has
        // saved.
        server->Refresh(4, QDateTime(QDate(2003, 3, 6), QTime(0, 0)), 1, "");
        click(EDIT);
        ASSERT_TRUE(panel->editor());
        for (int i = 0; i < 2; ++i) {
            QLineEdit* t = panel->editor()->txtTime(i);
            const QString before = t->text();
            qvtest::pasteInto(t, text);
            EXPECT_EQ(t->text(), before);
        }
        QPlainTextEdit* memo = panel->editor()->txtMemo();
        qvtest::pasteInto(memo, text);
        const QString shown = memo->toPlainText();
        // The box keeps a line break as a single line feed, so CR LF is folded before the
        // comparison.
        const QString asTyped = QString(text).replace("\r\n", "\n");
        EXPECT_TRUE(asTyped.startsWith(shown));
        // The details hold 255 characters. One less is accepted here, because a surrogate pair
        // that straddles the limit must be dropped whole, or the shown text would not be valid
        // UTF-16.
        EXPECT_GE(shown.size(), std::min<qsizetype>(asTyped.size(), 254));
        EXPECT_TRUE(shown.isValidUtf16());
        click(SAVE);
        ASSERT_FALSE(panel->editor());
        EXPECT_EQ(cell("SELECT DETAILS FROM SESSION WHERE SESSIONID = 4").toString(), shown);
        // The refused pastes must not reach the row either: its end is still 09:30 after the save.
        EXPECT_EQ(cell("SELECT ENDTIME FROM SESSION WHERE SESSIONID = 4").toString(), "09:30");
        // A second edit reads the details back from the row, which shows any change made on the
        // way in or out.
        click(EDIT);
        ASSERT_TRUE(panel->editor());
        EXPECT_EQ(panel->editor()->txtMemo()->toPlainText(), shown);
        click(CANCEL);
    }
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

// A pasted project name that is not stored is offered for creation on the spot; the session
// is booked on the project as created, whatever its characters.
TEST_F(SessionBadInput, AnyPastedProjectNameIsCreatedAndBookedAsShown)
{
    load();
    int n = 0;
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        // An id of -1 is the empty new row. Each round takes the next day from 3/10 on, so its
        // session from 09:00 to 10:00 cannot overlap the one saved before.
        server->Refresh(-1, QDateTime(QDate(2003, 3, 10 + n), QTime(0, 0)), 1, "");
        ++n;
        click(NEW);
        ASSERT_TRUE(panel->editor());
        for (int i = 0; i < 2; ++i) {
            QLineEdit* t = panel->editor()->txtTime(i);
            t->setFocus();
            QApplication::processEvents();
            QTest::keyClicks(t, i == 0 ? "0900" : "1000");
            QTest::keyClick(t, Qt::Key_Tab);
        }
        QLineEdit* project = panel->editor()->txtProjectActivity(0);
        qvtest::pasteInto(project, text);
        QString created;
        {
            // The dialog opens modally inside the Tab key press below, so its handler has to be in
            // place first.
            qvtest::ExpectDialog dialog([&](QDialog* d) {
                // What the dialog shows is the expected value from here on, not the pasted text.
                created = d->findChild<QLineEdit*>("txtName")->text();
                QTest::mouseClick(d->findChild<ui::CommandButtonX*>("cmdSave"), Qt::LeftButton);
            });
            QTest::keyClick(project, Qt::Key_Tab);
            EXPECT_TRUE(dialog.seen());
        }
        host.activateWindow();
        QApplication::processEvents();
        EXPECT_TRUE(created.isValidUtf16());
        EXPECT_EQ(project->text(), created.trimmed());
        click(SAVE);
        ASSERT_FALSE(panel->editor());
        // n has been raised already in this round: the first time it is 1, and 9 + 1 gives 3/10,
        // the day refreshed above.
        const QString day = QString("#3/%1/2003#").arg(9 + n);
        EXPECT_EQ(cell("SELECT P.PROJECTNAME FROM SESSION S, PROJECT P WHERE S.PROJECTID = P.PROJECTID AND S.DAYDATE = " +
                       day)
                      .toString(),
                  created.trimmed());
    }
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

} // namespace
