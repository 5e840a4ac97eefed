// Jet SQL read token by token and written out as SQLite SQL.
#include "dao/SqlTranslator.h"

#include "dao/Errors.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <cstdio>

namespace dao {

QString Token::name() const
{
    if (kind == Bracketed || kind == DoubleQuoted)
        return text.mid(1, text.size() - 2);
    return text;
}

bool Token::is(const char* word) const
{
    return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

com::ComError syntaxError(const QString& sql)
{
    return jetError(ERR_SYNTAX_QUERY, sql.trimmed());
}

} // namespace

std::vector<Token> tokenize(const QString& sql)
{
    std::vector<Token> out;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        int j = i + 1;
        Token::Kind kind;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            kind = Token::Space;
        } else if (c == '\'' || c == '"') {
            // A doubled quote inside stands for one.
            for (;;) {
                while (j < n && sql[j] != c)
                    ++j;
                if (j >= n)
                    throw syntaxError(sql);
                if (j + 1 < n && sql[j + 1] == c) {
                    j += 2;
                    continue;
                }
                ++j;
                break;
            }
            kind = c == '\'' ? Token::Text : Token::DoubleQuoted;
        } else if (c == '[') {
            while (j < n && sql[j] != ']')
                ++j;
            if (j >= n)
                throw syntaxError(sql);
            ++j;
            kind = Token::Bracketed;
        } else if (c == '#') {
            while (j < n && sql[j] != '#')
                ++j;
            if (j >= n)
                throw syntaxError(sql);
            ++j;
            kind = Token::Date;
        } else if (c.isDigit() || (c == '.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (j < n && (sql[j].isDigit() || sql[j] == '.'))
                ++j;
            if (j < n && (sql[j] == 'e' || sql[j] == 'E') && j + 1 < n &&
                (sql[j + 1].isDigit() || sql[j + 1] == '-' || sql[j + 1] == '+')) {
                j += 2;
                while (j < n && sql[j].isDigit())
                    ++j;
            }
            kind = Token::Number;
        } else if (isWordChar(c)) {
            while (j < n && isWordChar(sql[j]))
                ++j;
            kind = Token::Word;
        } else {
            if ((c == '<' || c == '>' || c == '!') && j < n && (sql[j] == '=' || (c == '<' && sql[j] == '>')))
                ++j;
            else if (c == '|' && j < n && sql[j] == '|')
                ++j;
            kind = Token::Symbol;
        }
        out.push_back(Token{kind, sql.mid(i, j - i)});
        i = j;
    }
    return out;
}

QString dateLiteralText(QStringView literal)
{
    // read through views: each new day's list meets one of these, and copies cost more than
    // the reading
    QStringView t = literal;
    if (t.startsWith('#'))
        t = t.mid(1, t.size() - 2);
    const QList<QStringView> parts = t.trimmed().split(' ', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    QDate date;
    qsizetype next = 0;
    const QStringView d = parts[0];
    if (d.contains('/') || d.contains('-')) {
        QList<QStringView> dp; // "/" and "-" part it alike
        for (qsizetype i = 0, from = 0; i <= d.size(); ++i)
            if (i == d.size() || d[i] == '/' || d[i] == '-') {
                dp << d.mid(from, i - from);
                from = i + 1;
            }
        if (dp.size() != 3)
            return {};
        bool ok1, ok2, ok3;
        const int a = dp[0].toInt(&ok1), b = dp[1].toInt(&ok2), c = dp[2].toInt(&ok3);
        if (!ok1 || !ok2 || !ok3)
            return {};
        if (dp[0].size() == 4)
            date = QDate(a, b, c); // yyyy-mm-dd
        else
            date = QDate(c < 100 ? (c < 30 ? 2000 + c : 1900 + c) : c, a, b); // m/d/yyyy
        if (!date.isValid())
            return {};
        next = 1;
    } else {
        date = QDate(1899, 12, 30); // a time alone stands on the engine's day zero
    }
    QTime time(0, 0, 0);
    if (next < parts.size()) {
        const QList<QStringView> tp = parts[next].split(':');
        if (tp.size() < 2 || tp.size() > 3)
            return {};
        int h = tp[0].toInt(), m = tp[1].toInt(), s = tp.size() == 3 ? tp[2].toInt() : 0;
        if (next + 1 < parts.size()) {
            const QStringView ampm = parts[next + 1];
            const bool pm = ampm.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
            const bool am = ampm.compare(QLatin1String("AM"), Qt::CaseInsensitive) == 0;
            if (pm && h < 12)
                h += 12;
            else if (am && h == 12)
                h = 0;
            else if (!am && !pm)
                return {};
        }
        time = QTime(h, m, s);
        if (!time.isValid())
            return {};
    } else if (next == 0) {
        return {};
    }
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(),
                  time.hour(), time.minute(), time.second());
    return QString::fromLatin1(text);
}

