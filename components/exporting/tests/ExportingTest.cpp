// The export wizard driven through its real wizard window: the text format, real data files and
// targets in temporary folders.
#include "DataFile.h"
#include "HostileText.h"
#include "KilledChild.h"
#include "LocaleScope.h"
#include "MessageBoxes.h"
#include "OpenedUrls.h"
#include "SmallDisk.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "WizardWindow.h"

#include "com/ComError.h"
#include "com/Events.h"
#include "com/Factory.h"
#include "qvExporting.h"
#include "ui/BrowseBox.h"
#include "ui/ComboBox.h"
#include "ui/FlexGrid.h"
#include "vb/Screen.h"
#include "wbnDatabase.h"
#include "xlsx/XlsxReader.h"
#include "xlsx/XlsxWriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace {

using com::ComPtr;

const QString PASSWORD = QStringLiteral("mint7solar");
const QString SQL = QStringLiteral("SELECT Name AS [Project.Name], Hours FROM WORK ORDER BY Name");

class Sink : public com::ComObject<qvExporting::CServerEvents> {
public:
    QStringList events;
    void WizardCancelled() override { events << "WizardCancelled"; }
    void WizardFinished() override { events << "WizardFinished"; }
};

class ExportingTest : public qvtest::Test, protected qvtest::WizardWindow {
protected:
    void SetUp() override
    {
        qputenv("TMPDIR", QFile::encodeName(env.path("tmp")));
        QDir().mkpath(env.path("tmp"));
        QDir().mkpath(env.path("out"));
        const qvtest::DataFile file(env.root(),
                                    {QStringLiteral("CREATE TABLE WORK (Name VARCHAR(50), Hours SINGLE)"),
                                     QStringLiteral("INSERT INTO WORK VALUES ('Alpha', 7.5)"),
                                     QStringLiteral("INSERT INTO WORK VALUES ('Beta', NULL)"),
                                     QStringLiteral("INSERT INTO WORK VALUES ('Ça\tva\r\nß', 1)")},
                                    QStringLiteral("QUORVALE.DAT"), PASSWORD);
        session = new qvtest::TestSession;
        file.openFor(*session, session->Errors());
        server = com::CreateObject<qvExporting::ICServer>(qvExporting::CLSID_CServer);
        sink = new Sink;
        cookie = server.as<com::IEventSource>()->Advise(sink.get());
    }
    void TearDown() override
    {
        if (QDialog* w = window())
            w->close();
        QCoreApplication::processEvents();
        if (server)
            server.as<com::IEventSource>()->Unadvise(cookie);
        server = nullptr;
        if (session)
            session->setSysDB(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qunsetenv("TMPDIR");
    }

    void start(const QString& sql = SQL) { server->StartWizard(session, sql, "Projects List"); }
    std::string flash() const { return child<QLabel>("lblFlash")->text().toStdString(); }
    ui::BrowseBox* target() const { return child<ui::BrowseBox>("txtExportFile"); }
    // Selects the format row of this text, as a click on it does.
    void chooseFormat(const QString& rowText)
    {
        auto* grid = child<ui::FlexGrid>("vsFormats");
        for (int r = 0; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 0) == rowText)
                grid->select(r, 0);
        ASSERT_EQ(grid->textMatrix(grid->row(), 0), rowText);
    }
    // From the format page with the text format to the destination page.
    void toDestination()
    {
        ASSERT_EQ(pageName(), "wzExportFormat");
        chooseFormat("Text Delimited (TXT)");
        next();
        ASSERT_EQ(pageName(), "wzExportDestination") << flash();
    }
    void toFinished(const QString& path)
    {
        toDestination();
        target()->setText(path);
        next();
        ASSERT_EQ(pageName(), "wzFinished") << flash();
    }
    // The files in the temporary folder and in the program's own folder there.
    QStringList temporaryFiles() const
    {
        QStringList files = QDir(env.path("tmp")).entryList(QDir::Files | QDir::Hidden);
        for (const QString& own : QDir(env.path("tmp")).entryList({"Quorvale-*"}, QDir::Dirs))
            files << filesUnder(env.path("tmp/" + own));
        return files;
    }
    // Every file below a folder, its subfolders' too.
    static QStringList filesUnder(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
    // From the format page with the format of this extension to the destination page.
    void toDestinationAs(const QString& extension)
    {
        ASSERT_EQ(pageName(), "wzExportFormat");
        const bool workbook = extension == "XLSX";
        chooseFormat(workbook ? "Microsoft Excel Spreadsheet (XLSX)" : "Text Delimited (TXT)");
        next();
        if (workbook) {
            ASSERT_EQ(pageName(), "wzExportOptions");
            child<QWidget>("pic")->findChild<ui::ComboBox*>("cboFormats")->setListIndex(0);
            next();
        }
        ASSERT_EQ(pageName(), "wzExportDestination") << flash();
    }
    // The destination page refuses the typed target as no valid name; the wizard is closed.
    void expectRefused(const QString& typed)
    {
        target()->setText(typed);
        next();
        EXPECT_EQ(pageName(), "wzExportDestination");
        EXPECT_EQ(flash(), "Invalid Filename!");
        window()->close();
    }
    // From the format page through every page to Finish: the format of this extension, the
    // target typed as given, "Yes" to replacing a text file; the open-file choice as given.
    void exportTo(const QString& extension, const QString& path, bool openFile = false)
    {
        toDestinationAs(extension);
        if (HasFatalFailure())
            return;
        const bool workbook = extension == "XLSX";
        target()->setText(path);
        const QString cleaned = path.endsWith("." + extension, Qt::CaseInsensitive) ? path : path + "." + extension;
        if (!workbook && QFileInfo::exists(cleaned)) {
            qvtest::ExpectMessageBox ask(QMessageBox::Yes, "already exists");
            next();
        } else {
            next();
        }
        ASSERT_EQ(pageName(), "wzFinished") << flash();
        if (child<QCheckBox>("chkOpenFile")->isChecked() != openFile)
            QTest::mouseClick(child<QCheckBox>("chkOpenFile"), Qt::LeftButton);
        terminate();
        ASSERT_EQ(window(), nullptr);
    }
    // One export as the shell runs it: a new wizard, every page clicked through, nothing opened.
    void exportOnce(const QString& path, bool workbook, const QString& sql = SQL)
    {
        server.as<com::IEventSource>()->Unadvise(cookie);
        server = com::CreateObject<qvExporting::ICServer>(qvExporting::CLSID_CServer);
        cookie = server.as<com::IEventSource>()->Advise(sink.get());
        start(sql);
        exportTo(workbook ? "XLSX" : "TXT", path);
        ASSERT_EQ(sink->events.takeLast(), "WizardFinished");
    }
    // The error numbers of the failures that reached the top.
    QList<int32_t> faultNumbers() const
    {
        QList<int32_t> numbers;
        for (const auto& f : session->frames())
            if (f.raiseType == RAISE_OUTERMOST)
                numbers << f.number;
        return numbers;
    }

    ComPtr<qvtest::TestSession> session;
    ComPtr<qvExporting::ICServer> server;
    ComPtr<Sink> sink;
    int32_t cookie = 0;
};

TEST_F(ExportingTest, TextExportThroughEveryStep)
{
    start();
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->windowTitle(), "%T Export ~ Projects List");
    EXPECT_EQ(title(), "Export Formats");
    auto* grid = child<ui::FlexGrid>("vsFormats");
    // Every format component of the folder, by title.
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(0, 0), "Microsoft Excel Spreadsheet (XLSX)");
    EXPECT_EQ(grid->textMatrix(1, 0), "Text Delimited (TXT)");
    EXPECT_EQ(grid->textMatrix(1, 1), "wbnExportTXT;1");
    EXPECT_EQ(grid->textMatrix(1, 2), "TXT");
    EXPECT_TRUE(grid->colHidden(1));
    EXPECT_EQ(grid->row(), 0);
    EXPECT_EQ(grid->foreColorSel(), QColor(Qt::black)); // readable on a light highlight
    EXPECT_FALSE(button("cmdStepBack")->isEnabled());
    chooseFormat("Text Delimited (TXT)");

    // The text format has no options: Next and Back pass the options page by.
    next();
    ASSERT_EQ(pageName(), "wzExportDestination");
    EXPECT_EQ(title(), "Export Destination");
    EXPECT_EQ(child<QLabel>("lblComboCaption")->text(), "Export File");
    back();
    EXPECT_EQ(pageName(), "wzExportFormat");
    next();

    // The spaces around a "/" go and the extension is added.
    const QString path = env.path("out") + "/ week list";
    auto* box = target();
    box->setText(path);
    next();
    ASSERT_EQ(pageName(), "wzFinished") << flash();
    const QString file = env.path("out/week list.TXT");
    EXPECT_EQ(box->text(), file);
    EXPECT_EQ(child<QLabel>("lblExportFormat")->text(), "Text Delimited (TXT)");
    EXPECT_EQ(child<QLabel>("lbl_0")->text(), "Export Format");
    EXPECT_FALSE(child<QLabel>("lblExportDest")->text().isEmpty());
    EXPECT_TRUE(child<QCheckBox>("chkOpenFile")->isChecked());
    EXPECT_EQ(button("cmdTerminate")->text(), "Finish");
    back();
    EXPECT_EQ(pageName(), "wzExportDestination");
    next();
    ASSERT_EQ(pageName(), "wzFinished");

    qvtest::OpenedUrls opened({"file"});
    terminate();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(sink->events, QStringList{"WizardFinished"});
    // Header and rows each end with a TAB and CR LF; a Null is nothing; the column alias lost
    // its "."; a TAB or line break inside a value is a space; a number is written as the user
    // reads it.
    EXPECT_EQ(qvtest::readFile(file),
              qvtest::inLocale("ProjectName\tHours\t\r\nAlpha\t7.5\t\r\nBeta\t\t\r\nÇa va  ß\t1\t\r\n").toUtf8());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), file);
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(",").toStdString();
}

