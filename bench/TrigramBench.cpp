// An experiment: can an FTS5 trigram index answer the search page's LIKE with a leading
// wildcard exactly as the engine's own LIKE does, and how fast?
//
// On a copy of a generated data file, opened through the engine (so that LIKE is the engine's
// Jet LIKE with its own case fold), it keeps an external-content trigram index over
// SESSION.Details by triggers, then
//  - compares, for a corpus of patterns, the sessions the plain scan finds with those the index
//    narrows to and the same LIKE then confirms, wherever a pattern may use the index;
//  - repeats the comparison after inserts, updates, deletes, a rolled-back transaction and a
//    compaction;
//  - times the details search, the search page's whole statement and the saving of a session
//    with and without the index.
// A pattern may use the index where it holds a run of three or more plain characters each of
// which the index folds as the engine folds it: every character the engine takes for the same
// letter must be one letter to the index too, else the index could miss a row the scan finds.
//
// qvBenchTrigram [sessions [pieces of stored details in the corpus]]; QV_BENCH_DIR the folder of the data files
// (default beside the program).
#include "SessionData.h"

#include "com/ComError.h"
#include "dao/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace {

sqlite3* db = nullptr;

void exec(const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n  in %s\n", error, sql);
        std::exit(1);
    }
}

std::vector<qint64> ids(const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n  in %s\n", sqlite3_errmsg(db), qPrintable(sql));
        std::exit(1);
    }
    std::vector<qint64> out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    std::sort(out.begin(), out.end());
    return out;
}

double ms(const std::function<void()>& f, int times = 3)
{
    double best = 1e300;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

// The index's own fold of one character: the trigram tokenizer's token for it written thrice.
fts5_tokenizer tokenizer;
Fts5Tokenizer* folding = nullptr;
QString indexFold(char32_t c)
{
    const QByteArray three = QString::fromUcs4(&c, 1).repeated(3).toUtf8();
    QByteArray token;
    tokenizer.xTokenize(folding, &token, FTS5_TOKENIZE_DOCUMENT, three.constData(), int(three.size()),
                        [](void* ctx, int, const char* p, int n, int, int) {
                            *static_cast<QByteArray*>(ctx) = QByteArray(p, n);
                            return SQLITE_OK;
                        });
    return QString::fromUtf8(token);
}

void openTokenizer()
{
    fts5_api* api = nullptr;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &st, nullptr);
    sqlite3_bind_pointer(st, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(st);
    sqlite3_finalize(st);
    void* user = nullptr;
    const char* args[] = {"case_sensitive", "0"};
    if (!api || api->xFindTokenizer(api, "trigram", &user, &tokenizer) != SQLITE_OK ||
        tokenizer.xCreate(user, args, 2, &folding) != SQLITE_OK) {
        std::fprintf(stderr, "no trigram tokenizer\n");
        std::exit(1);
    }
}

// The engine's fold (QChar's simple case folding) grouped: every character by the letter it folds to.
std::map<char32_t, std::vector<char32_t>> sameLetter;
std::map<char32_t, bool> safeKnown;

bool safe(char32_t c)
{
    // a pattern beyond ASCII meets a text as decoded, where each broken sequence reads as U+FFFD
    if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFD)
        return false;
    auto [it, fresh] = safeKnown.emplace(c, true);
    if (!fresh)
        return it->second;
    const QString mine = indexFold(c);
    for (char32_t x : sameLetter[QChar::toCaseFolded(c)])
        if (indexFold(x) != mine)
            it->second = false;
    return it->second;
}

// The index's query for a Jet pattern: each run of three or more safe plain characters as a
// phrase, all of them together; empty where the pattern cannot use the index.
QString indexQuery(const QString& pattern)
{
    QStringList phrases;
    QString run;
    auto close = [&] {
        if (run.size() >= 3)
            phrases << QLatin1Char('"') + QString(run).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                           QLatin1Char('"');
        run.clear();
    };
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == '*' || c == '?' || c == '#') {
            close();
        } else if (c == '[') {
            close();
            const int end = pattern.indexOf(']', i + 1);
            if (end < 0)
                return QString();
            i = end;
        } else if (safe(c.unicode())) {
            run += c;
        } else {
            close();
        }
    }
    close();
    return phrases.join(QLatin1Char(' '));
}