QString quoteName(const QString& name)
{
    QString q = name;
    q.replace('"', QLatin1String("\"\""));
    return '"' + q + '"';
}

namespace {

QString quoteText(const QString& text)
{
    QString q = text;
    q.replace('\'', QLatin1String("''"));
    return '\'' + q + '\'';
}

// Jet functions by their names (a trailing "$" dropped) and the SQLite function behind each.
const QHash<QString, QString>& functionNames()
{
    static const QHash<QString, QString> names{
        {"FORMAT", "jet_format"},
        {"INT", "jet_int"},
        {"FIX", "jet_fix"},
        {"CINT", "jet_cint"},
        {"CLNG", "jet_clng"},
        {"CDBL", "jet_cdbl"},
        {"CSNG", "jet_cdbl"},
        {"CSTR", "jet_cstr"},
        {"CDATE", "jet_cdate"},
        {"DATEVALUE", "jet_cdate"},
        {"DATEDIFF", "jet_datediff"},
        {"NOW", "jet_now"},
        {"DATE", "jet_date"},
        {"MONTH", "jet_month"},
        {"YEAR", "jet_year"},
        {"DAY", "jet_day"},
        {"HOUR", "jet_hour"},
        {"MINUTE", "jet_minute"},
        {"SECOND", "jet_second"},
        {"WEEKDAY", "jet_weekday"},
        {"DATESERIAL", "jet_dateserial"},
        {"IIF", "iif"},
        {"UCASE", "upper"},
        {"LCASE", "lower"},
        {"LEN", "length"},
        {"TRIM", "trim"},
        {"LTRIM", "ltrim"},
        {"RTRIM", "rtrim"},
        {"LEFT", "jet_left"},
        {"RIGHT", "jet_right"},
        {"MID", "jet_mid"},
        {"INSTR", "jet_instr"},
        {"NZ", "jet_nz"},
        {"VAL", "jet_val"},
        {"SGN", "sign"},
        {"ISNULL", "jet_isnull"},
    };
    return names;
}

size_t nextSolid(const std::vector<Token>& t, size_t i)
{
    while (i < t.size() && t[i].kind == Token::Space)
        ++i;
    return i;
}

bool isAggregate(const Token& t)
{
    static const char* names[] = {"COUNT", "SUM", "MAX", "MIN", "AVG", "FIRST", "LAST", "STDEV", "VAR"};
    for (const char* n : names)
        if (t.is(n))
            return true;
    return false;
}

QString writeToken(const std::vector<Token>& t, size_t i)
{
    const Token& tok = t[i];
    switch (tok.kind) {
    case Token::Date: {
        const QString d = dateLiteralText(tok.text);
        if (d.isEmpty())
            throw jetError(ERR_SYNTAX_QUERY, tok.text);
        return quoteText(d);
    }
    case Token::DoubleQuoted: {
        QString inner = tok.name();
        inner.replace(QLatin1String("\"\""), QLatin1String("\""));
        return quoteText(inner);
    }
    case Token::Bracketed:
        return quoteName(tok.name());
    case Token::Symbol:
        return tok.text;
    case Token::Word: {
        if (tok.is("TRUE"))
            return QStringLiteral("-1");
        if (tok.is("FALSE"))
            return QStringLiteral("0");
        if (tok.is("MOD"))
            return QStringLiteral("%");
        if (tok.is("DISTINCTROW"))
            return QStringLiteral("DISTINCT");
        const size_t next = nextSolid(t, i + 1);
        const bool call = next < t.size() && t[next].isSymbol("(");
        QString key = tok.text.toUpper();
        if (key.endsWith('$'))
            key.chop(1);
        if (call) {
            const auto it = functionNames().find(key);
            if (it != functionNames().end())
                return it.value();
        } else if (key == QLatin1String("NOW")) {
            return QStringLiteral("jet_now()");
        }
        return tok.text;
    }
    default:
        return tok.text;
    }
}

// "Month(col) = m AND Year(col) = y" (either order) over one column is the range of that
// month, which the column's index answers instead of a call per row. Returns the token index
// after the match and the range text, or 0 when the tokens at `i` are no such pair.
size_t monthYearRange(const std::vector<Token>& t, size_t i, QString& out)
{
    struct Half {
        bool month = false;
        QString column; // as written, for the comparison of both halves
        QString sql;
        int value = 0;
        size_t end = 0;
    };
    auto half = [&](size_t at, Half& p) {
        at = nextSolid(t, at);
        if (at >= t.size() || !(t[at].is("MONTH") || t[at].is("YEAR")))
            return false;
        p.month = t[at].is("MONTH");
        size_t k = nextSolid(t, at + 1);
        if (k >= t.size() || !t[k].isSymbol("("))
            return false;
        k = nextSolid(t, k + 1);
        const size_t colStart = k;
        while (k < t.size() && (t[k].kind == Token::Word || t[k].kind == Token::Bracketed || t[k].isSymbol(".")))
            ++k;
        if (k == colStart)
            return false;
        for (size_t c = colStart; c < k; ++c) {
            p.column += t[c].name().toUpper() + '|';
            p.sql += t[c].kind == Token::Bracketed ? quoteName(t[c].name()) : t[c].text;
        }
        k = nextSolid(t, k);
        if (k >= t.size() || !t[k].isSymbol(")"))
            return false;
        k = nextSolid(t, k + 1);
        if (k >= t.size() || !t[k].isSymbol("="))
            return false;
        k = nextSolid(t, k + 1);
        if (k >= t.size() || t[k].kind != Token::Number || t[k].text.contains('.'))
            return false;
        p.value = t[k].text.toInt();
        p.end = k + 1;
        return true;
    };
    Half a, b;
    if (!half(i, a))
        return 0;
    const size_t andAt = nextSolid(t, a.end);
    if (andAt >= t.size() || !t[andAt].is("AND") || !half(andAt + 1, b))
        return 0;
    if (a.month == b.month || a.column != b.column)
        return 0;
    // the pair must stand alone: no OR may bind to either side of it
    const size_t after = nextSolid(t, b.end);
    if (after < t.size() && t[after].is("OR"))
        return 0;
    const int month = a.month ? a.value : b.value;
    const int year = a.month ? b.value : a.value;
    const QDate first(year, month, 1);
    if (!first.isValid())
        return 0;
    out = QStringLiteral("(%1 >= '%2' AND %1 < '%3')")
              .arg(a.sql, first.toString(QStringLiteral("yyyy-MM-dd")),
                   first.addMonths(1).toString(QStringLiteral("yyyy-MM-dd")));
    return b.end;
}

// Where an operand of "&" ends: Jet's "&" binds more loosely than arithmetic and more tightly
// than comparisons, logic, lists and clauses.
bool endsConcatOperand(const Token& tok)
{
    static const char* const symbols[] = {",", "=", "<", ">", "<=", ">=", "<>", "!=", ";"};
    static const char* const words[] = {
        "AND",   "OR",    "NOT",  "XOR",  "EQV",    "IMP",    "SELECT",  "DISTINCT", "DISTINCTROW", "AS",
        "FROM",  "WHERE", "ON",   "BY",   "HAVING", "LIKE",   "BETWEEN", "IN",       "IS",          "THEN",
        "ELSE",  "WHEN",  "CASE", "END",  "SET",    "VALUES", "INTO",    "TOP",      "ORDER",       "GROUP",
        "UNION", "ASC",   "DESC", "LEFT", "RIGHT",  "INNER",  "JOIN"};
    if (tok.kind == Token::Symbol) {
        for (const char* s : symbols)
            if (tok.text == QLatin1String(s))
                return true;
        return false;
    }
    if (tok.kind == Token::Word)
        for (const char* w : words)
            if (tok.is(w))
                return true;
    return false;
}

bool isLiteral(const Token& tok)
{
    return tok.kind == Token::Text || tok.kind == Token::DoubleQuoted || tok.kind == Token::Number;
}

// A chain with an operand that is a literal is never Null: "(coalesce(a, '') || ':' || ...)",
// which SQLite runs without a function call and makes the same text of numbers. Returns false
// when no operand is a literal. `amps` are the chain's "&" between `start` and `end`.
bool concatenateNative(std::vector<Token>& t, size_t start, size_t end, const std::vector<size_t>& amps)
{
    std::vector<std::pair<size_t, size_t>> operands; // solid first and last token
    size_t from = start;
    for (size_t k = 0; k <= amps.size(); ++k) {
        size_t to = k < amps.size() ? amps[k] : end;
        size_t a = from, b = to;
        while (a < b && t[a].kind == Token::Space)
            ++a;
        while (b > a && t[b - 1].kind == Token::Space)
            --b;
        if (a == b)
            return false; // an operand missing: SQLite reports the fault of jet_concat's text
        operands.emplace_back(a, b);
        from = to + 1;
    }
    if (std::none_of(operands.begin(), operands.end(),
                     [&](const auto& o) { return o.second - o.first == 1 && isLiteral(t[o.first]); }))
        return false;
    std::vector<Token> out{Token{Token::Symbol, QStringLiteral("(")}};
    for (size_t k = 0; k < operands.size(); ++k) {
        const auto [a, b] = operands[k];
        if (k)
            out.push_back(Token{Token::Symbol, QStringLiteral("||")});
        const bool literal = b - a == 1 && isLiteral(t[a]);
        if (!literal) {
            out.push_back(Token{Token::Word, QStringLiteral("coalesce")});
            out.push_back(Token{Token::Symbol, QStringLiteral("(")});
        }
        out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(a), t.begin() + static_cast<std::ptrdiff_t>(b));
        if (!literal) {
            out.push_back(Token{Token::Symbol, QStringLiteral(",")});
            out.push_back(Token{Token::Text, QStringLiteral("''")});
            out.push_back(Token{Token::Symbol, QStringLiteral(")")});
        }
    }
    out.push_back(Token{Token::Symbol, QStringLiteral(")")});
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(start), t.begin() + static_cast<std::ptrdiff_t>(end));
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(start), out.begin(), out.end());
    return true;
}

