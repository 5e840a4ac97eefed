// The SQL corpus: the components' statements and the answers the seeded data file must give.
#include "Corpus.h"
#include "TestEnv.h"

#include <QDir>

namespace {

using namespace sqlcorpus;

QString corpusFile(const char* name)
{
    return QDir(qvtest::testFolder()).filePath(QString::fromLatin1(name));
}

// The deliverables whose statements the corpus holds.
const QStringList COMPONENTS = {"qvSettings", "qvSchemaManager", "qvSessions", "qvSessionLookups", "qvRecorder",
                                "qvToDoList", "qvSearch", "wbnExportXLS"};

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
    EXPECT_EQ(failedChecks(s, wrong, QString()).size(), 3);  // col, colset, cell
    wrong.rows.removeLast();
    EXPECT_EQ(failedChecks(s, wrong, QString()).size(), 4);  // and rows

    Answer failed;
    failed.error = com::ComError(3022, "DAO.Database", "duplicate");
    EXPECT_EQ(failedChecks(s, failed, QString()).size(), 1);
    s.checks = {"error=3200"};
    EXPECT_EQ(failedChecks(s, failed, QString()).size(), 1);
    s.checks = {"error=*"};
    EXPECT_TRUE(failedChecks(s, failed, QString()).isEmpty());
    EXPECT_EQ(failedChecks(s, right, QString()).size(), 1);
}

}  // namespace
