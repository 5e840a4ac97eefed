// A fault at the top: the question, the fault log read back field for field, the fault manager's start.
#include "ShellTestSupport.h"

#include "FaultLogFile.h"
#include "MessageBoxes.h"

#include "com/Factory.h"
#include "system/FaultLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Raises errors through the session, answers the question that the outermost frame puts up, and
// checks what is kept in memory, written to the fault log or started as a program. The fixture
// clears the log and the fault manager before and after a test, so their presence later comes from
// that test alone. Tests place their message box expectations first, call failingChain or
// RaiseException, and then read the log through readLog.
class FaultReport : public shelltest::SessionTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it installs the session and the environment
        // variables for the fixtures.
        SessionTest::SetUp();
        QFile::remove(logFile());
        QFile::remove(faultManager());
    }
    void TearDown() override
    {
        QFile::remove(logFile());
        QFile::remove(faultManager());
        SessionTest::TearDown();
    }
    static QString logFile() { return QDir(sys::faultLogFolder()).filePath(qvcommon::faultLogName()); }
    static QString faultManager() { return QDir(com::programFolder()).filePath(QStringLiteral("qvFaultMgr")); }

    // A chain of three frames: the inner two pass the error on, the event handler ends it.
    void failingChain()
    {
        // One string and one number: both must come out as text in the log's diagnostics field,
        // each ended by CR LF.
        QVariantList diagnostics{QStringLiteral("/data/QUORVALE.DAT"), 42};
        QVariantList none;
        session->RaiseException(RAISE_INNER, QStringLiteral("wbnDAO"), QStringLiteral("1.2.0"),
                                QStringLiteral("CDatabase"), QStringLiteral("IwbnDatabase_ExecuteSQL"),
                                com::SYSTEM_ERROR, QStringLiteral("Table \"SESSION\" is locked"), 0, diagnostics);
        // This frame and the next carry number 5 and the text "other" on purpose. The report must
        // keep the number and description of the first frame and take just the names of these two
        // into the call stack.
        session->RaiseException(RAISE_INNER, QStringLiteral("qvSessions"), QStringLiteral("1.4.3"),
                                QStringLiteral("clsStore"), QStringLiteral("SaveSession"), 5, QStringLiteral("other"),
                                7, none);
        // RAISE_OUTERMOST ends the chain and asks the user, so a box expectation has to exist
        // before this call.
        session->RaiseException(RAISE_OUTERMOST, QStringLiteral("qvSessions"), QStringLiteral("1.4.3"),
                                QStringLiteral("frmSession"), QStringLiteral("cmdSave_Click"), 5,
                                QStringLiteral("other"), 9, none);
    }
    static QStringList readLog()
    {
        // A log that cannot be opened gives an empty list, which fails the callers' check for
        // eight fields before they index into it.
        QFile f(logFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // faultLogRecord takes the raw bytes to the record's plain text first; splitting the raw
        // bytes would leave the outer quotes and doubled quotes in the fields.
        return qvcommon::faultLogRecord(f.readAll()).split(qvcommon::shellFieldSeparator());
    }
};

TEST_F(FaultReport, AnsweringNoWritesNothingAndKeepsTheReport)
{
    qvtest::ExpectMessageBox no(QMessageBox::No,
                                QStringLiteral("Would you like to open the Quorvale Fault Manager now?"));
    failingChain();
    ASSERT_TRUE(no.seen());
    EXPECT_EQ(no.title(), QStringLiteral("Quorvale Exception Manager"));
    EXPECT_EQ(no.icon(), QMessageBox::Warning);
    EXPECT_TRUE(no.text().startsWith(QStringLiteral("Quorvale has encountered an unexpected problem.")));
    EXPECT_FALSE(QFile::exists(logFile()));
    // Declining the question does not clear the errors: number and source are still those of the
    // innermost frame.
    EXPECT_EQ(session->Errors()->ErrNumber(), com::SYSTEM_ERROR);
    EXPECT_EQ(session->Errors()->Source(), QStringLiteral("CDatabase:IwbnDatabase_ExecuteSQL()"));
}

