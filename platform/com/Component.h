// What every component library declares: its class table, its entry points, its cleanup and
// its version text. Include in the component's own code only (never in the platform).
#pragma once

#include "com/ComError.h"
#include "com/Factory.h"
#include "com/Unknown.h"

#include <QString>
#include <functional>
#include <iterator>
#include <vector>

#define QV_ENTRY extern "C" __attribute__((visibility("default")))

namespace com {

namespace detail {
// Per library: component libraries are built with hidden inline symbols.
inline std::vector<std::function<void()>>& cleanups()
{
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace detail

// Registers the release of a component-wide reference (the session, ...); run, newest
// first, by the library's cleanup export before the application ends. A release must be
// safe to run again: it stays registered, so a reference taken after one cleanup is let go
// by the next one as well.
inline void atCleanup(std::function<void()> release)
{
    detail::cleanups().push_back(std::move(release));
}

inline void runCleanups()
{
    // A copy: a release may register another.
    const auto list = detail::cleanups();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

template <class T> IUnknown* createInstance()
{
    auto* object = new T();
    return static_cast<IUnknown*>(object->QueryInterface(IUnknown::IID));
}

#if defined(QV_VERSION_MAJOR)
// The component's version text: major, minor and revision joined by ".".
inline QString versionText()
{
    return QStringLiteral("%1.%2.%3").arg(QV_VERSION_MAJOR).arg(QV_VERSION_MINOR).arg(QV_VERSION_REVISION);
}
#endif

#if defined(QV_COMPONENT_NAME)
// The component's file name without extension, as its error reports name it.
inline QString componentName()
{
    return QStringLiteral(QV_COMPONENT_NAME);
}
#endif

} // namespace com

// One entry of a class table: QV_CLASS("qvRecorder.CServer", qvRecorder::CLSID_CServer, CServer)
#define QV_CLASS(name, clsid, Type)                                                                                    \
    com::ClassEntry                                                                                                    \
    {                                                                                                                  \
        name, clsid, &com::createInstance<Type>                                                                        \
    }

// The class table and the entry points of a component library; once per library.
#define QV_CLASS_TABLE(...)                                                                                            \
    namespace {                                                                                                        \
    const com::ClassEntry qvClassEntries[] = {__VA_ARGS__};                                                            \
    }                                                                                                                  \
    QV_ENTRY int32_t DllRegisterServer()                                                                               \
    {                                                                                                                  \
        return 0;                                                                                                      \
    }                                                                                                                  \
    QV_ENTRY const com::ClassEntry* QvClassTable(int32_t* count)                                                       \
    {                                                                                                                  \
        *count = static_cast<int32_t>(std::size(qvClassEntries));                                                      \
        return qvClassEntries;                                                                                         \
    }                                                                                                                  \
    QV_ENTRY int32_t DllGetClassObject(const com::Guid* clsid, com::IUnknown** out)                                    \
    {                                                                                                                  \
        *out = nullptr;                                                                                                \
        for (const auto& e : qvClassEntries)                                                                           \
            if (e.clsid == *clsid) {                                                                                   \
                *out = e.create();                                                                                     \
                return 0;                                                                                              \
            }                                                                                                          \
        return static_cast<int32_t>(0x80040111); /* class not available */                                             \
    }                                                                                                                  \
    QV_ENTRY void QvCleanup()                                                                                          \
    {                                                                                                                  \
        com::runCleanups();                                                                                            \
    }