QString quoted(const QString& s)
{
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

struct Tally {
    int patterns = 0, indexed = 0, same = 0;
    std::vector<QString> differing;
};

// The plain scan's sessions and the index's for each pattern.
Tally compareCorpus(const QStringList& corpus)
{
    Tally t;
    for (const QString& p : corpus) {
        ++t.patterns;
        const QString q = indexQuery(p);
        if (q.isEmpty())
            continue;
        ++t.indexed;
        const auto plain = ids(QStringLiteral("SELECT SessionID FROM SESSION WHERE Details LIKE ") + quoted(p));
        const auto narrowed =
            ids(QStringLiteral("SELECT SessionID FROM SESSION WHERE SessionID IN (SELECT rowid FROM SESSION_TRIGRAMS "
                               "WHERE SESSION_TRIGRAMS MATCH ") +
                quoted(q) + QStringLiteral(") AND Details LIKE ") + quoted(p));
        if (plain == narrowed)
            ++t.same;
        else
            t.differing.push_back(p + QStringLiteral(" (%1 vs %2)").arg(plain.size()).arg(narrowed.size()));
    }
    return t;
}

void report(const char* when, const Tally& t)
{
    std::printf("%-34s %d patterns, %d may use the index, %d identical\n", when, t.patterns, t.indexed, t.same);
    for (size_t i = 0; i < std::min<size_t>(t.differing.size(), 10); ++i)
        std::printf("    differs: %s\n", qPrintable(t.differing[i]));
}

// The corpus: pieces of stored details in changed case, letters with folds of their own, each
// in the Jet pattern shapes the search page builds, and some with single-character wildcards.
QStringList corpus(const QStringList& texts, int count)
{
    QRandomGenerator rnd(33);
    QStringList pieces = {
        "abc",       "ABC",      "aBc",       "abs", "ABS", "kab", "KAB",    "straße", "STRASSE", "σίσυφος", "ΣΊΣΥΦΟΣ",
        "ς",         "istanbul", "İstanbul",  "ı",   "dž",  "ǅem", "ＡＢＣ", "ａｂｃ", "ⴀⴁⴂ",     "ႠႡႢ",     "ა",
        "ᲐᲑᲒ", "აბგ",      "ꭰꭱꭲ", "ᎠᎡᎢ", "Ꭰ",   "😀x😀", "a\"b",   "it's",   "50%",     "a_b",     "x"};
    for (int i = 0; i < count && !texts.isEmpty(); ++i) {
        const QString t = texts[rnd.bounded(int(texts.size()))];
        if (t.isEmpty())
            continue;
        const int len = 1 + rnd.bounded(6);
        const int at = rnd.bounded(int(std::max<qsizetype>(1, t.size() - len + 1)));
        QString piece = t.mid(at, len);
        if (rnd.bounded(2))
            piece = piece.toUpper();
        pieces << piece;
    }
    QStringList out;
    for (const QString& p : pieces) {
        if (p.contains('*') || p.contains('?') || p.contains('#') || p.contains('['))
            continue;
        out << "*" + p + "*" << p + "*"
            << "*" + p << p;
        if (p.size() >= 4)
            out << "*" + p.left(2) + "?" + p.mid(3) + "*"
                << "*" + p.left(3) + "*" + p.mid(3) + "*"
                << "*[" + p.left(1) + "]" + p.mid(1) + "*";
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int sessions = argc > 1 ? std::atoi(argv[1]) : 300000;
    const int pieces = argc > 2 ? std::atoi(argv[2]) : 300;
    const QString source = bench::dataFolder() + QStringLiteral("/sessions-%1.dat").arg(sessions);
    if (!QFileInfo::exists(source))
        bench::generateSessions(source, sessions);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TRIGRAM.DAT"));
    QFile::copy(source, path);
    std::shared_ptr<dao::Database> engine;
    try {
        engine = dao::Database::open(path);
    } catch (const com::ComError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    db = engine->handle();
    std::printf("SQLite %s, %d sessions\n", sqlite3_libversion(), sessions);

    // Letters with folds of their own, among the generated details.
    exec("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, Details) VALUES "
         "('2015-06-15 00:00:00', '201525', 'Mon', 'xyſabc ſtraße abſ'),"
         "('2015-06-15 00:00:00', '201525', 'Mon', 'KELVIN \u212Aab Kab'),"
         "('2015-06-15 00:00:00', '201525', 'Mon', 'ΣΊΣΥΦΟΣ σίσυφος ς'),"
         "('2015-06-15 00:00:00', '201525', 'Mon', 'İstanbul ı dž ǅem ＡＢＣ'),"
         "('2015-06-15 00:00:00', '201525', 'Mon', 'ႠႡႢ ⴀⴁⴂ ᲐᲑᲒ აბგ'),"
         "('2015-06-15 00:00:00', '201525', 'Mon', 'ᎠᎡᎢ ꭰꭱꭲ 😀x😀 a\"b it''s 50% a_b')");
    // Broken UTF-8: a cut sequence, a lone continuation byte, an overlong form, a surrogate.
    exec("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, Details) VALUES "
         "('2015-06-15 00:00:00', '201525', 'Mon', CAST(X'616263C3' || X'2061626320' || X'80616263' AS TEXT)),"
         "('2015-06-15 00:00:00', '201525', 'Mon', CAST(X'E28261626364' || X'F09F98616263' AS TEXT)),"
         "('2015-06-15 00:00:00', '201525', 'Mon', CAST(X'C0AF616263' || X'EDA080616263' AS TEXT))");

    // The engine's letters, grouped by their fold.
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF)
            sameLetter[QChar::toCaseFolded(c)].push_back(c);

    QElapsedTimer t;
    t.start();
    const qint64 before = QFileInfo(path).size();
    exec("CREATE VIRTUAL TABLE SESSION_TRIGRAMS USING fts5(Details, content='SESSION', content_rowid='SessionID', "
         "tokenize='trigram case_sensitive 0')");
    exec("INSERT INTO SESSION_TRIGRAMS(SESSION_TRIGRAMS) VALUES('rebuild')");
    exec("CREATE TRIGGER SESSION_TRIGRAMS_AI AFTER INSERT ON SESSION BEGIN "
         "INSERT INTO SESSION_TRIGRAMS(rowid, Details) VALUES (new.SessionID, new.Details); END");
    exec("CREATE TRIGGER SESSION_TRIGRAMS_AD AFTER DELETE ON SESSION BEGIN "
         "INSERT INTO SESSION_TRIGRAMS(SESSION_TRIGRAMS, rowid, Details) VALUES ('delete', old.SessionID, "
         "old.Details); END");
    exec("CREATE TRIGGER SESSION_TRIGRAMS_AU AFTER UPDATE OF Details ON SESSION BEGIN "
         "INSERT INTO SESSION_TRIGRAMS(SESSION_TRIGRAMS, rowid, Details) VALUES ('delete', old.SessionID, "
         "old.Details); INSERT INTO SESSION_TRIGRAMS(rowid, Details) VALUES (new.SessionID, new.Details); END");
    const double built = t.nsecsElapsed() / 1e6;
    std::printf("index built in %.0f ms; the file grew from %.1f to %.1f MB\n", built, before / 1e6,
                QFileInfo(path).size() / 1e6);
    openTokenizer();

    QStringList texts;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT Details FROM SESSION WHERE Details IS NOT NULL ORDER BY random() LIMIT 400", -1,
                           &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "SELECT Details FROM SESSION ORDER BY SessionID DESC LIMIT 9", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    const QStringList patterns = corpus(texts, pieces);
    report("after the build:", compareCorpus(patterns));
    QStringList unsafe;
    for (auto [c, ok] : safeKnown)
        if (!ok)
            unsafe << QString::fromUcs4(&c, 1);
    std::printf("characters that cannot use the index (their fold differs): %s\n", qPrintable(unsafe.join(' ')));

    // Writes: each must leave the index answering as the scan does.
    exec("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, Details) VALUES ('2015-06-16 00:00:00', '201525', 'Tue', "
         "'new abc row'), ('2015-06-16 00:00:00', '201525', 'Tue', 'another ABS row')");
    exec("UPDATE SESSION SET Details = 'changed ABC text' WHERE SessionID % 997 = 0");
    exec("UPDATE SESSION SET Details = NULL WHERE SessionID % 991 = 0");
    exec("DELETE FROM SESSION WHERE SessionID % 983 = 0");
    report("after inserts, updates, deletes:", compareCorpus(patterns));
    exec("BEGIN");
    exec("UPDATE SESSION SET Details = 'rolled back abc' WHERE SessionID % 13 = 0");
    exec("DELETE FROM SESSION WHERE SessionID % 17 = 0");
    exec("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, Details) VALUES ('2015-06-17 00:00:00', '201525', 'Wed', "
         "'gone abc')");
    exec("ROLLBACK");
    report("after a rolled-back transaction:", compareCorpus(patterns));
    exec("VACUUM");
    report("after a compaction:", compareCorpus(patterns));
    std::printf("the index's own integrity check against SESSION: %s\n",
                sqlite3_exec(db, "INSERT INTO SESSION_TRIGRAMS(SESSION_TRIGRAMS, rank) VALUES('integrity-check', 1)",
                             nullptr, nullptr, nullptr) == SQLITE_OK
                    ? "passed"
                    : sqlite3_errmsg(db));

    // Speed.
    const QString like = QStringLiteral("'*abc*'");
    const QString match = QStringLiteral("'\"abc\"'");
    size_t rows = 0;
    const double plainDetails =
        ms([&] { rows = ids(QStringLiteral("SELECT SessionID FROM SESSION WHERE Details LIKE ") + like).size(); });
    const size_t plainRows = rows;
    const double indexedDetails = ms([&] {
        rows = ids(QStringLiteral("SELECT SessionID FROM SESSION WHERE SessionID IN (SELECT rowid FROM "
                                  "SESSION_TRIGRAMS WHERE SESSION_TRIGRAMS MATCH ") +
                   match + QStringLiteral(") AND Details LIKE ") + like)
                   .size();
    });
    std::printf("details LIKE '*abc*': scan %.1f ms, index %.1f ms (%zu and %zu sessions)\n", plainDetails,
                indexedDetails, plainRows, rows);

    const QString joins = QStringLiteral(" FROM ((SESSION SL LEFT JOIN PROJECT PR ON SL.ProjectID = PR.ProjectID) "
                                         "LEFT JOIN ACTIVITY AC ON SL.ActivityID = AC.ActivityID) ");
    const QString columns = QStringLiteral("SELECT SL.SessionID, SL.DayDate, SL.StartTime, SL.EndTime, SL.Hours, "
                                           "PR.ProjectName, AC.ActivityName, SL.Details");
    const QString anyField =
        QStringLiteral("(PR.ProjectName LIKE %1 OR AC.ActivityName LIKE %1 OR SL.Details LIKE %1)").arg(like);
    const double plainPage = ms([&] {
        rows = ids(columns + joins + QStringLiteral(" WHERE ") + anyField + " ORDER BY SL.DayDate DESC").size();
    });
    const size_t pageRows = rows;
    // The details condition alone narrowed by the index, the rest of the page's statement as it is.
    const QString detailsNarrowed =
        QStringLiteral("(PR.ProjectName LIKE %1 OR AC.ActivityName LIKE %1 OR (SL.SessionID IN (SELECT rowid FROM "
                       "SESSION_TRIGRAMS WHERE SESSION_TRIGRAMS MATCH %2) AND SL.Details LIKE %1))")
            .arg(like, match);
    const double narrowPage = ms([&] {
        rows = ids(columns + joins + QStringLiteral(" WHERE ") + detailsNarrowed + " ORDER BY SL.DayDate DESC").size();
    });
    std::printf("the search page's statement, its details condition narrowed: %.1f ms (%zu sessions)\n", narrowPage,
                rows);
    // The page's statement as the engine would have to rewrite it to use the index: the sessions
    // of the matching projects and activities (their IDs indexed), or of the details the index
    // narrows to, then the page's own condition.
    exec("CREATE INDEX SESSION_TRIGRAMS_P ON SESSION (ProjectID)");
    exec("CREATE INDEX SESSION_TRIGRAMS_A ON SESSION (ActivityID)");
    const QString narrowed =
        QStringLiteral(
            " WHERE SL.SessionID IN (SELECT SessionID FROM SESSION WHERE ProjectID IN (SELECT ProjectID FROM "
            "PROJECT WHERE ProjectName LIKE %1) UNION SELECT SessionID FROM SESSION WHERE ActivityID IN "
            "(SELECT ActivityID FROM ACTIVITY WHERE ActivityName LIKE %1) UNION SELECT rowid FROM "
            "SESSION_TRIGRAMS WHERE SESSION_TRIGRAMS MATCH %2) AND ")
            .arg(like, match);
    const double indexedPage =
        ms([&] { rows = ids(columns + joins + narrowed + anyField + " ORDER BY SL.DayDate DESC").size(); });
    std::printf("the search page's statement: scan %.1f ms, index %.1f ms (%zu and %zu sessions)\n", plainPage,
                indexedPage, pageRows, rows);

    // Saving a session: one insert and one update of its details, each its own transaction.
    auto save = [&] {
        exec("BEGIN");
        exec("INSERT INTO SESSION (DayDate, WeekNo, WeekDay, Details) VALUES ('2015-06-18 00:00:00', '201525', "
             "'Thu', 'a session saved with its details written out at length')");
        exec("UPDATE SESSION SET Details = Details || ' and changed' WHERE SessionID = last_insert_rowid()");
        exec("COMMIT");
    };
    const double indexedSave = ms(save, 20);
    exec("DROP TRIGGER SESSION_TRIGRAMS_AI");
    exec("DROP TRIGGER SESSION_TRIGRAMS_AD");
    exec("DROP TRIGGER SESSION_TRIGRAMS_AU");
    const double plainSave = ms(save, 20);
    std::printf("saving a session (insert and update, durable): %.2f ms without the index, %.2f ms with it\n",
                plainSave, indexedSave);
    tokenizer.xDelete(folding);
    engine.reset();
    return 0;
}
