// Jet DDL on SQLite: column types, per-table index names, foreign keys by rebuilding the table.
#include "dao/Ddl.h"

#include "dao/Errors.h"
#include "dao/SqlTranslator.h"
#include "dao/Sqlite.h"

#include <QStringList>

namespace dao::detail {

namespace {

// Jet names indexes per table, SQLite per file: the engine's catalogue maps one to the other.
const char* kCatalogue = "CREATE TABLE IF NOT EXISTS qv_indexes (TableName TEXT COLLATE NOCASE, "
                         "IndexName TEXT COLLATE NOCASE, SqlName TEXT, Kind TEXT, "
                         "PRIMARY KEY (TableName, IndexName))";

// The parsing functions below share one Cursor by reference and each takes up where the last one
// stopped: executeDdl reads the verb, createTable the table name, columnDefinition one column.
// There is no way back, so a caller that must look ahead uses peek(), or builds a second Cursor
// over the same text as executeDdl does.
class Cursor {
public:
    // errorNumber is the Jet error that every failed expectation on this text raises, so it is
    // chosen before parsing starts and holds for the whole statement.
    Cursor(const QString& sql, int errorNumber) : sql_(sql), error_(errorNumber)
    {
        // Blanks and semicolons are dropped here, so the parsers can compare neighbouring tokens
        // directly and a closing ";" does not count as trailing text in atEnd().
        for (Token& t : tokenize(sql))
            if (t.kind != Token::Space && !t.isSymbol(";"))
                t_.push_back(std::move(t));
    }
    bool atEnd() const { return i_ >= t_.size(); }
    // At the end this yields an empty Space token, a kind the constructor never stores, so
    // accept() simply answers false there and needs no bounds check of its own.
    const Token& peek() const
    {
        static const Token none{Token::Space, QString()};
        return atEnd() ? none : t_[i_];
    }
    Token next()
    {
        // Running out of tokens is a syntax error, not an empty result: "CREATE TABLE" with
        // nothing after it fails here when name() asks for the table.
        if (atEnd())
            fail();
        return t_[i_++];
    }
    // Consumes the token only on a match, so alternatives can be tried one after another in an if
    // chain. Keywords and punctuation go through the same call because both the word and the
    // symbol reading are tested.
    bool accept(const char* word)
    {
        if (peek().is(word) || peek().isSymbol(word)) {
            ++i_;
            return true;
        }
        return false;
    }
    void expect(const char* word)
    {
        if (!accept(word))
            fail();
    }
    // Takes a plain word, a [bracketed] or a "double-quoted" name; numbers and symbols are
    // refused. The result is the bare name, which has to go through quoteName before it enters
    // SQLite text.
    QString name()
    {
        const Token t = next();
        if (t.kind != Token::Word && t.kind != Token::Bracketed && t.kind != Token::DoubleQuoted)
            fail();
        return t.name();
    }
    // "(a [ASC], b ...)"
    QStringList nameList(bool allowOrder)
    {
        // With allowOrder, a direction is appended to the name after one blank: "(A, B DESC)"
        // gives "A" and "B DESC", the form quotedList takes apart again. An empty list "()" fails,
        // since at least one name is read.
        QStringList names;
        expect("(");
        do {
            names << name();
            if (allowOrder && (peek().is("ASC") || peek().is("DESC")))
                names.last() += ' ' + next().text.toUpper();
        } while (accept(","));
        expect(")");
        return names;
    }
    // The statement text is handed over as the first argument, but jetError uses it only when the
    // error's text has a %1; the CREATE, ALTER and CONSTRAINT syntax errors have none.
    [[noreturn]] void fail() const { throw jetError(error_, sql_.trimmed()); }

private:
    QString sql_;
    int error_;
    std::vector<Token> t_;
    size_t i_ = 0;
};

// Quotes each name but leaves a direction outside the quotes, because SQLite would otherwise look
// for a column called "B DESC". Key and foreign key lists come from nameList(false) and normally
// carry no direction.
QString quotedList(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names) {
        const int blank = n.lastIndexOf(' ');
        if (blank > 0 && (n.endsWith(QLatin1String(" ASC")) || n.endsWith(QLatin1String(" DESC"))))
            q << quoteName(n.left(blank)) + n.mid(blank);
        else
            q << quoteName(n);
    }
    return q.join(QStringLiteral(", "));
}

// One Jet column definition ("ProjectName VARCHAR(25) NOT NULL") in SQLite's terms. Text
// sizes are column CHECKs, so DROP COLUMN keeps working; text compares without regard to case.
QString columnDefinition(Cursor& c, bool& isCounter)
{
    const QString column = c.name();
    const QString type = c.next().text.toUpper();
    // -1 stands for no size given. One number in brackets is read for any type, but only the text
    // types use it.
    int size = -1;
    if (c.accept("(")) {
        size = c.next().text.toInt();
        c.expect(")");
    }
    QString def = quoteName(column) + ' ';
    // Only %1 is filled here; %2 stays open for the size that the text branch puts in. For
    // VARCHAR(25) on Title the column ends with a check that length(Title) is at most 25. A Null
    // passes, since SQLite takes a CHECK that yields Null as met.
    const QString check = QStringLiteral(" CHECK (length(%1) <= %2)").arg(quoteName(column));
    isCounter = false;
    if (type == QLatin1String("COUNTER") || type == QLatin1String("AUTOINCREMENT") ||
        type == QLatin1String("IDENTITY")) {
        // SQLite allows AUTOINCREMENT on nothing but a column declared exactly INTEGER PRIMARY
        // KEY, so the key is part of the type here and the constraint loop below must not add it
        // again.
        def += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        isCounter = true;
    } else if (type == QLatin1String("VARCHAR") || type == QLatin1String("CHAR") || type == QLatin1String("TEXT") ||
               type == QLatin1String("STRING") || type == QLatin1String("ALPHANUMERIC") ||
               type == QLatin1String("CHARACTER") || type == QLatin1String("NVARCHAR")) {
        // No size, zero or text that is not a number all end as 255. The declared names in these
        // branches also steer SQLite's storage: CHAR or TEXT in the name gives text affinity, INT
        // integer, DOUBLE or REAL floating point, and CURRENCY or YESNO numeric.
        const int n = size > 0 ? size : 255;
        def += QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(n) + check.arg(n);
    } else if (type == QLatin1String("MEMO") || type == QLatin1String("LONGTEXT") ||
               type == QLatin1String("LONGCHAR") || type == QLatin1String("NOTE")) {
        def += QStringLiteral("LONGTEXT COLLATE NOCASE");
    } else if (type == QLatin1String("SMALLINT") || type == QLatin1String("SHORT") ||
               type == QLatin1String("INTEGER2")) {
        def += QStringLiteral("SMALLINT");
    } else if (type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("LONG") ||
               type == QLatin1String("INTEGER4")) {
        def += QStringLiteral("INTEGER");
    } else if (type == QLatin1String("BYTE") || type == QLatin1String("TINYINT") || type == QLatin1String("INTEGER1")) {
        def += QStringLiteral("TINYINT");
    } else if (type == QLatin1String("REAL") || type == QLatin1String("SINGLE") || type == QLatin1String("FLOAT4") ||
               type == QLatin1String("IEEESINGLE")) {
        def += QStringLiteral("REAL");
    } else if (type == QLatin1String("FLOAT") || type == QLatin1String("DOUBLE") || type == QLatin1String("FLOAT8") ||
               type == QLatin1String("IEEEDOUBLE") || type == QLatin1String("NUMBER") ||
               type == QLatin1String("NUMERIC")) {
        def += QStringLiteral("DOUBLE");
    } else if (type == QLatin1String("CURRENCY") || type == QLatin1String("MONEY")) {
        def += QStringLiteral("CURRENCY");
    } else if (type == QLatin1String("YESNO") || type == QLatin1String("BIT") || type == QLatin1String("LOGICAL") ||
               type == QLatin1String("LOGICAL1") || type == QLatin1String("BOOLEAN")) {
        // a Yes/No field is False until set
        def += QStringLiteral("YESNO DEFAULT 0");
    } else if (type == QLatin1String("DATE") || type == QLatin1String("DATETIME") ||
               type == QLatin1String("TIMESTAMP") || type == QLatin1String("TIME")) {
        // The declared type stays as the statement gave it, in upper case, so the schema still
        // tells a DATE column from a TIME or DATETIME one.
        def += type;
    } else if (type == QLatin1String("LONGBINARY") || type == QLatin1String("OLEOBJECT") ||
               type == QLatin1String("GENERAL") || type == QLatin1String("BINARY") ||
               type == QLatin1String("VARBINARY") || type == QLatin1String("IMAGE")) {
        def += QStringLiteral("BLOB");
    } else {
        // An unknown type stops the statement instead of passing through, although SQLite itself
        // would accept nearly any word as a type.
        c.fail();
    }
    // NOT NULL, NULL, PRIMARY KEY, UNIQUE, CONSTRAINT name PRIMARY KEY | UNIQUE
    for (;;) {
        // Constraints may come in any order and number. A bare NULL is consumed without adding
        // anything, because an SQLite column takes Nulls unless told otherwise. The first token
        // that fits none of them ends the column and is left for the caller, normally "," or ")".
        if (c.accept("NOT")) {
            c.expect("NULL");
            def += QStringLiteral(" NOT NULL");
        } else if (c.accept("NULL")) {
        } else if (c.accept("CONSTRAINT")) {
            // The name is read and dropped; the key word after it is handled by the next round of
            // the loop, so the constraint becomes an unnamed one.
            c.name();
        } else if (c.accept("PRIMARY")) {
            c.expect("KEY");
            // A counter already carries PRIMARY KEY from its type, and SQLite refuses a table with
            // two.
            if (!isCounter)
                def += QStringLiteral(" PRIMARY KEY");
        } else if (c.accept("UNIQUE")) {
            def += QStringLiteral(" UNIQUE");
        } else {
            break;
        }
    }
    return def;
}

// Collects the CREATE INDEX texts so that addForeignKey can run them again after the old table is
// gone. Indexes SQLite makes itself for PRIMARY KEY and UNIQUE have a Null sql and are left out:
// the new CREATE TABLE brings them back. The table name must be the stored spelling, as this
// comparison minds case.
QStringList indexSqlOf(sqlite3* db, const QString& table)
{
    QStringList out;
    Statement s(db,
                QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                               "AND sql IS NOT NULL"),
                QString());
    s.bind(1, table);
    while (s.step())
        out << s.text(0);
    return out;
}

