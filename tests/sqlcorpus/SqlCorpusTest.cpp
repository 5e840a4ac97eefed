// The SQL corpus: the components' statements and the answers the seeded data file must give.
#include "Corpus.h"
#include "TestEnv.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <iostream>

namespace {

using namespace sqlcorpus;

QString corpusFile(const char* name)
{
    return QDir(QStringLiteral(QV_SQLCORPUS_DIR)).filePath(QString::fromLatin1(name));
}

// The deliverables whose statements the corpus holds.
const QStringList COMPONENTS = {"qvSettings", "qvSchemaManager", "qvSessions", "qvSessionLookups",
                                "qvRecorder", "qvToDoList",      "qvSearch",   "wbnExportXLS"};

TEST(SqlCorpus, EveryStatementIsWellFormed)
{
    const auto cases = readCorpus(corpusFile("corpus.tsv"));
    ASSERT_GT(cases.size(), 100);
    QStringList names;
    for (const auto& c : cases) {
        EXPECT_FALSE(names.contains(c.name)) << "case " << c.name.toStdString() << " is split";
        names.append(c.name);
        for (const auto& s : c.statements) {
            QString unknown;
            EXPECT_TRUE(checksAreKnown(s, &unknown)) << "line " << s.line << ": " << unknown.toStdString();
            EXPECT_TRUE(QStringList({"read", "edit", "exec"}).contains(s.kind)) << "line " << s.line;
            EXPECT_TRUE(COMPONENTS.contains(s.component.section('.', 0, 0))) << "line " << s.line;
            EXPECT_EQ(s.component.count('.'), 2) << "line " << s.line;
        }
    }
    EXPECT_EQ(readScript(corpusFile("schema.sql")).size(), 27);
    EXPECT_EQ(readScript(corpusFile("seed.sql")).size(), 31);
}

// The judge itself: a wrong answer must fail, so that a silent engine cannot pass the corpus.
TEST(SqlCorpus, WrongAnswersFailTheirChecks)
{
    Statement s;
    s.checks = {"rows=2", "names=A|B", "col[B]=x|<null>", "colset[0]=~2.5|1", "cell[1][b]=<blank>"};
    Answer right;
    right.names = {"a", "b"};
    right.rows = {{1, "x"}, {2.5000000001, QVariant::fromValue(nullptr)}};
    EXPECT_EQ(failedChecks(s, right, QString()), QStringList());

    Answer wrong = right;
    wrong.rows[1][1] = QString("y");
    wrong.rows[0][0] = 3;
    EXPECT_EQ(failedChecks(s, wrong, QString()).size(), 3); // col, colset, cell
    wrong.rows.removeLast();
    EXPECT_EQ(failedChecks(s, wrong, QString()).size(), 4); // and rows

    Answer failed;
    failed.error = com::ComError(3022, "DAO.Database", "duplicate");
    EXPECT_EQ(failedChecks(s, failed, QString()).size(), 1);
    s.checks = {"error=3200"};
    EXPECT_EQ(failedChecks(s, failed, QString()).size(), 1);
    s.checks = {"error=*"};
    EXPECT_TRUE(failedChecks(s, failed, QString()).isEmpty());
    EXPECT_EQ(failedChecks(s, right, QString()).size(), 1);

    s.checks = {"find[a=2.5][b]=<null>", "find[a=9][0]=<nomatch>"};
    EXPECT_EQ(findCriteria(s), (QStringList{"a=2.5", "a=9"}));
    right.found = {{"a=2.5", right.rows[1]}, {"a=9", {}}};
    EXPECT_TRUE(failedChecks(s, right, QString()).isEmpty());
    right.found["a=9"] = right.rows[0];
    right.found["a=2.5"] = right.rows[0];
    EXPECT_EQ(failedChecks(s, right, QString()).size(), 2);
}

// The engine's answer to one statement: recordsets as the components open them (the
// forward reads with type 5, the editable ones with type 1), others executed.
Answer run(dao::Database& db, const Statement& s, const QString& folder)
{
    Answer a;
    QString sql = s.sql;
    sql.replace(QLatin1String("${DIR}"), folder);
    try {
        if (s.kind == QLatin1String("exec")) {
            db.execute(sql);
            a.affected = db.recordsAffected();
            return a;
        }
        const auto type = s.kind == QLatin1String("read") ? dao::RecordsetType::Dynaset : dao::RecordsetType::Default;
        const auto rs = db.openRecordset(sql, type, dao::LockEdit::Pessimistic);
        for (int i = 0; i < rs->fieldCount(); ++i)
            a.names.append(rs->fieldName(i));
        for (; !rs->isEOF(); rs->moveNext()) {
            QVariantList row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row.append(rs->value(i));
            a.rows.append(row);
        }
        for (const QString& criteria : findCriteria(s)) {
            const auto found = db.openRecordset(sql, type, dao::LockEdit::Pessimistic);
            found->findFirst(criteria);
            QVariantList row;
            for (int i = 0; !found->noMatch() && i < found->fieldCount(); ++i)
                row.append(found->value(i));
            a.found.insert(criteria, row);
        }
    } catch (const com::ComError& e) {
        a.error = e;
    }
    return a;
}

// The engine's known gaps: case name -> what goes wrong.
QHash<QString, QString> engineGaps()
{
    QHash<QString, QString> gaps;
    QFile f(corpusFile("engine-gaps.tsv"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (!line.isEmpty() && !line.startsWith('#'))
                gaps.insert(line.section('\t', 0, 0), line.section('\t', 1));
        }
    return gaps;
}

// One data file for the whole corpus, with the system's tables and the seed; every case runs
// in a transaction that is rolled back, so each one sees the seed as it is.
class SqlCorpusCase : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        db_ = new std::shared_ptr<dao::Database>(dao::Database::create(dir_->filePath("QUORVALE.DAT")));
        for (const char* script : {"schema.sql", "seed.sql"})
            for (const QString& sql : readScript(corpusFile(script))) {
                try {
                    (*db_)->execute(sql);
                } catch (const com::ComError& e) {
                    setupFailures_.append(
                        QStringLiteral("%1: %2\n  error %3: %4").arg(script, sql).arg(e.number()).arg(e.description()));
                }
            }
    }
    static void TearDownTestSuite()
    {
        delete db_;
        delete dir_;
    }

