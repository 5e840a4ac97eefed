// Reading the corpus and judging the engine's answers against it.
#include "Corpus.h"

#include "dao/JetFunctions.h"
#include "xlsx/XlsxReader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace sqlcorpus {

namespace {

// Turns the tab-separated corpus into cases and judges answers by comparing text. The caller reads
// the cases, uses findCriteria, assignments and fieldsBeforeUpdate to learn what to do while a
// statement runs, and hands the resulting Answer to failedChecks. These all read the check texts
// through parseCheck, so there is one grammar. valueText puts engine values into the corpus's
// notation and matches compares them with the expected text. checksAreKnown has to hold for a
// statement before failedChecks, which takes parsing and index counts for granted.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + path.toStdString());
    QStringList lines;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

// A check's parts: "cell[2][NAME]=x" -> key "cell", indexes {"2", "NAME"}, value "x".
struct Check {
    QString key;
    QStringList indexes;
    QString value;
};

std::optional<Check> parseCheck(const QString& text)
{
    // The brackets are taken before the "=", so an index may hold one itself: "find[a=2.5][b]=x"
    // gives the indexes "a=2.5" and "b" and the value "x". An index cannot contain "]". The dot
    // option lets a value span line breaks.
    static const QRegularExpression re(QStringLiteral("^([a-z]+)((?:\\[[^\\]]*\\])*)=(.*)$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Check c{m.captured(1), {}, m.captured(3)};
    static const QRegularExpression index(QStringLiteral("\\[([^\\]]*)\\]"));
    for (auto it = index.globalMatch(m.captured(2)); it.hasNext();)
        c.indexes.append(it.next().captured(1));
    return c;
}

// The two lists run in parallel: "cell" is at position 4, and position 4 of CHECK_INDEXES says it
// takes 2 indexes. A new check needs an entry at the same position in both, and its own branch in
// failedChecks, where a key without one is treated as a workbook check.
const QStringList KNOWN_CHECKS = {"rows",   "names", "col",       "colset", "cell", "affected", "error",
                                  "sheets", "sheet", "sheetcell", "find",   "set",  "before"};
const QList<int> CHECK_INDEXES = {0, 0, 1, 1, 2, 0, 0, 0, 1, 3, 2, 1, 1};

// Takes a position or a name, ignoring case. A number is returned without a range check, which is
// left to the caller, and a column whose name is all digits can only be reached by position.
int columnIndex(const QStringList& names, const QString& column)
{
    bool number = false;
    const int i = column.toInt(&number);
    if (number)
        return i;
    for (int n = 0; n < names.size(); ++n)
        if (names[n].compare(column, Qt::CaseInsensitive) == 0)
            return n;
    return -1;
}

// Whether a value matches what the corpus expects of it.
bool matches(const QString& got, const QString& expected)
{
    // Null and empty text both count as blank, for answers where the difference does not matter.
    if (expected == QLatin1String("<blank>"))
        return got == QLatin1String("<null>") || got.isEmpty();
    if (expected.startsWith(QLatin1Char('~'))) {
        bool ok = false;
        const double g = got.toDouble(&ok);
        const double e = expected.mid(1).toDouble();
        // The tolerance is relative but never below 1e-6: "~2.5" allows 2.5e-6 either way, so
        // 2.5000000001 passes, and "~0" still allows 1e-6. Text that is no number fails.
        return ok && std::fabs(g - e) <= 1e-6 * std::max(1.0, std::fabs(e));
    }
    static const QRegularExpression days(QStringLiteral("^<days:(\\d{4}-\\d{2}-\\d{2})>$"));
    // The expected number is worked out from today's date, so answers that count days up to now do
    // not age with the corpus.
    if (const auto m = days.match(expected); m.hasMatch())
        return got == QString::number(QDate::fromString(m.captured(1), Qt::ISODate).daysTo(QDate::currentDate()));
    return got == expected;
}

QString shown(const QStringList& values)
{
    return values.join(QLatin1Char('|'));
}

} // namespace

QList<Case> readCorpus(const QString& path)
{
    QList<Case> cases;
    const QStringList lines = readLines(path);
    for (int n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // Skipped lines still advance n, so n + 1 remains the line number in the file.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() != 5)
            throw std::runtime_error(
                QStringLiteral("corpus line %1: %2 fields").arg(n + 1).arg(f.size()).toStdString());
        // Checks are split at a semicolon followed by a space, so no check may contain that pair
        // in its value.
        Statement s{n + 1, f[0], f[1], f[2], f[3], f[4].split(QStringLiteral("; "))};
        // Only the case before is compared, so a case's lines must stand together; a name that
        // returns later opens a second case of the same name.
        if (cases.isEmpty() || cases.last().name != s.caseName)
            cases.append({s.caseName, {}});
        cases.last().statements.append(s);
    }
    return cases;
}

QString valueText(const QVariant& v)
{
    // Nulls are caught before the switch, since a null of a known type would otherwise print as
    // that type's default value.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("<null>");
    char buf[64];
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of midnight is left out: 2003-03-07 00:00:00 is written "2003-03-07".
        return dt.time() == QTime(0, 0) ? dt.date().toString(Qt::ISODate)
                                        : dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Float: {
        // Floats are formatted as floats: 0.1f gives "0.1", while widening it to double first
        // would give "0.10000000149011612". to_chars writes no terminator, so the length comes
        // from r.ptr.
        const auto r = std::to_chars(buf, buf + sizeof buf, v.toFloat());
        return QString::fromLatin1(buf, r.ptr - buf);
    }
    case QMetaType::Double: {
        const auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble());
        return QString::fromLatin1(buf, r.ptr - buf);
    }
    default:
        return v.toString();
    }
}