// Returns the table's CREATE text and sets storedName to the name as the file spells it. Several
// callers want only that name and the error for a missing table. They go on with the stored
// spelling, since later lookups in sqlite_master and sqlite_sequence compare exactly.
QString tableSql(sqlite3* db, const QString& table, QString& storedName)
{
    Statement s(db,
                QStringLiteral("SELECT sql, name FROM sqlite_master WHERE type = 'table' AND name = ? "
                               "COLLATE NOCASE"),
                QString());
    s.bind(1, table);
    if (!s.step())
        throw jetError(ERR_TABLE_NOT_FOUND, table);
    storedName = s.text(1);
    return s.text(0);
}

// Every column and table constraint is turned into SQLite text first, and one CREATE TABLE runs at
// the end. Keys declared here belong to the table's own definition and get no row in qv_indexes.
void createTable(sqlite3* db, Cursor& c)
{
    const QString table = c.name();
    QStringList parts;
    c.expect("(");
    do {
        if (c.accept("CONSTRAINT")) {
            const QString constraint = c.name();
            if (c.accept("PRIMARY")) {
                c.expect("KEY");
                parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                             .arg(quoteName(constraint), quotedList(c.nameList(false)));
            } else if (c.accept("UNIQUE")) {
                parts << QStringLiteral("CONSTRAINT %1 UNIQUE (%2)")
                             .arg(quoteName(constraint), quotedList(c.nameList(false)));
            } else if (c.accept("FOREIGN")) {
                c.expect("KEY");
                const QStringList cols = c.nameList(false);
                c.expect("REFERENCES");
                // The parent need not exist yet: SQLite takes a reference to a missing table and
                // looks for it only when rows are written. The parent's column list is required,
                // because nameList insists on the bracket.
                const QString parent = c.name();
                const QStringList parentCols = c.nameList(false);
                parts << QStringLiteral("CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4)")
                             .arg(quoteName(constraint), quotedList(cols), quoteName(parent), quotedList(parentCols));
            } else {
                c.fail();
            }
        } else {
            bool counter = false;
            parts << columnDefinition(c, counter);
        }
    } while (c.accept(","));
    c.expect(")");
    // Leftover text is refused before anything runs, so a malformed statement leaves the file as
    // it was.
    if (!c.atEnd())
        c.fail();
    run(db, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(table), parts.join(QStringLiteral(", "))));
}

