// The program folder's component libraries: scanning, loading, class lookup and creation.
#include "com/Factory.h"

#include "com/ComError.h"
#include "com/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <dlfcn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace com {

namespace {

using RegisterFn = int32_t (*)();
using ClassTableFn = const ClassEntry* (*)(int32_t*);
using CleanupFn = void (*)();
using StringTableFn = const StringEntry* (*)();

// Every library loaded in this run, by canonical path; libraries stay loaded.
QMap<QString, std::shared_ptr<ComponentLibrary>>& loaded()
{
    static QMap<QString, std::shared_ptr<ComponentLibrary>> libs;
    return libs;
}

// The class table a component library exports, read once when it is loaded.
QList<ClassEntry> readClassTable(const ComponentLibrary& lib)
{
    QList<ClassEntry> out;
    if (!lib.isComponent)
        return out;
    auto table = reinterpret_cast<ClassTableFn>(librarySymbol(lib, "QvClassTable"));
    if (!table)
        return out;
    int32_t n = 0;
    const ClassEntry* e = table(&n);
    for (int32_t i = 0; i < n; ++i)
        out.append(e[i]);
    return out;
}

template <class Match> ComPtr<IUnknown> createFirst(Match match, const QString& what)
{
    for (const ComponentLibrary* lib : scanProgramFolder())
        for (const ClassEntry& e : lib->classes)
            if (match(e))
                return ComPtr<IUnknown>::adopt(e.create());
    throw ComError(ERR_CANNOT_CREATE, what);
}

} // namespace

QString programFolder()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return QDir::currentPath();
    buf[n] = 0;
    return QFileInfo(QString::fromLocal8Bit(buf)).absolutePath();
}

void* librarySymbol(const ComponentLibrary& lib, const char* name)
{
    if (!lib.handle)
        return nullptr;
    void* sym = ::dlsym(lib.handle, name);
    if (!sym)
        return nullptr;
    // dlsym also searches the library's dependencies: only its own definitions count.
    Dl_info info{};
    if (!::dladdr(sym, &info) || !info.dli_fname)
        return nullptr;
    // A loaded library's name is the canonical path it was opened by: most answers need no lookup.
    const QString owner = QString::fromLocal8Bit(info.dli_fname);
    if (owner == lib.path)
        return sym;
    return QFileInfo(owner).canonicalFilePath() == QFileInfo(lib.path).canonicalFilePath() ? sym : nullptr;
}

namespace {

// Loads the library of a canonical path once.
const ComponentLibrary* loadCanonical(const QString& canonical)
{
    auto& libs = loaded();
    if (auto it = libs.constFind(canonical); it != libs.constEnd())
        return it->get();
    void* handle = ::dlopen(QFile::encodeName(canonical).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto lib = std::make_shared<ComponentLibrary>();
    lib->path = canonical;
    lib->handle = handle;
    lib->isComponent = librarySymbol(*lib, "DllRegisterServer") && librarySymbol(*lib, "QvClassTable");
    lib->classes = readClassTable(*lib);
    libs.insert(canonical, lib);
    return lib.get();
}

} // namespace

const ComponentLibrary* loadLibrary(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? nullptr : loadCanonical(canonical);
}

namespace {

// The last listing of the program folder, with the folder's times when it was read.
struct FolderListing {
    QString folder;
    struct stat st {};
    bool settled = false;
    QList<const ComponentLibrary*> libs;

    bool sameFolder(const QString& path, const struct stat& now) const
    {
        return settled && path == folder && now.st_ino == st.st_ino && now.st_dev == st.st_dev &&
               now.st_mtim.tv_sec == st.st_mtim.tv_sec && now.st_mtim.tv_nsec == st.st_mtim.tv_nsec &&
               now.st_ctim.tv_sec == st.st_ctim.tv_sec && now.st_ctim.tv_nsec == st.st_ctim.tv_nsec;
    }
};

FolderListing& lastListing()
{
    static FolderListing listing;
    return listing;
}

// A listing may stand for the folder while its times stay, once they are older than the
// file system's clock step: a change within the same step would leave them as they were.
constexpr time_t SETTLED_SECONDS = 2;

} // namespace

QList<const ComponentLibrary*> scanProgramFolder()
{
    // The program's folder comes resolved from the system: a file in it that is no link is
    // named canonically by the folder and its name, without a lookup.
    const QString folder = programFolder();
    struct stat st {};
    const bool known = ::stat(QFile::encodeName(folder).constData(), &st) == 0;
    auto& last = lastListing();
    if (known && last.sameFolder(folder, st))
        return last.libs;
    QList<const ComponentLibrary*> out;
    QDir dir(folder);
    const auto files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& f : files) {
        if (!f.fileName().endsWith(QLatin1String(".so"), Qt::CaseInsensitive))
            continue;
        const ComponentLibrary* lib =
            f.isSymLink() ? loadLibrary(f.absoluteFilePath()) : loadCanonical(folder + QLatin1Char('/') + f.fileName());
        if (lib)
            out.append(lib);
    }
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    last.folder = folder;
    last.st = st;
    last.settled = known && now.tv_sec - std::max(st.st_mtim.tv_sec, st.st_ctim.tv_sec) > SETTLED_SECONDS;
    last.libs = out;
    return out;
}

QList<ClassEntry> classesOf(const ComponentLibrary& lib)
{
    return lib.classes;
}

ComPtr<IUnknown> CreateObject(const QString& className)
{
    return createFirst(
        [&](const ClassEntry& e) { return className.compare(QLatin1String(e.className), Qt::CaseInsensitive) == 0; },
        className);
}

ComPtr<IUnknown> CreateObject(const Guid& clsid)
{
    return createFirst([&](const ClassEntry& e) { return e.clsid == clsid; }, clsid.toString());
}

void cleanupLibraries()
{
    for (const auto& lib : loaded())
        if (lib->isComponent)
            if (auto fn = reinterpret_cast<CleanupFn>(librarySymbol(*lib, "QvCleanup")))
                fn();
}

QList<QPair<int32_t, QString>> readStringTable(const QString& libraryPath, bool* ok)
{
    QList<QPair<int32_t, QString>> out;
    StringTableFn fn = nullptr;
    if (libraryPath.isEmpty()) {
        // The running program's own table, when its executable exports one.
        ComponentLibrary self;
        self.path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        self.handle = ::dlopen(nullptr, RTLD_NOW);
        fn = reinterpret_cast<StringTableFn>(librarySymbol(self, "QvStringTable"));
    } else if (const ComponentLibrary* lib = loadLibrary(libraryPath)) {
        fn = reinterpret_cast<StringTableFn>(librarySymbol(*lib, "QvStringTable"));
    }
    if (ok)
        *ok = fn != nullptr;
    if (!fn)
        return out;
    for (const StringEntry* e = fn(); e->text; ++e)
        out.append({e->id, QString::fromUtf8(e->text)});
    return out;
}

} // namespace com