// Rewrites every chain "a & b & c" as jet_concat(a, b, c), which treats Null as Jet does
// (SQLite's "||" makes the whole text Null) and keeps Jet's precedence of "&".
void rewriteConcatenation(std::vector<Token>& t)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].isSymbol("&"))
            continue;
        // The first operand: back to the nearest boundary at this depth.
        size_t start = i;
        int depth = 0;
        while (start > 0) {
            const Token& p = t[start - 1];
            if (p.isSymbol(")"))
                ++depth;
            else if (p.isSymbol("(")) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && endsConcatOperand(p))
                break;
            --start;
        }
        while (start < i && t[start].kind == Token::Space)
            ++start;
        // The chain: forward over operands and further "&" at this depth.
        size_t end = i;
        depth = 0;
        std::vector<size_t> amps;
        while (end < t.size()) {
            const Token& n = t[end];
            if (n.isSymbol("("))
                ++depth;
            else if (n.isSymbol(")")) {
                if (depth == 0)
                    break;
                --depth;
            } else if (depth == 0 && endsConcatOperand(n))
                break;
            if (depth == 0 && n.isSymbol("&"))
                amps.push_back(end);
            ++end;
        }
        while (end > i && t[end - 1].kind == Token::Space)
            --end;
        if (concatenateNative(t, start, end, amps)) {
            i = start;
            continue;
        }
        for (size_t a : amps)
            t[a].text = QStringLiteral(",");
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(end), Token{Token::Symbol, QStringLiteral(")")});
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(start), Token{Token::Symbol, QStringLiteral("(")});
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(start), Token{Token::Word, QStringLiteral("jet_concat")});
        i = start + 1; // operands that hold "&" in parentheses are rewritten in turn
    }
}