TEST_F(ExportingTest, NoRowsAndAnUncheckedOpenFile)
{
    const QString file = env.path("out/empty.txt");
    qvtest::writeFile(file, "an older export that must not survive\r\n");
    start("SELECT Name FROM WORK WHERE Hours > 100");
    toDestination();
    auto* box = target();
    box->setText(file);
    {
        // A text file is replaced whole: the page asks first.
        qvtest::ExpectMessageBox ask(QMessageBox::No, "already exists");
        next();
    }
    EXPECT_EQ(pageName(), "wzExportDestination");
    {
        qvtest::ExpectMessageBox ask(QMessageBox::Yes, "already exists");
        next();
    }
    ASSERT_EQ(pageName(), "wzFinished");
    // ".txt" stays as typed.
    EXPECT_EQ(box->text(), file);
    QTest::mouseClick(child<QCheckBox>("chkOpenFile"), Qt::LeftButton);
    EXPECT_FALSE(child<QCheckBox>("chkOpenFile")->isChecked());
    qvtest::OpenedUrls opened({"file"});
    terminate();
    EXPECT_EQ(sink->events, QStringList{"WizardFinished"});
    EXPECT_EQ(qvtest::readFile(file), QByteArray("**** NO DATA FOUND TO EXPORT ****\r\n"));
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST_F(ExportingTest, DestinationRefusals)
{
    QDir().mkpath(env.path("out/folder.TXT"));
    const QString existing = env.path("out/kept.TXT");
    qvtest::writeFile(existing, "kept");
    const QString held = env.path("out/held.TXT");
    qvtest::writeFile(held, "held");
    // Another program's write lock on the file.
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

    start();
    toDestination();
    const struct {
        QString typed;
        const char* message;
    } cases[] = {
        {"   ", "Please specify an export file."},
        {env.path("out/folder"), "A folder already exists with this name!"},
        {held, "File already open - please close first."},
        {".txt", "Invalid Filename!"},
        {env.path("missing/list"), "Invalid Filename!"},
    };
    for (const auto& c : cases) {
        target()->setText(c.typed);
        next();
        EXPECT_EQ(pageName(), "wzExportDestination") << c.typed.toStdString();
        EXPECT_EQ(flash(), c.message) << c.typed.toStdString();
        // A change of the text clears the message.
        QTest::keyClick(target()->lineEdit(), Qt::Key_X);
        EXPECT_EQ(flash(), "");
    }
    ::close(fd);
    EXPECT_FALSE(QFile::exists(env.path("missing")));
    EXPECT_EQ(QDir(env.path("out")).entryList(QDir::Files | QDir::Hidden), QStringList({"held.TXT", "kept.TXT"}));

    // An existing file passes and is untouched; closing the wizard on any step before the
    // last writes nothing.
    target()->setText(existing);
    {
        qvtest::ExpectMessageBox ask(QMessageBox::Yes);
        next();
    }
    ASSERT_EQ(pageName(), "wzFinished");
    back();
    ASSERT_EQ(pageName(), "wzExportDestination");
    window()->close();
    EXPECT_EQ(sink->events, QStringList{"WizardCancelled"});
    EXPECT_EQ(qvtest::readFile(existing), QByteArray("kept"));
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

// The export replaces a file with a new one made beside it: a folder that takes no new file
// refuses even a writable file in it, and a file that takes no write is refused too.
TEST_F(ExportingTest, FolderOrFileThatTakesNoWrite)
{
    QDir().mkpath(env.path("locked"));
    const QString inLocked = env.path("locked/writable.TXT");
    qvtest::writeFile(inLocked, "kept");
    const QString file = env.path("out/locked.TXT");
    qvtest::writeFile(file, "kept");
    qvtest::Immutable folder(env.path("locked"));
    qvtest::Immutable existing(file);
    if (!folder.active() || !existing.active())
        GTEST_SKIP() << "the file system has no immutable flag";
    start();
    toDestination();
    for (const QString& path : {env.path("locked/list"), file, inLocked}) {
        target()->setText(path);
        next();
        EXPECT_EQ(pageName(), "wzExportDestination") << path.toStdString();
        EXPECT_EQ(flash(), "Invalid Filename!") << path.toStdString();
    }
    window()->close();
    EXPECT_EQ(QDir(env.path("locked")).entryList(QDir::Files | QDir::Hidden), QStringList{"writable.TXT"});
    EXPECT_EQ(qvtest::readFile(inLocked), QByteArray("kept"));
    EXPECT_EQ(sink->events, QStringList{"WizardCancelled"});
}

// Names the page takes for one format and refuses for another: only the workbook's statement
// cannot hold "]" or ";", and only the whole path "." and the extension is no name.
TEST_F(ExportingTest, NamesEachFormatTakesOrRefuses)
{
    const struct {
        const char* extension;
        const char* typed; // under out/, or as it stands when it starts with "."
        bool taken;
    } cases[] = {
        {"TXT", "a;b", true},   {"TXT", "a]b", true},   {"TXT", ".TXT", true},   {"TXT", ".txt", false},
        {"XLSX", "a;b", false}, {"XLSX", "a]b", false}, {"XLSX", ".XLSX", true}, {"XLSX", ".xlsx", false},
    };
    for (const auto& c : cases) {
        const bool wholePath = QString(c.typed) == "." + QString(c.extension).toLower();
        const QString typed = wholePath ? QString(c.typed) : env.path("out/") + c.typed;
        SCOPED_TRACE(typed.toStdString() + " as " + c.extension);
        start();
        if (!c.taken) {
            toDestinationAs(c.extension);
            expectRefused(typed);
            continue;
        }
        exportTo(c.extension, typed);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(sink->events.takeLast(), "WizardFinished");
        const QString written = typed.endsWith(QString(".") + c.extension) ? typed : typed + "." + c.extension;
        EXPECT_TRUE(QFileInfo(written).isFile()) << written.toStdString();
    }
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

// The message line of each page where it stands in the design.
TEST_F(ExportingTest, MessageLineOfEachPage)
{
    start();
    const int formatWidth = vb::twipsRect(0, 0, 7365, 240).width();
    const int wideWidth = vb::twipsRect(0, 0, 7410, 240).width();
    EXPECT_EQ(child<QLabel>("lblFlash")->width(), formatWidth);
    chooseFormat("Microsoft Excel Spreadsheet (XLSX)");
    next();
    ASSERT_EQ(pageName(), "wzExportOptions");
    EXPECT_EQ(child<QLabel>("lblFlash")->width(), wideWidth);
    child<QWidget>("pic")->findChild<ui::ComboBox*>("cboFormats")->setListIndex(0);
    next();
    ASSERT_EQ(pageName(), "wzExportDestination");
    EXPECT_EQ(child<QLabel>("lblFlash")->width(), wideWidth);
}

// A link as the target: written through when its target can be made, refused when it cannot;
// never a fault at Finish.
TEST_F(ExportingTest, LinkAsTheTarget)
{
    QDir().mkpath(env.path("elsewhere"));
    const struct {
        const char* link;
        QString pointsTo;
        const char* written; // the file the export lands in, or nullptr when refused
    } cases[] = {
        {"dangling.TXT", env.path("elsewhere/list.TXT"), "elsewhere/list.TXT"},
        {"relative.TXT", "../elsewhere/relative.TXT", "elsewhere/relative.TXT"},
        {"nofolder.TXT", env.path("missing/list.TXT"), nullptr},
        {"loop.TXT", env.path("out/loop.TXT"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const QString link = env.path("out/") + c.link;
        ASSERT_TRUE(QFile::link(c.pointsTo, link));
        start();
        if (!c.written) {
            toDestination();
            expectRefused(link);
            EXPECT_EQ(sink->events.takeLast(), "WizardCancelled");
            continue;
        }
        exportTo("TXT", link);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(sink->events.takeLast(), "WizardFinished");
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(qvtest::readFile(env.path(c.written)).startsWith("ProjectName\tHours\t\r\nAlpha"));
    }
    EXPECT_FALSE(QFile::exists(env.path("missing")));
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

// A disk too full for the new file: the target stays as it was, the failure is reported and
// the run ends cancelled, for a text file and for a workbook with an earlier sheet.
TEST_F(ExportingTest, FullDiskKeepsTheTargetAsItWas)
{
    // Letters in no order: even the compressed workbook needs more room than the disk has.
    session->sysDB()->ExecuteSQL("CREATE TABLE BIG (Details MEMO)");
    uint32_t seed = 7;
    for (int r = 0; r < 40; ++r) {
        QString text;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += QChar(u'a' + (seed >> 16) % 26);
        }
        session->sysDB()->ExecuteSQL(QStringLiteral("INSERT INTO BIG VALUES ('%1')").arg(text));
    }
    for (const QString extension : {"TXT", "XLSX"}) {
        SCOPED_TRACE(extension.toStdString());
        qvtest::SmallDisk disk(256 * 1024);
        SKIP_UNLESS_MOUNTED(disk);
        const QString file = disk.path("list." + extension);
        if (extension == "TXT") {
            qvtest::writeFile(file, "before");
        } else {
            bool given = false;
            xlsx::writeXlsxSheet(file, "Earlier", {"A"}, [&](QVariantList& row) {
                row = {QStringLiteral("kept")};
                return !std::exchange(given, true);
            });
        }
        const QByteArray before = qvtest::readFile(file);
        disk.fill(8 * 1024);
        start("SELECT Details FROM BIG");
        exportTo(extension, file);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(sink->events.takeLast(), "WizardCancelled");
        EXPECT_EQ(qvtest::readFile(file), before);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"filler", "list." + extension}));
        EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(",").toStdString();
        EXPECT_EQ(faultNumbers().value(0), com::ERR_DISK_FULL);
        session->errors().clearFrames();
    }
}

// "Open file once export has finished?" on a desktop with no program for the file (the test
// platform has none): the export stands and the user is told, with the file's path.
TEST_F(ExportingTest, FileNoProgramOpensIsExportedAndTheUserTold)
{
    const QString file = env.path("out/list.TXT");
    start();
    {
        qvtest::ExpectMessageBox told(QMessageBox::Ok, "could not be opened");
        exportTo("TXT", file, true);
        ASSERT_TRUE(told.seen());
        EXPECT_TRUE(told.text().contains(file)) << told.text().toStdString();
    }
    EXPECT_EQ(sink->events, QStringList{"WizardFinished"});
    EXPECT_TRUE(qvtest::readFile(file).startsWith("ProjectName\tHours\t\r\nAlpha"));
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

// A "%NAME%" in the file name is part of the name: the file written is the file opened.
TEST_F(ExportingTest, PercentNamesStayInTheFileName)
{
    qputenv("QV_WHO", "someone");
    qvtest::OpenedUrls opened({"file"});
    start();
    exportTo("TXT", env.path("out/report-%QV_WHO%"), true);
    qunsetenv("QV_WHO");
    const QString file = env.path("out/report-%QV_WHO%.TXT");
    EXPECT_TRUE(QFileInfo(file).isFile());
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), file);
}

TEST_F(ExportingTest, KeyFilterOfThePath)
{
    start();
    toDestination();
    QTest::keyClicks(target()->lineEdit(), "/tmp//a  b: :x");
    EXPECT_EQ(target()->text(), "/tmp/a b:x");
}

TEST_F(ExportingTest, FailedExportLeavesNothingAndEndsCancelled)
{
    const QString file = env.path("out/list.TXT");
    qvtest::writeFile(file, "before");
    start("SELECT NoSuchColumn FROM WORK");
    toDestination();
    target()->setText(file);
    {
        qvtest::ExpectMessageBox ask(QMessageBox::Yes);
        next();
    }
    ASSERT_EQ(pageName(), "wzFinished");
    QTest::mouseClick(child<QCheckBox>("chkOpenFile"), Qt::LeftButton);
    terminate();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(sink->events, QStringList{"WizardCancelled"});
    EXPECT_EQ(qvtest::readFile(file), QByteArray("before"));
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(",").toStdString();
    EXPECT_TRUE(session->errors().procedures().contains("IQuorvaleWizController_WizardClose"))
        << session->errors().procedures().join(",").toStdString();
}

TEST_F(ExportingTest, WorkbookThroughTheOptionsPage)
{
    start();
    chooseFormat("Microsoft Excel Spreadsheet (XLSX)");
    next();
    ASSERT_EQ(pageName(), "wzExportOptions");
    EXPECT_EQ(title(), "Export Options");
    auto* pic = child<QWidget>("pic");
    QWidget* options = pic->findChild<QWidget*>("wizPageOptions");
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isVisible());
    auto* combo = options->findChild<ui::ComboBox*>("cboFormats");
    EXPECT_EQ(combo->ListIndex(), -1);
    next();
    EXPECT_EQ(pageName(), "wzExportOptions");
    EXPECT_EQ(flash(), "Please select Excel version first!");
    combo->setListIndex(0);
    next();
    ASSERT_EQ(pageName(), "wzExportDestination") << flash();
    // The file dialog's filter comes from the chosen workbook format when its button is pressed.
    QToolButton* browse = target()->browseButton();
    QTest::mousePress(browse, Qt::LeftButton);
    QTest::mouseRelease(browse, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(target()->filter(), "Excel Workbook (*.xlsx)|*.xlsx");
    back();
    ASSERT_EQ(pageName(), "wzExportOptions");
    // Back and forth keeps the format object, its window and the choice.
    EXPECT_EQ(pic->findChild<QWidget*>("wizPageOptions"), options);
    EXPECT_EQ(combo->ListIndex(), 0);
    back();
    next();
    EXPECT_EQ(pic->findChild<QWidget*>("wizPageOptions"), options);
    back();
    // Another row drops the format: the next visit has a fresh window with nothing chosen.
    chooseFormat("Text Delimited (TXT)");
    chooseFormat("Microsoft Excel Spreadsheet (XLSX)");
    next();
    ASSERT_EQ(pageName(), "wzExportOptions");
    auto* fresh = pic->findChild<QWidget*>("wizPageOptions")->findChild<ui::ComboBox*>("cboFormats");
    EXPECT_EQ(fresh->ListIndex(), -1);
    fresh->setListIndex(0);
    next();
    ASSERT_EQ(pageName(), "wzExportDestination");
    target()->setText(env.path("out/book"));
    next();
    ASSERT_EQ(pageName(), "wzFinished") << flash();
    EXPECT_EQ(child<QLabel>("lblExportFormat")->text(), "Microsoft Excel Spreadsheet (XLSX)");
    QTest::mouseClick(child<QCheckBox>("chkOpenFile"), Qt::LeftButton);
    terminate();
    EXPECT_EQ(sink->events, QStringList{"WizardFinished"});
    const QString book = env.path("out/book.XLSX");
    const QStringList sheets = xlsx::xlsxSheetNames(book);
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(QRegularExpression("^qvExport\\d{12}$").match(sheets[0]).hasMatch()) << sheets[0].toStdString();
    EXPECT_EQ(xlsx::readXlsxSheet(book, sheets[0]).value(1), QStringList({"Alpha", "7.5"}));

    // A second export into the workbook, as the shell makes it: a new wizard; no question, the
    // earlier sheet stays and a new one comes.
    server.as<com::IEventSource>()->Unadvise(cookie);
    server = com::CreateObject<qvExporting::ICServer>(qvExporting::CLSID_CServer);
    cookie = server.as<com::IEventSource>()->Advise(sink.get());
    start("SELECT Hours FROM WORK");
    chooseFormat("Microsoft Excel Spreadsheet (XLSX)");
    next();
    pic = child<QWidget>("pic");
    pic->findChild<ui::ComboBox*>("cboFormats")->setListIndex(0);
    next();
    target()->setText(book);
    next();
    ASSERT_EQ(pageName(), "wzFinished") << flash();
    QTest::mouseClick(child<QCheckBox>("chkOpenFile"), Qt::LeftButton);
    terminate();
    EXPECT_EQ(sink->events, QStringList({"WizardFinished", "WizardFinished"}));
    const QStringList after = xlsx::xlsxSheetNames(book);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0], sheets[0]);
    EXPECT_EQ(xlsx::readXlsxSheet(book, after[1]).value(0), QStringList{"Hours"});
    EXPECT_TRUE(temporaryFiles().isEmpty());
}