// A criteria text that two checks share, say for two columns of the found row, is returned twice.
QStringList findCriteria(const Statement& s)
{
    QStringList criteria;
    for (const QString& text : s.checks)
        if (const auto c = parseCheck(text); c && c->key == QLatin1String("find") && !c->indexes.isEmpty())
            criteria.append(c->indexes[0]);
    return criteria;
}

QList<QPair<QString, QVariant>> assignments(const Statement& s)
{
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( \\d{2}:\\d{2}:\\d{2})?$"));
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    QList<QPair<QString, QVariant>> values;
    for (const QString& text : s.checks) {
        const auto c = parseCheck(text);
        if (!c || c->key != QLatin1String("set") || c->indexes.size() != 1)
            continue;
        // The look of the value alone picks its type: "1.5" becomes a double, "12" an int, and
        // "New | x" fits no pattern and stays text. The patterns are anchored, so "3x" is text
        // too. A text field given only digits is therefore handed an int.
        QVariant v;
        if (c->value == QLatin1String("<null>"))
            v = QVariant::fromValue(nullptr);
        else if (c->value == QLatin1String("True") || c->value == QLatin1String("False"))
            v = c->value == QLatin1String("True");
        else if (date.match(c->value).hasMatch())
            v = dao::parseStoredDate(c->value);
        else if (whole.match(c->value).hasMatch())
            v = c->value.toInt();
        else if (decimal.match(c->value).hasMatch())
            v = c->value.toDouble();
        else
            v = c->value;
        values.append({c->indexes[0], v});
    }
    return values;
}

QStringList fieldsBeforeUpdate(const Statement& s)
{
    QStringList fields;
    for (const QString& text : s.checks)
        if (const auto c = parseCheck(text); c && c->key == QLatin1String("before") && c->indexes.size() == 1)
            fields.append(c->indexes[0]);
    return fields;
}

bool checksAreKnown(const Statement& s, QString* unknown)
{
    for (const QString& text : s.checks) {
        const auto c = parseCheck(text);
        // Text that does not parse and an unknown key both end up as -1, so one test rejects them.
        // The index count is checked as well, because failedChecks reads indexes by position.
        const int k = c ? int(KNOWN_CHECKS.indexOf(c->key)) : -1;
        if (k < 0 || c->indexes.size() != CHECK_INDEXES[k]) {
            *unknown = text;
            return false;
        }
    }
    return true;
}

