// The session component's start-up module. Its session, name and version text are common's.
#include "mSessions.h"

#include "clsValidate.h"

namespace qvSessions {

clsValidate& VALIDATOR()
{
    // Holds no data, so one instance for the library's lifetime serves every caller.
    static clsValidate validator;
    return validator;
}

} // namespace qvSessions
