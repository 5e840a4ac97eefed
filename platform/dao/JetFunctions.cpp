// The Jet functions and Jet's LIKE, registered as SQLite functions on every connection.
#include "dao/JetFunctions.h"

#include "dao/Errors.h"
#include "dao/SqlTranslator.h"
#include "dao/Sqlite.h"

#include <sqlite3.h>

#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Format.h"

#include <QHash>
#include <QLocale>
#include <QStringEncoder>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace dao {

// ---- dates

QDateTime parseStoredDate(const QString& text)
{
    // Fast path for the stored form; the engine reads many of them.
    const int n = text.size();
    // The two lengths are "2024-03-05" (10) and "2024-03-05 14:07:09" (19). Text of another length
    // gives an invalid QDateTime, which callers take as "not a stored date".
    if (n != 10 && n != 19)
        return {};
    // Reads a fixed-width run of ASCII digits. `out` is written only when the whole run is digits,
    // so a failed read leaves it untouched.
    auto digits = [&](int from, int count, int& out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = text[i];
            if (c < '0' || c > '9')
                return false;
            v = v * 10 + (c.unicode() - '0');
        }
        out = v;
        return true;
    };
    // The time parts start at zero, so a date without a time is read as midnight.
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!digits(0, 4, y) || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' || !digits(8, 2, d))
        return {};
    // The length test comes first: a 10-character text ends at index 9, and the reads from index
    // 10 on must not run for it.
    if (n == 19 && (text[10] != ' ' || !digits(11, 2, h) || text[13] != ':' || !digits(14, 2, mi) || text[16] != ':' ||
                    !digits(17, 2, s)))
        return {};
    // Digits in the right places can still name no real day or time, such as 2023-02-30 or
    // 25:00:00; Qt's validity checks reject those.
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (!date.isValid() || !time.isValid())
        return {};
    return vb::wallDate(date, time);
}

// The text form that date results are handed to SQLite in. A value that yields no text throws a
// conversion error, so an empty text is not passed on as a date.
QString storedDateText(const QDateTime& value)
{
    QString text = vb::sortableDateText(value);
    if (text.isEmpty())
        throw jetError(ERR_TYPE_CONVERSION);
    return text;
}

