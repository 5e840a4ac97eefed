// One query result of the engine: a lazy keyset dynaset or a forward-only stream.
#include "dao/Recordset.h"

#include "dao/Errors.h"
#include "dao/JetFunctions.h"
#include "dao/SqlTranslator.h"
#include "dao/Sqlite.h"
#include "vb/DateTime.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <utility>

namespace dao {

namespace {

const QVariant kNull = QVariant::fromValue(nullptr);

bool isNullish(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.typeId() == QMetaType::Nullptr;
}

struct Column {
    QString name;
    QString table;  // base table of a plain column
    QString origin; // its column name there
    FieldType type = FieldType::Text;
    int size = 255;
    bool dynamic = true; // an expression: typed by its values
    bool counter = false;
    QVariant (*read)(sqlite3_value*, const Column&) = nullptr;
    // The last date read: a local QDateTime costs a time-zone lookup, and rows in date order
    // repeat their day.
    mutable std::string lastDateText;
    mutable QVariant lastDate;
    // Values read lately, by a hash of their stored bytes: names, codes, durations and times
    // of day repeat from row to row, and each read would decode and allocate them anew.
    struct Kept {
        uint64_t hash = 0;
        uint64_t word = 0; // a short text's bytes, packed (shortWord)
        std::string bytes;
        QVariant value;
    };
    mutable std::vector<Kept> kept;
    mutable int reads = 0; // values are kept only for results long enough to repay it
    mutable size_t keptCount = 0;
    mutable int hits = 0, misses = 0;
    mutable bool keepOff = false;
};

QVariant dateFromText(const char* p, int n)
{
    const QString t = detail::storedText(p, n);
    const QDateTime d = parseStoredDate(t);
    return d.isValid() ? QVariant(d) : QVariant(t);
}

QVariant textFromBytes(const char* p, int n)
{
    return detail::storedText(p, n);
}

// Up to eight bytes as one word.
uint64_t load(const char* at, size_t size)
{
    uint64_t w = 0;
    std::memcpy(&w, at, size);
    return w;
}

// A text of at most eight bytes as one word: with its length, the word tells it exactly.
uint64_t shortWord(const char* p, int n)
{
    if (n >= 4)
        return load(p, 4) | load(p + n - 4, 4) << 32;
    if (n == 0)
        return 0;
    const auto b = [&](int at) { return static_cast<uint64_t>(static_cast<unsigned char>(p[at])); };
    return b(0) | b(n / 2) << 8 | b(n - 1) << 16;
}

// A hash of a short text, a word at a time; the last word overlaps the one before.
uint64_t hashBytes(const char* p, int n)
{
    auto mix = [](uint64_t h, uint64_t w) {
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        return h ^ (h >> 29);
    };
    uint64_t h = static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ull;
    if (n >= 8) {
        int i = 0;
        for (; i + 8 <= n; i += 8)
            h = mix(h, load(p + i, 8));
        if (i < n)
            h = mix(h, load(p + n - 8, 8));
    } else if (n > 0) {
        h = mix(h, shortWord(p, n));
    }
    // every byte reaches the low bits, which pick the slot
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

// Whether two short texts are the same, a word at a time (the library call costs more here).
bool sameBytes(const char* a, const char* b, int n)
{
    if (n >= 8) {
        for (int i = 0; i + 8 <= n; i += 8)
            if (load(a + i, 8) != load(b + i, 8))
                return false;
        return load(a + n - 8, 8) == load(b + n - 8, 8);
    }
    if (n >= 4)
        return load(a, 4) == load(b, 4) && load(a + n - 4, 4) == load(b + n - 4, 4);
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

template <QVariant (*Make)(const char*, int)> QVariant keptValue(const Column& c, const char* p, int n)
{
    constexpr int LONGEST = 48;               // longer texts (details) seldom repeat
    constexpr int WARM = 64;                  // rows read before a column starts keeping values
    constexpr int TRIAL = 2048;               // values read before a column that seldom repeats stops keeping them
    constexpr size_t FIRST = 64, MOST = 1024; // slots: at most half of them taken
    if (n > LONGEST || c.keepOff || (c.kept.empty() && ++c.reads < WARM))
        return Make(p, n);
    // times of day, durations and codes are short: one word tells them
    const bool small = n <= 8;
    const uint64_t w = small ? shortWord(p, n) : 0;
    const uint64_t h = hashBytes(p, n) | 1; // 0 marks a free slot
    if (c.kept.empty())
        c.kept.resize(FIRST);
    size_t mask = c.kept.size() - 1;
    size_t i = h & mask;
    for (; c.kept[i].hash; i = (i + 1) & mask) {
        const Column::Kept& k = c.kept[i];
        if (k.hash == h && k.bytes.size() == static_cast<size_t>(n) &&
            (small ? k.word == w : sameBytes(k.bytes.data(), p, n))) {
            ++c.hits;
            return k.value;
        }
    }
    if (++c.misses == TRIAL) {
        // mostly new values (details, free texts): keeping them only costs
        if (c.hits < TRIAL / 2) {
            c.keepOff = true;
            c.kept = {};
            return Make(p, n);
        }
        c.hits = c.misses = 0;
    }
    if (2 * (c.keptCount + 1) > c.kept.size()) {
        // a larger table, or, at the largest, a fresh start
        std::vector<Column::Kept> old =
            std::exchange(c.kept, std::vector<Column::Kept>(c.kept.size() < MOST ? 2 * c.kept.size() : c.kept.size()));
        c.keptCount = 0;
        mask = c.kept.size() - 1;
        if (old.size() < MOST)
            for (Column::Kept& k : old)
                if (k.hash) {
                    size_t at = k.hash & mask;
                    while (c.kept[at].hash)
                        at = (at + 1) & mask;
                    c.kept[at] = std::move(k);
                    ++c.keptCount;
                }
        for (i = h & mask; c.kept[i].hash; i = (i + 1) & mask) {
        }
    }
    Column::Kept& slot = c.kept[i];
    slot.hash = h;
    slot.word = w;
    slot.bytes.assign(p, n);
    slot.value = Make(p, n);
    ++c.keptCount;
    return slot.value;
}

QVariant dateValue(const Column& c, const char* p, int n)
{
    if (c.lastDateText.size() == static_cast<size_t>(n) && sameBytes(c.lastDateText.data(), p, n))
        return c.lastDate;
    c.lastDate = keptValue<dateFromText>(c, p, n);
    c.lastDateText.assign(p, n);
    return c.lastDate;
}

QVariant textValue(const Column& c, const char* p, int n)
{
    return keptValue<textFromBytes>(c, p, n);
}

struct Row {
    qint64 rowid = 0;
    QVector<QVariant> values;
    bool deleted = false;
    int generation = 0; // the connection's write count when the values were read
};

FieldType typeOf(const QString& declared, int& size)
{
    const QString d = declared.toUpper();
    auto sizeIn = [&](int fallback) {
        const int open = d.indexOf('(');
        const int n = open < 0 ? 0 : d.mid(open + 1, d.indexOf(')') - open - 1).toInt();
        return n > 0 ? n : fallback;
    };
    if (d.startsWith(QLatin1String("LONGTEXT")) || d.startsWith(QLatin1String("MEMO"))) {
        size = 0;
        return FieldType::Memo;
    }
    if (d.contains(QLatin1String("CHAR")) || d.startsWith(QLatin1String("TEXT"))) {
        size = sizeIn(255);
        return FieldType::Text;
    }
    if (d == QLatin1String("SMALLINT")) {
        size = 2;
        return FieldType::Integer;
    }
    if (d == QLatin1String("TINYINT")) {
        size = 1;
        return FieldType::Byte;
    }
    if (d.startsWith(QLatin1String("INT")) || d == QLatin1String("LONG") || d == QLatin1String("BIGINT")) {
        size = 4;
        return FieldType::Long;
    }
    if (d == QLatin1String("REAL") || d == QLatin1String("SINGLE")) {
        size = 4;
        return FieldType::Single;
    }
    if (d == QLatin1String("DOUBLE") || d == QLatin1String("FLOAT")) {
        size = 8;
        return FieldType::Double;
    }
    if (d == QLatin1String("CURRENCY")) {
        size = 8;
        return FieldType::Currency;
    }
    if (d.startsWith(QLatin1String("YESNO"))) {
        size = 1;
        return FieldType::Boolean;
    }
    if (d == QLatin1String("DATE") || d == QLatin1String("DATETIME") || d == QLatin1String("TIMESTAMP") ||
        d == QLatin1String("TIME")) {
        size = 8;
        return FieldType::Date;
    }
    if (d == QLatin1String("BLOB")) {
        size = 0;
        return FieldType::LongBinary;
    }
    size = 255;
    return FieldType::Text;
}

// A column's reader, chosen at open from its declared type: one SQLite call per value.
using Reader = QVariant (*)(sqlite3_value* v, const Column& c);

const char* textOf(sqlite3_value* v)
{
    return reinterpret_cast<const char*>(sqlite3_value_text(v));
}

// Null has no text.
QVariant readText(sqlite3_value* v, const Column& c)
{
    const char* p = textOf(v);
    return p ? textValue(c, p, sqlite3_value_bytes(v)) : kNull;
}

QVariant readBlob(sqlite3_value* v, const Column&)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return kNull;
    return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
}

QVariant readDate(sqlite3_value* v, const Column& c)
{
    const char* p = textOf(v);
    if (!p)
        return kNull;
    return dateValue(c, p, sqlite3_value_bytes(v));
}

// Numbers and Yes/No values; a text stored in such a column reads as that text.
template <QVariant (*Make)(sqlite3_value*)> QVariant readNumber(sqlite3_value* v, const Column& c)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return kNull;
    case SQLITE_TEXT:
        return readText(v, c);
    default:
        return Make(v);
    }
}
QVariant makeBoolean(sqlite3_value* v)
{
    return sqlite3_value_int64(v) != 0;
}
QVariant makeByte(sqlite3_value* v)
{
    return QVariant::fromValue(static_cast<uchar>(sqlite3_value_int(v)));
}
QVariant makeInteger(sqlite3_value* v)
{
    return QVariant::fromValue(static_cast<int16_t>(sqlite3_value_int(v)));
}
QVariant makeLong(sqlite3_value* v)
{
    return QVariant(static_cast<int>(sqlite3_value_int64(v)));
}
QVariant makeSingle(sqlite3_value* v)
{
    return QVariant(static_cast<float>(sqlite3_value_double(v)));
}
QVariant makeDouble(sqlite3_value* v)
{
    return sqlite3_value_double(v);
}

// A stored date's text, "yyyy-mm-dd hh:mm:ss".
bool dateShaped(const char* p, int n)
{
    return n == 19 && p[4] == '-' && p[7] == '-' && p[10] == ' ';
}

// An expression: typed by its value.
QVariant readDynamic(sqlite3_value* v, const Column& c)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return kNull;
    case SQLITE_INTEGER: {
        const qint64 n = sqlite3_value_int64(v);
        if (n >= INT32_MIN && n <= INT32_MAX)
            return QVariant(static_cast<int>(n));
        return QVariant(static_cast<qlonglong>(n));
    }
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_BLOB:
        return readBlob(v, c);
    default: {
        // MAX(DayDate) and the like come back as dates, as Jet gives them
        const char* p = textOf(v);
        const int n = sqlite3_value_bytes(v);
        if (dateShaped(p, n))
            return dateValue(c, p, n);
        return textValue(c, p, n);
    }
    }
}

