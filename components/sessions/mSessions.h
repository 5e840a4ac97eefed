// The session component's start-up module: the shared validator. Session, name and version text are common's.
#pragma once

namespace qvSessions {

class clsValidate;

// The component's one validator for time texts, made at the first call.
clsValidate& VALIDATOR();

} // namespace qvSessions
