// The single-instance socket.
#include "system/SingleInstance.h"

#include "registry/RegistryStore.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace sys {

namespace {
constexpr int waitMs = 1000;
const QByteArray activateRequest = "activate\n";
const QByteArray acknowledge = "ok\n";

bool sendActivate(bool request)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::socketName());
    if (!socket.waitForConnected(waitMs))
        return false;
    if (!request)
        return true;
    socket.write(activateRequest);
    if (!socket.waitForBytesWritten(waitMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(waitMs))
            return false;
    return socket.readLine() == acknowledge;
}
} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketName()
{
    const QString store = QFileInfo(registry::registryStorePath()).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(store.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("qvShell-") + QString::fromLatin1(hash);
}

bool SingleInstance::isRunning() const
{
    return sendActivate(false);
}

bool SingleInstance::activateRunning() const
{
    return sendActivate(true);
}

bool SingleInstance::isListening() const
{
    return server_ && server_->isListening();
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    if (isRunning())
        return false;
    const QString name = socketName();
    QLocalServer::removeServer(name); // left behind by a copy that ended abnormally
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this, server] {
        while (QLocalSocket* client = server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                while (client->canReadLine()) {
                    if (client->readLine() == activateRequest) {
                        client->write(acknowledge);
                        client->flush();
                        emit activationRequested();
                    }
                }
            });
        }
    });
    server_ = server;
    return true;
}

} // namespace sys