Reader readerOf(const Column& c)
{
    if (c.dynamic)
        return readDynamic;
    switch (c.type) {
    case FieldType::Boolean:
        return readNumber<makeBoolean>;
    case FieldType::Byte:
        return readNumber<makeByte>;
    case FieldType::Integer:
        return readNumber<makeInteger>;
    case FieldType::Long:
        return readNumber<makeLong>;
    case FieldType::Single:
        return readNumber<makeSingle>;
    case FieldType::Double:
    case FieldType::Currency:
        return readNumber<makeDouble>;
    case FieldType::Date:
        return readDate;
    case FieldType::LongBinary:
        return readBlob;
    default:
        return readText;
    }
}

QVariant readValue(sqlite3_stmt* s, int col, const Column& c)
{
    return c.read(sqlite3_column_value(s, col), c);
}

double numberFrom(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        double d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            d = QLocale().toDouble(v.toString().trimmed(), &ok);
        if (!ok)
            throw jetError(ERR_TYPE_CONVERSION);
        return d;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw jetError(ERR_TYPE_CONVERSION);
    return d;
}

// A number a field can take: Jet reads neither "nan" nor "inf", and no column holds them.
double finiteNumberFrom(const QVariant& v)
{
    const double d = numberFrom(v);
    if (!std::isfinite(d))
        throw jetError(ERR_TYPE_CONVERSION);
    return d;
}

