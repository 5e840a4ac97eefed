// errorOf / raisedError: the error a call raises, for the tests of members that must fail with one.
#pragma once

#include "com/ComError.h"

#include <QString>
#include <cstdint>
#include <utility>

namespace qvtest {

// The ComError the call raises, number 0 when it returns. Any other exception fails the test by
// escaping.
template <class F> com::ComError raisedError(F&& call)
{
    try {
        call();
    } catch (const com::ComError& e) {
        return e;
    }
    return com::ComError(0, QString(), QString());
}

// The ComError number the call raises, 0 when it returns; `description`, when given, receives
// the error's text.
template <class F> int32_t errorOf(F&& call, QString* description = nullptr)
{
    const com::ComError e = raisedError(std::forward<F>(call));
    if (description && e.number() != 0)
        *description = e.description();
    return e.number();
}

} // namespace qvtest
