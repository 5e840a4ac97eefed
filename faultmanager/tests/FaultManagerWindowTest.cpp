// The window driven by clicks and keys: Email's clipboard text, Send Directly against a real
// HTTPS server on loopback, the disabled send without a secure root, F1.
#include "FaultMgrTestSupport.h"
#include "LoopbackServer.h"
#include "TextFit.h"
#include "frmFaultManager.h"
#include "mSharedCode.h"

#include "HostileText.h"
#include "MessageBoxes.h"
#include "OpenedUrls.h"
#include "com/Factory.h"
#include "registry/RegistryStore.h"
#include "ui/CommandButtonX.h"
#include "ui/WindowHandles.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qvFaultMgr;
using Mode = qvtest::LoopbackServer::Mode;

namespace {

// The form encoding the server expects: UTF-8 bytes, letters and digits kept, the rest %XX.
QString formEncoded(const QString& text)
{
    // Works on the UTF-8 bytes and not on the letters, so one letter can give several groups: ü is
    // the bytes C3 BC and becomes %C3%BC, and a line break becomes %0D%0A.
    QString out;
    for (const char c : text.toUtf8()) {
        // std::isalnum is defined only for values an unsigned char can hold (and EOF). Where char
        // is signed, the bytes of a non-ASCII letter would reach it as negative numbers without
        // this cast.
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b))
            out += QLatin1Char(c);
        else
            out += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

// The blank line that ends the headers is four bytes long, hence the 4. The request has to contain
// it: "POST / HTTP/1.1\r\nHost: a\r\n\r\nA=1" gives "A=1".
QByteArray bodyOf(const QByteArray& request)
{
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

QByteArray requestLineOf(const QByteArray& request)
{
    return request.left(request.indexOf("\r\n"));
}

// Each test gets a fresh log, registry values and server from SetUp, then stores its own settings
// and only then calls open(), so that the window starts with them in place. The helpers below work
// on the window held in form.
class FaultManagerWindow : public qvtest::Test {
protected:
    void SetUp() override
    {
        fmtest::writeLog(log(), fmtest::reportFields(), qvcommon::augmentedFieldSeparator());
        // Quick limits, and the test server's certificate trusted for this test only.
        setSystemValue("InetConnectTimeoutMs", dword(2000));
        // The limit of 2 seconds is well below the 10 seconds the tests wait for the closing box,
        // so a post without an answer ends in the failure box before the test gives up on it.
        setSystemValue("InetTotalTimeoutMs", dword(2000));
        // The certificate file must exist before its path is stored as the trust file. A failure
        // here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(server.writeCertificate(env.path("server.pem")));
        setSystemValue("InetTrustFile", env.path("server.pem"));
    }
    void TearDown() override { form.reset(); }

    // Gives the four bytes of the number in the machine's own order. QByteArray copies them, so
    // pointing at the parameter is fine.
    static QByteArray dword(int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); }
    static void setSystemValue(const QString& name, const QVariant& value)
    {
        // The type held by the variant picks the registry type: a byte array is stored as a DWORD,
        // and whatever else comes in is stored as text. A number must therefore pass through
        // dword() first; a plain 2000 would be stored as the string "2000".
        registry::RegistryKey key;
        ASSERT_EQ(registry::RegistryKey::create(registry::LocalMachine, "SOFTWARE\\Wexholm\\Quorvale", key),
                  registry::Ok);
        if (value.typeId() == QMetaType::QByteArray)
            key.setValue(name, registry::DWordType, value.toByteArray());
        else
            key.setValue(name, registry::StringType, registry::stringData(value.toString()));
    }
    QString log() const { return env.path("QVALEFAULT.LOG"); }
    QString root() const { return QStringLiteral("https://127.0.0.1:%1/").arg(server.port()); }

    void open()
    {
        // Main hands the new window back through the raw pointer, and form takes ownership of it.
        // A window still held from an earlier open() is destroyed by the reset, after the new one
        // has been made; the tests that open several reset form themselves first.
        frmFaultManager* f = nullptr;
        ASSERT_TRUE(Main(f, log()));
        form.reset(f);
    }
    ui::CommandButtonX* button(const char* name) const { return form->findChild<ui::CommandButtonX*>(name); }
    QPlainTextEdit* comments() const { return form->findChild<QPlainTextEdit*>("txtComments"); }
    void typeComments(const QString& text)
    {
        // The order matters: the window must be active before the click can give the box the
        // focus, and the first focus clears the prompt. Keys sent earlier would not meet an empty
        // box. With an empty text the call only moves the focus.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // A QPlainTextEdit takes its mouse events through its viewport, while the key events below
        // go to the box itself.
        QTest::mouseClick(comments()->viewport(), Qt::LeftButton);
        EXPECT_TRUE(comments()->hasFocus());
        QTest::keyClicks(comments(), text);
    }
    // Clicks Send Directly and answers the box that ends the send.
    QString send(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        // The expectation is set up before the click so that it is already waiting when the box
        // appears. It is given no text to look for; the caller compares the returned text.
        qvtest::ExpectMessageBox box(answer, QString(), 10000);
        QTest::mouseClick(button("cmdPostData"), Qt::LeftButton);
        EXPECT_TRUE(box.wait());
        // The box can be answered before the send has wound up. Waiting for sending() to turn
        // false lets the caller check the buttons and destroy the window in a settled state.
        EXPECT_TRUE(qvtest::waitUntil([&] { return !form->sending(); }));
        return box.text();
    }

    qvtest::LoopbackServer server;
    // Declared after the server, so it would be destroyed before it; TearDown already destroys the
    // window while the server and the test's environment still exist.
    std::unique_ptr<frmFaultManager> form;
};

TEST_F(FaultManagerWindow, TheReportAndCommentsBoxesHaveASunkenBorderAndMargins)
{
    open();
    for (const char* name : {"txtLog", "txtComments"}) {
        SCOPED_TRACE(name);
        auto* box = form->findChild<QPlainTextEdit*>(name);
        ASSERT_TRUE(box);
        EXPECT_TRUE(ui::windowExStyle(box) & ui::WS_EX_STATICEDGE);
        EXPECT_EQ(box->frameShadow(), QFrame::Sunken);
        EXPECT_EQ(box->lineWidth(), 1);
        // The text area keeps 2 pixels from the border on the left and from the scroll bar.
        EXPECT_EQ(box->viewport()->x() - box->frameWidth(), 2);
        // QRect::right() is the last pixel inside the area, so one is added to reach the first
        // pixel after it. With the area at x 3 and 100 wide, right() is 102, the next pixel is
        // 103, and a scroll bar at 105 leaves the expected 2.
        EXPECT_EQ(box->verticalScrollBar()->mapTo(box, QPoint()).x() - (box->viewport()->geometry().right() + 1), 2);
    }
}

TEST_F(FaultManagerWindow, EmailCopiesTheReportAndNamesTheMailbox)
{
    setSystemValue("SupportMailbox", "support@wexholm.example");
    open();
    const QStringList f = fmtest::reportFields();
    const QString report = reportText(f);
    // Email leaves out whatever the report has before "ERROR:", so the expected text starts there.
    const QString fromError = report.mid(report.indexOf("ERROR:"));
    {
        qvtest::ExpectMessageBox box(QMessageBox::Ok);
        QTest::mouseClick(button("cmdEmail"), Qt::LeftButton);
        ASSERT_TRUE(box.wait());
        // The mailbox is stored in small letters and shown in capitals, which is why the expected
        // address differs from the one set above.
        EXPECT_EQ(box.text(), "The details have been copied to the clipboard.\n\n"
                              "1. Launch your email application.\n"
                              "2. Create a new message.\n"
                              "3. Paste the details into the message body.\n"
                              "4. Send to SUPPORT@WEXHOLM.EXAMPLE.");
        EXPECT_EQ(box.title(), "Quorvale Fault Manager");
        EXPECT_EQ(box.icon(), QMessageBox::Information);
    }
    // The untouched prompt is no comment.
    EXPECT_EQ(QApplication::clipboard()->text(), fromError + "\r\n");

    // The first focus clears the prompt; the comments are copied as they stand.
    typeComments("  call me");
    // Return puts a single line feed into the box's text, and the clipboard must hold it as a
    // carriage return and line feed.
    QTest::keyClick(comments(), Qt::Key_Return);
    QTest::keyClicks(comments(), "back  ");
    {
        qvtest::ExpectMessageBox box(QMessageBox::Ok);
        QTest::mouseClick(button("cmdEmail"), Qt::LeftButton);
        ASSERT_TRUE(box.wait());
    }
    // The two spaces at the start and the two at the end survive here, unlike in Send Directly,
    // which trims them. On a mismatch only the last 40 characters are printed, where the comment
    // stands.
    EXPECT_EQ(QApplication::clipboard()->text(), fromError + "\r\n  call me\r\nback  ")
        << qPrintable(QApplication::clipboard()->text().right(40));
}

TEST_F(FaultManagerWindow, AnOpenedButEmptyCommentsBoxAddsNothingAndTakesAt255Characters)
{
    open();
    const QString report = reportText(fmtest::reportFields());
    typeComments(QString()); // the focus alone clears the prompt
    EXPECT_TRUE(comments()->toPlainText().isEmpty());
    {
        qvtest::ExpectMessageBox box(QMessageBox::Ok);
        QTest::mouseClick(button("cmdEmail"), Qt::LeftButton);
        ASSERT_TRUE(box.wait());
    }
    // A box that was opened and left empty gives the same text as one never touched: the report
    // and one line break.
    EXPECT_EQ(QApplication::clipboard()->text(), report.mid(report.indexOf("ERROR:")) + "\r\n");
    // Of the 300 typed letters the first 255 stay and the other 45 are dropped.
    QTest::keyClicks(comments(), QString(300, 'z'));
    EXPECT_EQ(comments()->toPlainText(), QString(255, 'z'));
}

TEST_F(FaultManagerWindow, WithoutAMailboxEmailNamesNoAddress)
{
    open();
    // This test stores no SupportMailbox, so the last step must fall back to the general wording.
    qvtest::ExpectMessageBox box(QMessageBox::Ok);
    QTest::mouseClick(button("cmdEmail"), Qt::LeftButton);
    ASSERT_TRUE(box.wait());
    EXPECT_TRUE(box.text().endsWith("4. Send to your Quorvale support contact.")) << box.text().toStdString();
    EXPECT_FALSE(box.text().contains('@'));
}

TEST_F(FaultManagerWindow, SendDirectlyPostsTwiceAndEndsAfterThanks)
{
    setSystemValue("FaultReportRoot", root());
    // The first reply names the address for the second post, and its line break at the end must
    // not become part of that address. The second reply begins with 1, which counts as logged; the
    // failure test below uses 0.
    server.answerEach(Mode::TlsReply,
                      {qvtest::LoopbackServer::reply("200 OK", root().toUtf8() + "quorvale/receive.asp?id=7\r\n"),
                       qvtest::LoopbackServer::reply("200 OK", "1 logged")});
    open();
    EXPECT_TRUE(button("cmdPostData")->isEnabled());
    // Only the spaces at the ends go: a tab and a line break are the user's text.
    typeComments("  ");
    // Tab has to go into the text and not move the focus. The box then holds two spaces, a tab,
    // the sentence, a line break and two spaces; what is posted starts at the tab and ends with
    // the line break.
    QTest::keyClick(comments(), Qt::Key_Tab);
    QTest::keyClicks(comments(), "mail me at jo@example.org");
    QTest::keyClick(comments(), Qt::Key_Return);
    QTest::keyClicks(comments(), "  ");

    // The send() helper is not used here, because the checks below have to run between the click
    // and the closing box.
    qvtest::ExpectMessageBox box(QMessageBox::Ok, QString(), 10000);
    QTest::mouseClick(button("cmdPostData"), Qt::LeftButton);
    // The window stays alive while the posts run.
    EXPECT_TRUE(form->sending());
    EXPECT_FALSE(button("cmdPostData")->isEnabled());
    EXPECT_FALSE(button("cmdEmail")->isEnabled());
    // Closing is refused during a send, so the window outlives the posts it is waiting for.
    EXPECT_FALSE(form->close());
    ASSERT_TRUE(box.wait());
    EXPECT_EQ(box.text(), "THANK YOU.\n\n"
                          "This fault has been successfully transmitted and logged.\n\n"
                          "It is recommended that you now close & restart Quorvale.");
    EXPECT_EQ(box.icon(), QMessageBox::Information);
    ASSERT_TRUE(qvtest::waitUntil([&] { return !form->sending(); }));
    // Success hides the window once the box is answered, while after a failure it stays open.
    EXPECT_FALSE(form->isVisible());

    const QList<QByteArray> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requestLineOf(requests[0]), "POST /quorvale/clientmgr.asp HTTP/1.1");
    EXPECT_EQ(bodyOf(requests[0]), "QVSHELL=FAULT");
    EXPECT_EQ(requestLineOf(requests[1]), "POST /quorvale/receive.asp?id=7 HTTP/1.1");
    const QStringList f = fmtest::reportFields();
    // The expected text is put together by hand from the log's fields: 0 to 6 make up the error
    // part and 7 to 11 the environment part. Changing the order or a heading in the posted report
    // must be matched here.
    const QString error = "COMPONENT: " + f[0] + "\r\nSOURCE: " + f[1] + "\r\nLINE: " + f[2] + "\r\nERR#: " + f[3] +
                          "\r\n\r\n<--DETAILS-->\r\n" + f[4] + "\r\n\r\n<--DIAGNOSTICS-->\r\n" + f[5] +
                          "\r\n<--STACK-->\r\n" + f[6];
    const QString environment = "QUORVALE:\r\n" + f[7] + "\r\nOS:\r\n" + f[8] + "\r\nCODEPAGE:\r\n" + f[9] +
                                "\r\nTIMEZONE:\r\n" + f[10] + "\r\nDISPLAY:\r\n" + f[11];
    EXPECT_EQ(QString::fromLatin1(bodyOf(requests[1])), "ERr=" + formEncoded(error) +
                                                            "&DEt=" + formEncoded(environment) +
                                                            "&COm=" + formEncoded("\tmail me at jo@example.org\r\n"))
        << bodyOf(requests[1]).right(200).constData();
}