QVariant booleanFrom(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return numberFrom(v) != 0;
}

// Byte, Integer and Long: rounded, and within the type's range.
QVariant wholeNumberFrom(FieldType type, const QVariant& v)
{
    const double r = std::nearbyint(finiteNumberFrom(v));
    const double low = type == FieldType::Byte ? 0 : type == FieldType::Integer ? -32768 : -2147483648.0;
    const double high = type == FieldType::Byte ? 255 : type == FieldType::Integer ? 32767 : 2147483647.0;
    if (r < low || r > high)
        throw jetError(ERR_TYPE_CONVERSION);
    if (type == FieldType::Integer)
        return QVariant::fromValue(static_cast<int16_t>(r));
    if (type == FieldType::Byte)
        return QVariant::fromValue(static_cast<uchar>(r));
    return QVariant(static_cast<int>(r));
}

QVariant singleFrom(const QVariant& v)
{
    const double d = finiteNumberFrom(v);
    if (std::fabs(d) > std::numeric_limits<float>::max())
        throw jetError(ERR_TYPE_CONVERSION);
    return QVariant(static_cast<float>(d));
}

// A date from a text: the stored form, a Jet date literal, or the locale's short date.
QDateTime dateOfText(const QString& text)
{
    const QString t = text.trimmed();
    QDateTime d = parseStoredDate(t);
    if (!d.isValid()) {
        const QString lit = dateLiteralText(t);
        if (!lit.isEmpty())
            d = parseStoredDate(lit);
    }
    if (!d.isValid()) {
        const QDate ld = QLocale().toDate(t, QLocale::ShortFormat);
        if (ld.isValid())
            d = vb::wallDate(ld);
    }
    if (!d.isValid())
        throw jetError(ERR_TYPE_CONVERSION);
    return d;
}

QVariant dateFrom(const QVariant& v)
{
    // A value that is no date (a local time in a zone's gap) is refused here, before anything
    // is written.
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime d = v.toDateTime();
        if (!d.isValid())
            throw jetError(ERR_TYPE_CONVERSION);
        return vb::asWall(d);
    }
    if (v.typeId() == QMetaType::QDate) {
        if (!v.toDate().isValid())
            throw jetError(ERR_TYPE_CONVERSION);
        return vb::wallDate(v.toDate());
    }
    if (v.typeId() == QMetaType::QString)
        return dateOfText(v.toString());
    const double serial = finiteNumberFrom(v);
    if (serial < -657434.0 || serial >= 2958466.0) // before 1 January 100 or after 31 December 9999
        throw jetError(ERR_TYPE_CONVERSION);
    const double days = std::floor(serial);
    return vb::wallDate(vb::zeroDate().addDays(static_cast<qint64>(days)))
        .addSecs(std::llround((serial - days) * 86400.0));
}

// A text longer than the column fails as Jet does.
QVariant textFrom(const Column& c, const QVariant& v)
{
    QString t;
    if (v.typeId() == QMetaType::Bool)
        t = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        t = formatValue(v, QStringLiteral("General Date"));
    else
        t = v.toString();
    if (c.type == FieldType::Text && t.size() > c.size)
        throw jetError(ERR_FIELD_TOO_SMALL);
    return t;
}

// A value as the column will hold it.
QVariant coerce(const Column& c, const QVariant& v)
{
    if (isNullish(v))
        return kNull;
    if (c.dynamic)
        return v;
    switch (c.type) {
    case FieldType::Boolean:
        return booleanFrom(v);
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        return wholeNumberFrom(c.type, v);
    case FieldType::Single:
        return singleFrom(v);
    case FieldType::Double:
    case FieldType::Currency:
        return finiteNumberFrom(v);
    case FieldType::Date:
        return dateFrom(v);
    case FieldType::Text:
    case FieldType::Memo:
        return textFrom(c, v);
    case FieldType::LongBinary:
        return v.toByteArray();
    }
    return v;
}

