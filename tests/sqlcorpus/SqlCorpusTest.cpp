// The SQL corpus: the components' statements and the answers the seeded data file must give.
#include "Corpus.h"
#include "LocaleScope.h"
#include "SilentErrorStack.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "vb/DateTime.h"
#include "wbnDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <iostream>

namespace {

using namespace sqlcorpus;

// Runs each corpus case twice, once straight on the engine and once through wbnDAO, and judges
// both answers with failedChecks. Suite setup builds one data file from the schema and seed
// scripts, copies it for each way in and opens a Runner on the copy. A case then runs its
// statements in order in a single transaction, so later statements see earlier writes, until the
// rollback. Failures of a case listed in engine-gaps.tsv turn into a skip. Two plain tests cover
// the form of the corpus and the judge itself.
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
    // Guards against a corpus that was cut short, which would otherwise pass by testing little.
    ASSERT_GT(cases.size(), 100);
    QStringList names;
    for (const auto& c : cases) {
        // readCorpus joins only neighbouring lines, so a split case shows up here as a repeated
        // name. Its parts would run in separate transactions, and the generated tests would share
        // a name.
        EXPECT_FALSE(names.contains(c.name)) << "case " << c.name.toStdString() << " is split";
        names.append(c.name);
        for (const auto& s : c.statements) {
            QString unknown;
            EXPECT_TRUE(checksAreKnown(s, &unknown)) << "line " << s.line << ": " << unknown.toStdString();
            EXPECT_TRUE(QStringList({"read", "edit", "exec", "add", "change"}).contains(s.kind)) << "line " << s.line;
            EXPECT_TRUE(COMPONENTS.contains(s.component.section('.', 0, 0))) << "line " << s.line;
            EXPECT_EQ(s.component.count('.'), 2) << "line " << s.line;
        }
    }
    // The counts catch a reader that drops or merges statements; they change together with the
    // scripts.
    EXPECT_EQ(readScript(corpusFile("schema.sql")).size(), 27);
    EXPECT_EQ(readScript(corpusFile("seed.sql")).size(), 31);
}

// The judge itself: a wrong answer must fail, so that a silent engine cannot pass the corpus.
TEST(SqlCorpus, WrongAnswersFailTheirChecks)
{
    Statement s;
    // The checks mix names in either case with positions. The colset lists its values in reverse
    // row order, and 2.5000000001 has to pass as "~2.5".
    s.checks = {"rows=2", "names=A|B", "col[B]=x|<null>", "colset[0]=~2.5|1", "cell[1][b]=<blank>"};
    Answer right;
    right.names = {"a", "b"};
    right.rows = {{1, "x"}, {2.5000000001, QVariant::fromValue(nullptr)}};
    EXPECT_EQ(failedChecks(s, right, QString()), QStringList());

    Answer wrong = right;
    wrong.rows[1][1] = QString("y");
    wrong.rows[0][0] = 3;
    // "y" in place of the null breaks col[B] and cell[1][b], and 3 in place of 1 breaks colset[0].
    // There are still two rows, so rows=2 holds.
    EXPECT_EQ(failedChecks(s, wrong, QString()).size(), 3); // col, colset, cell
    wrong.rows.removeLast();
    // With one row left, both column checks fail on their length and cell[1] is out of range.
    EXPECT_EQ(failedChecks(s, wrong, QString()).size(), 4); // and rows

    Answer failed;
    failed.error = com::ComError(3022, "DAO.Database", "duplicate");
    // Five checks are listed, yet an unexpected error gives a single line.
    EXPECT_EQ(failedChecks(s, failed, QString()).size(), 1);
    s.checks = {"error=3200"};
    EXPECT_EQ(failedChecks(s, failed, QString()).size(), 1);
    s.checks = {"error=*"};
    EXPECT_TRUE(failedChecks(s, failed, QString()).isEmpty());
    // The reverse case: an error was expected and the statement succeeded.
    EXPECT_EQ(failedChecks(s, right, QString()).size(), 1);

    s.checks = {"find[a=2.5][b]=<null>", "find[a=9][0]=<nomatch>"};
    EXPECT_EQ(findCriteria(s), (QStringList{"a=2.5", "a=9"}));
    right.found = {{"a=2.5", right.rows[1]}, {"a=9", {}}};
    EXPECT_TRUE(failedChecks(s, right, QString()).isEmpty());
    right.found["a=9"] = right.rows[0];
    right.found["a=2.5"] = right.rows[0];
    // The first row is 1 and "x", so b is not null for "a=2.5", and "a=9" now finds a row where
    // none was expected.
    EXPECT_EQ(failedChecks(s, right, QString()).size(), 2);

    s.checks = {"set[D]=2003-03-07", "set[N]=<null>", "set[H]=1.5", "set[B]=True", "set[T]=New | x", "before[ID]=9"};
    const auto values = assignments(s);
    // Six checks but five assignments, since before[ID] is read and not written.
    ASSERT_EQ(values.size(), 5);
    EXPECT_EQ(values[0].second, QVariant(vb::wallDate(QDate(2003, 3, 7), QTime(0, 0))));
    EXPECT_TRUE(values[1].second.isNull());
    EXPECT_EQ(values[2].second, QVariant(1.5));
    EXPECT_EQ(values[3].second, QVariant(true));
    EXPECT_EQ(values[4].second, QVariant(QString("New | x")));
    EXPECT_EQ(fieldsBeforeUpdate(s), QStringList{"ID"});
    right.beforeUpdate = {{"ID", 10}};
    EXPECT_EQ(failedChecks(s, right, QString()).size(), 1);
}

