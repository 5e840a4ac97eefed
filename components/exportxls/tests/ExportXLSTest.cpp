// The spreadsheet format as the export wizard calls it: the options window over the registry
// store, and workbooks written by the engine into a real data file's folder.
#include "ComErrors.h"
#include "DataFile.h"
#include "MessageBoxes.h"
#include "TestEnv.h"
#include "TestSession.h"

#include "QuorvaleExportFormats.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "registry/RegistryStore.h"
#include "ui/ComboBox.h"
#include "wbnDatabase.h"
#include "xlsx/XlsxReader.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using com::ComPtr;

const QString PASSWORD = QStringLiteral("mint7solar");
const QString FORMATS = QStringLiteral("Software\\Microsoft\\Jet\\3.5\\ISAM Formats");

class ExportXLSTest : public qvtest::Test {
protected:
    void SetUp() override
    {
        const qvtest::DataFile file(env.root(),
                                    {QStringLiteral("CREATE TABLE T (A VARCHAR(20), B SINGLE)"),
                                     QStringLiteral("INSERT INTO T VALUES ('from (x)', 1.5)"),
                                     QStringLiteral("INSERT INTO T VALUES ('Zürich', NULL)")},
                                    QStringLiteral("QUORVALE.DAT"), PASSWORD);
        session = new qvtest::TestSession;
        file.openFor(*session, session->Errors());
        supplier = com::CreateObject<IQuorvaleXPortFmtSupplier>(QStringLiteral("wbnExportXLS.CServer"));
        format = supplier->GetExportFormatObject(session, 1);
        options = format.as<IQuorvaleXportFmtOptions>();
    }
    void TearDown() override
    {
        options = nullptr;
        format = nullptr;
        session->setSysDB(nullptr);
    }
    // The options window with its list filled; chooses the item at `index` (-1: none).
    ui::ComboBox* optionsWindow(int index)
    {
        QWidget* window = options->WizPageOptions(session->sysDB())->FormHandle();
        auto* combo = window->findChild<ui::ComboBox*>("cboFormats");
        if (index >= 0)
            combo->setListIndex(index);
        return combo;
    }
    static void addFormat(const QString& name, const QString& engine, const QString& filter)
    {
        registry::RegistryKey key;
        ASSERT_EQ(registry::RegistryKey::create(registry::LocalMachine, FORMATS + "\\" + name, key), registry::Ok);
        key.setValue("Engine", registry::StringType, registry::stringData(engine));
        key.setValue("ExportFilter", registry::StringType, registry::stringData(filter));
    }

    ComPtr<qvtest::TestSession> session;
    ComPtr<IQuorvaleXPortFmtSupplier> supplier;
    ComPtr<IQuorvaleXPortFmt> format;
    ComPtr<IQuorvaleXportFmtOptions> options;
};

TEST_F(ExportXLSTest, SupplierAndTheEnginesOwnFormat)
{
    EXPECT_EQ(supplier->ExportFormats(), QStringList{"Microsoft Excel Spreadsheet;wbnExportXLS;XLSX;1"});
    EXPECT_FALSE(supplier->GetExportFormatObject(session, 2));
    ASSERT_TRUE(options);
    EXPECT_EQ(format->FileExtension(), "XLSX");

    // Nothing chosen: the page refuses and there is no filter.
    QString reason;
    EXPECT_FALSE(options->IsOptionPageComplete(reason));
    auto* combo = optionsWindow(-1);
    EXPECT_EQ(combo->parentWidget()->findChild<QLabel*>("lblCaption")->text(), "Excel Version");
    // The connection published the engine's one workbook format.
    ASSERT_EQ(combo->ListCount(), 1);
    EXPECT_EQ(combo->List(0), "Excel 12.0 Xml : Excel Workbook (*.xlsx)");
    EXPECT_EQ(combo->ListIndex(), -1);
    EXPECT_FALSE(options->IsOptionPageComplete(reason));
    EXPECT_EQ(reason, "Please select Excel version first!");
    EXPECT_EQ(qvtest::raisedError([&] { format->FileSaveAsFilter(); }).description(), "No ISAM format selected.");
    // Typing does nothing.
    QTest::keyClicks(combo, "Excel");
    EXPECT_EQ(combo->ListIndex(), -1);
    combo->setListIndex(0);
    EXPECT_TRUE(options->IsOptionPageComplete(reason));
    EXPECT_EQ(format->FileSaveAsFilter(), "Excel Workbook (*.xlsx)|*.xlsx");
}