// The fields of a prepared query after its hidden row key (`offset` columns): their types,
// and for the columns of `table` (the updatable one) where they come from.
std::vector<Column> columnsOf(sqlite3* h, sqlite3_stmt* s, int offset, const QString& table)
{
    std::vector<Column> cols;
    const int n = sqlite3_column_count(s);
    for (int i = offset; i < n; ++i) {
        Column c;
        c.name = QString::fromUtf8(sqlite3_column_name(s, i));
        const char* decl = sqlite3_column_decltype(s, i);
        const char* base = sqlite3_column_table_name(s, i);
        const char* origin = sqlite3_column_origin_name(s, i);
        if (decl) {
            c.type = typeOf(QString::fromUtf8(decl), c.size);
            c.dynamic = false;
        }
        if (base && origin && offset && QString::fromUtf8(base).compare(table, Qt::CaseInsensitive) == 0) {
            c.table = QString::fromUtf8(base);
            c.origin = QString::fromUtf8(origin);
            int notNull = 0, primary = 0, autoinc = 0;
            const char* type = nullptr;
            const char* coll = nullptr;
            if (sqlite3_table_column_metadata(h, nullptr, base, origin, &type, &coll, &notNull, &primary, &autoinc) ==
                SQLITE_OK)
                c.counter = primary && autoinc;
        }
        c.read = readerOf(c);
        cols.push_back(c);
    }
    return cols;
}

} // namespace

struct Recordset::Impl {
    std::shared_ptr<Database> db;
    QString jetSql;
    QString table; // the base table when updatable
    QString sqliteSql;
    bool forwardOnly = false;
    bool readOnly = false;
    bool open = true;
    int offset = 0; // 1 when the hidden row key leads the columns
    detail::Statement stmt;
    std::vector<Column> cols;
    // what held the columns while the statement was kept, to hold them again when it is
    std::shared_ptr<void> keptCols;

    bool materialized = false;
    std::vector<Row> rows;
    int pos = 0;      // current row: its index (streamed or gathered); -1 before the first
    int streamed = 0; // rows read from the stream so far
    bool bof = true;
    bool eof = true;
    // Left after a write of its own while streaming: the stream could meet the write, so the
    // next move or count gathers the keyset; until then the current row is the one kept here,
    // and the rows added meanwhile wait to join the end.
    bool left = false;
    Row leftCurrent;
    std::vector<Row> added;

    enum Mode { None, Editing, Adding } mode = None;
    QVector<QVariant> buffer;
    std::vector<bool> changed;
    bool noMatch = false;

    sqlite3* h() const { return db->handle(); }

    // The database releases every recordset on it as it closes, so an open recordset stands
    // on an open database.
    void checkOpen() const
    {
        if (!open)
            throw jetError(ERR_OBJECT_INVALID);
    }
    bool hasCurrent() const { return !bof && !eof; }
    void checkCurrent() const
    {
        checkOpen();
        if (!hasCurrent())
            throw jetError(ERR_NO_CURRENT_RECORD);
        if (materialized && rows[pos].deleted)
            throw jetError(ERR_RECORD_DELETED);
    }

    // Before this recordset writes its own table while its stream is pending: the current row
    // is kept and the stream is let go, without reading the rest of the result.
    void leaveStream()
    {
        if (materialized || left)
            return;
        left = true;
        if (hasCurrent()) {
            leftCurrent.rowid = sqlite3_column_int64(stmt.get(), 0);
            leftCurrent.values = currentFromStream();
            leftCurrent.generation = db->writeCount();
        }
        sqlite3_reset(stmt.get());
    }

    QVector<QVariant> currentFromStream() const
    {
        QVector<QVariant> v;
        v.reserve(static_cast<int>(cols.size()));
        for (size_t i = 0; i < cols.size(); ++i)
            v << readValue(stmt.get(), static_cast<int>(i) + offset, cols[i]);
        return v;
    }

    void stepStream()
    {
        if (stmt.step()) {
            ++streamed;
            pos = streamed - 1;
            bof = eof = false;
        } else {
            pos = streamed;
            eof = true;
            bof = streamed == 0;
            sqlite3_reset(stmt.get()); // frees the file's read lock for writers of this run
        }
    }

