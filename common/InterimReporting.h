// Stand-in for the shared error helper until it lands: the component's session and one frame per level.
#pragma once

#include "QuorvaleSession.h"

#include <QString>
#include <QVariantList>

namespace qvcommon::interim {

// The session last handed to this component; released by the library's cleanup.
com::ComPtr<IQuorvaleGlobalSession> session();
void setSession(const com::ComPtr<IQuorvaleGlobalSession>& obj);

// Reports the exception in flight as one frame (raise type 0) through the session and throws it again.
[[noreturn]] void reraise(const QString& module, const QString& procedure, QVariantList diagnostics = {});

} // namespace qvcommon::interim