TEST_F(ExportXLSTest, ListFollowsTheRegistryOrder)
{
    addFormat("Lotus WK4", "Lotus", "Lotus 1-2-3 WK4 (*.wk4)");
    addFormat("Excel 5.0", "excel", "Microsoft Excel 5-7 (*.xls)");
    addFormat("Excel 9.0", "Excel", "");
    auto* combo = optionsWindow(-1);
    ASSERT_EQ(combo->ListCount(), 3);
    EXPECT_EQ(combo->List(1), "Excel 5.0 : Microsoft Excel 5-7 (*.xls)");
    combo->setListIndex(1);
    EXPECT_EQ(format->FileSaveAsFilter(), "Microsoft Excel 5-7 (*.xls)|*.xls");
    combo->setListIndex(2);
    EXPECT_EQ(qvtest::raisedError([&] { format->FileSaveAsFilter(); }).description(),
              "No ExportFilter mask specified.");
}

TEST_F(ExportXLSTest, WorkbookGainsASheetPerExport)
{
    optionsWindow(0);
    const QString book = env.path("out.xlsx");
    // FROM inside a literal or a sub-select, and in lower case, is not the statement's own.
    format->Export("SELECT A, (SELECT COUNT(*) FROM T) AS N\nfrom T WHERE A <> 'x FROM y' ORDER BY A", book,
                   "qvExport 261226183000");
    EXPECT_EQ(xlsx::xlsxSheetNames(book), QStringList{"qvExport_261226183000"});
    const auto rows = xlsx::readXlsxSheet(book, "qvExport_261226183000");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({"A", "N"}));
    EXPECT_EQ(rows[1], QStringList({"from (x)", "2"}));
    EXPECT_EQ(rows[2], QStringList({"Zürich", "2"}));
    // The same second again: the sheet gets a suffix and the first stays.
    format->Export("SELECT B FROM T", book, "qvExport 261226183000");
    format->Export("SELECT B FROM T", book, "QVEXPORT_261226183000");
    EXPECT_EQ(xlsx::xlsxSheetNames(book),
              QStringList({"qvExport_261226183000", "qvExport_261226183000_2", "QVEXPORT_261226183000_3"}));
    EXPECT_EQ(xlsx::readXlsxSheet(book, "qvExport_261226183000_2"),
              QList<QStringList>({{"B"}, {"1.5"}, QStringList()}));
}

// A cell's type follows its column: text that looks like a date stays text, a date column and
// a date the engine made are dates, and a Single is written with a Single's precision.
TEST_F(ExportXLSTest, CellsTakeTheirColumnsType)
{
    auto db = session->sysDB();
    db->ExecuteSQL("CREATE TABLE V (Name VARCHAR(20), Details MEMO, Day DATETIME, Hours SINGLE, Rate DOUBLE)");
    // Hours as the session store writes them: a Single's value, held as a double.
    db->ExecuteSQL(QStringLiteral("INSERT INTO V VALUES ('2024-01-05', '2024-01-05 10:00:00', #1/5/2024#, %1, 0.1)")
                       .arg(double(8.33f), 0, 'g', 17));
    db->ExecuteSQL(QStringLiteral("INSERT INTO V VALUES ('Alpha', 'x', #1/6/2024 14:30:00#, %1, 8.33)")
                       .arg(double(0.1f), 0, 'g', 17));
    optionsWindow(0);
    const QString book = env.path("types.xlsx");
    format->Export("SELECT Name, Details, Day, Hours, Rate, DateSerial(2024, 2, 29) AS Made, Name & '' AS Joined "
                   "FROM V ORDER BY Day",
                   book, "t");
    const auto rows = xlsx::readXlsxSheet(book, "t");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1], QStringList({"2024-01-05", "2024-01-05 10:00:00", "2024-01-05 00:00:00", "8.33", "0.1",
                                    "2024-02-29 00:00:00", "2024-01-05"}));
    EXPECT_EQ(rows[2],
              QStringList({"Alpha", "x", "2024-01-06 14:30:00", "0.1", "8.33", "2024-02-29 00:00:00", "Alpha"}));
}