    // Gathers the whole result (the keyset) and keeps the current position.
    void materialize()
    {
        if (materialized)
            return;
        if (forwardOnly)
            throw jetError(ERR_NOT_SUPPORTED);
        const bool wasEof = eof;
        const int target = pos;
        // the current row is a row key, wherever it stands in the result now
        const bool keyed = offset && hasCurrent();
        const qint64 currentKey = !keyed ? 0 : left ? leftCurrent.rowid : sqlite3_column_int64(stmt.get(), 0);
        // rows this recordset added join the end, wherever the result has them
        std::unordered_set<qint64> addedKeys;
        for (const Row& r : added)
            addedKeys.insert(r.rowid);
        sqlite3_reset(stmt.get());
        rows.clear();
        while (stmt.step()) {
            Row r;
            r.rowid = offset ? sqlite3_column_int64(stmt.get(), 0) : static_cast<qint64>(rows.size());
            if (!addedKeys.empty() && addedKeys.count(r.rowid))
                continue;
            r.values = currentFromStream();
            r.generation = db->writeCount();
            rows.push_back(std::move(r));
        }
        sqlite3_reset(stmt.get());
        materialized = true;
        const int n = static_cast<int>(rows.size());
        if (n == 0 && !keyed) {
            bof = eof = true;
            pos = 0;
        } else if (wasEof) {
            pos = n;
            eof = true;
            bof = false;
        } else if (!keyed) {
            pos = std::min(target, n - 1);
        } else {
            const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.rowid == currentKey; });
            if (at != rows.end()) {
                pos = static_cast<int>(at - rows.begin());
            } else {
                // deleted meanwhile: it stays current, as a deleted row
                Row gone;
                gone.rowid = currentKey;
                gone.deleted = true;
                pos = std::min(target, n);
                rows.insert(rows.begin() + pos, std::move(gone));
            }
        }
        for (Row& r : added)
            rows.push_back(std::move(r));
        if (eof)
            pos = static_cast<int>(rows.size());
        added.clear();
        left = false;
        leftCurrent = Row();
    }

    // The pending stream held in memory: a dynaset gathers its keyset, a forward-only
    // recordset keeps its current row and the rest.
    void park()
    {
        if (materialized || eof || !stmt)
            return;
        if (!forwardOnly) {
            materialize();
            return;
        }
        rows.clear();
        Row current;
        current.values = currentFromStream();
        rows.push_back(std::move(current));
        while (stmt.step()) {
            Row r;
            r.values = currentFromStream();
            rows.push_back(std::move(r));
        }
        sqlite3_reset(stmt.get());
        // the rows already passed count as read
        const int before = streamed - 1;
        streamed = before;
        materialized = true;
        pos = 0;
        parkedOffset = before;
    }
    int parkedOffset = 0; // rows a parked forward-only recordset had passed before

    // A keyed row gathered before a later write is read again by its key when visited; a row
    // deleted meanwhile is marked so.
    void refresh(int i)
    {
        Row& r = rows[i];
        if (!offset || r.deleted || r.generation == db->writeCount())
            return;
        r.generation = db->writeCount();
        bool found = false;
        r.values = reread(r.rowid, r.values, &found);
        r.deleted = !found;
    }
    // The next (or previous) row still there, fresh.
    int visit(int from, bool forward)
    {
        for (int i = forward ? liveAfter(from) : liveBefore(from); i >= 0; i = forward ? liveAfter(i) : liveBefore(i)) {
            refresh(i);
            if (!rows[i].deleted)
                return i;
        }
        return -1;
    }
    int visitAfter(int from) { return visit(from, true); }
    int visitBefore(int from) { return visit(from, false); }

    int liveAfter(int from) const
    {
        for (int i = from + 1; i < static_cast<int>(rows.size()); ++i)
            if (!rows[i].deleted)
                return i;
        return -1;
    }
    int liveBefore(int from) const
    {
        for (int i = std::min(from, static_cast<int>(rows.size())) - 1; i >= 0; --i)
            if (!rows[i].deleted)
                return i;
        return -1;
    }

    void checkUpdatable() const
    {
        checkOpen();
        if (table.isEmpty() || readOnly)
            throw jetError(ERR_READ_ONLY);
    }

    // The COUNTER value a new row gets, taken at once: each recordset adding at the same
    // time, and each INSERT meanwhile, gets one of its own.
    qint64 takeCounter() const
    {
        qint64 top = 0;
        {
            detail::Statement s(h(), QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteName(table)), jetSql);
            if (s.step())
                top = s.int64(0);
        }
        {
            detail::Statement s(h(), QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"),
                                jetSql);
            s.bind(1, table);
            if (s.step())
                top = std::max(top, s.int64(0));
        }
        const qint64 next = top + 1;
        detail::Statement s(h(), QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? COLLATE NOCASE"),
                            jetSql);
        s.bind(1, next);
        s.bind(2, table);
        s.step();
        if (sqlite3_changes(h()) == 0) {
            detail::Statement add(h(), QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), jetSql);
            add.bind(1, table);
            add.bind(2, next);
            add.step();
        }
        return next;
    }

    // The row's values as the table holds them now (expression fields keep what they had).
    QVector<QVariant> reread(qint64 rowid, const QVector<QVariant>& fallback, bool* found = nullptr) const
    {
        QVector<QVariant> out = fallback;
        QStringList names;
        std::vector<int> which;
        for (size_t i = 0; i < cols.size(); ++i)
            if (!cols[i].origin.isEmpty()) {
                names << quoteName(cols[i].origin);
                which.push_back(static_cast<int>(i));
            }
        if (names.isEmpty())
            return out;
        detail::Statement s(
            h(),
            QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(names.join(QStringLiteral(", ")), quoteName(table)),
            jetSql);
        s.bind(1, rowid);
        const bool there = s.step();
        if (there)
            for (size_t k = 0; k < which.size(); ++k)
                out[which[k]] = readValue(s.get(), static_cast<int>(k), cols[which[k]]);
        if (found)
            *found = there;
        return out;
    }
};

