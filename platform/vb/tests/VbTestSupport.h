// Helpers of the run-time tests: the error number of a call, a locale for one test.
#pragma once

#include "ComErrors.h"
#include "LocaleScope.h"
#include "com/ComError.h"

#include <QLocale>
#include <QString>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vbtest {

using qvtest::errorOf;

// Makes a locale the user's locale for its lifetime.
using LocaleGuard = qvtest::LocaleScope;

inline QLocale us()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}
inline QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}
inline QLocale british()
{
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

} // namespace vbtest
