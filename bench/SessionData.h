// The benchmarks' data file: the system's tables filled as by a very heavy user over twenty years.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace bench {

// First day of the generated sessions; they run for `years` years from here.
inline const QDate FIRST_DAY{2005, 1, 3};

// Creates the data file `path` (which must not exist) through the engine: the system's
// schema, 300 projects, 200 activities, one rate table a year with the codes A to O, and
// `sessions` sessions spread evenly over the days, about one in a hundred with "abc" in its
// details. Returns the number of sessions written.
int generateSessions(const QString& path, int sessions = 300000, int years = 20);

// Records in SCHEMAUPDATES of the data file `path` every component's patches as applied, as the
// schema manager does after running them: each component whose patches the schema holds is
// created by class name from the program's folder and asked for its patch list. Without it the
// start-up would run the patches again on tables that exist. Returns the components recorded.
int recordPatchLevels(const QString& path);

// Moves every session of the data file `path` by whole weeks, so that the last day with sessions
// falls within the seven days from `lastDay` on: the current days have sessions as a heavy
// user's file has them, and each session keeps its weekday.
void moveSessionsToEnd(const QString& path, const QDate& lastDay);

// The folder of the benchmarks' data files: $QV_BENCH_DIR, else the running program's folder.
QString dataFolder();
// The session counts a run measures: $QV_BENCH_SIZES (comma-separated), else `fallback`.
QStringList sizes(const QString& fallback);

} // namespace bench
