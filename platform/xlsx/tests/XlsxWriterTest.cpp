// The spreadsheet driver: typed cells, sheets added to existing workbooks, refused names and files.
#include "xlsx/XlsxWriter.h"
#include "ComErrors.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "com/ComError.h"
#include "vb/DateTime.h"
#include "xlsx/XlsxReader.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <zip.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using Rows = QList<QVariantList>;

// Turns a fixed table into the row source that writeXlsxSheet pulls from. The lambda holds its own
// copy of rows, so a test can pass a temporary table. For {{1}, {2}} the calls return true, true,
// false; an empty table returns false at once and gives a sheet with just its header.
std::function<bool(QVariantList&)> rowsOf(const Rows& rows)
{
    // The position is on the heap because std::function may copy its target: all copies then
    // advance one shared position. It also lets the lambda stay non-mutable, since the pointer
    // itself does not change.
    auto i = std::make_shared<qsizetype>(0);
    return [rows, i](QVariantList& row) {
        // The end is tested before row is touched, so the call that returns false leaves row as it
        // was.
        if (*i >= rows.size())
            return false;
        row = rows.at((*i)++);
        return true;
    };
}

// Returns the unpacked bytes of one part of the workbook, so that a test can check the XML as
// written instead of what readXlsxSheet makes of it. An archive that does not open and a part that
// is not there both give an empty array, which makes a following contains() check fail.
QByteArray entry(const QString& path, const char* name)
{
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
    if (!z)
        return {};
    QByteArray data;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, name, 0);
        // st.size is the unpacked size, so the buffer holds the whole part and one read is enough.
        data.resize(qsizetype(st.size));
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
    }
    zip_close(z);
    return data;
}

using qvtest::readFile;

using qvtest::errorOf;

// A workbook as another spreadsheet program leaves it: prefixed names, shared strings, a
// style sheet with a custom date format, links relative to the package root.
void writeForeignWorkbook(const QString& path)
{
    // ZIP_TRUNCATE drops whatever the path held, so the workbook consists of exactly the parts
    // added below.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    auto add = [&](const char* name, const char* text) {
        // The last argument, 0, leaves the text with the caller: libzip neither copies nor frees
        // it, and reads it when the archive is closed. The text must therefore live until
        // zip_close, which string literals do.
        zip_source_t* s = zip_source_buffer(z, text, strlen(text), 0);
        zip_file_add(z, name, s, ZIP_FL_OVERWRITE);
    };
    add("[Content_Types].xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>)");
    add("_rels/.rels",
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="/xl/workbook.xml"/></Relationships>)");
    // The ids are not the first ones: sheetId is 3 and the relationship is rId7. A writer that
    // numbered its new sheet by counting sheets would get 2 here, where the test expects 4.
    add("xl/workbook.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:rel="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><x:sheets><x:sheet name="Budget" sheetId="3" rel:id="rId7"/></x:sheets><x:definedNames/></x:workbook>)");
    // rId1 and rId2 belong to the styles and shared strings, so a new sheet's relationship has to
    // avoid 1, 2 and 7. The targets here are relative to xl/, while the one in _rels/.rels starts
    // at the package root; the reader has to resolve both.
    add("xl/_rels/workbook.xml.rels",
        R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)");
    // A cell's s attribute is a position in cellXfs. Position 1 uses the custom format 164, which
    // is a date just by its format code, and position 2 uses the built-in date format 14 with the
    // bold font.
    add("xl/styles.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><x:styleSheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:numFmts count="1"><x:numFmt numFmtId="164" formatCode="dd\.mm\.yyyy"/></x:numFmts><x:fonts count="2"><x:font/><x:font><x:b/></x:font></x:fonts><x:fills count="1"><x:fill/></x:fills><x:borders count="1"><x:border/></x:borders><x:cellXfs count="3"><x:xf numFmtId="0" fontId="0" fillId="0" borderId="0"/><x:xf numFmtId="164" fontId="0" fillId="0" borderId="0"/><x:xf numFmtId="14" fontId="1" fillId="0" borderId="0"/></x:cellXfs></x:styleSheet>)");
    // The second string is split into two formatted runs, "Ren" and "t", which have to be joined
    // to read as "Rent".
    add("xl/sharedStrings.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2"><si><t>Item</t></si><si><r><t>Ren</t></r><r><t>t</t></r></si></sst>)");
    // B1, the whole of row 2 and A3 are left out, as the format allows. Cell and row references,
    // not the order of elements, tell where a value belongs.
    add("xl/worksheets/sheet1.xml",
        R"(<?xml version="1.0" encoding="UTF-8"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData><x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="C1" s="1"><x:v>37686</x:v></x:c></x:row><x:row r="3"><x:c r="B3" t="s"><x:v>1</x:v></x:c><x:c r="C3"><x:v>950.5</x:v></x:c></x:row></x:sheetData></x:worksheet>)");
    zip_close(z);
}