// Any text pasted as the export file: the export is written to the file the box shows, or the
// page refuses the name and nothing is written; nothing is reported as a fault.
TEST_F(ExportingTest, AnyPastedFileNameIsWrittenAsShownOrRefused)
{
    qvtest::OpenedUrls opened({"file"});
    int written = 0, n = 0;
    for (const auto& [what, text] : qvtest::hostileTexts()) {
        SCOPED_TRACE(what);
        const QString folder = env.path(QStringLiteral("out/%1").arg(n++));
        QDir().mkpath(folder);
        start();
        toDestination();
        qvtest::pasteInto(target()->lineEdit(), folder + "/" + text);
        next();
        if (pageName() == "wzExportDestination") {
            EXPECT_EQ(flash(), "Invalid Filename!");
            window()->close();
            EXPECT_TRUE(QDir(folder).isEmpty());
            continue;
        }
        ASSERT_EQ(pageName(), "wzFinished") << flash();
        back();
        const QString file = target()->text();
        next();
        terminate();
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(sink->events.takeLast(), "WizardFinished");
        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_TRUE(qvtest::readFile(file).startsWith("ProjectName\tHours\t\r\nAlpha"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files).size() +
                      QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                  1);
        ++written;
    }
    EXPECT_GE(written, 7);
    EXPECT_EQ(qvtest::faultReports(session->frames()), QStringList());
}