// The closing ")" of the call whose "(" is at `open`, and its top-level commas; t.size() when
// it is not closed.
size_t closingOf(const std::vector<Token>& t, size_t open, std::vector<size_t>& commas)
{
    int depth = 0;
    for (size_t k = open; k < t.size(); ++k) {
        if (t[k].isSymbol("("))
            ++depth;
        else if (t[k].isSymbol(")") && --depth == 0)
            return k;
        else if (depth == 1 && t[k].isSymbol(","))
            commas.push_back(k);
    }
    return t.size();
}

// Nz(a, b) with a b that calls no function is SQLite's coalesce(a, b) (b can fail in no row,
// so it does not matter that coalesce leaves it unread), and IsNull(a) is -((a) IS NULL):
// the same values without a function call per row.
void rewriteNullTests(std::vector<Token>& t)
{
    for (size_t i = 0; i < t.size(); ++i) {
        const bool nz = t[i].is("NZ");
        if (!nz && !t[i].is("ISNULL"))
            continue;
        const size_t open = nextSolid(t, i + 1);
        if (open >= t.size() || !t[open].isSymbol("("))
            continue;
        std::vector<size_t> commas;
        const size_t close = closingOf(t, open, commas);
        if (close >= t.size())
            continue;
        if (nz) {
            const auto calls = std::any_of(t.begin() + static_cast<std::ptrdiff_t>(commas.empty() ? close : commas[0]),
                                           t.begin() + static_cast<std::ptrdiff_t>(close),
                                           [](const Token& k) { return k.isSymbol("("); });
            if (commas.size() == 1 && !calls)
                t[i].text = QStringLiteral("coalesce");
            continue;
        }
        if (!commas.empty())
            continue; // SQLite reports the wrong count of arguments, as before
        const std::vector<Token> test{
            Token{Token::Space, QStringLiteral(" ")},  Token{Token::Word, QStringLiteral("IS")},
            Token{Token::Space, QStringLiteral(" ")},  Token{Token::Word, QStringLiteral("NULL")},
            Token{Token::Symbol, QStringLiteral(")")}, Token{Token::Symbol, QStringLiteral(")")}};
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(close) + 1, test.begin(), test.end());
        t[i] = Token{Token::Symbol, QStringLiteral("(")};
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                 {Token{Token::Symbol, QStringLiteral("-")}, Token{Token::Symbol, QStringLiteral("(")}});
    }
}

