// A small HTTP server on 127.0.0.1 for the post tests: records each request, answers as told.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

namespace qvtest {

class LoopbackServer {
public:
    enum class Mode {
        Reply,       // sends the reply text whole, then closes
        CloseMidway, // sends the first half of the reply text, then closes
        Silent,      // reads the request and never answers
        HangUp,      // closes as soon as the first bytes arrive
        TlsReply,    // as Reply, over TLS with a self-signed certificate
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void answer(Mode mode, QByteArray reply = QByteArray());
    // Each connection gets the next reply; the last one answers every connection after it.
    void answerEach(Mode mode, QList<QByteArray> replies);
    int port() const { return port_; }
    // Everything each connection sent, in order.
    QList<QByteArray> requests() const;
    // Writes the certificate the TLS modes show (self-signed, for 127.0.0.1) as PEM.
    bool writeCertificate(const QString& path) const;
    // TLS handshakes the client broke off.
    int refusedHandshakes() const { return refusedHandshakes_; }

    // A reply with the given status line, the body and its length.
    static QByteArray reply(const QByteArray& status, const QByteArray& body);

private:
    void run();
    void serve(int client);
    void serveTls(int client);

    void* context_ = nullptr; // the TLS context with its key and certificate, made once
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> refusedHandshakes_{0};
    mutable std::mutex mutex_;
    Mode mode_ = Mode::Reply;
    QList<QByteArray> replies_;
    QByteArray nextReply(); // under the mutex
    QList<QByteArray> requests_;
    std::thread thread_;
};

} // namespace qvtest