// The engine's known gaps: case name -> what goes wrong.
QHash<QString, QString> engineGaps()
{
    // Maps the text before the first tab to all that follows it. A file that cannot be opened
    // leaves the map empty, which means no failure is excused. The name "schema" is special: it
    // excuses a data file that could not be built.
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

// How a case reaches the data file.
class Runner {
public:
    // Virtual because the suite deletes its runners through this base type.
    virtual ~Runner() = default;
    virtual void begin() = 0;
    virtual void rollback() = 0;
    // `sql` is the statement's text with ${DIR} filled in, while s.sql still has the placeholder.
    // Implementations return a ComError inside the Answer, so that an expected error can be judged
    // like any other result.
    virtual Answer run(const Statement& s, const QString& sql) = 0;
};

bool writesRow(const Statement& s)
{
    return s.kind == QLatin1String("add") || s.kind == QLatin1String("change");
}

// The system's own error where a component edits a row that is not there.
com::ComError noRecord()
{
    // Thrown inside the try block of run(), so it reaches the checks as the answer's error.
    return com::ComError(com::SYSTEM_ERROR, QString(), "RECORD EXPECTED BUT NOT FOUND!");
}

// The engine layer itself: recordsets as the components' types open them (type 5 a dynaset,
// type 1 the engine's default), action statements with their count of rows.
class EngineRunner : public Runner {
public:
    explicit EngineRunner(const QString& path) : db_(dao::Database::open(path)) {}
    void begin() override { db_->beginTrans(); }
    void rollback() override { db_->rollback(); }
    Answer run(const Statement& s, const QString& sql) override
    {
        Answer a;
        try {
            if (s.kind == QLatin1String("exec")) {
                db_->execute(sql);
                a.affected = db_->recordsAffected();
                return a;
            }
            if (writesRow(s)) {
                // A change edits the record the recordset opens on, so its SQL has to select the
                // wanted row first.
                const auto rs = db_->openRecordset(sql, dao::RecordsetType::Default, dao::LockEdit::Pessimistic);
                if (s.kind == QLatin1String("add"))
                    rs->addNew();
                else if (rs->isEOF())
                    throw noRecord();
                else
                    rs->edit();
                for (const auto& [field, value] : assignments(s))
                    rs->setValue(rs->fieldIndex(field), value);
                // Must come after the assignments and before update(), as the checks ask for
                // values of the pending row.
                for (const QString& field : fieldsBeforeUpdate(s))
                    a.beforeUpdate.insert(field, rs->value(rs->fieldIndex(field)));
                rs->update();
                return a;
            }
            const auto type =
                s.kind == QLatin1String("read") ? dao::RecordsetType::Dynaset : dao::RecordsetType::Default;
            const auto rs = db_->openRecordset(sql, type, dao::LockEdit::Pessimistic);
            for (int i = 0; i < rs->fieldCount(); ++i)
                a.names.append(rs->fieldName(i));
            for (; !rs->isEOF(); rs->moveNext())
                a.rows.append(row(*rs));
            for (const QString& criteria : findCriteria(s)) {
                // Searches on a fresh recordset, because the loop above left the first one at its
                // end, and so that one search cannot affect the next.
                const auto found = db_->openRecordset(sql, type, dao::LockEdit::Pessimistic);
                found->findFirst(criteria);
                a.found.insert(criteria, found->noMatch() ? QVariantList() : row(*found));
            }
        } catch (const com::ComError& e) {
            a.error = e;
        }
        return a;
    }

private:
    static QVariantList row(dao::Recordset& rs)
    {
        QVariantList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values.append(rs.value(i));
        return values;
    }
    std::shared_ptr<dao::Database> db_;
};

// wbnDAO as the components reach it: CreateRecordset with type 5 or 1, ExecuteSQL.
class ComponentRunner : public Runner {
public:
    explicit ComponentRunner(const QString& path)
        : errors_(com::make<qvtest::SilentErrorStack>()),
          db_(com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"))
                  ->ConnectToDatabase(errors_, path, QString(), QString()))
    {
    }
    void begin() override { db_->BeginTrans(); }
    void rollback() override { db_->RollBack(); }
    Answer run(const Statement& s, const QString& sql) override
    {
        Answer a;
        try {
            if (s.kind == QLatin1String("exec")) {
                // There is no count to return here, so `affected` stays unset and an affected
                // check passes.
                db_->ExecuteSQL(sql);
                return a;
            }
            if (writesRow(s)) {
                const auto rs = db_->CreateRecordset(sql, 1);
                if (s.kind == QLatin1String("add"))
                    rs->AddNew();
                else if (rs->isEOF())
                    throw noRecord();
                else
                    rs->Edit();
                for (const auto& [field, value] : assignments(s))
                    rs->Fields()->Item(field)->setValue(value);
                for (const QString& field : fieldsBeforeUpdate(s))
                    a.beforeUpdate.insert(field, rs->Fields()->Item(field)->Value());
                rs->Update();
                return a;
            }
            // These are the same choices EngineRunner makes with Dynaset and Default, so both ways
            // answer under like conditions.
            const int32_t type = s.kind == QLatin1String("read") ? 5 : 1;
            const auto rs = db_->CreateRecordset(sql, type);
            const auto fields = rs->Fields();
            for (int i = 0; i < fields->Count(); ++i)
                a.names.append(fields->Item(i)->FieldName());
            for (; !rs->isEOF(); rs->MoveNext())
                a.rows.append(row(*rs));
            for (const QString& criteria : findCriteria(s)) {
                const auto found = db_->CreateRecordset(sql, type);
                found->FindFirst(criteria);
                a.found.insert(criteria, found->NoMatch() ? QVariantList() : row(*found));
            }
        } catch (const com::ComError& e) {
            a.error = e;
        }
        return a;
    }

private:
    static QVariantList row(IwbnRecordset& rs)
    {
        QVariantList values;
        const auto fields = rs.Fields();
        for (int i = 0; i < fields->Count(); ++i)
            values.append(fields->Item(i)->Value());
        return values;
    }
    // Declared before db_, since members are initialised in this order and the connection is made
    // with errors_.
    com::ComPtr<qvtest::SilentErrorStack> errors_;
    com::ComPtr<IwbnDatabase> db_;
};

// SetUpTestSuite tells the ways apart by comparing pointers, so these constants must be used there
// and not an equal literal.
const char* const ENGINE = "Engine";
const char* const COMPONENT = "wbnDAO";

// One seeded data file per way in (each holds its file exclusively), built once; every case
// runs in a transaction that is rolled back, so each one sees the seed as it is.
class SqlCorpusCase : public ::testing::TestWithParam<std::tuple<const char*, Case>> {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        const QString seeded = dir_->filePath("seeded.dat");
        {
            // The inner block closes the new file before it is copied, as an open database holds
            // its file exclusively.
            auto db = dao::Database::create(seeded);
            for (const char* script : {"schema.sql", "seed.sql"})
                for (const QString& sql : readScript(corpusFile(script))) {
                    try {
                        db->execute(sql);
                    } catch (const com::ComError& e) {
                        // A failing statement is recorded and the rest still run, so the report
                        // shows all failures of the scripts together.
                        setupFailures_.append(QStringLiteral("%1: %2\n  error %3: %4")
                                                  .arg(script, sql)
                                                  .arg(e.number())
                                                  .arg(e.description()));
                    }
                }
        }
        for (const char* way : {ENGINE, COMPONENT}) {
            QDir(dir_->path()).mkdir(way);
            // Each way gets its own folder, which also keeps the workbooks the two export apart.
            const QString path = dir_->filePath(QStringLiteral("%1/QUORVALE.DAT").arg(way));
            QFile::copy(seeded, path);
            try {
                runners_[way] =
                    way == ENGINE ? static_cast<Runner*>(new EngineRunner(path)) : new ComponentRunner(path);
            } catch (const com::ComError& e) {
                // The way then has no runner, so the test must look at setupFailures_ before it
                // uses one.
                setupFailures_.append(QStringLiteral("%1 cannot open the data file: %2").arg(way, e.description()));
            }
        }
    }
    static void TearDownTestSuite()
    {
        // The runners go first, to let go of their data files before the temporary folder is
        // removed.
        qDeleteAll(runners_);
        runners_.clear();
        delete dir_;
    }

    // Static, because the framework makes a new fixture object for each test while the files and
    // runners serve the whole suite.
    static QTemporaryDir* dir_;
    static QHash<QString, Runner*> runners_;
    static QStringList setupFailures_;
};