    static QTemporaryDir* dir_;
    static std::shared_ptr<dao::Database>* db_;
    static QStringList setupFailures_;
};

QTemporaryDir* SqlCorpusCase::dir_ = nullptr;
std::shared_ptr<dao::Database>* SqlCorpusCase::db_ = nullptr;
QStringList SqlCorpusCase::setupFailures_;

TEST_P(SqlCorpusCase, AnswersAsTheComponentExpects)
{
    static const QHash<QString, QString> gaps = engineGaps();
    if (!setupFailures_.isEmpty()) {
        if (gaps.contains("schema"))
            GTEST_SKIP() << "the data file cannot be built: " << gaps.value("schema").toStdString() << "\n"
                         << setupFailures_.first().toStdString();
        FAIL() << setupFailures_.join('\n').toStdString();
    }
    const Case& c = GetParam();
    dao::Database& db = **db_;
    QFile::remove(dir_->filePath("export.xls"));
    QStringList failures;
    db.beginTrans();
    for (const Statement& s : c.statements) {
        const Answer a = run(db, s, dir_->path());
        for (const QString& f : failedChecks(s, a, dir_->path()))
            failures.append(
                QStringLiteral("%1 (corpus line %2)\n  %3\n  %4").arg(s.component).arg(s.line).arg(s.sql, f));
    }
    db.rollback();
    if (gaps.contains(c.name)) {
        if (failures.isEmpty())
            std::cout << "[   NOTE   ] " << c.name.toStdString() << " passes now: its line in engine-gaps.tsv can go\n";
        else
            GTEST_SKIP() << "known engine gap: " << gaps.value(c.name).toStdString() << "\n"
                         << failures.join('\n').toStdString();
    }
    for (const QString& f : failures)
        ADD_FAILURE() << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Corpus, SqlCorpusCase, ::testing::ValuesIn(readCorpus(corpusFile("corpus.tsv")).toVector()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return QString(info.param.name).replace('-', '_').toStdString();
                         });

} // namespace
