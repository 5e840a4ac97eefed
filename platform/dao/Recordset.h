// One query result of the engine: a lazy keyset dynaset or a forward-only stream.
#pragma once

#include "Export.h"
#include "dao/Database.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace dao {

struct Translated;

// The engine's field types (DAO's db... values).
enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3,
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12
};

// The type the engine reads a column's values as, from the column's declared type; none for an
// expression, whose values give their own type.
std::optional<FieldType> declaredType(const char* declared);
// Whether a stored text has the form the engine writes dates in ("yyyy-mm-dd hh:mm:ss"): an
// expression's text of that form is a date.
bool isStoredDateText(const char* p, int n);

class QV_PLATFORM_EXPORT Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // The Jet text it was opened with.
    const QString& sql() const;
    bool isOpen() const;
    // Finalizes the statement; every later member but sql() fails.
    void close();

    bool isEOF() const;
    bool isBOF() const;
    // Rows stream forward; a backward move, moveLast, recordCount, bookmarks and findFirst
    // gather the keys of the whole result first (forward-only recordsets refuse them).
    void moveFirst();
    void moveNext();
    void moveLast();
    void movePrevious();
    // The rows visited so far (all of them after moveLast).
    int recordCount() const;
    QByteArray bookmark();
    void setBookmark(const QByteArray& bookmark);
    // Makes current the first row for which the Jet criteria text is true.
    void findFirst(const QString& criteria);
    bool noMatch() const;

    // Editing, on recordsets over one table opened without ReadOnly.
    bool isUpdatable() const;
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteCurrent();

    int fieldCount() const;
    // The position of a field given by name (without regard to case) or by position;
    // fails with "Item not found in this collection".
    int fieldIndex(const QVariant& index) const;
    QString fieldName(int field) const;
    FieldType fieldType(int field) const;
    // The declared size of a column (text: characters; numbers: bytes).
    int fieldSize(int field) const;
    // The size in bytes of the current value (memo and binary fields).
    int valueSize(int field) const;
    // Null is QVariant::fromValue(nullptr); dates are QDateTime, Yes/No fields bool.
    QVariant value(int field) const;
    // The current value's stored UTF-8 text, without building a value, where the streamed
    // current row holds one (valid until the next move): Text when value() is that text, Date
    // when value() is the date it holds (or the text itself if it holds none). None where the
    // value is no stored text (Null, numbers, binary) or the row is not streamed: value() gives it.
    enum class StoredText { None, Text, Date };
    StoredText storedText(int field, QByteArrayView& bytes) const;
    void setValue(int field, const QVariant& value);

private:
    friend class Database;
    Recordset(std::shared_ptr<Database> db, const QString& jetSql, RecordsetType type, LockEdit lock);
    void release();
    // Reads what the statement has still to give, so that schema changes and rollbacks of
    // the connection cannot cut a pending read short.
    void park();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace dao
