// The password verifier: a salted one-way form of a password, as the data file keeps it and
// as the data folder keeps its owner's password.
#pragma once

#include "Export.h"

#include <QString>

namespace dao {

// A new salted hash of `password` ("pbkdf2-sha256:cost:salt:key"); no two calls give the same text.
QV_PLATFORM_EXPORT QString passwordHash(const QString& password);
// Whether `hash` (from passwordHash) was made from `password`; false for any text of another form.
QV_PLATFORM_EXPORT bool passwordHashAccepts(const QString& hash, const QString& password);
// Whether a stored text has the form of a verifier (a plain password stored by older
// versions has not).
QV_PLATFORM_EXPORT bool isPasswordHash(const QString& text);

} // namespace dao