namespace {

QDateTime fromSerial(double serial)
{
    return vb::fromOADate(serial);
}

// The stored form read straight from SQLite's bytes: the hot path of Month(), Year(), ...
bool storedDateBytes(const unsigned char* p, int n, QDate& date, QTime& time)
{
    // The length is tested before any byte of `p` is read, and the byte positions used below all
    // lie within these two lengths.
    if (n != 10 && n != 19)
        return false;
    auto num = [&](int from, int count, int& out) {
        int v = 0;
        for (int i = from; i < from + count; ++i) {
            if (p[i] < '0' || p[i] > '9')
                return false;
            v = v * 10 + (p[i] - '0');
        }
        out = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    if (!num(0, 4, y) || p[4] != '-' || !num(5, 2, mo) || p[7] != '-' || !num(8, 2, d))
        return false;
    if (n == 19 &&
        (p[10] != ' ' || !num(11, 2, h) || p[13] != ':' || !num(14, 2, mi) || p[16] != ':' || !num(17, 2, s)))
        return false;
    // Both outputs are assigned before they are validated, so after a false return their contents
    // may be an invalid date or time and must not be used.
    date = QDate(y, mo, d);
    time = QTime(h, mi, s);
    return date.isValid() && time.isValid();
}

// A function argument as a date: stored text, a date literal text, or a date serial.
std::optional<QDateTime> dateArg(sqlite3_value* v)
{
    // There are three outcomes that callers keep apart: no value for Null, an invalid QDateTime
    // for text that is no date, and a valid date. The first usually becomes a Null result, the
    // second a type mismatch.
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return fromSerial(sqlite3_value_double(v));
    default: {
        // The text is fetched before its length, because fetching may convert the value and the
        // byte count must be that of the UTF-8 form.
        const unsigned char* p = sqlite3_value_text(v);
        const int n = sqlite3_value_bytes(v);
        QDate date;
        QTime time;
        if (storedDateBytes(p, n, date, time))
            return vb::wallDate(date, time);
        // Text outside the stored form is tried as a date literal. The literal's text is then
        // parsed as the stored form, so the checks of parseStoredDate apply to it too.
        const QString lit = dateLiteralText(QString::fromUtf8(reinterpret_cast<const char*>(p), n));
        if (!lit.isEmpty())
            return parseStoredDate(lit);
        return QDateTime();
    }
    }
}

QString textArg(sqlite3_value* v)
{
    return detail::storedText(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// A result text written once, into a buffer SQLite takes over and frees.
void resultText(sqlite3_context* ctx, const QString& s)
{
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    // requiredSpace is an upper bound for the UTF-8 length, so the encoder needs no checks while
    // writing. The extra byte keeps the request above zero, for which sqlite3_malloc64 returns
    // null.
    char* buffer =
        static_cast<char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(toUtf8.requiredSpace(s.size())) + 1));
    if (!buffer) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const char* end = toUtf8.appendToBuffer(buffer, s);
    // The length passed is what was really written, not the size reserved. SQLite owns the buffer
    // from here on, so it must come from SQLite's allocator and must not be freed here.
    sqlite3_result_text64(ctx, buffer, static_cast<sqlite3_uint64>(end - buffer), sqlite3_free, SQLITE_UTF8);
}

void resultError(sqlite3_context* ctx, int number, const QString& text)
{
    // SQLite's error channel carries a text, so the number travels inside it, as in "qv:94:...".
    // The text is inserted last, so a "%1" within it is not taken for a placeholder.
    const QByteArray m = QStringLiteral("qv:%1:%2").arg(number).arg(text).toUtf8();
    sqlite3_result_error(ctx, m.constData(), m.size());
}

void typeMismatch(sqlite3_context* ctx)
{
    // The `com::` qualifier matters: the unqualified name would be the engine's own
    // ERR_TYPE_MISMATCH, 3464.
    resultError(ctx, com::ERR_TYPE_MISMATCH, com::errorText(13));
}

bool anyNull(int argc, sqlite3_value** argv)
{
    // Looks at the first `argc` values from `argv`. Callers pass the number of arguments that
    // matter to them, or a shifted `argv`, rather than their own full argument list.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// A number from an argument; text that holds no number fails.
std::optional<double> numberArg(sqlite3_value* v)
{
    // Null and blobs end in the default branch and give no value, so a caller that wants Null to
    // stay Null must test for it first.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_TEXT: {
        bool ok = false;
        // The whole text must be a number in the C locale, whatever the user's locale: " 12.5 "
        // gives 12.5, while "12,5" and "12 kg" fail.
        const double d = textArg(v).trimmed().toDouble(&ok);
        if (ok)
            return d;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// ---- numbers as text, rounded half away from zero on 15 significant digits as the run time does

} // namespace

QString formatValue(const QVariant& value, const QString& pattern)
{
    // Stored dates and numbers in texts are formatted as what they hold, as Jet does.
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString();
        // The date is tried first, and this takes no plain number away: "1234567890" has the right
        // length but no dash at index 4, so it goes on to be read as a number.
        const QDateTime d = parseStoredDate(t);
        if (d.isValid())
            return vb::Format(d, pattern);
        bool ok = false;
        const double x = t.trimmed().toDouble(&ok);
        if (ok)
            return vb::Format(x, pattern);
    }
    // Reached by values that are not text, and by texts that are neither a stored date nor a
    // number.
    return vb::Format(value, pattern);
}

// ---- text without regard to case

namespace {

// The letter at `at` of UTF-8 text, case-folded, and the position after it. A byte that
// starts no whole character stands for itself, above every character.
char32_t foldedAt(const unsigned char* s, int n, int& at)
{
    const unsigned char c = s[at];
    // ASCII is folded without the Unicode tables, as most comparisons stay on this path in plain
    // text; the result agrees with the full folding below.
    if (c < 0x80) {
        ++at;
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    int len = 0;
    char32_t cp = 0;
    // The lead byte gives the length and the top bits. For "É" (C3 89) the length is 2 and cp
    // starts as 3; the next byte makes it (3 << 6) | 9 = 0xC9, which folds to 0xE9, the same as
    // "é".
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    }
    // Covers a continuation byte standing alone, a byte that leads nothing, and a character cut
    // off by the end of the text. 0x110000 lies just past the last code point, so a lone E9
    // becomes 0x1100E9. One byte is consumed, which keeps the caller's loop moving.
    if (len == 0 || at + len > n) {
        ++at;
        return 0x110000 + c;
    }
    for (int k = 1; k < len; ++k) {
        // When a continuation byte is missing, only the lead byte is consumed; the bytes after it
        // are read again on their own.
        if ((s[at + k] & 0xC0) != 0x80) {
            ++at;
            return 0x110000 + c;
        }
        cp = (cp << 6) | (s[at + k] & 0x3F);
    }
    at += len;
    return QChar::toCaseFolded(cp);
}

// Text columns compare as Jet compares text: every letter without regard to case (SQLite's
// own NOCASE folds ASCII letters only). Registered under NOCASE, the collation text columns
// are declared with.
int compareFolded(void*, int n1, const void* p1, int n2, const void* p2)
{
    // Indexes on NOCASE columns are stored in the order this function gives. A change to the
    // folding or the order would leave existing indexes out of order until they are rebuilt.
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        const char32_t x = foldedAt(a, n1, i);
        const char32_t y = foldedAt(b, n2, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One text, or both, ran out with all folded letters equal so far, and the shorter sorts
    // first: "ab" against "ABC" gives 0 - 1 = -1, and texts that end together give 0.
    return (i < n1) - (j < n2);
}

} // namespace

// ---- LIKE

namespace {

// One compiled Jet pattern element.
struct PatternItem {
    enum Kind { Literal, AnyOne, AnyRun, Digit, Set } kind;
    QString chars;  // Literal: the character (folded); Set: the members (folded)
    QString ranges; // Set: pairs of range ends (folded)
    bool negated = false;
};

struct Pattern {
    std::vector<PatternItem> items;
    bool ascii = true; // every literal and set member is ASCII: match on the UTF-8 bytes
};

Pattern compile(const QString& pattern)
{
    Pattern p;
    // One character beyond ASCII anywhere in the pattern, even inside a set, sends the whole
    // pattern to the UTF-16 walk.
    for (QChar c : pattern)
        if (c.unicode() > 127)
            p.ascii = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == '*') {
            // Adjacent stars mean the same as one, so "a**b" compiles to the same items as "a*b"
            // and the matcher has fewer restart points.
            if (p.items.empty() || p.items.back().kind != PatternItem::AnyRun)
                p.items.push_back({PatternItem::AnyRun, {}, {}});
        } else if (c == '?') {
            p.items.push_back({PatternItem::AnyOne, {}, {}});
        } else if (c == '#') {
            p.items.push_back({PatternItem::Digit, {}, {}});
        } else if (c == '[') {
            // The first "]" after the bracket closes the set, so "]" cannot be a member: "[]]" is
            // an empty set followed by a literal "]". Wildcards inside lose their meaning, so
            // "[*]" matches a star.
            const int close = pattern.indexOf(']', i + 1);
            // An unclosed bracket is an error of the whole pattern. likeFunction turns it into the
            // statement's error; likeMatch lets it through to its caller.
            if (close < 0)
                throw jetError(ERR_INVALID_PATTERN);
            QString inside = pattern.mid(i + 1, close - i - 1);
            PatternItem item{PatternItem::Set, {}, {}};
            // A "!" negates only when members follow it, so "[!]" matches an exclamation mark.
            if (inside.startsWith('!') && inside.size() > 1) {
                item.negated = true;
                inside.remove(0, 1);
            }
            if (inside.isEmpty()) {
                // "[]" matches the empty text in Jet: no item at all
            } else {
                for (int k = 0; k < inside.size(); ++k) {
                    // A hyphen makes a range only between two characters: "[a-cx]" gives ranges
                    // "ac" and chars "x", while in "[a-]" the hyphen is a plain member. Range ends
                    // go in as pairs, which the matchers rely on when they step by two.
                    if (k + 2 < inside.size() && inside[k + 1] == '-') {
                        item.ranges += inside[k].toCaseFolded();
                        item.ranges += inside[k + 2].toCaseFolded();
                        k += 2;
                    } else {
                        item.chars += inside[k].toCaseFolded();
                    }
                }
                p.items.push_back(item);
            }
            // The loop's own increment then moves past the closing bracket.
            i = close;
        } else {
            p.items.push_back({PatternItem::Literal, QString(c.toCaseFolded()), {}});
        }
    }
    return p;
}

// Tests one character against one item. AnyRun takes no single character and is handled by the
// walk before it gets here, so it falls to the default.
bool matchOne(const PatternItem& item, QChar c)
{
    switch (item.kind) {
    case PatternItem::Literal:
        return c.toCaseFolded() == item.chars[0];
    case PatternItem::AnyOne:
        return true;
    case PatternItem::Digit:
        return c.isDigit();
    case PatternItem::Set: {
        const QChar f = c.toCaseFolded();
        bool in = item.chars.contains(f);
        for (int k = 0; !in && k + 1 < item.ranges.size(); k += 2)
            in = f >= item.ranges[k] && f <= item.ranges[k + 1];
        // Negation flips the answer: a plain set needs the character in it, a negated one needs it
        // absent.
        return in != item.negated;
    }
    default:
        return false;
    }
}

bool matchFrom(const Pattern& p, size_t pi, const QString& s, int si)
{
    // Iterative with one backtrack point per "*" (the classic wildcard walk).
    size_t starItem = SIZE_MAX;
    int starPos = -1;
    while (true) {
        if (pi < p.items.size() && p.items[pi].kind == PatternItem::AnyRun) {
            // The star first takes no characters. Its place is remembered so that it can take more
            // later, and a newer star replaces an older one: once the items between them have
            // matched at the earliest spot, retrying the older star gains nothing.
            starItem = pi++;
            starPos = si;
            continue;
        }
        // Both must be used up together. A value that ends early can still match if the items left
        // are stars, since the branch above steps over those first.
        if (si == s.size() && pi == p.items.size())
            return true;
        if (si < s.size() && pi < p.items.size() && matchOne(p.items[pi], s[si])) {
            ++pi;
            ++si;
            continue;
        }
        // On a mismatch the last star takes one more character and the items after it start again.
        // For "*ab" on "aab", the "b" fails at index 1, the star takes the first "a", and "ab"
        // then matches from index 1.
        if (starItem != SIZE_MAX && starPos < s.size()) {
            pi = starItem + 1;
            si = ++starPos;
            continue;
        }
        return false;
    }
}

// The same walk over UTF-8 bytes for an ASCII pattern: "?" and sets take one whole
// character; letters fold as the collation folds them.
bool matchBytes(const Pattern& p, const unsigned char* s, int n)
{
    // The position after the character at `at`, found by skipping continuation bytes, so a whole
    // UTF-8 character counts as one.
    auto charEnd = [&](int at) {
        int k = at + 1;
        while (k < n && (s[k] & 0xC0) == 0x80)
            ++k;
        return k;
    };
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; };
    // the collation's fold, for the few letters beyond ASCII that fold into it
    auto foldedOf = [&](int at) { return foldedAt(s, n, at); };
    auto one = [&](const PatternItem& item, int at) {
        const unsigned char c = s[at];
        switch (item.kind) {
        case PatternItem::Literal:
            if (c < 128)
                return fold(c) == item.chars[0].unicode();
            // The Kelvin sign (U+212A), for example, folds to "k", so the literal "k" matches it
            // here as it does in the collation.
            return foldedOf(at) == item.chars[0].unicode();
        case PatternItem::AnyOne:
            return true;
        case PatternItem::Digit:
            return c >= '0' && c <= '9';
        case PatternItem::Set: {
            bool in = false;
            const char32_t folded = c < 128 ? fold(c) : foldedOf(at);
            // A character that folds beyond ASCII cannot be a member of an ASCII set, so `in`
            // stays false and just a negated set takes it: "[!a]" matches "é".
            if (folded < 128) {
                const QChar f(static_cast<char16_t>(folded));
                in = item.chars.contains(f);
                for (int k = 0; !in && k + 1 < item.ranges.size(); k += 2)
                    in = f >= item.ranges[k] && f <= item.ranges[k + 1];
            }
            return in != item.negated;
        }
        default:
            return false;
        }
    };
    size_t pi = 0;
    int si = 0;
    size_t starItem = SIZE_MAX;
    int starPos = -1;
    while (true) {
        if (pi < p.items.size() && p.items[pi].kind == PatternItem::AnyRun) {
            starItem = pi++;
            starPos = si;
            continue;
        }
        if (si == n && pi == p.items.size())
            return true;
        if (si < n && pi < p.items.size() && one(p.items[pi], si)) {
            ++pi;
            // The step is a whole character, not a byte, so "?" takes both bytes of "é".
            si = charEnd(si);
            continue;
        }
        if (starItem != SIZE_MAX && starPos < n) {
            pi = starItem + 1;
            // The star also grows by whole characters; a restart in the middle of one would let
            // "?" match a fragment.
            starPos = charEnd(starPos);
            si = starPos;
            continue;
        }
        return false;
    }
}

