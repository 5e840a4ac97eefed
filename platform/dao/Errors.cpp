// Jet's error texts, and the reading of SQLite's failures as Jet errors.
#include "dao/Errors.h"

#include "dao/SqlTranslator.h"

#include <sqlite3.h>

#include <QHash>

namespace dao {

namespace {

// The table is built on the first call and kept. Texts come back with %1 and %2 still in them for
// jetError to fill; a number not listed here gets its text from com::errorText.
QString textOf(int32_t number)
{
    static const QHash<int32_t, QString> texts{
        {ERR_SYNTAX_QUERY, "Syntax error in query expression '%1'."},
        {ERR_SYNTAX_INSERT, "Syntax error in INSERT INTO statement."},
        {ERR_SYNTAX_UPDATE, "Syntax error in UPDATE statement."},
        {ERR_SYNTAX_FROM, "Syntax error in FROM clause."},
        {ERR_SYNTAX_CREATE_TABLE, "Syntax error in CREATE TABLE statement."},
        {ERR_SYNTAX_ALTER_TABLE, "Syntax error in ALTER TABLE statement."},
        {ERR_SYNTAX_CONSTRAINT, "Syntax error in CONSTRAINT clause."},
        {ERR_SYNTAX_CREATE_INDEX, "Syntax error in CREATE INDEX statement."},
        {ERR_INVALID_STATEMENT,
         "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
        {ERR_TOO_FEW_PARAMETERS, "Too few parameters. Expected %1."},
        {ERR_TABLE_NOT_FOUND, "The Microsoft Jet database engine cannot find the input table or query '%1'. "
                              "Make sure it exists and that its name is spelled correctly."},
        {ERR_TABLE_EXISTS, "Table '%1' already exists."},
        {ERR_INDEX_EXISTS, "Table '%1' already has an index named '%2'."},
        {ERR_INDEX_NOT_FOUND, "Couldn't find index '%1'."},
        {ERR_FIELD_EXISTS, "Field '%1' already exists in table '%2'."},
        {ERR_FIELD_NOT_FOUND, "Item not found in this collection."},
        {ERR_DUPLICATE_KEY,
         "The changes you requested to the table were not successful because they would create duplicate "
         "values in the index, primary key, or relationship. Change the data in the field or fields that "
         "contain duplicate data, remove the index, or redefine the index to permit duplicate entries and "
         "try again."},
        {ERR_RELATED_RECORDS, "The record cannot be deleted or changed because table '%1' includes related "
                              "records."},
        {ERR_RELATED_REQUIRED, "You cannot add or change a record because a related record is required in "
                               "table '%1'."},
        {ERR_FIELD_TOO_SMALL, "The field is too small to accept the amount of data you attempted to add. "
                              "Try inserting or pasting less data."},
        {ERR_REQUIRED_NULL, "The field '%1' cannot contain a Null value because the Required property for "
                            "this field is set to True. Enter a value in this field."},
        {ERR_TYPE_CONVERSION, "Data type conversion error."},
        {ERR_TYPE_MISMATCH, "Data type mismatch in criteria expression."},
        {ERR_NOT_VALID_PASSWORD, "Not a valid password."},
        {ERR_FILE_IN_USE, "Could not use '%1'; file already in use."},
        {ERR_FILE_NOT_FOUND, "Could not find file '%1'."},
        {ERR_UNRECOGNIZED_FORMAT, "Unrecognized database format '%1'."},
        {ERR_CORRUPT, "Can't open database '%1'. It may not be a database that your application "
                      "recognizes, or the file may be corrupt."},
        {ERR_NO_CURRENT_RECORD, "No current record."},
        {ERR_UPDATE_WITHOUT_EDIT, "Update or CancelUpdate without AddNew or Edit."},
        {ERR_READ_ONLY, "Cannot update. Database or object is read-only."},
        {ERR_RECORD_DELETED, "Record is deleted."},
        {ERR_FIELD_NOT_UPDATABLE, "Field cannot be updated."},
        {ERR_OBJECT_INVALID, "Object invalid or no longer set."},
        {ERR_NOT_SUPPORTED, "Operation is not supported for this type of object."},
        {ERR_NO_TRANSACTION, "You tried to commit or rollback a transaction without first beginning a transaction."},
        {ERR_DISK_IO, "Disk or network error."},
        {ERR_DISK_FULL, "Not enough space on disk."},
        {ERR_INVALID_PATTERN, "Invalid pattern string."},
        {ERR_INVALID_ARGUMENT, "Invalid argument."},
        {ERR_CHARACTERS_AFTER_END, "Characters found after end of SQL statement."},
        {ERR_IN_TRANSACTION, "Operation not supported in transactions."},
        {ERR_DATABASE_EXISTS, "Database already exists."},
        {ERR_PRIMARY_EXISTS, "Primary key already exists."},
        {ERR_FIELD_IN_INDEX, "Can't delete a field that is part of an index or is needed by the system."},
        {ERR_NO_ISAM, "Could not find installable ISAM."},
        {ERR_NOT_A_BOOKMARK, "Not a valid bookmark."},
        {ERR_SELECT_EXECUTE, "Cannot execute a select query."},
        {ERR_INTEGRITY, "Data in the table '%1' violates referential integrity rules."},
    };
    return texts.value(number, com::errorText(number));
}

// "UNIQUE constraint failed: T.C" and the like: the part after the colon.
QString detail(const QString& message)
{
    const int colon = message.indexOf(':');
    return colon < 0 ? QString() : message.mid(colon + 1).trimmed();
}

// Takes the leading letters only, so "select*" gives SELECT, while text that is empty or starts
// with a bracket gives an empty word that matches none of the statement kinds.
QString firstWord(const QString& sql)
{
    const QString t = sql.trimmed();
    int end = 0;
    while (end < t.size() && t[end].isLetter())
        ++end;
    return t.left(end).toUpper();
}

// The table a DELETE, UPDATE or INSERT statement names.
QString statementTable(const QString& sql)
{
    try {
        // Without the blanks the table stands at a fixed place: third in "DELETE FROM Tasks" and
        // "INSERT INTO Tasks", second in "UPDATE Tasks". Other shapes give an empty name. A
        // tokenizer failure is swallowed, because this runs while another error is being reported
        // and must not replace it.
        std::vector<Token> solid;
        for (const Token& t : tokenize(sql))
            if (t.kind != Token::Space)
                solid.push_back(t);
        if (solid.size() >= 3 && (solid[0].is("DELETE") || solid[0].is("INSERT")) &&
            (solid[1].is("FROM") || solid[1].is("INTO")))
            return solid[2].name();
        if (solid.size() >= 2 && solid[0].is("UPDATE"))
            return solid[1].name();
    } catch (...) {
    }
    return {};
}

// Jet names the other table of the relationship: the child for a delete or change of the
// parent, the parent for a new or changed child.
QString relatedTable(sqlite3* db, const QString& table, bool parentWanted)
{
    // Without a connection or a name there is nothing to look up, and the input goes back
    // unchanged.
    if (!db || table.isEmpty())
        return table;
    sqlite3_stmt* s = nullptr;
    // The parent is read from the table's own foreign keys. Children have to be searched for: the
    // second query walks through every table and keeps those whose foreign keys name this one.
    // With several relationships the first row found is the one reported.
    const char* sql = parentWanted ? "SELECT f.\"table\" FROM pragma_foreign_key_list(?1) f"
                                   : "SELECT m.name FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                                     "WHERE m.type = 'table' AND f.\"table\" = ?1 COLLATE NOCASE";
    QString found;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK) {
        const QByteArray u = table.toUtf8();
        // SQLite makes its own copy of the name, since u ends with this block while the statement
        // is finalized after it.
        sqlite3_bind_text(s, 1, u.constData(), u.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW)
            found = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    }
    sqlite3_finalize(s);
    // Getting the same name back means no relationship was found, which sqliteError relies on for
    // UPDATE. It also happens for a table that refers to itself.
    return found.isEmpty() ? table : found;
}

} // namespace

// Builds the error and returns it; throwing is up to the caller. Arguments without a placeholder
// in the text are ignored. With two, both are filled in one pass, so a "%2" inside the first
// argument is left as it is.
com::ComError jetError(int32_t number, const QString& arg1, const QString& arg2)
{
    QString text = textOf(number);
    if (text.contains("%2"))
        text = text.arg(arg1, arg2);
    else if (text.contains("%1"))
        text = text.arg(arg1);
    return com::ComError(number, QStringLiteral("DAO.Database"), text);
}

// Goes from the most exact source to the vaguest: a number sent by a Jet function, the extended
// code, the primary code, the message text, and last the kind of statement. It has to run before
// any other call on the connection, because SQLite keeps only the latest error.
com::ComError sqliteError(sqlite3* db, int rc, const QString& jetSql)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int ext = db ? sqlite3_extended_errcode(db) : rc;

