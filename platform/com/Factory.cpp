// The program folder's component libraries: scanning, loading, class lookup and creation.
#include "com/Factory.h"

#include "com/ComError.h"
#include "com/StringTable.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <dlfcn.h>
#include <unistd.h>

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

QList<ClassEntry> tableOf(const ComponentLibrary& lib)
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
        for (const ClassEntry& e : tableOf(*lib))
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
    const QString owner = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
    return owner == QFileInfo(lib.path).canonicalFilePath() ? sym : nullptr;
}

const ComponentLibrary* loadLibrary(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return nullptr;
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
    libs.insert(canonical, lib);
    return lib.get();
}

QList<const ComponentLibrary*> scanProgramFolder()
{
    QList<const ComponentLibrary*> out;
    QDir dir(programFolder());
    const auto files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& f : files) {
        if (!f.fileName().endsWith(QLatin1String(".so"), Qt::CaseInsensitive))
            continue;
        if (const ComponentLibrary* lib = loadLibrary(f.absoluteFilePath()))
            out.append(lib);
    }
    return out;
}

QList<ClassEntry> classesOf(const ComponentLibrary& lib)
{
    return tableOf(lib);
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