// The fixture adds nothing to qvtest::Test, whose env supplies the paths the tests write to.
class Xlsx : public qvtest::Test {};

TEST_F(Xlsx, NewWorkbookHoldsHeaderAndTypedCells)
{
    const QString file = env.path("export.xls");
    // The values cover the cell types and their edges: dates without and with a time, a bare QDate
    // and QTime, a float that binary holds exactly (7.25), a fraction it does not (1/3), a whole
    // number beyond 32 bits (2 to the 40th is 1099511627776), both Booleans, blanks, and text with
    // outer spaces or letters outside ASCII.
    const Rows rows = {
        {vb::wallDate(QDate(2003, 3, 5), QTime(0, 0)), QStringLiteral("09:00"), 7.25f, 3, true, QString()},
        {vb::wallDate(QDate(2003, 3, 6), QTime(14, 7, 9)), QStringLiteral(" padded "), 1.0 / 3, qint64(1) << 40, false,
         QVariant::fromValue(nullptr)},
        {QDate(1999, 12, 31), QTime(18, 30), -0.5, QVariant(), QStringLiteral("x"), QStringLiteral("Ünïcødé ✓")},
    };
    xlsx::writeXlsxSheet(file, "qvExport030305140709", {"Date", "Start", "Hours", "N", "Billed", "_Reminder "},
                         rowsOf(rows));

    EXPECT_EQ(xlsx::xlsxSheetNames(file), QStringList{"qvExport030305140709"});
    // The sheet was written as "qvExport..." and is asked for in capitals, so this also checks
    // that the lookup ignores case.
    const auto got = xlsx::readXlsxSheet(file, "QVEXPORT030305140709");
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0], (QStringList{"Date", "Start", "Hours", "N", "Billed", "_Reminder "}));
    // Six values went in and five come back: the blank last cell is not in the file, and the
    // reader does not pad the row to the header's width.
    EXPECT_EQ(got[1], (QStringList{"2003-03-05 00:00:00", "09:00", "7.25", "3", "TRUE"}));
    EXPECT_EQ(got[2], (QStringList{"2003-03-06 14:07:09", " padded ", "0.3333333333333333", "1099511627776", "FALSE"}));
    // A blank between filled cells keeps its place as an empty text. The bare time comes back on
    // 1899-12-30, the day with serial number 0: 18:30 is stored as the fraction 18.5 / 24, about
    // 0.7708.
    EXPECT_EQ(got[3], (QStringList{"1999-12-31 00:00:00", "1899-12-30 18:30:00", "-0.5", "", "x", "Ünïcødé ✓"}));

    // Numbers and dates are numeric cells, Booleans Boolean ones, text inline strings.
    const QString sheet = QString::fromUtf8(entry(file, "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(R"(<c r="C2"><v>7.25</v></c>)")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(R"(<c r="E2" t="b"><v>1</v></c>)"));
    // The serial number counts days from 1899-12-30, so 2003-03-05 is 37685. Without the style in
    // s the cell would show that number and not a date.
    EXPECT_TRUE(sheet.contains(R"(<c r="A2" s="1"><v>37685</v></c>)"));
    // Without xml:space="preserve" a program that opens the workbook may drop the outer spaces.
    EXPECT_TRUE(sheet.contains(R"(<c r="B3" t="inlineStr"><is><t xml:space="preserve"> padded </t></is></c>)"));
    EXPECT_FALSE(sheet.contains(R"(r="F2")")) << "an empty text leaves the cell blank";
}

TEST_F(Xlsx, SheetIsAddedAndEarlierSheetsStay)
{
    const QString file = env.path("book.xlsx");
    xlsx::writeXlsxSheet(file, "First", {"A"}, rowsOf({{1}, {2}}));
    // The file exists now, so this call takes the path that adds a sheet. Its date column makes it
    // need a date style, which the count of styles below relies on.
    xlsx::writeXlsxSheet(file, "Second", {"B", "C"}, rowsOf({{QStringLiteral("b"), QDate(2020, 2, 29)}}));

    EXPECT_EQ(xlsx::xlsxSheetNames(file), (QStringList{"First", "Second"}));
    EXPECT_EQ(xlsx::readXlsxSheet(file, "First"), (QList<QStringList>{{"A"}, {"1"}, {"2"}}));
    EXPECT_EQ(xlsx::readXlsxSheet(file, "Second"), (QList<QStringList>{{"B", "C"}, {"b", "2020-02-29 00:00:00"}}));
    // The date styles of the first sheet serve the second: the style sheet does not grow.
    EXPECT_EQ(QString::fromUtf8(entry(file, "xl/styles.xml")).count("<xf "), 1 + 4);
}

TEST_F(Xlsx, ForeignWorkbookKeepsItsSheetAndGainsOne)
{
    const QString file = env.path("foreign.xlsx");
    writeForeignWorkbook(file);
    // Read before anything is written, so a failure here points to the reader or the sample
    // workbook and not to the writer. The missing row 2 comes back as an empty list, which keeps
    // row 3 at index 2.
    ASSERT_EQ(xlsx::readXlsxSheet(file, "Budget"),
              (QList<QStringList>{{"Item", "", "2003-03-06 00:00:00"}, {}, {"", "Rent", "950.5"}}));

    xlsx::writeXlsxSheet(file, "qvExport", {"When"}, rowsOf({{vb::wallDate(QDate(2003, 3, 5), QTime(8, 0))}}));

    EXPECT_EQ(xlsx::xlsxSheetNames(file), (QStringList{"Budget", "qvExport"}));
    EXPECT_EQ(xlsx::readXlsxSheet(file, "Budget")[2], (QStringList{"", "Rent", "950.5"}));
    EXPECT_EQ(xlsx::readXlsxSheet(file, "qvExport"), (QList<QStringList>{{"When"}, {"2003-03-05 08:00:00"}}));
    const QString workbook = QString::fromUtf8(entry(file, "xl/workbook.xml"));
    // The new element has to use the prefixes this workbook declares, x: and rel:, because the
    // usual ones are not bound here. Its sheetId is one above the existing 3, rId3 is free beside
    // 1, 2 and 7, and it stands last within the sheets element.
    EXPECT_TRUE(
        workbook.contains(R"(<x:sheet name="qvExport" sheetId="4" rel:id="rId3"/></x:sheets><x:definedNames/>)"))
        << workbook.toStdString();
    const QString styles = QString::fromUtf8(entry(file, "xl/styles.xml"));
    // The list grows from three formats to six. Existing cells refer to formats by position, so
    // the additions have to come after the old entries: C1 of Budget has s="1" and would otherwise
    // change its format.
    EXPECT_TRUE(styles.contains(R"(<x:cellXfs count="6">)")) << styles.toStdString();
    // sheet1.xml is taken, so the new part is sheet2.xml. It needs its own content type entry, as
    // the default for xml in this package is plain application/xml.
    EXPECT_TRUE(QString::fromUtf8(entry(file, "[Content_Types].xml")).contains("/xl/worksheets/sheet2.xml"));
}

TEST_F(Xlsx, RefusalsLeaveTheFileAsItWas)
{
    const QString book = env.path("book.xlsx");
    xlsx::writeXlsxSheet(book, "qvExport1", {"A"}, rowsOf({{1}}));
    // The bytes are compared, not the cells, so even a rewrite with the same content would show up
    // as a change.
    const QByteArray before = readFile(book);

    EXPECT_EQ(errorOf([&] { xlsx::writeXlsxSheet(book, "QVEXPORT1", {"A"}, rowsOf({})); }), 3010);
    // The list holds an empty name, each character a sheet name may not contain, an apostrophe at
    // either end, the reserved name History, and a name of 32 characters, one more than the 31
    // allowed.
    for (const char* name :
         {"", "a:b", "a/b", "a\\b", "a?b", "a*b", "[a]", "'a", "a'", "History", "abcdefghijklmnopqrstuvwxyz123456"})
        EXPECT_EQ(errorOf([&] { xlsx::writeXlsxSheet(book, name, {"A"}, rowsOf({})); }), 3125) << name;
    // A row source that fails half-way (the engine's error) writes nothing.
    int calls = 0;
    // The source delivers {1} and {2} and throws on its third call, when writing is already under
    // way. Its number 3021 must reach the caller unchanged, not replaced by one of the writer's
    // own errors.
    EXPECT_EQ(errorOf([&] {
                  xlsx::writeXlsxSheet(book, "Broken", {"A"}, [&](QVariantList& row) {
                      if (++calls > 2)
                          throw com::ComError(3021, "DAO.Recordset", "No current record.");
                      row = {calls};
                      return true;
                  });
              }),
              3021);
    EXPECT_EQ(readFile(book), before);

    // The extension suggests a spreadsheet but the content is tab-separated text. The writer has
    // to judge by content, and must not treat the file as replaceable just because it is no
    // workbook.
    const QString text = env.path("notes.xls");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Date\tHours\n");
    f.close();
    EXPECT_EQ(errorOf([&] { xlsx::writeXlsxSheet(text, "S", {"A"}, rowsOf({})); }), 3274);
    EXPECT_EQ(readFile(text), QByteArray("Date\tHours\n"));

    EXPECT_EQ(errorOf([&] { xlsx::writeXlsxSheet(env.path("missing/folder/x.xlsx"), "S", {"A"}, rowsOf({})); }), 3051);
    EXPECT_EQ(errorOf([&] { xlsx::readXlsxSheet(book, "Nope"); }), 3011);
}

TEST_F(Xlsx, EmptyFileBecomesAWorkbook)
{
    // The export wizard hands in a fresh temporary file when there is no target yet.
    const QString file = env.path("tmp.XLS");
    // Opening for writing and closing again leaves a file of zero bytes. Unlike the text file of
    // the previous test, it holds nothing that could be lost, so it is accepted.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    xlsx::writeXlsxSheet(file, "S", {"A"}, rowsOf({{QStringLiteral("a")}}));
    EXPECT_EQ(xlsx::readXlsxSheet(file, "S"), (QList<QStringList>{{"A"}, {"a"}}));
}

TEST_F(Xlsx, TextXmlCannotCarryIsEscapedAndReadsBack)
{
    const QString file = env.path("ctl.xlsx");
    // Each piece breaks in its own way if written raw: XML 1.0 forbids the bell and the zero
    // character, a parser turns the carriage return into a line feed, and the literal "_x0041_"
    // would be read back as the letter A unless its underscore is escaped too.
    const QString odd = QStringLiteral("bell\a tab\t nul") + QChar(0) + QStringLiteral(" lit _x0041_ end\r\n");
    xlsx::writeXlsxSheet(file, "S", {"A"}, rowsOf({{odd}}));
    EXPECT_EQ(xlsx::readXlsxSheet(file, "S")[1], QStringList{odd});
    EXPECT_TRUE(QString::fromUtf8(entry(file, "xl/worksheets/sheet1.xml")).contains("bell_x0007_"));
}

TEST_F(Xlsx, LongResultStreamsToTheEnd)
{
    const QString file = env.path("big.xlsx");
    int n = 0;
    // Rows are made on demand, so the test holds no table of its own. The 20001 rows read back are
    // the header and 20000 records.
    xlsx::writeXlsxSheet(file, "S", {"ID", "Details"}, [&](QVariantList& row) {
        if (n == 20000)
            return false;
        ++n;
        row = {n, QStringLiteral("session %1").arg(n)};
        return true;
    });
    const auto got = xlsx::readXlsxSheet(file, "S");
    ASSERT_EQ(got.size(), 20001);
    EXPECT_EQ(got.last(), (QStringList{"20000", "session 20000"}));
}

// The sheet is compressed by a thread of its own as it is written: a disk that fills up
// under it fails the export, and the workbook stays as it was.
TEST_F(Xlsx, FullDiskDuringTheSheetLeavesTheWorkbook)
{
    const QString book = env.path("full.xlsx");
    xlsx::writeXlsxSheet(book, "First", {"A"}, rowsOf({{1}}));
    const QByteArray before = readFile(book);

    // files this process writes stop growing at 64 KiB, as on a full disk
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    // A write beyond the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error code that the writer can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = was;
    // Just the soft limit is lowered. A process without privileges can raise that again up to the
    // hard limit, but could not undo a lowered hard limit.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int n = 0;
    QString description;
    const int error = errorOf(
        [&] {
            xlsx::writeXlsxSheet(book, "Long", {"ID", "Details"}, [&](QVariantList& row) {
                if (n == 200000)
                    return false;
                ++n;
                // texts that hardly compress, so the compressed sheet outgrows the limit
                row = {n, QString::number(quint64(n) * 2654435761u % 1000000007u, 36).repeated(3)};
                return true;
            });
        },
        &description);
    // The limit holds for the whole process, so it is lifted before the checks, and the signal
    // handler after it.
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, oldHandler);
    // The file that could not grow is named: the sheet's, written before the workbook.
    EXPECT_EQ(error, com::ERR_DISK_FULL);
    EXPECT_TRUE(QRegularExpression("^Disk full \\(/.+\\)$").match(description).hasMatch()) << description.toStdString();
    EXPECT_LT(n, 200000); // it stopped once the sheet could not be written
    EXPECT_EQ(readFile(book), before);
    EXPECT_EQ(xlsx::xlsxSheetNames(book), QStringList{"First"});
}