// Jet has no comments: "5 --3" is five minus minus three. A piece is written so that SQLite
// never reads "--" or "/*" across the joint.
void append(QString& out, const QString& piece)
{
    if (!out.isEmpty() && !piece.isEmpty() &&
        ((out.back() == '-' && piece.front() == '-') || (out.back() == '/' && piece.front() == '*')))
        out += ' ';
    out += piece;
}

// A trailing ";" (and blanks) ends the statement in Jet; SQLite needs none. Anything else
// after the end is a second statement, which Jet refuses whole.
void dropTerminator(std::vector<Token>& t)
{
    while (!t.empty() && t.back().kind == Token::Space)
        t.pop_back();
    if (!t.empty() && t.back().isSymbol(";"))
        t.pop_back();
    while (!t.empty() && t.back().kind == Token::Space)
        t.pop_back();
    for (const Token& tok : t)
        if (tok.isSymbol(";"))
            throw jetError(ERR_CHARACTERS_AFTER_END);
}

QString firstWordOf(const std::vector<Token>& t)
{
    const size_t first = nextSolid(t, 0);
    return first < t.size() && t[first].kind == Token::Word ? t[first].text.toUpper() : QString();
}

// Jet's "DELETE * FROM T" and "DELETE T.* FROM T": SQLite names no columns there.
void dropDeleteTargets(const std::vector<Token>& t, std::vector<bool>& drop)
{
    size_t k = nextSolid(t, nextSolid(t, 0) + 1);
    const size_t from = k;
    while (k < t.size() && !t[k].is("FROM"))
        ++k;
    if (k < t.size() && k > from)
        for (size_t d = from; d < k; ++d)
            drop[d] = true;
}

