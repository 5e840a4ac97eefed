// Creation of component classes by class name or class id from the program folder's libraries.
#pragma once

#include "Export.h"
#include "com/ComError.h"
#include "com/Unknown.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace com {

// One creatable class of a component library.
struct ClassEntry {
    const char* className; // "qvRecorder.CServer"
    Guid clsid;
    IUnknown* (*create)(); // a new object with one reference, owned by the caller
};

// The folder of the running program: where the user's components are.
QV_PLATFORM_EXPORT QString programFolder();

// Creates an object by class name (case-insensitive) or class id, looking the class up in
// the component libraries of the program folder; fails with error 429 when there is none.
QV_PLATFORM_EXPORT ComPtr<IUnknown> CreateObject(const QString& className);
QV_PLATFORM_EXPORT ComPtr<IUnknown> CreateObject(const Guid& clsid);

template <class I> ComPtr<I> CreateObject(const QString& className)
{
    auto o = CreateObject(className).as<I>();
    if (!o)
        throw ComError(ERR_TYPE_MISMATCH, className);
    return o;
}
template <class I> ComPtr<I> CreateObject(const Guid& clsid)
{
    auto o = CreateObject(clsid).as<I>();
    if (!o)
        throw ComError(ERR_TYPE_MISMATCH, clsid.toString());
    return o;
}

// A library file of the program folder, loaded and kept loaded.
struct QV_PLATFORM_EXPORT ComponentLibrary {
    QString path;
    void* handle = nullptr;
    bool isComponent = false;  // exports DllRegisterServer and a class table
    QList<ClassEntry> classes; // its class table, read when it was loaded
};

// Loads a library file (kept loaded for the run); null on failure.
QV_PLATFORM_EXPORT const ComponentLibrary* loadLibrary(const QString& path);
// The program folder's ".so" files (any case), loaded; the folder is listed again whenever it
// changed (a file added, removed or renamed).
QV_PLATFORM_EXPORT QList<const ComponentLibrary*> scanProgramFolder();
// A library's classes (empty for a library that is not a component).
QV_PLATFORM_EXPORT QList<ClassEntry> classesOf(const ComponentLibrary& lib);
// Looks up an exported symbol of a loaded library, only if the library itself defines it.
QV_PLATFORM_EXPORT void* librarySymbol(const ComponentLibrary& lib, const char* name);
// Runs the cleanup export of every component library loaded so far; the shell calls it
// before QApplication ends.
QV_PLATFORM_EXPORT void cleanupLibraries();

} // namespace com