// The caller has consumed everything up to INDEX, and the name comes next. The SQLite index and
// its catalogue row belong together: dropIndex finds an index only through the row.
void createIndex(sqlite3* db, Cursor& c, bool unique)
{
    const QString index = c.name();
    c.expect("ON");
    const QString tableGiven = c.name();
    QString table;
    tableSql(db, tableGiven, table);
    const QStringList columns = c.nameList(true);
    // The kind goes into the catalogue as "index", "unique" or "primary". WITH PRIMARY overrides
    // the other two, whether or not UNIQUE was written.
    QString kind = unique ? QStringLiteral("unique") : QStringLiteral("index");
    if (c.accept("WITH")) {
        while (!c.atEnd()) {
            if (c.accept("PRIMARY"))
                kind = QStringLiteral("primary");
            else if (c.accept("IGNORE") || c.accept("DISALLOW"))
                c.expect("NULL"); // SQLite's unique indexes already let Nulls repeat
            else
                c.fail();
        }
    }
    if (!c.atEnd())
        c.fail();
    // The table may be missing in a file that has had no index yet, and the SELECT below could not
    // even be prepared without it.
    run(db, QString::fromLatin1(kCatalogue));
    {
        // Both catalogue columns compare without regard to case, so ByName and BYNAME on one table
        // count as the same index.
        Statement s(db, QStringLiteral("SELECT Kind FROM qv_indexes WHERE TableName = ? AND IndexName = ?"), QString());
        s.bind(1, table);
        s.bind(2, index);
        if (s.step())
            throw jetError(ERR_INDEX_EXISTS, table, index);
    }
    if (kind == QLatin1String("primary")) {
        Statement s(db, QStringLiteral("SELECT 1 FROM qv_indexes WHERE TableName = ? AND Kind = 'primary'"), QString());
        s.bind(1, table);
        if (s.step())
            throw jetError(ERR_PRIMARY_EXISTS);
    }
    // The table name in front keeps equal index names on different tables apart in SQLite's
    // file-wide namespace: ByName on Tasks becomes Tasks__ByName, on Projects it becomes
    // Projects__ByName.
    const QString sqlName = table + QStringLiteral("__") + index;
    const bool isUnique = kind != QLatin1String("index");
    // The index is built before the row is written. If existing rows break its uniqueness, run
    // throws and the catalogue does not list an index that was never made.
    run(db, QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                .arg(isUnique ? QStringLiteral("UNIQUE ") : QString(), quoteName(sqlName), quoteName(table),
                     quotedList(columns)));
    Statement s(db, QStringLiteral("INSERT INTO qv_indexes (TableName, IndexName, SqlName, Kind) VALUES (?, ?, ?, ?)"),
                QString());
    s.bind(1, table);
    s.bind(2, index);
    s.bind(3, sqlName);
    s.bind(4, kind);
    s.step();
}

