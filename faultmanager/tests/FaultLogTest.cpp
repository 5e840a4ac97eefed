// The fault log: augmented once into the report's twelve fields, and refused when it is no log.
#include "FaultMgrTestSupport.h"
#include "frmFaultManager.h"
#include "mSharedCode.h"

#include "MessageBoxes.h"

#include <QDir>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace qvFaultMgr;

namespace {

// Follows a fault log file through augmenting, refusal and display. The first two tests call
// AugmentFaultLog and read the file back; the others start the program's entry, Main, and look at
// the message box or the window it leaves. The file at log() links the steps: a test writes it,
// the code under test may rewrite it, and comparing its bytes shows whether it did.
class FaultLog : public qvtest::Test {
protected:
    // Handed to each AugmentFaultLog, readFaultLog and Main call here, in place of the default
    // path.
    QString log() const { return env.path("QVALEFAULT.LOG"); }
};

TEST_F(FaultLog, AShellLogIsAugmentedOnceIntoTwelveFields)
{
    const QString folder = env.dataFolder();
    // The file has to exist before augmenting, or the product section would end without its DAT
    // part.
    qvtest::writeFile(QDir(folder).filePath("QUORVALE.DAT"), "x");
    const QStringList shell = fmtest::shellFields(folder);
    fmtest::writeLog(log(), shell, qvcommon::shellFieldSeparator());

    AugmentFaultLog(log());
    const QByteArray augmented = qvtest::readFile(log());
    EXPECT_TRUE(augmented.startsWith("\"qvSessions [1.4.3]\xC2\xA6@~frmSession:cmdSave_Click()\xC2\xA6@~0\xC2\xA6@~"));
    // Quotes inside the quoted record are doubled in the file, and C3 BC is the u with umlaut in
    // UTF-8.
    EXPECT_TRUE(augmented.contains("Table \"\"SESSION\"\" is locked by J\xC3\xBCrgen"));
    EXPECT_TRUE(augmented.endsWith("\"\r\n"));
    const std::optional<QString> record = readFaultLog(log());
    ASSERT_TRUE(record);
    const std::optional<QStringList> fields = reportFields(*record);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->mid(0, 7), shell.mid(1)); // the shell's fields whole, quotes and line breaks kept
    // N with (WD) is a root without the product key where the test key could be written and
    // removed again.
    EXPECT_TRUE((*fields)[7].startsWith("    HKLM=N (WD), HKCU=N (WD), DAT=Y (32), Ntwrk=N"));
    EXPECT_TRUE((*fields)[8].contains("    Processor Architecture="));
    EXPECT_TRUE((*fields)[9].startsWith("    ANSI code page: "));
    EXPECT_TRUE((*fields)[10].startsWith("    Daylight Time Zone Name: "));
    EXPECT_TRUE((*fields)[11].startsWith("    Screen Width: "));

    // A second start finds twelve fields and leaves the file alone.
    AugmentFaultLog(log());
    // Comparing bytes also catches a rewrite that would still read back as the same twelve fields.
    EXPECT_EQ(qvtest::readFile(log()), augmented);
}

TEST_F(FaultLog, AShellLogWithoutDataFolderEndsItsProductSectionAfterTheRegistry)
{
    fmtest::writeLog(log(), fmtest::shellFields(), qvcommon::shellFieldSeparator());
    AugmentFaultLog(log());
    // An unreadable log becomes an empty record, which splits into one field, so the assertion
    // below fails cleanly instead of value() throwing.
    const auto fields = reportFields(readFaultLog(log()).value_or(QString()));
    ASSERT_TRUE(fields);
    // Full equality, not startsWith, proves that nothing follows the HKCU marks.
    EXPECT_EQ((*fields)[7], "    HKLM=N (WD), HKCU=N (WD)");
}

TEST_F(FaultLog, LogsThatAreNoLogAreRefusedAndLeftAlone)
{
    const QStringList shell = fmtest::shellFields();
    const QString whole = shell.join(qvcommon::shellFieldSeparator());
    // The first three cases are well quoted but miss a count by one: 7 and 9 around the shell's
    // eight, 11 below the report's twelve. The others break the quoting: no quotes at all, the
    // closing quote cut off after 60 bytes, a single quote inside, a second record behind the
    // first, and no bytes.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"seven fields", qvcommon::faultLogBytes(shell.mid(1).join(qvcommon::shellFieldSeparator()))},
        {"nine fields", qvcommon::faultLogBytes(whole + qvcommon::shellFieldSeparator() + "more")},
        {"eleven report fields",
         qvcommon::faultLogBytes(fmtest::reportFields().mid(1).join(qvcommon::augmentedFieldSeparator()))},
        {"not quoted", whole.toUtf8() + "\r\n"},
        {"cut short", qvcommon::faultLogBytes(whole).left(60)},
        {"a quote not doubled", "\"" + whole.toUtf8().replace("\"\"", "\"") + "\"\r\n"},
        {"text after the record", qvcommon::faultLogBytes(whole) + "\"second\"\r\n"},
        {"empty", QByteArray()},
    };
    for (const auto& c : cases) {
        qvtest::writeFile(log(), c.bytes);
        AugmentFaultLog(log());
        EXPECT_EQ(qvtest::readFile(log()), c.bytes) << c.what;
        // Set up before Main, so that it is in place when the refusal comes up.
        qvtest::ExpectMessageBox box(QMessageBox::Ok, "INVALID QUORVALE LOG FILE\n\n"
                                                      "The log file is not a recognised Quorvale Fault Log.");
        frmFaultManager* form = nullptr;
        EXPECT_FALSE(Main(form, log())) << c.what;
        // The caller's pointer stays null on refusal, so there is no window to delete.
        EXPECT_EQ(form, nullptr);
        ASSERT_TRUE(box.wait()) << c.what;
        EXPECT_EQ(box.title(), "Quorvale Fault Manager");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
    }
}