// A text longer than a workbook cell holds is cut at the limit, never inside a letter of two
// units; the user is told once, column by column, how many cells were cut.
TEST_F(ExportXLSTest, TextsLongerThanACellAreCutAndTheUserTold)
{
    auto db = session->sysDB();
    db->ExecuteSQL("CREATE TABLE L (N INTEGER, Details MEMO, Notes MEMO)");
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QStringList details = {QString(40000, 'x'), QString(32767, 'y'), QString(32766, 'z') + smile, "short"};
    for (int i = 0; i < details.size(); ++i)
        db->ExecuteSQL(QStringLiteral("INSERT INTO L VALUES (%1, '%2', '%3')")
                           .arg(i)
                           .arg(details[i], i == 3 ? QString(33000, 'n') : QStringLiteral("n")));
    optionsWindow(0);
    const QString book = env.path("long.xlsx");
    {
        qvtest::ExpectMessageBox told(QMessageBox::Ok, "32,767 characters");
        format->Export("SELECT N, Details, Notes FROM L ORDER BY N", book, "t");
        ASSERT_TRUE(told.seen());
        EXPECT_TRUE(told.text().contains("Column Details (B): 2 cells")) << told.text().toStdString();
        EXPECT_TRUE(told.text().contains("Column Notes (C): 1 cells")) << told.text().toStdString();
        EXPECT_FALSE(told.text().contains("(A)"));
    }
    const auto rows = xlsx::readXlsxSheet(book, "t");
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[1][1], QString(32767, 'x'));
    EXPECT_EQ(rows[2][1], details[1]);
    EXPECT_EQ(rows[3][1], QString(32766, 'z'));
    EXPECT_EQ(rows[4][1], "short");
    EXPECT_EQ(rows[4][2], QString(32767, 'n'));
    // An export that cuts nothing says nothing.
    format->Export("SELECT N FROM L", book, "t2");
    EXPECT_EQ(xlsx::xlsxSheetNames(book), QStringList({"t", "t2"}));
}

TEST_F(ExportXLSTest, RefusedStatements)
{
    EXPECT_EQ(qvtest::raisedError([&] { format->Export("SELECT A FROM T", env.path("a.xlsx"), "t"); }).description(),
              "No ISAM format selected.");
    optionsWindow(0);
    const auto error = [&](const QString& sql, const QString& file) {
        return qvtest::raisedError([&] { format->Export(sql, file, "t"); });
    };
    EXPECT_EQ(error("SELECT 'FROM' AS A", env.path("a.xlsx")).description(),
              "'FROM' expected in SQL statement but not found!");
    EXPECT_EQ(error("SELECT (SELECT A FROM T) AS X", env.path("a.xlsx")).number(), com::SYSTEM_ERROR);
    // A "]" or ";" would end the workbook's name inside the clause.
    for (const QString& name : {QStringLiteral("a]b.xlsx"), QStringLiteral("a;b.xlsx")})
        EXPECT_EQ(error("SELECT A FROM T", env.path(name)).number(), com::ERR_INVALID_CALL) << name.toStdString();
    EXPECT_FALSE(QFile::exists(env.path("a")));
    // A file of the name that is no workbook is left as it is.
    qvtest::writeFile(env.path("notes.xlsx"), "plain text");
    EXPECT_EQ(error("SELECT A FROM T", env.path("notes.xlsx")).number(), 3274);
    EXPECT_EQ(qvtest::readFile(env.path("notes.xlsx")), QByteArray("plain text"));
    EXPECT_TRUE(session->errors().procedures().contains("IQuorvaleXPortFmt_Export"));
}

} // namespace
