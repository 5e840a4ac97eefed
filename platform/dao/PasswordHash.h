// Salted one-way forms of a password, the same form as the data file's password verifier.
#pragma once

#include "Export.h"

#include <QString>

namespace dao {

// A new salted hash of `password` ("pbkdf2-sha256:cost:salt:key"); no two calls give the same text.
QV_PLATFORM_EXPORT QString passwordHash(const QString& password);
// Whether `hash` (from passwordHash) was made from `password`; false for any text of another form.
QV_PLATFORM_EXPORT bool passwordHashAccepts(const QString& hash, const QString& password);

} // namespace dao