bool matchValue(const Pattern& p, sqlite3_value* v)
{
    // An ASCII pattern is matched on SQLite's own bytes, which avoids building a QString for each
    // row. The value is not Null here, as likeFunction has already answered for that.
    if (p.ascii)
        return matchBytes(p, sqlite3_value_text(v), sqlite3_value_bytes(v));
    return matchFrom(p, 0, textArg(v), 0);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite calls like(Y, X) for "X LIKE Y", so the pattern comes first and the value second. The
    // third argument, from an ESCAPE clause, is not read.
    if (argc < 2 || anyNull(2, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The compiled pattern is attached to argument 0. SQLite keeps it while that argument is
    // constant in the statement, so a scan compiles the pattern once instead of for each row.
    auto* pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        try {
            pattern = new Pattern(compile(textArg(argv[0])));
        } catch (const com::ComError& e) {
            resultError(ctx, e.number(), e.description());
            return;
        }
        // SQLite owns the pattern from this call on and may delete it at once, before returning.
        // The pointer is therefore asked for again instead of being used as it was.
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* p) { delete static_cast<Pattern*>(p); });
        pattern = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            // SQLite dropped it at once (no cache): match with a fresh one
            const Pattern once = compile(textArg(argv[0]));
            sqlite3_result_int(ctx, matchValue(once, argv[1]) ? 1 : 0);
            return;
        }
    }
    sqlite3_result_int(ctx, matchValue(*pattern, argv[1]) ? 1 : 0);
}