    // Jet functions report "qv:<number>:<text>" so their own numbers come through.
    const int qv = message.indexOf(QLatin1String("qv:"));
    if (qv >= 0) {
        // "qv:13:Type mismatch" leaves "13:Type mismatch", giving number 13 and the text after the
        // first colon, further colons included. If the number cannot be read, the error is treated
        // like any other below.
        const QString rest = message.mid(qv + 3);
        const int colon = rest.indexOf(':');
        bool ok = false;
        const int number = rest.left(colon).toInt(&ok);
        if (ok)
            return com::ComError(number, QStringLiteral("DAO.Database"), rest.mid(colon + 1));
    }
    switch (ext) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return jetError(ERR_DUPLICATE_KEY);
    case SQLITE_CONSTRAINT_NOTNULL:
        // "NOT NULL constraint failed: Tasks.Title" names the field as "Tasks.Title".
        return jetError(ERR_REQUIRED_NULL, detail(message));
    case SQLITE_CONSTRAINT_CHECK:
        // The CHECKs that Ddl.cpp writes are the length limits of text columns, so a failed one
        // means the text was too long.
        return jetError(ERR_FIELD_TOO_SMALL);
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
        // SQLite says only that a foreign key failed, not which one, so the tables are worked out
        // from the statement and the schema.
        const QString table = statementTable(jetSql);
        if (firstWord(jetSql) == QLatin1String("INSERT"))
            return jetError(ERR_RELATED_REQUIRED, relatedTable(db, table, true));
        if (firstWord(jetSql) == QLatin1String("UPDATE")) {
            // a changed child needs its parent; a changed parent keeps its children
            const QString parent = relatedTable(db, table, true);
            // A different name means the table has a parent, and the update is blamed on a missing
            // parent record. A table without foreign keys of its own can only have failed as a
            // parent and goes on to the related-records error, as a DELETE does.
            if (parent != table)
                return jetError(ERR_RELATED_REQUIRED, parent);
        }
        return jetError(ERR_RELATED_RECORDS, relatedTable(db, table, false));
    }
    default:
        break;
    }
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ is 266, and 266 &
    // 0xff is 10, SQLITE_IOERR. The variants thus share their group's case.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return jetError(ERR_FILE_IN_USE, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
    case SQLITE_NOTADB:
        return jetError(ERR_UNRECOGNIZED_FORMAT, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
    case SQLITE_CORRUPT:
        return jetError(ERR_CORRUPT, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
    case SQLITE_FULL:
        return jetError(ERR_DISK_FULL);
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return jetError(ERR_DISK_IO);
    case SQLITE_READONLY:
        return jetError(ERR_READ_ONLY);
    case SQLITE_MISMATCH:
        return jetError(ERR_TYPE_MISMATCH);
    default:
        break;
    }
    // From here on the code is usually the general SQLITE_ERROR, and only the wording of the
    // message tells the causes apart. Changed wording in SQLite would send these cases to the
    // syntax errors below.
    if (message.startsWith(QLatin1String("no such table:")))
        return jetError(ERR_TABLE_NOT_FOUND, detail(message));
    if (message.startsWith(QLatin1String("no such column:")))
        return jetError(ERR_TOO_FEW_PARAMETERS, QStringLiteral("1"));
    if (message.contains(QLatin1String("already exists"))) {
        // The second word is the name: "table Tasks already exists" gives Tasks.
        QString name = message.section(' ', 1, 1);
        return jetError(ERR_TABLE_EXISTS, name);
    }
    if (message.contains(QLatin1String("duplicate column name")))
        return jetError(ERR_FIELD_EXISTS, detail(message));
    // With no better clue the failure is reported as a syntax error of its kind of statement. For
    // SELECT and DELETE the text quotes the statement itself; an empty or unknown first word ends
    // as ERR_INVALID_STATEMENT.
    const QString word = firstWord(jetSql);
    if (word == QLatin1String("INSERT"))
        return jetError(ERR_SYNTAX_INSERT);
    if (word == QLatin1String("UPDATE"))
        return jetError(ERR_SYNTAX_UPDATE);
    if (word == QLatin1String("CREATE"))
        return jetError(ERR_SYNTAX_CREATE_TABLE);
    if (word == QLatin1String("ALTER"))
        return jetError(ERR_SYNTAX_ALTER_TABLE);
    if (word == QLatin1String("SELECT") || word == QLatin1String("DELETE"))
        return jetError(ERR_SYNTAX_QUERY, jetSql.trimmed());
    return jetError(ERR_INVALID_STATEMENT);
}

} // namespace dao
