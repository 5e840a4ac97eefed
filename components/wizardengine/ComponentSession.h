// The component-wide session (local until common/ lands with the shared one).
#pragma once

#include "QuorvaleSession.h"

namespace qvcommon {

// The session last handed to the component; released by the component's cleanup.
com::ComPtr<IQuorvaleGlobalSession> session();
void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj);

} // namespace qvcommon