// ---- the other functions

// Runs a run-time rule inside SQLite: its errors become the statement's.
template <class F> void guarded(sqlite3_context* ctx, F f)
{
    // Exceptions must not unwind through SQLite's C code, so they all end here and are reported as
    // the result of the call.
    try {
        f();
    } catch (const com::ComError& e) {
        resultError(ctx, e.number(), e.description());
    } catch (...) {
        // Other exceptions are turned into a ComError while they are still being handled.
        const com::ComError e = com::currentError();
        resultError(ctx, e.number(), e.description());
    }
}

// Formatted numbers by pattern, kept for the run: a column's values repeat (hours, minutes)
// from row to row and from one opening of a list to the next, and the run time's Format is the
// costly part of a list query. Texts made under another locale are dropped.
struct FormatCache {
    // The locale the kept texts were made under; formatCacheOf compares it with the current
    // default.
    QLocale locale;
    // The key is a double, under which the integer 5 and the real 5.0 would be one entry. They
    // reach Format as different types, so each kind has its own table.
    QHash<double, QByteArray> numbers[2]; // whole numbers, and the others
};

// The cache of a call's pattern, found once per run of the statement (SQLite keeps the
// pointer while the pattern argument stays the same).
FormatCache* formatCacheOf(sqlite3_context* ctx, sqlite3_value* pattern)
{
    // Slot 1 belongs to the pattern argument, so SQLite drops the pointer when that argument is no
    // longer the same constant.
    if (auto* kept = static_cast<FormatCache*>(sqlite3_get_auxdata(ctx, 1)))
        return kept;
    // A limit for patterns that are computed per row. Once the table is full, a new pattern gets
    // no cache and fnFormat formats it directly; the patterns already kept go on working.
    constexpr size_t MOST_PATTERNS = 64;
    thread_local std::unordered_map<QString, FormatCache> caches; // its entries never move
    const QString key = textArg(pattern);
    auto it = caches.find(key);
    if (it == caches.end()) {
        if (caches.size() >= MOST_PATTERNS)
            return nullptr;
        it = caches.emplace(key, FormatCache()).first;
    }
    FormatCache& cache = it->second;
    // The locale is compared when the cache is looked up, not on the short path above that returns
    // the kept pointer.
    if (cache.locale != QLocale()) {
        cache.locale = QLocale();
        cache.numbers[0].clear();
        cache.numbers[1].clear();
    }
    // There is no destructor, because the map owns the cache and SQLite merely borrows its
    // address.
    sqlite3_set_auxdata(ctx, 1, &cache, nullptr);
    // Asked for again because SQLite may have declined to keep it. The answer is then null, and
    // this call goes without the cache.
    return static_cast<FormatCache*>(sqlite3_get_auxdata(ctx, 1));
}

