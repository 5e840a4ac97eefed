// The text format as the component manager and the export wizard call it, on a real data file.
#include "ComErrors.h"
#include "DataFile.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "TestSession.h"

#include "QuorvaleExportFormats.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "vb/Conversion.h"
#include "wbnDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using com::ComPtr;

const QString PASSWORD = QStringLiteral("mint7solar");

class ExportTXTTest : public qvtest::Test {
protected:
    void SetUp() override
    {
        const qvtest::DataFile file(env.root(),
                                    {QStringLiteral("CREATE TABLE T (A VARCHAR(10), B INTEGER)"),
                                     QStringLiteral("INSERT INTO T VALUES ('x', NULL)")},
                                    QStringLiteral("QUORVALE.DAT"), PASSWORD);
        session = new qvtest::TestSession;
        file.openFor(*session, session->Errors());
        supplier = com::CreateObject<IQuorvaleXPortFmtSupplier>(QStringLiteral("wbnExportTXT.CServer"));
    }
    void TearDown() override { session->setSysDB(nullptr); }

    ComPtr<qvtest::TestSession> session;
    ComPtr<IQuorvaleXPortFmtSupplier> supplier;
};

// The file as the rule makes it from each field's Value: nothing for Null, a text as it is,
// anything else as CStr gives it; a TAB or line break inside a value a space.
QByteArray expectedFile(const ComPtr<IwbnDatabase>& db, const QString& sql)
{
    QString text;
    const auto rs = db->CreateRecordset(sql, wbnReadRecordset);
    const auto fields = rs->Fields();
    auto add = [&](const QVariant& v) {
        QString t = v.isNull() ? QString() : v.typeId() == QMetaType::QString ? v.toString() : vb::CStr(v);
        text += t.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ') + '\t';
    };
    for (int i = 0; i < fields->Count(); ++i)
        add(fields->Item(i)->FieldName());
    text += "\r\n";
    for (; !rs->isEOF(); rs->MoveNext()) {
        for (int i = 0; i < fields->Count(); ++i)
            add(fields->Item(i)->Value());
        text += "\r\n";
    }
    return text.toUtf8();
}