QStringList failedChecks(const Statement& s, const Answer& a, const QString& folder)
{
    QStringList failed;
    auto fail = [&](const QString& check, const QString& got) {
        failed.append(QStringLiteral("expected %1, got %2").arg(check, got));
    };
    // The name must be the one the statements export to, inside the folder that stands for ${DIR}.
    const QString workbook = folder + QStringLiteral("/export.xls");
    const bool expectsError = std::any_of(s.checks.begin(), s.checks.end(),
                                          [](const QString& c) { return c.startsWith(QLatin1String("error=")); });
    // An unexpected error is reported once and ends the judging, as checks on missing names and
    // rows would only repeat it.
    if (a.error && !expectsError) {
        fail(QStringLiteral("success"),
             QStringLiteral("error %1: %2").arg(a.error->number()).arg(a.error->description()));
        return failed;
    }
    for (const QString& text : s.checks) {
        const Check c = *parseCheck(text);
        // Collects one column as text over all rows. When the column does not exist it records the
        // failure itself, so callers just go on to the next check. A row too short for the column
        // contributes "<missing>".
        auto column = [&](const QString& name) -> std::optional<QStringList> {
            const int i = columnIndex(a.names, name);
            if (i < 0 || (i >= a.names.size() && !a.rows.isEmpty())) {
                fail(text, QStringLiteral("no column %1 among %2").arg(name, shown(a.names)));
                return std::nullopt;
            }
            QStringList values;
            for (const auto& row : a.rows)
                values.append(i < row.size() ? valueText(row[i]) : QStringLiteral("<missing>"));
            return values;
        };
        if (c.key == QLatin1String("error")) {
            if (!a.error)
                fail(text, QStringLiteral("success"));
            else if (c.value != QLatin1String("*") && a.error->number() != c.value.toInt())
                fail(text, QStringLiteral("error %1: %2").arg(a.error->number()).arg(a.error->description()));
        } else if (c.key == QLatin1String("rows")) {
            if (a.rows.size() != c.value.toInt())
                fail(text, QString::number(a.rows.size()));
        } else if (c.key == QLatin1String("affected")) {
            // An answer without a count passes, because not every way of running a statement can
            // learn it.
            if (a.affected && *a.affected != c.value.toInt())
                fail(text, QString::number(*a.affected));
        } else if (c.key == QLatin1String("names")) {
            if (a.names.join(QLatin1Char('|')).compare(c.value, Qt::CaseInsensitive) != 0)
                fail(text, shown(a.names));
        } else if (c.key == QLatin1String("col") || c.key == QLatin1String("colset")) {
            const auto values = column(c.indexes[0]);
            if (!values)
                continue;
            // An empty value still splits into one entry, so an empty result has to be expected
            // with "rows=0" and not with a column check.
            const QStringList expected = c.value.split(QLatin1Char('|'));
            bool ok = values->size() == expected.size();
            if (ok && c.key == QLatin1String("col")) {
                for (int i = 0; ok && i < expected.size(); ++i)
                    ok = matches(values->at(i), expected[i]);
            } else if (ok) {
                // Order is ignored but duplicates count, as a matched value is taken out.
                // Expecting "1|1" from the values 1 and 2 fails: the first 1 uses up the only
                // match and the second finds none.
                QStringList left = *values;
                for (const auto& e : expected) {
                    const auto hit =
                        std::find_if(left.begin(), left.end(), [&](const QString& g) { return matches(g, e); });
                    if (hit == left.end()) {
                        ok = false;
                        break;
                    }
                    left.erase(hit);
                }
            }
            if (!ok)
                fail(text, shown(*values));
        } else if (c.key == QLatin1String("set")) {
            continue; // what the statement writes, not a check
        } else if (c.key == QLatin1String("before")) {
            // A field that was not read gives an invalid QVariant, which valueText shows as
            // "<null>".
            if (!matches(valueText(a.beforeUpdate.value(c.indexes[0])), c.value))
                fail(text, valueText(a.beforeUpdate.value(c.indexes[0])));
        } else if (c.key == QLatin1String("find")) {
            // An empty row stands for NoMatch, and a criteria text that was never run looks the
            // same.
            const QVariantList row = a.found.value(c.indexes[0]);
            const int i = columnIndex(a.names, c.indexes[1]);
            const QString got = row.isEmpty()              ? QStringLiteral("<nomatch>")
                                : i >= 0 && i < row.size() ? valueText(row[i])
                                                           : QStringLiteral("<no column>");
            if (!matches(got, c.value))
                fail(text, got);
        } else if (c.key == QLatin1String("cell")) {
            // Rows count from 0, so "cell[2]" needs at least three rows; otherwise the failure
            // tells how many there are.
            const int r = c.indexes[0].toInt();
            const auto values = column(c.indexes[1]);
            if (!values)
                continue;
            if (r >= values->size())
                fail(text, QStringLiteral("%1 rows").arg(values->size()));
            else if (!matches(values->at(r), c.value))
                fail(text, values->at(r));
        } else {
            // The remaining keys all read the exported workbook. Catching inside the loop turns an
            // unreadable workbook into a failure of this check and lets the later ones run.
            try {
                if (c.key == QLatin1String("sheets")) {
                    const QStringList names = xlsx::xlsxSheetNames(workbook);
                    if (shown(names) != c.value)
                        fail(text, shown(names));
                    continue;
                }
                const auto rows = xlsx::readXlsxSheet(workbook, c.indexes[0]);
                if (c.key == QLatin1String("sheet")) {
                    if (rows.size() != c.value.toInt())
                        fail(text, QStringLiteral("%1 rows").arg(rows.size()));
                } else {
                    const int r = c.indexes[1].toInt(), col = c.indexes[2].toInt();
                    const QString got =
                        r < rows.size() && col < rows[r].size() ? rows[r][col] : QStringLiteral("<none>");
                    if (!matches(got, c.value))
                        fail(text, got);
                }
            } catch (const com::ComError& e) {
                fail(text, QStringLiteral("workbook error %1: %2").arg(e.number()).arg(e.description()));
            }
        }
    }
    return failed;
}

} // namespace sqlcorpus