// Also serves ALTER TABLE ... DROP CONSTRAINT, since key constraints added by ALTER TABLE are
// catalogued indexes. A name without a row in qv_indexes raises ERR_INDEX_NOT_FOUND.
void dropIndex(sqlite3* db, const QString& table, const QString& index)
{
    run(db, QString::fromLatin1(kCatalogue));
    Statement s(db, QStringLiteral("SELECT SqlName FROM qv_indexes WHERE TableName = ? AND IndexName = ?"), QString());
    s.bind(1, table);
    s.bind(2, index);
    if (!s.step())
        throw jetError(ERR_INDEX_NOT_FOUND, index);
    const QString sqlName = s.text(0);
    // The SELECT still stands on its row, and SQLite refuses to drop an index while a read is
    // under way on the connection. The name is therefore copied out first and the statement ended.
    s.finalize();
    run(db, QStringLiteral("DROP INDEX %1").arg(quoteName(sqlName)));
    Statement del(db, QStringLiteral("DELETE FROM qv_indexes WHERE TableName = ? AND IndexName = ?"), QString());
    del.bind(1, table);
    del.bind(2, index);
    del.step();
}

// A foreign key is part of a table's definition in SQLite: the table is built again with it,
// inside the caller's transaction, with checks deferred to the end of the rebuild.
void addForeignKey(sqlite3* db, const QString& table, const QString& constraint, const QStringList& columns,
                   const QString& parent, const QStringList& parentColumns)
{
    QString stored;
    const QString sql = tableSql(db, table, stored);
    QString parentStored;
    tableSql(db, parent, parentStored);
    // The stored text is cut from its first "(" up to, but not including, its last ")", and the
    // constraint and a new ")" are put after it. A body "(Id INTEGER, Owner INTEGER)" becomes "(Id
    // INTEGER, Owner INTEGER, CONSTRAINT ... )", with the columns in their old order.
    const int close = sql.lastIndexOf(')');
    const QString rebuilt =
        QStringLiteral("CREATE TABLE \"qv_rebuild\" ") + sql.mid(sql.indexOf('('), close - sql.indexOf('(')) +
        QStringLiteral(", CONSTRAINT %1 FOREIGN KEY (%2) REFERENCES %3 (%4))")
            .arg(quoteName(constraint), quotedList(columns), quoteName(parentStored), quotedList(parentColumns));
    // These have to be read now, because DROP TABLE removes the indexes and their texts along with
    // the table.
    const QStringList indexes = indexSqlOf(db, stored);
    qint64 sequence = -1;
    bool hasSequence = false;
    {
        // sqlite_sequence exists only once a table with AUTOINCREMENT has been made in the file;
        // querying it before that would be an error.
        Statement s(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'"), QString());
        hasSequence = s.step();
    }
    if (hasSequence) {
        Statement s(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), QString());
        s.bind(1, stored);
        if (s.step())
            sequence = s.int64(0);
    }
    // A savepoint works inside the caller's transaction and lets a failed rebuild be undone
    // without undoing what the caller did before it.
    run(db, QStringLiteral("SAVEPOINT qv_rebuild"));
    try {
        // With foreign keys enforced, DROP TABLE first deletes the table's rows, which would fail
        // at once when other tables refer to them.
        run(db, QStringLiteral("PRAGMA defer_foreign_keys = ON"));
        run(db, rebuilt);
        // SELECT * matches columns by position, which holds because the new table repeats the old
        // column list and adds only a constraint.
        run(db, QStringLiteral("INSERT INTO \"qv_rebuild\" SELECT * FROM %1").arg(quoteName(stored)));
        run(db, QStringLiteral("DROP TABLE %1").arg(quoteName(stored)));
        // Other tables refer to this one by name, so once the new table has the old name their
        // references lead to it. The index texts name it too and can run only after this.
        run(db, QStringLiteral("ALTER TABLE \"qv_rebuild\" RENAME TO %1").arg(quoteName(stored)));
        for (const QString& index : indexes)
            run(db, index);
        // Copying the rows sets the counter to the highest number present, which may be lower than
        // the old one. With rows up to 7 and a sequence of 12, the next row still gets 13 instead
        // of reusing 8.
        if (sequence >= 0) {
            Statement s(db, QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"), QString());
            s.bind(1, sequence);
            s.bind(2, stored);
            s.step();
        }
        // Yields one row for each record of this table without its parent, the new constraint
        // included, so a single row is enough to reject the change. Existing data is judged here
        // because the deferral kept it from being judged during the copy.
        Statement check(db, QStringLiteral("PRAGMA foreign_key_check(%1)").arg(quoteName(stored)), QString());
        if (check.step())
            throw jetError(ERR_INTEGRITY, stored);
        check.finalize();
        run(db, QStringLiteral("PRAGMA defer_foreign_keys = OFF"));
        run(db, QStringLiteral("RELEASE qv_rebuild"));
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, hence the RELEASE after it.
        // The result is ignored on purpose, so that the exception being passed on stays the first
        // failure.
        sqlite3_exec(db, "ROLLBACK TO qv_rebuild; RELEASE qv_rebuild; PRAGMA defer_foreign_keys = OFF", nullptr,
                     nullptr, nullptr);
        throw;
    }
}

// Handles ADD CONSTRAINT, ADD [COLUMN], DROP CONSTRAINT and DROP [COLUMN]. CONSTRAINT is tried
// first because the word COLUMN is optional and a column name would otherwise be expected there.
void alterTable(sqlite3* db, Cursor& c)
{
    const QString given = c.name();
    QString table;
    tableSql(db, given, table);
    if (c.accept("ADD")) {
        if (c.accept("CONSTRAINT")) {
            const QString constraint = c.name();
            if (c.accept("FOREIGN")) {
                c.expect("KEY");
                const QStringList cols = c.nameList(false);
                c.expect("REFERENCES");
                const QString parent = c.name();
                const QStringList parentCols = c.nameList(false);
                if (!c.atEnd())
                    c.fail();
                addForeignKey(db, table, constraint, cols, parent, parentCols);
                return;
            }
            const bool primary = c.accept("PRIMARY");
            if (primary)
                c.expect("KEY");
            else
                c.expect("UNIQUE");
            const QStringList cols = c.nameList(false);
            if (!c.atEnd())
                c.fail();
            // a key constraint is a unique index under the constraint's name
            QString stmt = QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)%4")
                               .arg(quoteName(constraint), quoteName(table), quotedList(cols),
                                    primary ? QStringLiteral(" WITH PRIMARY") : QString());
            // The key goes through createIndex as if it had been written as CREATE INDEX, so it
            // gets the same duplicate and second-primary checks and a catalogue row. The three
            // words are skipped because createIndex starts at the name. PRIMARY KEY (Id) named PK
            // becomes CREATE UNIQUE INDEX PK ON the table (Id) WITH PRIMARY.
            Cursor inner(stmt, ERR_SYNTAX_CONSTRAINT);
            inner.expect("CREATE");
            inner.expect("UNIQUE");
            inner.expect("INDEX");
            createIndex(db, inner, true);
            return;
        }
        c.accept("COLUMN");
        bool counter = false;
        const QString def = columnDefinition(c, counter);
        // A counter is refused because SQLite cannot add a PRIMARY KEY column to an existing
        // table.
        if (!c.atEnd() || counter)
            c.fail();
        run(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteName(table), def));
        return;
    }
    if (c.accept("DROP")) {
        if (c.accept("CONSTRAINT")) {
            const QString constraint = c.name();
            dropIndex(db, table, constraint);
            return;
        }
        c.accept("COLUMN");
        const QString column = c.name();
        if (!c.atEnd())
            c.fail();
        try {
            run(db, QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoteName(table), quoteName(column)));
        } catch (const com::ComError&) {
            // The connection still holds the message of the failed ALTER. A missing column is told
            // apart by that text; any other refusal is reported as a field in use by an index or
            // the system.
            const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
            if (msg.contains(QLatin1String("no such column")))
                throw jetError(ERR_FIELD_NOT_FOUND);
            throw jetError(ERR_FIELD_IN_INDEX);
        }
        return;
    }
    c.fail();
}

} // namespace

