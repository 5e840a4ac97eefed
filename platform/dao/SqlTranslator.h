// Jet SQL read token by token and written out as SQLite SQL.
#pragma once

#include "Export.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace dao {

struct Token {
    enum Kind { Space, Word, Bracketed, DoubleQuoted, Text, Number, Date, Symbol };
    Kind kind;
    QString text; // as written (brackets and quotes included)

    // A word or bracketed name without its brackets.
    QString name() const;
    bool is(const char* word) const; // a word, compared without regard to case
    bool isSymbol(const char* s) const { return kind == Symbol && text == QLatin1String(s); }
};

// Splits a Jet statement into tokens; fails with a syntax error on an unclosed literal.
QV_PLATFORM_EXPORT std::vector<Token> tokenize(const QString& jetSql);

// "#m/d/yyyy[ hh:nn[:ss][ AM|PM]]#" (or "#yyyy-mm-dd ...#") as the stored text
// "yyyy-MM-dd HH:mm:ss"; empty when the literal is no date.
QV_PLATFORM_EXPORT QString dateLiteralText(QStringView literal);

// A query or action statement in SQLite's dialect, with what the engine must know of it.
struct Translated {
    QString sql;
    QString firstWord;   // SELECT, INSERT, UPDATE, DELETE, ...
    QString singleTable; // the one table of a plain single-table SELECT (updatable)
    QString keyedSql;    // with a single table: sql with its row key leading ("rowid AS qv_rowid_")
    QString excelFile;   // SELECT ... INTO [Excel 8.0; database=FILE].[SHEET]
    QString excelSheet;
    bool namesEngineTable = false; // names qv_meta, qv_indexes or an sqlite_ table
};

// Translates a SELECT, INSERT, UPDATE or DELETE statement (or an expression when
// `expressionOnly`): dates, True/False, "&", double-quoted texts, [names], Jet functions,
// TOP n, a trailing ";". DDL is the engine's own business (Ddl.cpp).
QV_PLATFORM_EXPORT Translated translate(const QString& jetSql, bool expressionOnly = false);

// Writes tokens back as SQLite text (the per-token part of translate()).
QString writeTokens(const std::vector<Token>& tokens, size_t from, size_t to);

// Whether a table is one of the engine's own, which Jet SQL may read but not change.
bool isEngineTable(const QString& name);

// SQLite's quoting of a name.
QString quoteName(const QString& name);

} // namespace dao