TEST_F(FaultManagerWindow, EveryOtherOutcomeEndsInTheFailureBox)
{
    const QString here = QStringLiteral("127.0.0.1:%1").arg(server.port());
    // Each row gives the reply bodies in order and the number of posts that must reach the server.
    // Where that number is 1, the address in the first reply is refused or absent, and the report
    // itself is never posted.
    const struct {
        const char* what;
        QList<QByteArray> replies;
        int posts;
    } cases[] = {
        {"a second reply of 0", {"https://" + here.toUtf8() + "/r.asp", "0"}, 2},
        {"an empty second reply", {"https://" + here.toUtf8() + "/r.asp", ""}, 2},
        {"a second post to another host", {"https://127.0.0.2:" + QByteArray::number(server.port()) + "/r.asp"}, 1},
        {"a second post over plain http", {"http://" + here.toUtf8() + "/r.asp"}, 1},
        {"a first reply with no address", {"thanks"}, 1},
    };
    setSystemValue("FaultReportRoot", root());
    for (const auto& c : cases) {
        QList<QByteArray> replies;
        // Each body goes out with status 200, so the failure has to come from what the reply says
        // and not from its status.
        for (const QByteArray& r : c.replies)
            replies << qvtest::LoopbackServer::reply("200 OK", r);
        // The server's list of requests grows over the whole loop, so each case counts only what
        // came after this point.
        const qsizetype before = server.requests().size();
        server.answerEach(Mode::TlsReply, replies);
        open();
        EXPECT_EQ(send(), "FAULT SUBMISSION FAILED!\n\n"
                          "Sorry, there was a problem and the fault was not logged.\n\n"
                          "Please try sending the details by clicking on the email button.")
            << c.what;
        EXPECT_EQ(server.requests().size() - before, c.posts) << c.what;
        if (c.posts == 2) { // the prompt, never touched, is no comment
            EXPECT_TRUE(bodyOf(server.requests().last()).endsWith("&COm=")) << c.what;
        }
        // One send per run; the window, Email and Close stay.
        EXPECT_TRUE(form->isVisible()) << c.what;
        EXPECT_FALSE(button("cmdPostData")->isEnabled()) << c.what;
        EXPECT_TRUE(button("cmdEmail")->isEnabled()) << c.what;
        EXPECT_TRUE(button("cmdCancel")->isEnabled()) << c.what;
        // Send Directly stays disabled after a failed send, so the next case needs a new window.
        form.reset();
    }
}