// Compares exactly, so the word must already be in upper case.
bool isDdl(const QString& firstWord)
{
    return firstWord == QLatin1String("CREATE") || firstWord == QLatin1String("ALTER") ||
           firstWord == QLatin1String("DROP");
}

void executeDdl(sqlite3* db, const QString& jetSql)
{
    // The probe only looks at the first two words, to choose the error number. Parsing then starts
    // afresh with a new Cursor: CREATE UNIQUE INDEX has UNIQUE as its second word and so reports
    // index syntax errors.
    Cursor probe(jetSql, ERR_SYNTAX_CREATE_TABLE);
    const bool alter = probe.next().is("ALTER");
    const Token what = probe.peek();
    if (!alter) {
        Cursor c(jetSql, what.is("TABLE") ? ERR_SYNTAX_CREATE_TABLE : ERR_SYNTAX_CREATE_INDEX);
        if (c.accept("CREATE")) {
            if (c.accept("TABLE"))
                return createTable(db, c);
            const bool unique = c.accept("UNIQUE");
            c.expect("INDEX");
            return createIndex(db, c, unique);
        }
        if (c.accept("DROP")) {
            if (c.accept("TABLE")) {
                QString table;
                tableSql(db, c.name(), table);
                if (!c.atEnd())
                    c.fail();
                run(db, QStringLiteral("DROP TABLE %1").arg(quoteName(table)), jetSql);
                // SQLite drops the table's indexes with it but knows nothing of the catalogue.
                // Rows left behind would make a later table of the same name fail with
                // ERR_INDEX_EXISTS.
                run(db, QString::fromLatin1(kCatalogue));
                Statement s(db, QStringLiteral("DELETE FROM qv_indexes WHERE TableName = ?"), QString());
                s.bind(1, table);
                s.step();
                return;
            }
            c.expect("INDEX");
            const QString index = c.name();
            c.expect("ON");
            QString table;
            tableSql(db, c.name(), table);
            return dropIndex(db, table, index);
        }
        c.fail();
    }
    Cursor c(jetSql, ERR_SYNTAX_ALTER_TABLE);
    c.expect("ALTER");
    c.expect("TABLE");
    alterTable(db, c);
}

} // namespace dao::detail