Recordset::Recordset(std::shared_ptr<Database> db, const QString& jetSql, RecordsetType type, LockEdit lock)
    : d(std::make_unique<Impl>())
{
    d->db = std::move(db);
    d->jetSql = jetSql;
    d->forwardOnly = type == RecordsetType::ForwardOnly;
    d->readOnly = lock == LockEdit::ReadOnly || type == RecordsetType::Snapshot;

    // the translation and its dates as the database keeps them, used before anything else translates
    const QStringList* dates = nullptr;
    const Translated& t = d->db->shapedTranslation(jetSql, dates);
    if (t.firstWord != QLatin1String("SELECT") || !t.excelFile.isEmpty())
        throw jetError(ERR_NOT_SUPPORTED);
    const bool keyed = !t.singleTable.isEmpty() && !d->forwardOnly;
    const QString& sql = keyed ? t.keyedSql : t.sql;
    if (keyed) {
        d->table = t.singleTable;
        d->offset = 1;
    }
    sqlite3* h = d->db->handle();
    std::shared_ptr<void> kept;
    if (sqlite3_stmt* st = d->db->takeStatement(sql, &kept))
        d->stmt = detail::Statement(h, st, jetSql);
    else
        d->stmt = detail::Statement(h, sql, jetSql);
    d->sqliteSql = sql;
    for (qsizetype k = 0; k < dates->size(); ++k)
        d->stmt.bind(static_cast<int>(k) + 1, dates->at(k));
    // a kept statement comes with its columns, learnt when it was first opened
    if (kept) {
        d->cols = std::move(*static_cast<std::vector<Column>*>(kept.get()));
        d->keptCols = std::move(kept);
    } else
        d->cols = columnsOf(h, d->stmt.get(), d->offset, d->table);
    if (d->offset)
        d->table = d->cols.empty() || d->cols[0].table.isEmpty() ? d->table : d->cols[0].table;
    // the engine's own tables read as any other, but only the engine changes them
    if (isEngineTable(d->table))
        d->readOnly = true;
    d->stepStream();
    d->db->attach(this); // only once constructed: a failing first row leaves nothing registered
}

Recordset::~Recordset()
{
    release();
}

void Recordset::park()
{
    d->park();
}

void Recordset::release()
{
    if (d->stmt && d->open && d->db && d->db->isOpen()) {
        if (d->keptCols)
            *static_cast<std::vector<Column>*>(d->keptCols.get()) = std::move(d->cols);
        else
            d->keptCols = std::make_shared<std::vector<Column>>(std::move(d->cols));
        d->db->keepStatement(d->sqliteSql, d->stmt.detach(), std::move(d->keptCols));
    }
    d->stmt.finalize();
    if (d->open && d->db) {
        d->open = false;
        d->db->detach(this);
    }
}

const QString& Recordset::sql() const
{
    return d->jetSql;
}

bool Recordset::isOpen() const
{
    return d->open && d->db->isOpen();
}

void Recordset::close()
{
    d->checkOpen();
    release();
}

bool Recordset::isEOF() const
{
    d->checkOpen();
    return d->eof;
}

bool Recordset::isBOF() const
{
    d->checkOpen();
    return d->bof;
}

void Recordset::moveFirst()
{
    d->checkOpen();
    d->mode = Impl::None;
    if (!d->materialized && !d->left && d->streamed == 1 && !d->eof)
        return; // already on the first row of the stream
    if (d->forwardOnly)
        throw jetError(ERR_NOT_SUPPORTED);
    d->materialize();
    const int first = d->visitAfter(-1);
    if (first < 0)
        throw jetError(ERR_NO_CURRENT_RECORD);
    d->pos = first;
    d->bof = d->eof = false;
}

void Recordset::moveNext()
{
    d->checkOpen();
    if (d->eof)
        throw jetError(ERR_NO_CURRENT_RECORD);
    d->mode = Impl::None;
    if (!d->materialized && !d->left) {
        d->stepStream();
        return;
    }
    d->materialize();
    const int next = d->visitAfter(d->pos);
    d->bof = false;
    if (next < 0) {
        d->pos = static_cast<int>(d->rows.size());
        d->eof = true;
    } else {
        d->pos = next;
    }
}

void Recordset::movePrevious()
{
    d->checkOpen();
    if (d->forwardOnly)
        throw jetError(ERR_NOT_SUPPORTED);
    if (d->bof)
        throw jetError(ERR_NO_CURRENT_RECORD);
    d->mode = Impl::None;
    d->materialize();
    const int prev = d->visitBefore(d->pos);
    d->eof = false;
    if (prev < 0) {
        d->pos = -1;
        d->bof = true;
    } else {
        d->pos = prev;
    }
}

void Recordset::moveLast()
{
    d->checkOpen();
    if (d->forwardOnly)
        throw jetError(ERR_NOT_SUPPORTED);
    d->mode = Impl::None;
    d->materialize();
    const int last = d->visitBefore(static_cast<int>(d->rows.size()));
    if (last < 0)
        throw jetError(ERR_NO_CURRENT_RECORD);
    d->pos = last;
    d->bof = d->eof = false;
}

int Recordset::recordCount() const
{
    d->checkOpen();
    if (d->left)
        d->materialize();
    if (d->forwardOnly && d->materialized)
        return d->parkedOffset + (d->eof ? static_cast<int>(d->rows.size()) : d->pos + 1);
    if (d->materialized)
        return static_cast<int>(std::count_if(d->rows.begin(), d->rows.end(), [](const Row& r) { return !r.deleted; }));
    return d->streamed;
}

QByteArray Recordset::bookmark()
{
    d->checkCurrent();
    if (d->forwardOnly)
        throw jetError(ERR_NOT_SUPPORTED);
    d->materialize();
    QByteArray b(8, '\0');
    const qint64 index = d->pos;
    std::memcpy(b.data(), &index, sizeof index);
    return b;
}

void Recordset::setBookmark(const QByteArray& bookmark)
{
    d->checkOpen();
    d->materialize();
    qint64 index = -1;
    if (bookmark.size() == 8)
        std::memcpy(&index, bookmark.constData(), sizeof index);
    if (index >= 0 && index < static_cast<qint64>(d->rows.size()))
        d->refresh(static_cast<int>(index));
    if (index < 0 || index >= static_cast<qint64>(d->rows.size()) || d->rows[index].deleted)
        throw jetError(ERR_NOT_A_BOOKMARK);
    d->mode = Impl::None;
    d->pos = static_cast<int>(index);
    d->bof = d->eof = false;
}