// A fault whose text holds the report's separator would read back as more than twelve fields:
// the log stays as the shell wrote it, and every start says why it is refused.
TEST_F(FaultLog, AShellFieldHoldingTheSeparatorIsNotSavedAndTheRefusalSaysWhy)
{
    // The first, a middle and the last of the fields that reach the report. Field 0 is missing
    // because the data folder is dropped before the fields are joined.
    for (const int field : {1, 5, 7}) {
        SCOPED_TRACE(field);
        QStringList shell = fmtest::shellFields();
        // The shell's own separator still finds eight fields, so the log passes the first count
        // and fails the second: one extra mark turns twelve fields into thirteen.
        shell[field] += qvcommon::augmentedFieldSeparator() + "tail";
        fmtest::writeLog(log(), shell, qvcommon::shellFieldSeparator());
        const QByteArray written = qvtest::readFile(log());
        // The second start must give the same reason again from the file alone, since the first
        // one saved nothing.
        for (int start = 0; start < 2; ++start) {
            qvtest::ExpectMessageBox box(QMessageBox::Ok);
            frmFaultManager* form = nullptr;
            EXPECT_FALSE(Main(form, log()));
            ASSERT_TRUE(box.wait());
            EXPECT_EQ(box.text(), "INVALID QUORVALE LOG FILE\n\n"
                                  "The log file is not a recognised Quorvale Fault Log.\n\n"
                                  "A text of the fault holds \"\u00A6@~\", the mark that separates the report's "
                                  "fields, so the log was left as Quorvale wrote it.");
            EXPECT_EQ(qvtest::readFile(log()), written);
        }
    }
}

// No file is written and no message box is expected, unlike for a log that exists but cannot be
// recognised.
TEST_F(FaultLog, AMissingLogEndsTheProgramWithoutAWord)
{
    frmFaultManager* form = nullptr;
    EXPECT_FALSE(Main(form, log()));
    EXPECT_EQ(form, nullptr);
}

TEST_F(FaultLog, TheReportUnderItsPrivacyStatement)
{
    // The log already has twelve fields, so augmenting leaves it alone and the expected text does
    // not depend on the machine running the test.
    fmtest::writeLog(log(), fmtest::reportFields(), qvcommon::augmentedFieldSeparator());
    frmFaultManager* form = nullptr;
    ASSERT_TRUE(Main(form, log()));
    // Main hands out a plain pointer, and the delete-on-close attribute is set in the program's
    // main function, not here, so the test has to delete the window.
    std::unique_ptr<frmFaultManager> owner(form);
    // The text box gives its lines back with \n, not CRLF. The diagnostics and stack fields end in
    // a line break of their own, which explains the blank line before <--STACK--> and the two
    // before QUORVALE.
    const QString expected = QString(24, '*') + "PRIVACY STATEMENT" + QString(24, '*') + "\n" +
                             "No personal or identifying information is or can be derived from the following details. "
                             "It is simply a snapshot of the environment in which Quorvale was running at the time the "
                             "fault was detected which can help us to identify the cause of the problem.\n"
                             "Any comments you add below are sent exactly as you type them.\n" +
                             QString(65, '*') +
                             "\n\n"
                             "ERROR:\n"
                             "    COMPONENT: qvSessions [1.4.3]\n"
                             "    SOURCE: frmSession:cmdSave_Click()\n"
                             "    LINE: 0\n"
                             "    ERR#: -2147220838\n\n"
                             "<--DETAILS-->\n"
                             "Table \"SESSION\" is locked by Jürgen\n\n"
                             "<--DIAGNOSTICS-->\n"
                             "/data/QUORVALE.DAT\n42\n\n"
                             "<--STACK-->\n"
                             "(1) wbnDAO[1.2.0] :CDatabase:IwbnDatabase_ExecuteSQL()\n"
                             "(2) qvSessions[1.4.3] :frmSession:cmdSave_Click()\n\n\n"
                             "QUORVALE:\n    HKLM=Y (WD), HKCU=Y (WD)\n\n"
                             "OS:\n    Linux 6.1.0 \n    Admin=N, \n\n"
                             "CODEPAGE:\n    ANSI code page: 65001\n\n"
                             "TIMEZONE:\n    Time Zone Bias: 0\n\n"
                             "DISPLAY:\n    Small Fonts=Y, Font Size=96";
    // The box is found by its object name, so renaming it in the window would make findChild
    // return null here.
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("txtLog")->toPlainText(), expected);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Quorvale Fault Manager");
}

} // namespace
