// The single-instance lock and socket.
#include "system/SingleInstance.h"

#include "registry/RegistryStore.h"
#include "system/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sys {

namespace {
constexpr int waitMs = 1000;
// How long a second copy waits for a running copy that has the lock to answer.
constexpr int startingWaitMs = 10000;
const QByteArray activateRequest = "activate\n";
const QByteArray acknowledge = "ok\n";

constexpr int lockBusy = -1, noLockFile = -2;

int openLockFile()
{
    const QString path = SingleInstance::lockPath();
    makePrivateFolder(QFileInfo(path).absolutePath());
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// The whole file, locked for writing. An open file's own lock (not the process's): it ends
// with the descriptor, and two in one process exclude each other as two processes do.
struct flock wholeFile()
{
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    return l;
}

// The lock file held; lockBusy when another copy holds it; noLockFile when there can be none
// (a store folder that takes no file), where each copy runs as if alone.
int takeLock()
{
    const int fd = openLockFile();
    if (fd < 0)
        return noLockFile;
    struct flock l = wholeFile();
    if (::fcntl(fd, F_OFD_SETLK, &l) != 0) {
        ::close(fd);
        return lockBusy;
    }
    return fd;
}

// Whether another copy holds the lock, without taking it.
bool lockHeld()
{
    const int fd = openLockFile();
    if (fd < 0)
        return false;
    struct flock l = wholeFile();
    const bool held = ::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool sendActivate()
{
    QLocalSocket socket;
    const QDeadlineTimer starting(startingWaitMs);
    for (;;) {
        socket.connectToServer(SingleInstance::socketName());
        if (socket.waitForConnected(waitMs))
            break;
        // The copy that holds the lock listens a moment after it took it; a copy that ended
        // meanwhile answers no more.
        if (starting.hasExpired() || !lockHeld())
            return false;
        QThread::msleep(20);
    }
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

SingleInstance::~SingleInstance()
{
    delete server_;
    if (lock_ >= 0)
        ::close(lock_);
}

QString SingleInstance::socketName()
{
    // Named from the store's real place: copies that reach one store by different paths (a
    // linked folder) share its lock, and so its socket.
    const QFileInfo named(registry::registryStorePath());
    const QString folder = QFileInfo(named.absolutePath()).canonicalFilePath();
    const QString store = folder.isEmpty() ? named.absoluteFilePath() : folder + QLatin1Char('/') + named.fileName();
    const QByteArray hash = QCryptographicHash::hash(store.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("qvShell-") + QString::fromLatin1(hash);
}

QString SingleInstance::lockPath()
{
    return QFileInfo(registry::registryStorePath()).absoluteFilePath() + QStringLiteral(".lock");
}

bool SingleInstance::isRunning() const
{
    return lock_ == lockBusy && lockHeld();
}

bool SingleInstance::claim()
{
    if (lock_ == lockBusy)
        lock_ = takeLock();
    return lock_ != lockBusy;
}

bool SingleInstance::activateRunning() const
{
    return sendActivate();
}

bool SingleInstance::isListening() const
{
    return server_ && server_->isListening();
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    if (!claim())
        return false;
    const QString name = socketName();
    QLocalServer::removeServer(name); // the lock is ours: a socket there is a dead copy's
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
