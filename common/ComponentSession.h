// The component-wide session, name and version text of the deliverable that compiles this in.
#pragma once

#include "QuorvaleSession.h"

#include <QString>

namespace qvcommon {

// The session last handed to this component; empty until then and after its cleanup.
com::ComPtr<IQuorvaleGlobalSession> session();
// Keeps obj as the component's session (replacing the one before); the library's cleanup
// export releases it.
void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj);

// The component's file name without extension ("qvSessions"), as its reports name it.
QString componentName();
// Major, minor and revision without leading zeros, joined by "." ("1.4.3").
QString versionText();

} // namespace qvcommon