// Runs as the child of the test below: exports to the parent's folder again and again, through
// the parent's temporary folder, until it is killed.
TEST_F(ExportingTest, ExportsUntilKilled)
{
    const QString folder = qEnvironmentVariable("QV_KILL_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "only as the child of KilledExportsLeaveNoTemporaryBehind";
    qputenv("TMPDIR", QFile::encodeName(folder + "/tmp"));
    const bool workbook = qEnvironmentVariableIsSet("QV_KILL_WORKBOOK");
    // 3^9 rows: an export that takes a while
    const QString many = "SELECT A.Name AS [Project.Name], B.Hours FROM WORK AS A, WORK AS B, WORK AS C, WORK AS D, "
                         "WORK AS E, WORK AS F, WORK AS G, WORK AS H, WORK AS I";
    qvtest::tellParent("ready");
    for (;;) {
        if (QFileInfo(folder + "/out/list.XLSX").size() > (8 << 20))
            QFile::remove(folder + "/out/list.XLSX"); // a sheet more each time
        exportOnce(folder + "/out/list", workbook, many);
    }
}

// Exports killed at any moment, of text and of workbooks: the next export leaves no temporary
// file of the program behind, and its target is whole.
TEST_F(ExportingTest, KilledExportsLeaveNoTemporaryBehind)
{
    const QString folder = env.path("killed");
    QDir().mkpath(folder + "/tmp");
    QDir().mkpath(folder + "/out");
    for (int round = 0; round < 20; ++round) {
        QProcessEnvironment child;
        child.insert("QV_KILL_FOLDER", folder);
        if (round % 2)
            child.insert("QV_KILL_WORKBOOK", "1");
        ASSERT_TRUE(qvtest::runAndKill("ExportingTest.ExportsUntilKilled", child, 700).contains("ready"));
    }
    RecordProperty("left by the kills", int(filesUnder(folder + "/tmp").size()));
    qputenv("TMPDIR", QFile::encodeName(folder + "/tmp"));
    exportOnce(folder + "/out/list", false);
    exportOnce(folder + "/out/list", true);
    EXPECT_TRUE(filesUnder(folder + "/tmp").isEmpty()) << filesUnder(folder + "/tmp").join("\n").toStdString();
    EXPECT_TRUE(qvtest::readFile(folder + "/out/list.TXT")
                    .startsWith(qvtest::inLocale("ProjectName\tHours\t\r\nAlpha\t7.5").toUtf8()));
    EXPECT_FALSE(xlsx::xlsxSheetNames(folder + "/out/list.XLSX").isEmpty());
}

} // namespace
