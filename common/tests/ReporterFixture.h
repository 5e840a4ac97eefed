// The interface of the fixture component that carries its own copy of common/.
#pragma once

#include "QuorvaleSession.h"

namespace fx {

inline constexpr com::Guid CLSID_Reporter{"{6C0B7A52-3E1D-4F0A-9B5E-2D7C4A1E8F30}"};

struct IReporter : com::IUnknown {
    static constexpr com::Guid IID{"{0E4D2B91-7A6C-4C35-8E1F-5B9A3D2C7E64}"};
    // Keeps obj as the component's session.
    virtual void Keep(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    // Fails, reporting one frame with raise type 0.
    virtual void Fail() = 0;
};

} // namespace fx
