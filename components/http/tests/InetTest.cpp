// qvINet.CServer: EncodeStr, and Post against a real HTTP server on loopback.
#include "LoopbackServer.h"

#include "TestEnv.h"
#include "com/Factory.h"
#include "qvINet.h"
#include "registry/RegistryStore.h"

#include "MessageBoxes.h"

#include <gtest/gtest.h>

namespace {

using Mode = qvtest::LoopbackServer::Mode;

// These repeat the file-local texts of CWininetDLL.cpp word for word, so a change there has to be
// made here too.
const QString FAILED_CONNECT = QStringLiteral("Failed to connect to server.");
const QString FAILED_POST = QStringLiteral("Failed to post response to html or script page.");

// Each test gets a fresh fixture, so the recorded requests and the prepared answer of one test
// don't reach the next.
class Inet : public qvtest::Test {
protected:
    void SetUp() override
    {
        inet = com::CreateObject<qvINet::ICServer>(qvINet::CLSID_CServer);
        // Small limits in this test's own settings, so a silent server ends the post quickly.
        registry::RegistryKey key;
        ASSERT_EQ(registry::RegistryKey::create(registry::LocalMachine, "SOFTWARE\\Wexholm\\Quorvale", key),
                  registry::Ok);
        // Gives the four raw bytes of the number, since limitFrom falls back to the default for
        // any other size or type.
        const auto dword = [](int32_t v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
        // These replace the defaults of 10000 and 60000. The total limit is the shorter one, so it
        // ends a post after 1.5 seconds even while still connecting.
        key.setValue("InetConnectTimeoutMs", registry::DWordType, dword(2000));
        key.setValue("InetTotalTimeoutMs", registry::DWordType, dword(1500));
    }
    // The scheme has to be written out, because a bare host would be spoken to over https.
    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.port()); }
    bool post(const QString& request, QString& response, const QString& page = QStringLiteral("/qv/fault.asp"))
    {
        return inet->Post(site(), page, request, response);
    }

    com::ComPtr<qvINet::ICServer> inet;
    qvtest::LoopbackServer server;
};

struct Request {
    QByteArray requestLine;
    QList<QByteArray> headers;
    QByteArray body;
    // Names are compared without regard to case and the first match wins. A missing header and one
    // with an empty value both give an empty result.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& h : headers)
            if (h.toLower().startsWith(name.toLower() + ':'))
                return h.mid(name.size() + 1).trimmed();
        return {};
    }
};

// The raw text must hold the blank line that ends the head; the 4 skips its two CR LF pairs, and
// everything after them is the body.
Request parse(const QByteArray& raw)
{
    Request r;
    const qsizetype end = raw.indexOf("\r\n\r\n");
    // Splitting at LF leaves a CR on each line, which the trimming below removes.
    QList<QByteArray> lines = raw.left(end).split('\n');
    for (auto& l : lines)
        l = l.trimmed();
    r.requestLine = lines.takeFirst();
    r.headers = lines;
    r.body = raw.mid(end + 4);
    return r;
}

// The cases cover the edges of the unescaped ranges (A, Z, a, z, 0, 9), marks such as "_.~" that
// other encoders often leave alone, and a control character whose escape needs a leading zero.
TEST_F(Inet, EncodeStrEscapesEveryByteButLettersAndDigits)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"", ""},
        {"a b&c", "a%20b%26c"},
        {"0-9", "0%2D9"},
        {"AZaz09", "AZaz09"},
        {"x=1\r\n", "x%3D1%0D%0A"},
        {QString(QChar(1)) + "_.~*", "%01%5F%2E%7E%2A"},
        {QString::fromUtf8("\xC3\xA9"), "%C3%A9"}, // two bytes in the code page, two escapes
    };
    for (const auto& c : cases)
        EXPECT_EQ(inet->EncodeStr(c.in), c.out) << c.in.toStdString();
}

TEST_F(Inet, EncodeStrTakesAtMost32766Characters)
{
    // The letter "a" is not escaped, so the result is as long as the input; the limit counts input
    // characters, not output.
    EXPECT_EQ(inet->EncodeStr(QString(32766, 'a')).size(), 32766);
    try {
        inet->EncodeStr(QString(32767, 'a'));
        FAIL() << "no overflow";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ERR_OVERFLOW);
        EXPECT_TRUE(e.source().startsWith("qvINet.CServer")) << e.source().toStdString();
    }
}

