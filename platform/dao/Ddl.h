// Jet DDL on SQLite (Ddl.cpp), for the engine's own parts (not exported).
#pragma once

#include <QString>

struct sqlite3;

namespace dao::detail {

// CREATE, ALTER and DROP: the statements executeDdl takes.
bool isDdl(const QString& firstWord);
// CREATE TABLE / INDEX, ALTER TABLE, DROP TABLE / INDEX in Jet's terms.
void executeDdl(sqlite3* db, const QString& jetSql);

} // namespace dao::detail