QTemporaryDir* SqlCorpusCase::dir_ = nullptr;
QHash<QString, Runner*> SqlCorpusCase::runners_;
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
    // The corpus writes its answers as the C locale gives them ("7.50").
    qvtest::LocaleScope plain(QLocale::c());
    const auto& [way, c] = GetParam();
    Runner& runner = *runners_.value(way);
    const QString folder = dir_->filePath(way);
    // The rollback does not undo exported files, so a workbook from an earlier case could satisfy
    // this one's sheet checks.
    QFile::remove(folder + "/export.xls");
    QStringList failures;
    runner.begin();
    for (const Statement& s : c.statements) {
        // Works on a copy, because replace() changes the string in place and the report below
        // prints the original text.
        const QString sql = QString(s.sql).replace(QLatin1String("${DIR}"), folder);
        for (const QString& f : failedChecks(s, runner.run(s, sql), folder))
            failures.append(
                QStringLiteral("%1 (corpus line %2)\n  %3\n  %4").arg(s.component).arg(s.line).arg(s.sql, f));
    }
    // Has to precede the gap check: GTEST_SKIP returns at once and would leave the transaction
    // open for the next case.
    runner.rollback();
    // Gaps go by case name alone, so one line covers both ways in, and the note printed for one
    // way says nothing about the other.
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

// The corpus is read while tests are registered, giving one test for each pair of way and case.
INSTANTIATE_TEST_SUITE_P(Corpus, SqlCorpusCase,
                         ::testing::Combine(::testing::Values(ENGINE, COMPONENT),
                                            ::testing::ValuesIn(readCorpus(corpusFile("corpus.tsv")).toVector())),
                         [](const auto& info) {
                             // Test names allow no hyphens, so a case "a-b" becomes "Engine_a_b";
                             // case names that differ only in "-" against "_" would collide.
                             return std::string(std::get<0>(info.param)) + "_" +
                                    QString(std::get<1>(info.param).name).replace('-', '_').toStdString();
                         });

} // namespace
