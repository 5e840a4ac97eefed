// wbnDAO created by class name over a data file with a few of the system's tables.
#pragma once

#include "ComErrors.h"
#include "DataFile.h"
#include "MessageBoxes.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "wbnDAO.h"

#include <QStringList>
#include <ostream>

// Prepares a data file, a server created by class name and an error stack for tests of the
// component. SetUp does not connect: a test calls connect(), which makes the stack the component's
// error handler, and then reads the reported frames from it. PrintTo stands in Qt's namespace
// because GoogleTest finds it through the argument's type.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace daotest {

class Component : public qvtest::Test {
protected:
    void SetUp() override
    {
        folder = env.dataFolder();
        // Tests count on these rows: three in PROJECT, one in NOTES and none in REMINDERS.
        // Deleting 'Beta', for instance, must leave two projects.
        path =
            qvtest::DataFile(
                folder,
                {QStringLiteral(
                     "CREATE TABLE PROJECT (ProjectID COUNTER, ProjectName VARCHAR(25) NOT NULL, ProjectDesc "
                     "VARCHAR(255), Created TIMESTAMP, LastUsed TIMESTAMP, ExpiresOn DATETIME);"),
                 QStringLiteral("CREATE INDEX idxPK ON PROJECT (ProjectID) WITH PRIMARY;"),
                 QStringLiteral("CREATE UNIQUE INDEX idxProjectName ON PROJECT (ProjectName ASC) WITH IGNORE NULL"),
                 QStringLiteral("CREATE TABLE REMINDERS (ReminderID COUNTER, Reminder VARCHAR(255) NOT NULL, CreatedOn "
                                "TIMESTAMP);"),
                 QStringLiteral("CREATE TABLE NOTES (NoteID COUNTER, Body MEMO)"),
                 QStringLiteral("INSERT INTO PROJECT (ProjectName, ProjectDesc) VALUES ('Alpha', 'first')"),
                 QStringLiteral("INSERT INTO PROJECT (ProjectName, ProjectDesc) VALUES ('Beta', 'second')"),
                 QStringLiteral("INSERT INTO PROJECT (ProjectName, ProjectDesc) VALUES ('Gamma', 'third')"),
                 QStringLiteral("INSERT INTO NOTES (Body) VALUES ('a longer memo text')")})
                .path();
        server = com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"));
        errors = com::make<qvtest::TestErrorStack>();
    }

    // Opens the data file with an empty user ID. The file is held while the returned database
    // lives, so a second call before its release fails with 3045.
    com::ComPtr<IwbnDatabase> connect(const QString& password = QString())
    {
        return server->ConnectToDatabase(errors, path, QString(), password);
    }

    QString folder, path;
    com::ComPtr<IwbnDBserver> server;
    com::ComPtr<qvtest::TestErrorStack> errors;
};

} // namespace daotest

using qvtest::errorOf;