TEST_F(Inet, PostSendsTheFormBodyExactlyAndReturnsTheWholeReply)
{
    // A reply of several kilobytes comes back whole and in order.
    QByteArray page;
    // The numbers 0 to 899, each with a semicolon, make 20 + 270 + 3200 = 3490 bytes, and any lost
    // or swapped piece would break the sequence.
    for (int i = 0; i < 900; ++i)
        page += QByteArray::number(i) + ';';
    server.answer(Mode::Reply, qvtest::LoopbackServer::reply("200 OK", page));
    const QString request = "QVSHELL=FAULT&DESC=" + inet->EncodeStr("Disk full & more\r\n");
    // The old text shows that Post replaces the response and doesn't append to it.
    QString response = "left over";
    ASSERT_TRUE(post(request, response));
    EXPECT_EQ(response.toUtf8(), page);

    ASSERT_EQ(server.requests().size(), 1);
    const Request r = parse(server.requests().first());
    EXPECT_EQ(r.requestLine, "POST /qv/fault.asp HTTP/1.1");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(r.header("User-Agent"), "qvINet");
    EXPECT_EQ(r.header("Host"), QStringLiteral("127.0.0.1:%1").arg(server.port()).toUtf8());
    // Only the "&" between the fields stays bare. The one in the description travels as %26, so it
    // can't start a new field.
    EXPECT_EQ(r.body, "QVSHELL=FAULT&DESC=Disk%20full%20%26%20more%0D%0A");
    // The length counts the escaped bytes actually sent.
    EXPECT_EQ(r.header("Content-Length"), QByteArray::number(r.body.size()));
    EXPECT_TRUE(r.header("Expect").isEmpty());
}

TEST_F(Inet, OnlyAWhole2xxReplyIsSuccessAndTheBodyComesBackEitherWay)
{
    // Success depends on the status, the body does not: the 302 row returns "moved" because
    // redirects are not followed, and the 204 row succeeds with an empty body.
    const struct {
        QByteArray status;
        QByteArray body;
        bool ok;
    } cases[] = {
        {"200 OK", "1", true},
        {"201 Created", "http://127.0.0.1/receive.asp", true},
        {"204 No Content", "", true},
        {"302 Found", "moved", false},
        {"404 Not Found", "<html>no such page</html>", false},
        {"500 Internal Server Error", "<html>script failed</html>", false},
    };
    for (const auto& c : cases) {
        server.answer(Mode::Reply, qvtest::LoopbackServer::reply(c.status, c.body));
        QString response = "left over";
        EXPECT_EQ(post("QVSHELL=FAULT", response), c.ok) << c.status.toStdString();
        EXPECT_EQ(response.toUtf8(), c.body) << c.status.toStdString();
    }
}

TEST_F(Inet, AnEmptyRequestIsPostedAsAnEmptyBody)
{
    server.answer(Mode::Reply, qvtest::LoopbackServer::reply("200 OK", "ok"));
    QString response;
    ASSERT_TRUE(post(QString(), response));
    const Request r = parse(server.requests().first());
    EXPECT_EQ(r.requestLine, "POST /qv/fault.asp HTTP/1.1");
    // An empty body still needs a stated length, so the server knows that nothing follows.
    EXPECT_EQ(r.header("Content-Length"), "0");
    EXPECT_TRUE(r.body.isEmpty());
}

TEST_F(Inet, AReplyThatBreaksOffIsAFailureWithWhatArrived)
{
    // The 4000 body bytes far outweigh the head, so the halfway cut falls inside the body and the
    // status line has already arrived.
    const QByteArray full = qvtest::LoopbackServer::reply("200 OK", QByteArray(4000, 'r'));
    server.answer(Mode::CloseMidway, full);
    QString response = "left over";
    EXPECT_FALSE(post("QVSHELL=FAULT", response));
    const QByteArray half = full.left(full.size() / 2);
    // The expected text is what follows the head in the first half, so it stays right if the
    // head's length changes.
    EXPECT_EQ(response.toUtf8(), half.mid(half.indexOf("\r\n\r\n") + 4));
}

TEST_F(Inet, AServerThatNeverAnswersEndsAtTheTimeLimit)
{
    server.answer(Mode::Silent);
    QString response = "left over";
    // Loopback connects at once, so the total limit of 1500 ms ends this post. With a connection
    // but no status, the outcome is NotSent.
    EXPECT_FALSE(post("QVSHELL=FAULT", response));
    EXPECT_EQ(response, FAILED_POST);
    // The server did get the request, so the failure text doesn't prove that nothing was
    // delivered.
    EXPECT_EQ(parse(server.requests().first()).body, "QVSHELL=FAULT");
}

TEST_F(Inet, NoServerIsAFailureToConnect)
{
    // The inner block destroys the server before the post, which leaves a port number that was
    // just in use but has no listener of ours.
    int port;
    {
        qvtest::LoopbackServer gone;
        port = gone.port();
    }
    QString response = "left over";
    EXPECT_FALSE(inet->Post(QStringLiteral("http://127.0.0.1:%1").arg(port), "/x.asp", "a=1", response));
    EXPECT_EQ(response, FAILED_CONNECT);
}