TEST_F(FaultManagerWindow, ASilentServerKeepsTheWindowAliveUntilTheFailure)
{
    // This root has no slash at its end, unlike the one root() builds.
    setSystemValue("FaultReportRoot", QStringLiteral("https://127.0.0.1:%1").arg(server.port()));
    server.answer(Mode::Silent);
    open();
    qvtest::ExpectMessageBox box(QMessageBox::Ok, "FAULT SUBMISSION FAILED!", 10000);
    QTest::mouseClick(button("cmdPostData"), Qt::LeftButton);
    // The window still handles its events while the post waits.
    bool typed = false;
    // The timer fires while the test waits for the box further down. With form as its context it
    // cannot fire once the window is gone, and typed is set only if the typing got through while
    // the send was still running.
    QTimer::singleShot(100, form.get(), [&] {
        typeComments("x");
        typed = form->sending();
    });
    ASSERT_TRUE(box.wait());
    EXPECT_TRUE(typed);
    EXPECT_EQ(comments()->toPlainText(), "x");
}

TEST_F(FaultManagerWindow, NoSecureRootNoDirectSend)
{
    const struct {
        const char* root;
        const char* tip;
    } cases[] = {{"", "No support server is set up"}, {"http://support.wexholm.example/", "not an https address"}};
    for (const auto& c : cases) {
        setSystemValue("FaultReportRoot", c.root);
        open();
        EXPECT_FALSE(button("cmdPostData")->isEnabled()) << c.root;
        EXPECT_TRUE(button("cmdPostData")->toolTip().contains(c.tip)) << c.root;
        EXPECT_TRUE(button("cmdEmail")->isEnabled());
        QString response;
        // The direct call goes past the disabled button and must refuse as well; the check after
        // the loop confirms that the server got no request from either case.
        EXPECT_FALSE(form->LogErrorOnline(response));
        form.reset();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FaultManagerWindow, AddressesSplitIntoHostAndPage)
{
    // The scheme is recognised in capitals too, and the port stays part of the host.
    EXPECT_EQ(GetUrlHost("HTTPS://support.example:8443/quorvale/x.asp"), "support.example:8443");
    EXPECT_EQ(GetUrlPath("HTTPS://support.example:8443/quorvale/x.asp"), "/quorvale/x.asp");
    // Text without a scheme is not split: both functions return it whole, with the spaces around
    // it removed.
    EXPECT_EQ(GetUrlHost("  receive.asp  "), "receive.asp");
    EXPECT_EQ(GetUrlPath("  receive.asp  "), "receive.asp");
    // Host names are compared without regard to case, and the page plays no part. A different
    // port, a user name before the host or an address with no host at all makes the answer false.
    EXPECT_TRUE(isOnServer("https://a.example/", "https://A.example/x"));
    EXPECT_FALSE(isOnServer("https://a.example/", "https://a.example:444/x"));
    EXPECT_FALSE(isOnServer("https://a.example/", "https://user@a.example/x"));
    EXPECT_FALSE(isOnServer("https://a.example/", "/x.asp"));
}

TEST_F(FaultManagerWindow, F1OpensTheHelpFileWhenThereIsOne)
{
    const QString help = QDir(com::programFolder()).filePath("QUORVALE.HLP");
    // The program folder is not part of the test's own data, so a help file left there earlier
    // would spoil the first half, which needs it to be absent.
    QFile::remove(help);
    open();
    EXPECT_TRUE(form->helpFile().isEmpty());
    QTest::keyClick(comments(), Qt::Key_F1); // nothing to show: nothing happens
    form.reset();

    qvtest::writeFile(help, "help");
    // Must exist before F1 is pressed, so that the opened file address is collected in its list,
    // where the test can read it.
    qvtest::OpenedUrls opened({"file"});
    open();
    EXPECT_EQ(form->helpFile(), help);
    QTest::keyClick(comments(), Qt::Key_F1);
    // Removed before the assertion below, because a failed ASSERT leaves the test at once and the
    // file would stay behind for later tests.
    QFile::remove(help);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl::fromLocalFile(help));
}

