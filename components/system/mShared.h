// Library-wide values of qvAPI (version text, session slot) and its two error styles.
#pragma once

#include "QuorvaleSession.h"

#include "com/ComError.h"

#include <QString>

namespace qvAPI::mShared {

// "2.0.17": built once, when the library is first used.
QString ComponentVersion();

// The session last handed to CFiles.CompactPath or CFiles.DocLaunch; empty until then.
com::ComPtr<IQuorvaleGlobalSession> Session();
void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj);

// Reporting style, called inside a catch block: reports the error in flight through the
// session slot (raise type 0) and raises it again. Without a session it is raised again only.
[[noreturn]] void ReportAndRaise(const QString& inModule, const QString& inProcedure);

// Prefixing style, called inside a catch block: raises the error in flight again with
// "WINAPI:" + class + ":" + procedure + "()." in front of its source.
[[noreturn]] void RaisePrefixed(const QString& inClass, const QString& inProcedure);

// The part of a text before its first NUL.
QString TrimNulls(const QString& sText);

} // namespace qvAPI::mShared