TEST_F(Inet, ABareHostNameIsSpokenToOverTls)
{
    // The plain server sees a TLS hello and hangs up: the secure connection fails.
    server.answer(Mode::HangUp);
    QString response;
    EXPECT_FALSE(inet->Post(QStringLiteral("127.0.0.1:%1").arg(server.port()), "/x.asp", "a=1", response));
    // The socket opened but the TLS handshake did not finish, which counts as a failed connection,
    // unlike the silent server above.
    EXPECT_EQ(response, FAILED_CONNECT);
    ASSERT_EQ(server.requests().size(), 1);
    ASSERT_FALSE(server.requests().first().isEmpty());
    EXPECT_EQ(static_cast<unsigned char>(server.requests().first().at(0)), 0x16); // TLS handshake record
}

TEST_F(Inet, AServerWhoseCertificateIsNotTrustedGetsNothing)
{
    server.answer(Mode::TlsReply, qvtest::LoopbackServer::reply("200 OK", "1"));
    QString response;
    EXPECT_FALSE(inet->Post(QStringLiteral("https://127.0.0.1:%1").arg(server.port()), "/x.asp", "SECRET=1", response));
    EXPECT_EQ(response, FAILED_CONNECT);
    // The certificate is checked during the handshake, before any HTTP byte, so the body never
    // leaves the client.
    EXPECT_TRUE(server.requests().isEmpty());
    // The server thread counts the refusal after the client has already given up.
    EXPECT_TRUE(qvtest::waitUntil([&] { return server.refusedHandshakes() == 1; }, 2000));
}

TEST_F(Inet, AServerCertificateInTheTrustFileIsSpokenTo)
{
    server.answer(Mode::TlsReply, qvtest::LoopbackServer::reply("200 OK", "1"));
    ASSERT_TRUE(server.writeCertificate(env.path("support.pem")));
    registry::RegistryKey key;
    ASSERT_EQ(registry::RegistryKey::open(registry::LocalMachine, "SOFTWARE\\Wexholm\\Quorvale", key), registry::Ok);
    // The trust file is read at every post, so the object made in SetUp picks up the new setting.
    key.setValue("InetTrustFile", registry::StringType, registry::stringData(env.path("support.pem")));
    QString response;
    // The bare address becomes https, so this success also shows that default working with a
    // trusted certificate.
    EXPECT_TRUE(inet->Post(QStringLiteral("127.0.0.1:%1").arg(server.port()), "/x.asp", "SECRET=1", response));
    EXPECT_EQ(response, "1");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests().first().endsWith("SECRET=1"));
    // A name the certificate was not made for is still refused, and nothing is sent to it.
    EXPECT_FALSE(inet->Post(QStringLiteral("https://localhost:%1").arg(server.port()), "/x.asp", "SECRET=2", response));
    // The list still holds the first, accepted post, so its contents are searched instead of
    // expecting it to be empty.
    for (const QByteArray& r : server.requests())
        EXPECT_FALSE(r.contains("SECRET=2"));
}

TEST_F(Inet, AddressesThatCouldCarryOtherTextAreRefusedUnsent)
{
    // A good answer is ready, so an address that slipped through would show up as a success and a
    // recorded request.
    server.answer(Mode::Reply, qvtest::LoopbackServer::reply("200 OK", "1"));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    // The first five sites are refused in InetConnect and give the connect text. The last two have
    // a good site but a page with spaces or line breaks, which PostRequest refuses with the post
    // text.
    const struct {
        QString site;
        QString page;
        QString text;
    } cases[] = {
        {"", "/x.asp", FAILED_CONNECT},
        {"ftp://" + host, "/x.asp", FAILED_CONNECT},
        {"file:///etc", "/passwd", FAILED_CONNECT},
        {"http://user:pw@" + host, "/x.asp", FAILED_CONNECT},
        {"http://" + host + "\r\nX-Evil: 1", "/x.asp", FAILED_CONNECT},
        {"http://" + host, "/x.asp HTTP/1.0\r\nX-Evil: 1", FAILED_POST},
        {"http://" + host, "/x .asp", FAILED_POST},
    };
    for (const auto& c : cases) {
        QString response = "left over";
        EXPECT_FALSE(inet->Post(c.site, c.page, "a=1", response)) << c.site.toStdString();
        EXPECT_EQ(response, c.text) << c.site.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// Each Post builds its own connection object, so the second call carries nothing over from the
// first.
TEST_F(Inet, OneObjectServesManyPosts)
{
    server.answer(Mode::Reply, qvtest::LoopbackServer::reply("200 OK", "http://127.0.0.1/receive.asp"));
    QString address;
    ASSERT_TRUE(post("QVSHELL=FAULT", address));
    server.answer(Mode::Reply, qvtest::LoopbackServer::reply("200 OK", "1 received"));
    QString response;
    // The page is given without a leading slash on purpose; the request line checked below shows
    // that one was added.
    ASSERT_TRUE(post("USER=" + inet->EncodeStr("a b"), response, "receive.asp"));
    EXPECT_TRUE(response.startsWith('1'));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(parse(server.requests().at(1)).requestLine, "POST /receive.asp HTTP/1.1");
}

} // namespace
