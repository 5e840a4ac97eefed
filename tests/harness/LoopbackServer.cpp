// A small HTTP server on 127.0.0.1 for the post tests: records each request, answers as told.
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace qvtest {

namespace {
// Waits up to ms for data; false when nothing came.
bool readable(int fd, int ms)
{
    pollfd p{fd, POLLIN, 0};
    // A closed connection also makes poll return a positive count, so the caller's next recv sees
    // the end instead of waiting on. A timeout and a poll error both give false.
    return ::poll(&p, 1, ms) > 0;
}

// The length of the request so far when its headers and body are all in, else -1.
qsizetype completeLength(const QByteArray& data)
{
    // For "POST / HTTP/1.1", a line end and "Content-Length: 5", the blank line is found at 34, so
    // the request is complete at 34 + 4 + 5 = 43 bytes.
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return -1;
    // Without a Content-Length line the body counts as empty and the request ends at the blank
    // line.
    qsizetype length = 0;
    for (const QByteArray& line : data.left(end).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    const qsizetype total = end + 4 + length;
    return data.size() >= total ? total : -1;
}
// A fresh key and a self-signed certificate for 127.0.0.1, made for each server.
SSL_CTX* selfSignedContext()
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from an hour ago to an hour ahead, which leaves room for small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    // Clients match an IP address against subjectAltName, and CA:TRUE lets the certificate serve
    // as its own trust anchor.
    for (const char* ext : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"}) {
        const QByteArray e(ext);
        const qsizetype eq = e.indexOf('=');
        if (X509_EXTENSION* x = X509V3_EXT_conf(nullptr, &v3, e.left(eq).data(), e.mid(eq + 1).data())) {
            X509_add_ext(cert, x, -1);
            X509_EXTENSION_free(x);
        }
    }
    // Signed last, since the signature covers the names, dates, key and extensions set above.
    X509_sign(cert, key, EVP_sha256());
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    // The context holds its own references to the certificate and key, so these release only the
    // local ones.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ctx;
}
} // namespace

LoopbackServer::LoopbackServer()
{
    // TLS writes to a client that broke off would end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads which one it was.
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 8) != 0)
        throw std::runtime_error("loopback server cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    context_ = selfSignedContext();
    // The thread starts last because it uses the listener and the context at once.
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer()
{
    stop_ = true;
    // The thread must have ended before the socket and the context it uses are released.
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

bool LoopbackServer::writeCertificate(const QString& path) const
{
    // A borrowed pointer that the context still owns, so it is not freed here.
    X509* cert = SSL_CTX_get0_certificate(static_cast<SSL_CTX*>(context_));
    FILE* f = std::fopen(path.toLocal8Bit().constData(), "w");
    if (!f)
        return false;
    const bool ok = cert && PEM_write_X509(f, cert) == 1;
    std::fclose(f);
    return ok;
}

void LoopbackServer::answer(Mode mode, QByteArray reply)
{
    std::lock_guard lock(mutex_);
    mode_ = mode;
    replies_ = {std::move(reply)};
}

void LoopbackServer::answerEach(Mode mode, QList<QByteArray> replies)
{
    std::lock_guard lock(mutex_);
    mode_ = mode;
    replies_ = std::move(replies);
}

// The caller holds mutex_. The last reply stays in the list and repeats: with A and B queued,
// three requests get A, B, B. An empty list gives an empty reply.
QByteArray LoopbackServer::nextReply()
{
    if (replies_.isEmpty())
        return QByteArray();
    return replies_.size() > 1 ? replies_.takeFirst() : replies_.first();
}

QList<QByteArray> LoopbackServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

QByteArray LoopbackServer::reply(const QByteArray& status, const QByteArray& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void LoopbackServer::run()
{
    // Clients are served one after another on this thread; the 50 ms wait lets the loop notice
    // stop_ when nobody connects.
    while (!stop_) {
        if (!readable(listener_, 50))
            continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client >= 0) {
            Mode mode;
            {
                std::lock_guard lock(mutex_);
                mode = mode_;
            }
            if (mode == Mode::TlsReply)
                serveTls(client);
            else
                serve(client);
            ::close(client);
        }
    }
}

void LoopbackServer::serve(int client)
{
    Mode mode;
    QByteArray reply;
    {
        std::lock_guard lock(mutex_);
        mode = mode_;
        reply = nextReply();
        // The entry is added before any byte arrives, so a connection that sends nothing is
        // recorded too.
        requests_.append(QByteArray());
    }
    QByteArray got;
    char buffer[4096];
    while (!stop_ && completeLength(got) < 0) {
        if (!readable(client, 50))
            continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        got.append(buffer, n);
        {
            std::lock_guard lock(mutex_);
            // Only this thread appends, so the last entry is still this connection's; a test can
            // read a partly received request.
            requests_.last() = got;
        }
        // Hangs up after the first bytes, whether or not the request is complete.
        if (mode == Mode::HangUp)
            return;
    }
    switch (mode) {
    case Mode::Reply:
        ::send(client, reply.constData(), reply.size(), MSG_NOSIGNAL);
        break;
    // Half the bytes go out, so a reply built by reply() breaks off before the length its header
    // promises: 50 of 101, for example.
    case Mode::CloseMidway:
        ::send(client, reply.constData(), reply.size() / 2, MSG_NOSIGNAL);
        break;
    case Mode::Silent:
        // Holds the connection open until the client gives up.
        while (!stop_) {
            // Whatever the client still sends is thrown away; a recv result of 0 or less means it
            // has gone.
            if (readable(client, 50) && ::recv(client, buffer, sizeof buffer, 0) <= 0)
                break;
        }
        break;
    // HangUp comes here when no byte arrived; TlsReply only when the mode changed after run() had
    // chosen this path.
    case Mode::HangUp:
    case Mode::TlsReply:
        break;
    }
}

void LoopbackServer::serveTls(int client)
{
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) == 1) {
        QByteArray got;
        char buffer[4096];
        while (completeLength(got) < 0) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        QByteArray reply;
        {
            std::lock_guard lock(mutex_);
            // Recorded once, after reading ends, unlike the growing entry in serve().
            requests_.append(got);
            reply = nextReply();
        }
        SSL_write(ssl, reply.constData(), static_cast<int>(reply.size()));
        SSL_shutdown(ssl);
    } else {
        // Counts handshakes that did not complete, such as when the client rejects the
        // certificate; these add no request and use up no reply.
        ++refusedHandshakes_;
    }
    SSL_free(ssl);
}

} // namespace qvtest