void Recordset::findFirst(const QString& criteria)
{
    d->checkOpen();
    d->materialize();
    d->mode = Impl::None;
    // The criteria run over each gathered row, its fields bound under their names.
    QStringList fields;
    for (size_t i = 0; i < d->cols.size(); ++i) {
        const Column& c = d->cols[i];
        const bool text = c.dynamic || c.type == FieldType::Text || c.type == FieldType::Memo;
        fields << QStringLiteral("?%1%2 AS %3")
                      .arg(i + 1)
                      .arg(text ? QStringLiteral(" COLLATE NOCASE") : QString(), quoteName(c.name));
    }
    const QString expr = translate(criteria, true).sql;
    detail::Statement s(
        d->h(), QStringLiteral("SELECT (%1) FROM (SELECT %2)").arg(expr, fields.join(QStringLiteral(", "))), criteria);
    for (int r = d->visitAfter(-1); r >= 0; r = d->visitAfter(r)) {
        for (size_t i = 0; i < d->cols.size(); ++i)
            detail::bindVariant(s.get(), static_cast<int>(i) + 1, d->rows[r].values[static_cast<int>(i)]);
        const bool row = s.step();
        const bool match =
            row && sqlite3_column_type(s.get(), 0) != SQLITE_NULL && sqlite3_column_int64(s.get(), 0) != 0;
        s.reset();
        if (match) {
            d->pos = r;
            d->bof = d->eof = false;
            d->noMatch = false;
            return;
        }
    }
    d->noMatch = true;
}

bool Recordset::noMatch() const
{
    d->checkOpen();
    return d->noMatch;
}

bool Recordset::isUpdatable() const
{
    return !d->table.isEmpty() && !d->readOnly;
}

void Recordset::addNew()
{
    d->checkUpdatable();
    // the new row joins the end of this recordset's own view: nothing of the result is read
    const bool counted = std::any_of(d->cols.begin(), d->cols.end(), [](const Column& c) { return c.counter; });
    if (counted)
        d->db->beforeWrite(this);
    d->buffer.clear();
    for (const Column& c : d->cols) {
        if (c.counter)
            d->buffer << QVariant(static_cast<int>(d->takeCounter()));
        else if (!c.dynamic && c.type == FieldType::Boolean && !c.origin.isEmpty())
            d->buffer << false; // a Yes/No field starts as False
        else
            d->buffer << kNull;
    }
    d->changed.assign(d->cols.size(), false);
    d->mode = Impl::Adding;
}

void Recordset::edit()
{
    d->checkUpdatable();
    d->checkCurrent();
    d->materialize();
    d->refresh(d->pos);
    d->checkCurrent();
    d->buffer = d->rows[d->pos].values;
    d->changed.assign(d->cols.size(), false);
    d->mode = Impl::Editing;
}

void Recordset::update()
{
    d->checkOpen();
    if (d->mode == Impl::None)
        throw jetError(ERR_UPDATE_WITHOUT_EDIT);
    // an edit gathered its keyset already; an added row must not be met again by the stream
    if (d->mode == Impl::Adding)
        d->leaveStream();
    d->db->beforeWrite(this);
    // one value per table column; the last field written wins
    QStringList names;
    QVector<QVariant> values;
    auto put = [&](const QString& origin, const QVariant& v) {
        for (int k = 0; k < names.size(); ++k)
            if (names[k].compare(quoteName(origin), Qt::CaseInsensitive) == 0) {
                values[k] = v;
                return;
            }
        names << quoteName(origin);
        values << v;
    };
    int counterField = -1;
    for (size_t i = 0; i < d->cols.size(); ++i) {
        const Column& c = d->cols[i];
        if (c.counter && d->mode == Impl::Adding) {
            counterField = static_cast<int>(i);
            put(c.origin, d->buffer[static_cast<int>(i)]);
        } else if (d->changed[i]) {
            put(c.origin, d->buffer[static_cast<int>(i)]);
        }
    }
    if (d->mode == Impl::Adding) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(d->table));
        } else {
            QStringList marks;
            for (int k = 0; k < names.size(); ++k)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteName(d->table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        detail::Statement s(d->h(), sql, QStringLiteral("INSERT INTO ") + d->table);
        for (int k = 0; k < values.size(); ++k)
            detail::bindVariant(s.get(), k + 1, values[k]);
        s.step();
        const qint64 rowid =
            counterField >= 0 ? d->buffer[counterField].toLongLong() : sqlite3_last_insert_rowid(d->h());
        Row r;
        r.rowid = rowid;
        r.values = d->reread(rowid, d->buffer);
        r.generation = d->db->writeCount();
        // the new row joins the end; the position stays where it was
        if (!d->materialized) {
            d->added.push_back(std::move(r));
        } else {
            d->rows.push_back(std::move(r));
            if (d->eof)
                d->pos = static_cast<int>(d->rows.size());
        }
    } else if (!names.isEmpty()) {
        QStringList sets;
        for (const QString& n : names)
            sets << n + QStringLiteral(" = ?");
        detail::Statement s(d->h(),
                            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                .arg(quoteName(d->table), sets.join(QStringLiteral(", "))),
                            QStringLiteral("UPDATE ") + d->table);
        for (int k = 0; k < values.size(); ++k)
            detail::bindVariant(s.get(), k + 1, values[k]);
        s.bind(values.size() + 1, d->rows[d->pos].rowid);
        s.step();
        if (sqlite3_changes(d->h()) == 0) {
            d->rows[d->pos].deleted = true;
            d->mode = Impl::None;
            throw jetError(ERR_RECORD_DELETED);
        }
        d->rows[d->pos].values = d->reread(d->rows[d->pos].rowid, d->buffer);
        d->rows[d->pos].generation = d->db->writeCount();
    }
    d->mode = Impl::None;
}