void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A missing or Null pattern becomes the empty one.
    auto pattern = [&] {
        return argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? textArg(argv[1]) : QString();
    };
    // Texts bypass the cache, whose keys are numbers; formatValue decides whether they hold a date
    // or a number.
    if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
        guarded(ctx, [&] { resultText(ctx, formatValue(textArg(argv[0]), pattern())); });
        return;
    }
    const double x = sqlite3_value_double(argv[0]);
    FormatCache* cache = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? formatCacheOf(ctx, argv[1]) : nullptr;
    QHash<double, QByteArray>* kept = cache ? &cache->numbers[type == SQLITE_INTEGER ? 0 : 1] : nullptr;
    if (kept) {
        const auto it = kept->constFind(x);
        if (it != kept->constEnd()) {
            // SQLite must take a copy, since the entry can be cleared by a later call while the
            // result is still in use.
            sqlite3_result_text(ctx, it->constData(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
            return;
        }
    }
    guarded(ctx, [&] {
        const QVariant v =
            type == SQLITE_INTEGER ? QVariant(static_cast<qlonglong>(sqlite3_value_int64(argv[0]))) : QVariant(x);
        const QByteArray u = formatValue(v, pattern()).toUtf8();
        sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        if (kept) {
            // The table is emptied before it grows further, so it holds at most 1025 texts. The
            // insert comes after formatting has succeeded, so a failure is not remembered.
            if (kept->size() > 1024)
                kept->clear();
            kept->insert(x, u);
        }
    });
}

template <double (*Round)(double)> void fnIntLike(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // An integer is already its own whole part. Returning it as int64 also keeps the digits that a
    // double would lose above 2^53.
    if (type == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    const auto x = numberArg(argv[0]);
    if (!x) {
        typeMismatch(ctx);
        return;
    }
    sqlite3_result_double(ctx, Round(*x));
}

double intOf(double x)
{
    return vb::Int(x);
}
double fixOf(double x)
{
    return vb::Fix(x);
}

// CInt and CLng round half to even and overflow outside their range.
template <bool Long> void fnConvertInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        // Null is an error in these conversions, with the run time's number 94, whereas jet_int
        // and jet_fix pass Null on.
        resultError(ctx, 94, com::errorText(94));
        return;
    }
    // A number in range rounds half to even as the default rounding does; one out of range
    // overflows below.
    const double low = Long ? INT32_MIN : INT16_MIN, high = Long ? INT32_MAX : INT16_MAX;
    if (type == SQLITE_INTEGER) {
        const qint64 n = sqlite3_value_int64(argv[0]);
        if (n >= low && n <= high) {
            sqlite3_result_int64(ctx, n);
            return;
        }
    } else if (type == SQLITE_FLOAT) {
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is tested after
        // rounding, so for CInt 32767.4 passes as 32767, while 32767.5 becomes 32768 and goes on
        // to the run time's conversion.
        const double r = std::nearbyint(sqlite3_value_double(argv[0]));
        if (r >= low && r <= high) {
            sqlite3_result_int64(ctx, static_cast<qint64>(r));
            return;
        }
    }
    // Reached by texts and by numbers out of range; the short paths above have answered for the
    // rest.
    const auto x = numberArg(argv[0]);
    if (!x) {
        typeMismatch(ctx);
        return;
    }
    guarded(ctx, [&] { sqlite3_result_int64(ctx, Long ? vb::CLng(*x) : vb::CInt(*x)); });
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Null holds no number for numberArg, so it fails here as a type mismatch, just as text
    // without a number does.
    const auto x = numberArg(argv[0]);
    if (!x) {
        typeMismatch(ctx);
        return;
    }
    sqlite3_result_double(ctx, *x);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Just a real number needs the run time's own text form. A value of another type, Null
    // included, is handed back unchanged.
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        resultText(ctx, vb::CStr(sqlite3_value_double(argv[0])));
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

void fnCDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto d = dateArg(argv[0]);
    if (!d) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!d->isValid()) {
        typeMismatch(ctx);
        return;
    }
    // The result has the same form as a stored date, so it can be compared with a date column as
    // text.
    resultText(ctx, storedDateText(*d));
}

void fnNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, storedDateText(vb::Now()));
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, storedDateText(vb::Date()));
}

template <int Unit> void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        QDate date;
        QTime time;
        if (storedDateBytes(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), date, time)) {
            // The order must agree with the switch below and with the Unit numbers given at
            // registration: 0 is the year and 5 the second.
            const int parts[] = {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
            sqlite3_result_int(ctx, parts[Unit]);
            return;
        }
    }
    // Serial numbers, date literals and Null come this way; stored text has been answered above
    // without building a QDateTime.
    const auto d = dateArg(argv[0]);
    if (!d) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!d->isValid()) {
        typeMismatch(ctx);
        return;
    }
    int v = 0;
    switch (Unit) {
    case 0:
        v = d->date().year();
        break;
    case 1:
        v = d->date().month();
        break;
    case 2:
        v = d->date().day();
        break;
    case 3:
        v = d->time().hour();
        break;
    case 4:
        v = d->time().minute();
        break;
    default:
        v = d->time().second();
        break;
    }
    sqlite3_result_int(ctx, v);
}

void fnWeekday(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto d = dateArg(argv[0]);
    if (!d) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!d->isValid()) {
        typeMismatch(ctx);
        return;
    }
    // Without a second argument the week starts on Sunday.
    const int first = argc > 1 ? sqlite3_value_int(argv[1]) : vb::vbSunday;
    guarded(ctx, [&] { sqlite3_result_int(ctx, vb::Weekday(*d, first)); });
}