// What the clauses at the top level of a SELECT say.
struct Clauses {
    size_t fromAt = 0;
    bool plain = false; // no aggregate, DISTINCT, UNION, GROUP, HAVING or JOIN
    QString limit;      // TOP n
};

// "TOP n" becomes SQLite's LIMIT n.
void takeTop(const std::vector<Token>& t, size_t i, Clauses& c, std::vector<bool>& drop)
{
    const size_t n = nextSolid(t, i + 1);
    if (n < t.size() && t[n].kind == Token::Number) {
        c.limit = t[n].text;
        for (size_t k = i; k <= n; ++k)
            drop[k] = true;
    }
}

// "Excel 8.0; database=FILE" -> FILE
QString excelDatabase(const QString& connect)
{
    for (const QString& part : connect.split(';')) {
        const QString p = part.trimmed();
        if (p.startsWith(QLatin1String("database="), Qt::CaseInsensitive))
            return p.mid(9).trimmed();
    }
    return {};
}

// "INTO [Excel 8.0; database=FILE].[SHEET]": the workbook the rows go to.
void takeWorkbookTarget(const std::vector<Token>& t, size_t i, const QString& jetSql, Translated& r,
                        std::vector<bool>& drop)
{
    const size_t db = nextSolid(t, i + 1);
    if (db >= t.size() || t[db].kind != Token::Bracketed ||
        !t[db].name().trimmed().startsWith(QLatin1String("Excel"), Qt::CaseInsensitive))
        return;
    const size_t dot = nextSolid(t, db + 1);
    const size_t sheet = nextSolid(t, dot + 1);
    if (dot >= t.size() || !t[dot].isSymbol(".") || sheet >= t.size() ||
        (t[sheet].kind != Token::Bracketed && t[sheet].kind != Token::Word))
        throw jetError(ERR_SYNTAX_QUERY, jetSql.trimmed());
    r.excelFile = excelDatabase(t[db].name());
    r.excelSheet = t[sheet].name();
    for (size_t k = i; k <= sheet; ++k)
        drop[k] = true;
}

// One walk over the top level: TOP, the workbook target, FROM, and whether the query is plain.
Clauses scanClauses(const std::vector<Token>& t, const QString& jetSql, Translated& r, std::vector<bool>& drop)
{
    Clauses c;
    const bool select = r.firstWord == QLatin1String("SELECT");
    c.plain = select;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (tok.isSymbol("(")) {
            ++depth;
            continue;
        }
        if (tok.isSymbol(")")) {
            --depth;
            continue;
        }
        if (tok.kind != Token::Word)
            continue;
        if (isAggregate(tok) && c.fromAt == 0)
            c.plain = false;
        if (depth != 0)
            continue;
        if (tok.is("DISTINCT") || tok.is("DISTINCTROW") || tok.is("UNION") || tok.is("GROUP") || tok.is("HAVING") ||
            tok.is("JOIN"))
            c.plain = false;
        if (tok.is("TOP") && select && c.fromAt == 0)
            takeTop(t, i, c, drop);
        else if (tok.is("INTO") && select && c.fromAt == 0)
            takeWorkbookTarget(t, i, jetSql, r, drop);
        else if (tok.is("FROM") && c.fromAt == 0)
            c.fromAt = i;
    }
    return c;
}

