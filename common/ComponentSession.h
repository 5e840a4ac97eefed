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

// The open database of a session: obj's sysDB, or error 91 when there is no session or no
// database.
com::ComPtr<IwbnDatabase> databaseOf(const com::ComPtr<IQuorvaleGlobalSession>& obj);
// The open database of the component's own session, under the same rule.
com::ComPtr<IwbnDatabase> database();

// The component's session's colour setting as a colour number; error 91 without a session.
int32_t sessionColor(int32_t setting);

// The component's help file, set when its public class is created.
QString helpFile();
void setHelpFile(const QString& file);

// The component's file name without extension ("qvSessions"), as its reports name it.
QString componentName();
// Major, minor and revision without leading zeros, joined by "." ("1.4.3").
QString versionText();

} // namespace qvcommon