void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    guarded(ctx, [&] {
        resultText(ctx, storedDateText(vb::DateSerial(sqlite3_value_int(argv[0]), sqlite3_value_int(argv[1]),
                                                      sqlite3_value_int(argv[2]))));
    });
}

void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(3, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Both optionals hold a value, because Nulls were turned away above; that is why they are
    // dereferenced without a test. They can still be invalid dates.
    const auto a = dateArg(argv[1]);
    const auto b = dateArg(argv[2]);
    if (!a->isValid() || !b->isValid()) {
        typeMismatch(ctx);
        return;
    }
    const int first = argc > 3 ? sqlite3_value_int(argv[3]) : vb::vbSunday;
    guarded(ctx, [&] { sqlite3_result_int64(ctx, vb::DateDiff(textArg(argv[0]), *a, *b, first)); });
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // A negative count is raised to zero, since QString::left would return the whole text for it.
    // fnRight and fnMid do the same for their counts.
    resultText(ctx, textArg(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textArg(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int start = sqlite3_value_int(argv[1]);
    // Positions count from 1, so zero and negative starts are an invalid call. A Null start reads
    // as 0 and fails here too.
    if (start < 1) {
        resultError(ctx, com::ERR_INVALID_CALL, com::errorText(com::ERR_INVALID_CALL));
        return;
    }
    const QString s = textArg(argv[0]);
    // The start is shifted to Qt's zero-based index: for "abcdef", 2 and 3 it becomes mid(1, 3),
    // which is "bcd". A start past the end gives an empty text.
    resultText(ctx, argc > 2 ? s.mid(start - 1, qMax(0, sqlite3_value_int(argv[2]))) : s.mid(start - 1));
}

void fnInStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    int start = 1;
    int at = 0;
    // With three arguments the start position comes first and the two texts move up by one, which
    // `at` accounts for.
    if (argc == 3) {
        start = sqlite3_value_int(argv[0]);
        at = 1;
    }
    if (anyNull(2, argv + at)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (start < 1) {
        resultError(ctx, com::ERR_INVALID_CALL, com::errorText(com::ERR_INVALID_CALL));
        return;
    }
    // indexOf is zero-based and gives -1 when nothing is found, so adding 1 yields both the
    // position and the 0 for "not found". Looking for "C" in "abcabc" from 4 searches from index
    // 3, finds index 5 and returns 6.
    const int pos = textArg(argv[at]).indexOf(textArg(argv[at + 1]), start - 1, Qt::CaseInsensitive);
    sqlite3_result_int(ctx, pos + 1);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, vb::Val(textArg(argv[0])));
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // True is -1 here, Jet's value for it, not SQLite's 1.
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? -1 : 0);
}

// Jet's "&": Null operands count as empty text; the result is Null only when every operand is.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // the operands' texts first (a number's text is made here), then one buffer for SQLite
    sqlite3_uint64 size = 0;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        any = true;
        // Called for its effect: it turns a number into text inside the value, so the byte count
        // after it is the length of that text. "ab", Null and 12 add up to 2 + 2 = 4 bytes.
        sqlite3_value_text(argv[i]);
        size += static_cast<sqlite3_uint64>(sqlite3_value_bytes(argv[i]));
    }
    if (!any) {
        sqlite3_result_null(ctx);
        return;
    }
    // The extra byte keeps the request above zero when every operand is empty text; otherwise the
    // null answer would be reported as a lack of memory.
    char* out = static_cast<char*>(sqlite3_malloc64(size + 1));
    if (!out) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    char* at = out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        // The values are already text from the first pass, so the lengths here add up to exactly
        // the size reserved.
        const int n = sqlite3_value_bytes(argv[i]);
        if (n > 0)
            std::memcpy(at, sqlite3_value_text(argv[i]), static_cast<size_t>(n));
        at += n;
    }
    sqlite3_result_text64(ctx, out, size, sqlite3_free, SQLITE_UTF8);
}

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

