// Contracts of the runtime's fixture components.
#pragma once

#include "com/Events.h"
#include "com/Unknown.h"

#include <QString>

namespace fx {

inline constexpr com::Guid CLSID_Alpha{"{6A1F3C20-0000-4000-8000-0000000000A1}"};
inline constexpr com::Guid CLSID_Beta{"{6A1F3C20-0000-4000-8000-0000000000B1}"};
inline constexpr com::Guid CLSID_Hidden{"{6A1F3C20-0000-4000-8000-0000000000C1}"};

struct ICounter : com::IUnknown {
    static constexpr com::Guid IID{"{6A1F3C20-0000-4000-8000-000000000101}"};
    virtual int32_t Value() = 0;
    virtual void setValue(int32_t RHS) = 0;
    // Raises Changed to every sink; the sinks may change inNewValue by reference.
    virtual int32_t Bump(int32_t inBy) = 0;
    // Always fails with number 1234, source "fxAlpha.CServer", description "bump refused".
    virtual void Fail() = 0;
};

struct INamed : com::IUnknown {
    static constexpr com::Guid IID{"{6A1F3C20-0000-4000-8000-000000000102}"};
    virtual QString Name() = 0;
};

struct INotOffered : com::IUnknown {
    static constexpr com::Guid IID{"{6A1F3C20-0000-4000-8000-000000000103}"};
    virtual void Nothing() = 0;
};

struct CounterEvents : com::IUnknown {
    static constexpr com::Guid IID{"{6A1F3C20-0000-4000-8000-000000000104}"};
    virtual void Changed(int32_t& inNewValue, bool& Cancel) = 0;
};

// Lets a test see an object's destruction.
struct ILifeProbe : com::IUnknown {
    static constexpr com::Guid IID{"{6A1F3C20-0000-4000-8000-000000000105}"};
    virtual void setOnDestroy(void (*fn)(void*), void* context) = 0;
};

} // namespace fx
