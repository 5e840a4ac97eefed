// The benchmarks' data file: the system's tables filled as by a very heavy user over twenty years.
#pragma once

#include <QDate>
#include <QString>

namespace bench {

// First day of the generated sessions; they run for `years` years from here.
inline const QDate FIRST_DAY{2005, 1, 3};

// Creates the data file `path` (which must not exist) through the engine: the system's
// schema, 300 projects, 200 activities, one rate table a year with the codes A to O, and
// `sessions` sessions spread evenly over the days, about one in a hundred with "abc" in its
// details. Returns the number of sessions written.
int generateSessions(const QString& path, int sessions = 300000, int years = 20);

} // namespace bench