// The one table of a plain SELECT, as a dynaset can update; empty for any other query.
QString singleTableOf(const std::vector<Token>& t, const Clauses& c)
{
    if (!c.plain || c.fromAt == 0)
        return {};
    size_t i = nextSolid(t, c.fromAt + 1);
    if (i >= t.size() || (t[i].kind != Token::Word && t[i].kind != Token::Bracketed))
        return {};
    const QString table = t[i].name();
    i = nextSolid(t, i + 1);
    if (i < t.size() && t[i].is("AS"))
        i = nextSolid(t, i + 1);
    if (i < t.size() &&
        (t[i].kind == Token::Bracketed || (t[i].kind == Token::Word && !t[i].is("WHERE") && !t[i].is("ORDER"))))
        i = nextSolid(t, i + 1);
    if (i >= t.size() || t[i].is("WHERE") || t[i].is("ORDER"))
        return table;
    return {};
}

// The month's range for "Month(c) = m AND Year(c) = y" at `i`, only after WHERE, AND or "(",
// so no OR binds to the pair from the left. Returns the index after it, or 0.
size_t monthRangeAt(const std::vector<Token>& t, size_t i, QString& range)
{
    if (!t[i].is("MONTH") && !t[i].is("YEAR"))
        return 0;
    size_t before = i;
    while (before > 0 && t[before - 1].kind == Token::Space)
        --before;
    if (before == 0 || !(t[before - 1].is("WHERE") || t[before - 1].is("AND") || t[before - 1].isSymbol("(")))
        return 0;
    return monthYearRange(t, i, range);
}

QString writeOutput(const std::vector<Token>& t, const std::vector<bool>& drop, const QString& limit)
{
    QString out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (drop[i])
            continue;
        QString range;
        if (const size_t end = monthRangeAt(t, i, range)) {
            append(out, range);
            i = end - 1;
            continue;
        }
        append(out, writeToken(t, i));
    }
    if (!limit.isEmpty())
        out += QStringLiteral(" LIMIT ") + limit;
    return out;
}

bool namesEngineTable(const std::vector<Token>& t)
{
    return std::any_of(t.begin(), t.end(), [](const Token& tok) {
        return (tok.kind == Token::Word || tok.kind == Token::Bracketed) && isEngineTable(tok.name());
    });
}

} // namespace

bool isEngineTable(const QString& name)
{
    return name.compare(QLatin1String("qv_meta"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("qv_indexes"), Qt::CaseInsensitive) == 0 ||
           name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

QString writeTokens(const std::vector<Token>& tokens, size_t from, size_t to)
{
    QString out;
    for (size_t i = from; i < to && i < tokens.size(); ++i)
        append(out, writeToken(tokens, i));
    return out;
}

Translated translate(const QString& jetSql, bool expressionOnly)
{
    std::vector<Token> t = tokenize(jetSql);
    dropTerminator(t);
    rewriteConcatenation(t);
    rewriteNullTests(t);
    Translated r;
    if (expressionOnly) {
        r.sql = writeTokens(t, 0, t.size());
        return r;
    }
    r.firstWord = firstWordOf(t);
    r.namesEngineTable = namesEngineTable(t);
    std::vector<bool> drop(t.size(), false);
    if (r.firstWord == QLatin1String("DELETE"))
        dropDeleteTargets(t, drop);
    const Clauses clauses = scanClauses(t, jetSql, r, drop);
    r.singleTable = singleTableOf(t, clauses);
    r.sql = writeOutput(t, drop, clauses.limit);
    if (!r.singleTable.isEmpty()) {
        r.keyedSql = r.sql;
        r.keyedSql.insert(r.keyedSql.indexOf(QLatin1String("SELECT"), 0, Qt::CaseInsensitive) + 6,
                          QLatin1String(" rowid AS qv_rowid_,"));
    }
    return r;
}

} // namespace dao
