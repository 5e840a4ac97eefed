// A data file in a temporary folder carrying the system's tables, for the engine's tests.
#pragma once

#include "ComErrors.h"
#include "TestEnv.h"
#include "com/ComError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

#include <QStringList>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace daotest {

// The schema statements of the system's components, in the order they are applied.
inline const QStringList& schema()
{
    static const QStringList s{
        "CREATE TABLE SCHEMAUPDATES (Extension VARCHAR(35), PatchNumber SMALLINT NOT NULL, AppliedOn TIMESTAMP);",
        "CREATE INDEX idxPK ON SCHEMAUPDATES (Extension) WITH PRIMARY;",
        "CREATE TABLE OPTIONS (OptionID INTEGER, OptionValue VARCHAR(255));",
        "CREATE INDEX idxPK ON OPTIONS (OptionID) WITH PRIMARY;",
        "INSERT INTO OPTIONS (OptionID, OptionValue) VALUES (1,'11796403');",
        "CREATE TABLE ACTIVITY (ActivityID COUNTER, ActivityName VARCHAR(25), ActivityDesc VARCHAR(255), "
        "Active YESNO, LastUsed TIMESTAMP);",
        "CREATE INDEX idxPK ON ACTIVITY (ActivityID) WITH PRIMARY;",
        "CREATE UNIQUE INDEX idxActivityName ON ACTIVITY (ActivityName ASC) WITH IGNORE NULL;",
        "CREATE TABLE PROJECT (ProjectID COUNTER, ProjectName VARCHAR(25) NOT NULL, ProjectDesc VARCHAR(255), "
        "Created TIMESTAMP, ExpiresOn VARCHAR(10), LastUsed TIMESTAMP);",
        "CREATE INDEX idxPK ON PROJECT (ProjectID) WITH PRIMARY;",
        "CREATE UNIQUE INDEX idxProjectName ON PROJECT (ProjectName ASC) WITH IGNORE NULL",
        "CREATE TABLE RATE_TABLES (RateTableID COUNTER, TableNumber SMALLINT NOT NULL, StartDate DATE NOT NULL, "
        "ExpiryDate DATE, Comments VARCHAR(255));",
        "CREATE INDEX idxPK ON RATE_TABLES (RateTableID) WITH PRIMARY;",
        "CREATE TABLE RATES (RateID COUNTER, RateCode VARCHAR(1) NOT NULL, RateTableID INTEGER NOT NULL, "
        "RateName VARCHAR(35), RateDesc VARCHAR(255), DefaultRate YESNO NOT NULL);",
        "CREATE INDEX idxPK ON RATES (RateID) WITH PRIMARY;",
        "CREATE UNIQUE INDEX idxRateCode ON RATES (RateCode ASC, RateTableID ASC)",
        "ALTER TABLE RATES ADD CONSTRAINT RateTableRelationship FOREIGN KEY (RateTableID) REFERENCES "
        "RATE_TABLES (RateTableID);",
        "CREATE TABLE SESSION (SessionID COUNTER, DayDate DATE NOT NULL, WeekNo VARCHAR(6) NOT NULL, WeekDay "
        "VARCHAR(3) NOT NULL, StartTime VARCHAR(5), EndTime VARCHAR(5), Break VARCHAR(5), Hours REAL, Details "
        "VARCHAR(255), ProjectID INTEGER, ActivityID INTEGER, RateID INTEGER, LockingID INTEGER);",
        "CREATE INDEX idxPK ON SESSION (SessionID) WITH PRIMARY;",
        "CREATE INDEX idxDayDate ON SESSION (DayDate ASC)",
        "CREATE INDEX idxDailySessions ON SESSION (DayDate ASC, StartTime ASC)",
        "ALTER TABLE ACTIVITY DROP COLUMN Active;",
        "ALTER TABLE ACTIVITY ADD COLUMN ExpiresOn DATETIME;",
        "ALTER TABLE PROJECT DROP COLUMN ExpiresOn;",
        "ALTER TABLE PROJECT ADD COLUMN ExpiresOn DATETIME;",
        "CREATE TABLE REMINDERS (ReminderID COUNTER, Reminder VARCHAR(255) NOT NULL, CreatedOn TIMESTAMP);",
        "CREATE INDEX idxPK ON REMINDERS (ReminderID) WITH PRIMARY;",
    };
    return s;
}

// Every test gets a fresh data file with the system's tables.
class Test : public qvtest::Test {
protected:
    void SetUp() override
    {
        path = env.dataFolder() + "/QUORVALE.DAT";
        db = dao::Database::create(path);
        for (const QString& sql : schema())
            db->execute(sql, false);
    }

    // The first column of the first row of a query.
    QVariant scalar(const QString& sql)
    {
        auto rs = db->openRecordset(sql, dao::RecordsetType::Dynaset, dao::LockEdit::ReadOnly);
        return rs->isEOF() ? QVariant() : rs->value(0);
    }
    // All rows of a query, each as its fields' texts joined by "|".
    QStringList rows(const QString& sql)
    {
        QStringList out;
        auto rs = db->openRecordset(sql, dao::RecordsetType::Dynaset, dao::LockEdit::ReadOnly);
        for (; !rs->isEOF(); rs->moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const QVariant v = rs->value(i);
                fields << (v.typeId() == QMetaType::Nullptr     ? QStringLiteral("<null>")
                           : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString("yyyy-MM-dd")
                                                                : v.toString());
            }
            out << fields.join('|');
        }
        return out;
    }

    QString path;
    std::shared_ptr<dao::Database> db;
};

} // namespace daotest

using qvtest::errorOf;
