// Temporary per-test folders and environment.
#include "TestEnv.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "com/Factory.h"

namespace qvtest {

namespace {
// Gives a test its own folders by pointing process-wide environment variables into a temporary
// folder, and puts the old values back afterwards. Helpers write and read whole files, and a guard
// sets the immutable flag on a path for its lifetime. This table and saved_ share their index, so
// both must keep the same length and order. As the environment is shared, TempEnv objects that
// overlap must end in reverse order of creation.
const char* const vars[7] = {"HOME",           "XDG_CONFIG_HOME",   "XDG_DATA_HOME",    "XDG_STATE_HOME",
                             "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "QUORVALE_REGISTRY"};
}

TempEnv::TempEnv()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir root(dir_.path());
    for (const char* sub :
         {"home", "home/.config", "home/.local/share", "home/.local/state", "home/.cache", "home/Documents", "data"})
        root.mkpath(QLatin1String(sub));
    for (int i = 0; i < 7; ++i)
        saved_[i] = qgetenv(vars[i]);
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home() + QLatin1String("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home() + QLatin1String("/.local/share")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(home() + QLatin1String("/.local/state")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home() + QLatin1String("/.cache")));
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(home() + QLatin1String("/Documents")));
    qputenv("QUORVALE_REGISTRY", QFile::encodeName(registryPath()));
}

TempEnv::~TempEnv()
{
    for (int i = 0; i < 7; ++i) {
        // Null marks a variable that was not set before; it is removed again rather than left
        // defined but empty.
        if (saved_[i].isNull())
            qunsetenv(vars[i]);
        else
            qputenv(vars[i], saved_[i]);
    }
}

QString TempEnv::home() const
{
    return dir_.path() + QLatin1String("/home");
}
QString TempEnv::registryPath() const
{
    return dir_.path() + QLatin1String("/registry.sqlite");
}
QString TempEnv::dataFolder() const
{
    return dir_.path() + QLatin1String("/data");
}
QString TempEnv::path(const QString& relative) const
{
    return dir_.filePath(relative);
}

QString testFolder()
{
    return com::programFolder();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

namespace {
bool setImmutableFlag(const QString& path, bool on)
{
    // Read-only because a folder cannot be opened for writing, and the flag calls need only a
    // descriptor.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The set call replaces all flags, so the current ones are read first and only the
        // immutable bit changes.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
} // namespace

Immutable::Immutable(const QString& path) : path_(path), active_(setImmutableFlag(path, true)) {}

Immutable::~Immutable()
{
    // Cleared only if this guard set it. An immutable file cannot be deleted, so a guard on a path
    // inside a TempEnv must end before that TempEnv does.
    if (active_)
        setImmutableFlag(path_, false);
}

} // namespace qvtest