// The workbook itself on a disk that cannot take it: the disk is said to be full, the workbook
// is named, and it stays as it was.
TEST_F(Xlsx, AWorkbookOnAFullDiskSaysSoAndStays)
{
    qvtest::SmallDisk disk(256 * 1024);
    SKIP_UNLESS_MOUNTED(disk);
    const QString book = disk.path("list.xlsx");
    // The first sheet is written while the disk still has room; filling it before this line would
    // leave no workbook to protect.
    xlsx::writeXlsxSheet(book, "First", {"A"}, rowsOf({{1}}));
    const QByteArray before = readFile(book);
    disk.fill(0);
    int n = 0;
    QString description;
    const int error = errorOf(
        [&] {
            xlsx::writeXlsxSheet(book, "Long", {"ID"}, [&](QVariantList& row) {
                if (n == 2000)
                    return false;
                row = {++n};
                return true;
            });
        },
        &description);
    EXPECT_EQ(error, com::ERR_DISK_FULL);
    // Here the exact path is expected, since the workbook itself is the file that cannot be
    // written; the test before this one accepts any absolute path.
    EXPECT_EQ(description, "Disk full (" + book + ")");
    EXPECT_EQ(readFile(book), before);
    EXPECT_EQ(xlsx::xlsxSheetNames(book), QStringList{"First"});
}

TEST_F(Xlsx, SpreadsheetProgramOpensTheWorkbook)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        GTEST_SKIP() << "no spreadsheet program installed";
    const QString file = env.path("check.xlsx");
    xlsx::writeXlsxSheet(file, "S", {"A", "B"}, rowsOf({{QStringLiteral("x"), 2.5}}));
    QProcess p;
    // The converter names its result after the input, so check.xlsx becomes out/check.csv.
    p.start(soffice, {"--headless", "--convert-to", "csv", "--outdir", env.path("out"), file});
    // Two minutes leave room for a slow first start. The wait also returns false when the program
    // could not be started.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(readFile(env.path("out/check.csv")).trimmed(), QByteArray("A,B\nx,2.5"));
}

} // namespace