// Any pasted comment goes onto the clipboard as the box shows it: the box keeps what it takes
// unchanged, cut only at its width and never inside a letter.
TEST_F(FaultManagerWindow, AnyPastedCommentIsCopiedAsShown)
{
    const QString report = reportText(fmtest::reportFields());
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        open();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        qvtest::pasteInto(comments(), text);
        const QString shown = comments()->toPlainText();
        // The box holds a line break as one character, so the pasted text is brought to the same
        // form before lengths are compared.
        const QString asTyped = QString(text).replace("\r\n", "\n");
        EXPECT_TRUE(asTyped.startsWith(shown));
        // Both sides must agree: the whole text is shown exactly when it has at most 255 UTF-16
        // units.
        EXPECT_EQ(shown.size() == asTyped.size(), asTyped.size() <= 255);
        // One unit less than the limit is allowed, since a surrogate pair that would straddle it
        // is left out whole. 254 letters followed by an emoji make 256 units, and 254 are shown.
        EXPECT_GE(shown.size(), std::min<qsizetype>(asTyped.size(), 254));
        EXPECT_TRUE(shown.isValidUtf16());
        {
            qvtest::ExpectMessageBox box(QMessageBox::Ok);
            QTest::mouseClick(button("cmdEmail"), Qt::LeftButton);
            ASSERT_TRUE(box.wait());
        }
        EXPECT_EQ(QApplication::clipboard()->text(),
                  report.mid(report.indexOf("ERROR:")) + "\r\n" + QString(shown).replace("\n", "\r\n"));
        form.reset();
    }
}

TEST_F(FaultManagerWindow, EveryTextIsWhole)
{
    open();
    // The window has to be on screen before it is measured, as its layout is settled only then. An
    // empty report means that no text was found cut off.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(qvtest::textFitReport(form.get()), "");
}

} // namespace