TEST_F(FaultReport, TheFaultLogReadsBackFieldForField)
{
    // The folder of this database becomes the first field of the log.
    session->setSysDB(com::make<shelltest::FolderOnlyDatabase, IwbnDatabase>(QStringLiteral("/home/u/Vale")));
    session->setCLineArgs(QStringLiteral("ERRVERBOSE")); // changes nothing in the report
    // Two boxes come up in turn: the question, answered with Yes, and then the notice that the
    // program could not be started. The log is written all the same.
    qvtest::ExpectMessageBox yes(QMessageBox::Yes);
    qvtest::ExpectMessageBox failed(QMessageBox::Ok, QStringLiteral("unable to invoke the Fault Manager"));
    failingChain();
    ASSERT_TRUE(failed.seen()); // no fault manager in this folder
    EXPECT_EQ(failed.title(), QStringLiteral("Quorvale"));

    const QStringList fields = readLog();
    // The record runs: data folder, component with version, class and method, a number, error
    // number, description, diagnostics, call stack.
    ASSERT_EQ(fields.size(), 8);
    EXPECT_EQ(fields[0], QStringLiteral("/home/u/Vale"));
    EXPECT_EQ(fields[1], QStringLiteral("wbnDAO [1.2.0]"));
    EXPECT_EQ(fields[2], QStringLiteral("CDatabase:IwbnDatabase_ExecuteSQL()"));
    // The 7 and 9 passed by the outer frames do not show here.
    EXPECT_EQ(fields[3], QStringLiteral("0"));
    // com::SYSTEM_ERROR, which failingChain raised, written as a signed decimal.
    EXPECT_EQ(fields[4], QStringLiteral("-2147220838"));
    EXPECT_EQ(fields[5], QStringLiteral("Table \"SESSION\" is locked"));
    EXPECT_EQ(fields[6], QStringLiteral("/data/QUORVALE.DAT\r\n42\r\n"));
    EXPECT_EQ(fields[7], QStringLiteral("(1) wbnDAO[1.2.0] :CDatabase:IwbnDatabase_ExecuteSQL()\r\n"
                                        "(2) qvSessions[1.4.3] :clsStore:SaveSession()\r\n"
                                        "(3) qvSessions[1.4.3] :frmSession:cmdSave_Click()\r\n"));
    QFile raw(logFile());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The record is one quoted string. The separator is @~ and a broken bar, which UTF-8 writes as
    // the two bytes C2 A6. The hex escape ends before the w because w is no hex digit; a field
    // starting with a to f would need a split literal.
    EXPECT_TRUE(bytes.startsWith("\"/home/u/Vale@~\xC2\xA6wbnDAO [1.2.0]@~\xC2\xA6"));
    // Quotes inside the record are doubled in the file and single again in fields[5] above.
    EXPECT_TRUE(bytes.contains("Table \"\"SESSION\"\" is locked"));
    // The first CR LF ends the last stack frame and belongs to the field; the quote closes the
    // record, and the second CR LF ends its line.
    EXPECT_TRUE(bytes.endsWith("cmdSave_Click()\r\n\"\r\n"));
}

TEST_F(FaultReport, AnUnreadableDataFolderLeavesTheFirstFieldEmpty)
{
    // A null folder makes DBFolder throw 3420. Fault reporting has to get past that second error
    // and still write eight fields, the first of them empty.
    session->setSysDB(com::make<shelltest::FolderOnlyDatabase, IwbnDatabase>(QString()));
    qvtest::ExpectMessageBox yes(QMessageBox::Yes);
    qvtest::ExpectMessageBox failed(QMessageBox::Ok);
    QVariantList none;
    session->RaiseException(RAISE_OUTERMOST, QStringLiteral("qvShell"), QStringLiteral("1.0.0"),
                            QStringLiteral("frmStartup"), QStringLiteral("Startup"), 91,
                            QStringLiteral("Object variable not set"), 0, none);
    const QStringList fields = readLog();
    ASSERT_EQ(fields.size(), 8);
    EXPECT_EQ(fields[0], QString());
    EXPECT_EQ(fields[7], QStringLiteral("(1) qvShell[1.0.0] :frmStartup:Startup()\r\n"));
}

TEST_F(FaultReport, TheFaultManagerStartsFromTheProgramFolderWithNoArgumentsAndIsCollectedWhenItEnds)
{
    // The script is started without arguments, so it learns where to write from the environment,
    // which a child process inherits.
    const QString ran = env.path(QStringLiteral("ran.txt"));
    qputenv("QV_FAULTMGR_RAN", ran.toUtf8());
    QFile script(faultManager());
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Writes parent process id, own id, argument count and working folder, such as "4000 4001 0
    // /some/folder".
    script.write("#!/bin/sh\necho \"$PPID $$ $# $(pwd)\" > \"$QV_FAULTMGR_RAN\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    qvtest::ExpectMessageBox yes(QMessageBox::Yes);
    failingChain();
    // Waits for content, not for the file: the shell creates it empty for the redirection before
    // echo writes into it.
    ASSERT_TRUE(qvtest::waitUntil([&] { return QFile(ran).size() > 0; }));
    QFile out(ran);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString said = QString::fromUtf8(out.readAll()).trimmed();
    // Taking everything from the third part onwards keeps a program folder with spaces in its name
    // whole.
    EXPECT_EQ(said.section(' ', 2), QStringLiteral("0 ") + com::programFolder());
    // The shell's own child, collected once it has ended.
    EXPECT_EQ(said.section(' ', 0, 0).toLongLong(), QCoreApplication::applicationPid());
    // An ended child keeps its /proc entry until its parent has waited for it, so the entry
    // vanishing proves the collection and not merely the end.
    EXPECT_TRUE(qvtest::waitUntil([&] { return !QFile::exists("/proc/" + said.section(' ', 1, 1)); }));
    EXPECT_EQ(readLog().size(), 8);
    qunsetenv("QV_FAULTMGR_RAN");
}

} // namespace