// Every function runs inside the guard: a run-time failure (an overflowing date serial, Val of
// a huge number) becomes the statement's error instead of an exception thrown through SQLite.
void callGuarded(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // SQLite knows callGuarded as the function for each name; the real one arrives as the user
    // data that add() stored.
    const auto fn = reinterpret_cast<Function>(sqlite3_user_data(ctx));
    guarded(ctx, [&] { fn(ctx, argc, argv); });
}

void add(sqlite3* db, const char* name, int args, Function fn, bool deterministic = true)
{
    // The deterministic flag lets SQLite reuse a result for the same arguments, so it must stay
    // off for functions that read the clock or other outside state.
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    sqlite3_create_function_v2(db, name, args, flags, reinterpret_cast<void*>(fn), callGuarded, nullptr, nullptr,
                               nullptr);
}

} // namespace

bool likeMatch(const QString& pattern, const QString& value)
{
    // Compiles the pattern on each call and uses the UTF-16 walk even for ASCII. An unclosed
    // bracket throws to the caller.
    return matchFrom(compile(pattern), 0, value, 0);
}

void registerJetFunctions(sqlite3* db)
{
    // This replaces the built-in NOCASE on this connection alone. A connection must have it before
    // it uses or checks text indexes, or it would read them in a different order from the one they
    // were written in.
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareFolded, nullptr);
    // Replaces SQLite's own LIKE operator; both argument counts are needed so that LIKE with an
    // ESCAPE clause comes here too.
    add(db, "like", 2, likeFunction);
    add(db, "like", 3, likeFunction);
    // Formatted text depends on the current locale, so the function is not marked deterministic.
    add(db, "jet_format", 1, fnFormat, false);
    add(db, "jet_format", 2, fnFormat, false);
    add(db, "jet_int", 1, fnIntLike<intOf>);
    add(db, "jet_fix", 1, fnIntLike<fixOf>);
    add(db, "jet_cint", 1, fnConvertInt<false>);
    add(db, "jet_clng", 1, fnConvertInt<true>);
    add(db, "jet_cdbl", 1, fnCDbl);
    add(db, "jet_cstr", 1, fnCStr);
    add(db, "jet_cdate", 1, fnCDate);
    add(db, "jet_now", 0, fnNow, false);
    add(db, "jet_date", 0, fnDate, false);
    // The template numbers are indexes into the parts array of fnDatePart.
    add(db, "jet_year", 1, fnDatePart<0>);
    add(db, "jet_month", 1, fnDatePart<1>);
    add(db, "jet_day", 1, fnDatePart<2>);
    add(db, "jet_hour", 1, fnDatePart<3>);
    add(db, "jet_minute", 1, fnDatePart<4>);
    add(db, "jet_second", 1, fnDatePart<5>);
    add(db, "jet_weekday", 1, fnWeekday);
    add(db, "jet_weekday", 2, fnWeekday);
    add(db, "jet_dateserial", 3, fnDateSerial);
    add(db, "jet_datediff", 3, fnDateDiff, false);
    add(db, "jet_datediff", 4, fnDateDiff, false);
    add(db, "jet_left", 2, fnLeft);
    add(db, "jet_right", 2, fnRight);
    add(db, "jet_mid", 2, fnMid);
    add(db, "jet_mid", 3, fnMid);
    add(db, "jet_instr", 2, fnInStr);
    add(db, "jet_instr", 3, fnInStr);
    add(db, "jet_nz", 1, fnNz);
    add(db, "jet_nz", 2, fnNz);
    add(db, "jet_val", 1, fnVal);
    add(db, "jet_isnull", 1, fnIsNull);
    // An argument count of -1 accepts a varying number of operands, so a chain of "&" can be one
    // call with one buffer.
    add(db, "jet_concat", -1, fnConcat);
}

} // namespace dao
