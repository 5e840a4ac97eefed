// The text format as the component manager and the export wizard call it, on a real data file.
#include "TestEnv.h"
#include "TestSession.h"

#include "QuorvaleExportFormats.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "wbnDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using com::ComPtr;

const QString PASSWORD = QStringLiteral("mint7solar");

class ExportTXTTest : public qvtest::Test {
protected:
    void SetUp() override
    {
        const QString file = env.path("QUORVALE.DAT");
        auto db = dao::Database::create(file, PASSWORD);
        db->execute("CREATE TABLE T (A VARCHAR(10), B INTEGER)");
        db->execute("INSERT INTO T VALUES ('x', NULL)");
        db->close();
        session = new qvtest::TestSession;
        session->setSysDB(com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"))
                              ->ConnectToDatabase(session->Errors(), file, QString(), PASSWORD));
        supplier = com::CreateObject<IQuorvaleXPortFmtSupplier>(QStringLiteral("wbnExportTXT.CServer"));
    }
    void TearDown() override { session->setSysDB(nullptr); }

    ComPtr<qvtest::TestSession> session;
    ComPtr<IQuorvaleXPortFmtSupplier> supplier;
};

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

} // namespace