// Each distinct date and number is converted once and stored texts are copied as they are:
// the file is still what each value converts to, over repeats, more distinct dates than are
// kept, texts the decoding changes, dates and numbers stored as texts, and expressions.
TEST_F(ExportTXTTest, EveryValueAsItsOwnConversion)
{
    const qvtest::DataFile file(
        env.root(),
        {QStringLiteral("CREATE TABLE V (ID INTEGER, D DATETIME, T VARCHAR(50), M LONGTEXT, S REAL, N INTEGER)")},
        QStringLiteral("values.DAT"), PASSWORD);
    {
        auto db = dao::Database::open(file.path(), true, false, "MS Access;PWD=" + PASSWORD);
        // 1,500 rows: dates walking over more days and times than are kept, a few repeating.
        ASSERT_EQ(sqlite3_exec(db->handle(),
                               "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1500) "
                               "INSERT INTO V SELECT i, CASE WHEN i % 7 = 0 THEN '2015-06-15 00:00:00' "
                               "ELSE datetime('2001-01-01', '+' || (i * 37) || ' hours', '+' || (i % 60) || "
                               "' minutes') END, 'name ' || (i % 13), NULL, (i % 40) / 4.0, i % 5 FROM k",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Texts the decoding changes or keeps, a time of day, a date column holding no date,
        // numbers stored as texts, Nulls.
        ASSERT_EQ(sqlite3_exec(db->handle(),
                               "INSERT INTO V VALUES (2001, '1899-12-30 09:30:00', 'a\tb\r\nc', "
                               "CAST(X'C0AF41' AS TEXT), '2.5', '7');"
                               "INSERT INTO V VALUES (2002, 'no date', CAST(X'EFBBBF42' AS TEXT), "
                               "'\u00c7a va \u00df ' || char(8364) || char(128512), NULL, NULL);"
                               "INSERT INTO V VALUES (2003, NULL, NULL, 'x\ny', 1e300, -3);"
                               "INSERT INTO V VALUES (2004, '2015-06-15 00:00:00', '', '', -0.0, 0);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        db->close();
    }
    file.openFor(*session, session->Errors());
    const auto format = supplier->GetExportFormatObject(session, 1);
    const QString out = env.path("values.TXT");
    for (const QString& sql :
         {QStringLiteral("SELECT * FROM V ORDER BY ID"),
          QStringLiteral("SELECT ID, Max(D) AS Last, T & '.' AS Dotted, S * 2 AS Twice, "
                         "IIf(N > 2, 'many', Null) AS Many FROM V GROUP BY ID, T, S, N ORDER BY ID")}) {
        format->Export(sql, out, QString());
        const QByteArray written = qvtest::readFile(out);
        EXPECT_EQ(written, expectedFile(session->sysDB(), sql)) << sql.toStdString();
        EXPECT_EQ(written.count("\r\n"), 1505) << sql.toStdString();
    }
}

TEST_F(ExportTXTTest, SupplierAndFormatObject)
{
    EXPECT_EQ(supplier->ExportFormats(), QStringList{"Text Delimited;wbnExportTXT;TXT;1"});
    for (int32_t n : {0, 2, -1})
        EXPECT_FALSE(supplier->GetExportFormatObject(session, n)) << n;
    const auto format = supplier->GetExportFormatObject(session, 1);
    ASSERT_TRUE(format);
    EXPECT_FALSE(format.as<IQuorvaleXportFmtOptions>());
    EXPECT_EQ(format->ExportTitle(), "Text Delimited");
    EXPECT_EQ(format->FileExtension(), "TXT");
    EXPECT_EQ(format->FileSaveAsFilter(), "Text (*.txt)|*.txt");
    format->setExportTitle("other");
    EXPECT_EQ(format->ExportTitle(), "Text Delimited");
    EXPECT_EQ(format->Component(), "");
}

TEST_F(ExportTXTTest, OneFieldAndAnyTableName)
{
    const auto format = supplier->GetExportFormatObject(session, 1);
    const QString out = env.path("one.TXT");
    for (const QString& table : {QString(), QStringLiteral("qvExport261226183000")}) {
        format->Export("SELECT B AS [No.Value!] FROM T", out, table);
        EXPECT_EQ(qvtest::readFile(out), QByteArray("NoValue\t\r\n\t\r\n"));
    }
}

// A text that begins with U+FEFF is written with it, as it is stored.
TEST_F(ExportTXTTest, ALeadingByteOrderMarkIsWrittenAsStored)
{
    session->sysDB()->ExecuteSQL(QStringLiteral("INSERT INTO T VALUES ('%1', 1)").arg(QChar(0xFEFF) + QString("abc")));
    session->sysDB()->ExecuteSQL(QStringLiteral("INSERT INTO T VALUES ('%1', 2)").arg(QString(2, QChar(0xFEFF))));
    const auto format = supplier->GetExportFormatObject(session, 1);
    const QString out = env.path("bom.TXT");
    format->Export("SELECT A FROM T WHERE B > 0 ORDER BY B", out, QString());
    EXPECT_EQ(qvtest::readFile(out), QByteArray("A\t\r\n\xEF\xBB\xBF"
                                                "abc\t\r\n\xEF\xBB\xBF\xEF\xBB\xBF\t\r\n"));
}

// The text format has no cell limit: a text longer than a workbook cell holds is written whole.
TEST_F(ExportTXTTest, LongTextWrittenWhole)
{
    const QString details(40000, 'x');
    session->sysDB()->ExecuteSQL("CREATE TABLE L (Details MEMO)");
    session->sysDB()->ExecuteSQL(QStringLiteral("INSERT INTO L VALUES ('%1')").arg(details));
    const QString file = env.path("long.TXT");
    supplier->GetExportFormatObject(session, 1)->Export("SELECT Details FROM L", file, "t");
    EXPECT_EQ(qvtest::readFile(file), "Details\t\r\n" + details.toUtf8() + "\t\r\n");
}

TEST_F(ExportTXTTest, FailureKeepsTheOldFile)
{
    const auto format = supplier->GetExportFormatObject(session, 1);
    const QString out = env.path("old.TXT");
    qvtest::writeFile(out, "old");
    EXPECT_THROW(format->Export("SELECT Missing FROM T", out, QString()), com::ComError);
    EXPECT_EQ(qvtest::readFile(out), QByteArray("old"));
    // A folder that takes no file: nothing is left behind.
    EXPECT_THROW(format->Export("SELECT A FROM T", env.path("none/x.TXT"), QString()), com::ComError);
    EXPECT_EQ(QDir(env.root()).entryList({"*TXT*", "*.tmp"}, QDir::Files | QDir::Hidden), QStringList{"old.TXT"});
    EXPECT_TRUE(session->errors().procedures().contains("IQuorvaleXPortFmt_Export"));
}

// A disk too full for the file: 61, and the message says so and names the file.
TEST_F(ExportTXTTest, FullDiskIsNamedWithTheFile)
{
    session->sysDB()->ExecuteSQL("CREATE TABLE L (Details MEMO)");
    session->sysDB()->ExecuteSQL(QStringLiteral("INSERT INTO L VALUES ('%1')").arg(QString(64 * 1024, 'x')));
    qvtest::SmallDisk disk(256 * 1024);
    SKIP_UNLESS_MOUNTED(disk);
    disk.fill(8 * 1024);
    const QString file = disk.path("list.TXT");
    QString description;
    EXPECT_EQ(qvtest::errorOf(
                  [&] { supplier->GetExportFormatObject(session, 1)->Export("SELECT Details FROM L", file, "t"); },
                  &description),
              com::ERR_DISK_FULL);
    EXPECT_TRUE(description.contains("Disk full")) << description.toStdString();
    EXPECT_TRUE(description.contains(file)) << description.toStdString();
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
}

} // namespace