void Recordset::cancelUpdate()
{
    d->checkOpen();
    d->mode = Impl::None;
}

void Recordset::deleteCurrent()
{
    d->checkUpdatable();
    d->checkCurrent();
    d->materialize();
    d->checkCurrent();
    d->db->beforeWrite();
    detail::Statement s(d->h(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteName(d->table)),
                        QStringLiteral("DELETE FROM ") + d->table);
    s.bind(1, d->rows[d->pos].rowid);
    s.step();
    d->rows[d->pos].deleted = true;
    d->mode = Impl::None;
}

int Recordset::fieldCount() const
{
    d->checkOpen();
    return static_cast<int>(d->cols.size());
}

int Recordset::fieldIndex(const QVariant& index) const
{
    d->checkOpen();
    const int n = static_cast<int>(d->cols.size());
    if (index.typeId() == QMetaType::QString) {
        const QString name = index.toString();
        for (int i = 0; i < n; ++i)
            if (d->cols[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        // "SL.DayDate" names a field by its table alias too
        const int dot = name.lastIndexOf('.');
        if (dot > 0)
            return fieldIndex(name.mid(dot + 1));
        throw jetError(ERR_FIELD_NOT_FOUND);
    }
    bool ok = false;
    const int i = index.toInt(&ok);
    if (!ok || i < 0 || i >= n)
        throw jetError(ERR_FIELD_NOT_FOUND);
    return i;
}

QString Recordset::fieldName(int field) const
{
    d->checkOpen();
    return d->cols.at(field).name;
}

FieldType Recordset::fieldType(int field) const
{
    d->checkOpen();
    const Column& c = d->cols.at(field);
    if (!c.dynamic)
        return c.type;
    const QVariant v = d->hasCurrent() ? value(field) : QVariant();
    switch (v.typeId()) {
    case QMetaType::Int:
        return FieldType::Long;
    case QMetaType::LongLong:
    case QMetaType::Double:
        return FieldType::Double;
    case QMetaType::QDateTime:
        return FieldType::Date;
    case QMetaType::QByteArray:
        return FieldType::LongBinary;
    default:
        return FieldType::Text;
    }
}

int Recordset::fieldSize(int field) const
{
    d->checkOpen();
    const Column& c = d->cols.at(field);
    if (!c.dynamic)
        return c.size;
    switch (fieldType(field)) {
    case FieldType::Long:
        return 4;
    case FieldType::Double:
    case FieldType::Date:
        return 8;
    default:
        return 255;
    }
}

int Recordset::valueSize(int field) const
{
    const QVariant v = value(field);
    if (isNullish(v))
        return 0;
    if (v.typeId() == QMetaType::QByteArray)
        return static_cast<int>(v.toByteArray().size());
    return static_cast<int>(v.toString().size());
}

QVariant Recordset::value(int field) const
{
    // the streamed current row, as a full read meets it: one check
    if (d->open && d->mode == Impl::None && !d->materialized && !d->left && !d->bof && !d->eof &&
        static_cast<unsigned>(field) < d->cols.size())
        return readValue(d->stmt.get(), field + d->offset, d->cols[field]);
    d->checkOpen();
    if (field < 0 || field >= static_cast<int>(d->cols.size()))
        throw jetError(ERR_FIELD_NOT_FOUND);
    if (d->mode != Impl::None)
        return d->buffer[field];
    if (d->materialized && d->hasCurrent())
        d->refresh(d->pos);
    d->checkCurrent();
    if (d->materialized)
        return d->rows[d->pos].values[field];
    if (d->left)
        return d->leftCurrent.values[field];
    return readValue(d->stmt.get(), field + d->offset, d->cols[field]);
}

void Recordset::setValue(int field, const QVariant& value)
{
    d->checkOpen();
    if (field < 0 || field >= static_cast<int>(d->cols.size()))
        throw jetError(ERR_FIELD_NOT_FOUND);
    if (d->mode == Impl::None)
        throw jetError(ERR_UPDATE_WITHOUT_EDIT);
    const Column& c = d->cols[field];
    if (c.origin.isEmpty() || c.counter)
        throw jetError(ERR_FIELD_NOT_UPDATABLE);
    d->buffer[field] = coerce(c, value);
    d->changed[field] = true;
}

Recordset::StoredText Recordset::storedText(int field, QByteArrayView& bytes) const
{
    // only the streamed current row is read straight from the statement
    if (!d->open || d->mode != Impl::None || d->materialized || d->left || d->bof || d->eof ||
        static_cast<unsigned>(field) >= d->cols.size())
        return StoredText::None;
    const Column& c = d->cols[field];
    sqlite3_value* v = sqlite3_column_value(d->stmt.get(), field + d->offset);
    if (sqlite3_value_type(v) != SQLITE_TEXT || c.read == readBlob)
        return StoredText::None;
    const char* p = textOf(v);
    const int n = sqlite3_value_bytes(v);
    bytes = QByteArrayView(p, n);
    return c.read == readDate || (c.read == readDynamic && dateShaped(p, n)) ? StoredText::Date : StoredText::Text;
}

std::optional<FieldType> declaredType(const char* declared)
{
    if (!declared)
        return std::nullopt;
    int size = 0;
    return typeOf(QString::fromUtf8(declared), size);
}

bool isStoredDateText(const char* p, int n)
{
    return dateShaped(p, n);
}

} // namespace dao
