// The system's schema and seed rows as statements: one pair of files (tests/sqlcorpus/schema.sql,
// seed.sql) for the engine's suites, the components' suites and the SQL corpus.
#pragma once

#include <QString>
#include <QStringList>

namespace qvtest {

// The statements of a script: one a line, "--" lines are comments. An unreadable file throws.
QStringList readScript(const QString& path);

// The tables of a data file, in the order a new data folder receives them.
QStringList schemaScript();
// The seed rows the corpus and the components' suites work on.
QStringList seedScript();
// The data-folder builder's statements alone: the table of applied patches, where every
// component's schema run starts.
QStringList schemaUpdatesScript();

} // namespace qvtest
