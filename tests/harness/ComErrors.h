// errorOf: the error number a call raises, for the tests of members that must fail with one.
#pragma once

#include "com/ComError.h"

#include <QString>
#include <cstdint>

namespace qvtest {

// The ComError number the call raises, 0 when it returns; `description`, when given, receives
// the error's text. Any other exception fails the test by escaping.
template <class F> int32_t errorOf(F&& call, QString* description = nullptr)
{
    try {
        call();
    } catch (const com::ComError& e) {
        if (description)
            *description = e.description();
        return e.number();
    }
    return 0;
}

} // namespace qvtest
