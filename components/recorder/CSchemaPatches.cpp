// Patch n stays patch n for good: a later change of these tables is a further patch at the end.
#include "CSchemaPatches.h"

#include "ErrorReporting.h"

#include "com/Factory.h"

namespace qvRecorder {

namespace {
const QString MODULE = QStringLiteral("CSchemaPatches:");
} // namespace

// Turns the texts into DDLObjects and adds them to one new patch in list order. That order counts:
// a table has to stand before its own indexes and before a key that refers to it. The procedure
// name is passed on to reported, so each caller gives its own.
com::ComPtr<SchemaPatch> CSchemaPatches::patchOf(const QString& procedure,
                                                 std::initializer_list<const char*> statements)
{
    return qvcommon::reported(MODULE, procedure, [&] {
        auto patch = com::CreateObject<SchemaPatch>(wbnInterfaces::CLSID_SchemaPatch);
        // fromLatin1 takes each byte as one character, so a statement has to stay plain ASCII to
        // arrive unchanged.
        for (const char* sql : statements)
            patch->Add(CreateDDLObject(QString::fromLatin1(sql)));
        return patch;
    });
}

// Some statements end with ";" and some do not: each runs exactly as written.
com::ComPtr<SchemaPatch> CSchemaPatches::SchemaPatch001()
{
    // RATE_TABLES comes before RATES, whose foreign key needs it. idxRateCode is unique over code
    // and table together: code A may stand in tables 1 and 2, but not twice in table 1. SESSION
    // gets no foreign keys, so its ProjectID, ActivityID and RateID may point at nothing; the day
    // list therefore joins with LEFT JOIN.
    return patchOf(
        QStringLiteral("SchemaPatch001"),
        {"CREATE TABLE ACTIVITY (ActivityID COUNTER, ActivityName VARCHAR(25), ActivityDesc VARCHAR(255), Active "
         "YESNO, LastUsed TIMESTAMP);",
         "CREATE INDEX idxPK ON ACTIVITY (ActivityID) WITH PRIMARY;",
         "CREATE UNIQUE INDEX idxActivityName ON ACTIVITY (ActivityName ASC) WITH IGNORE NULL;",
         "CREATE TABLE PROJECT (ProjectID COUNTER, ProjectName VARCHAR(25) NOT NULL, ProjectDesc VARCHAR(255), "
         "Created TIMESTAMP, ExpiresOn VARCHAR(10), LastUsed TIMESTAMP);",
         "CREATE INDEX idxPK ON PROJECT (ProjectID) WITH PRIMARY;",
         "CREATE UNIQUE INDEX idxProjectName ON PROJECT (ProjectName ASC) WITH IGNORE NULL",
         "CREATE TABLE RATE_TABLES (RateTableID COUNTER, TableNumber SMALLINT NOT NULL, StartDate DATE NOT NULL, "
         "ExpiryDate DATE, Comments VARCHAR(255));",
         "CREATE INDEX idxPK ON RATE_TABLES (RateTableID) WITH PRIMARY;",
         "CREATE TABLE RATES (RateID COUNTER, RateCode VARCHAR(1) NOT NULL, RateTableID INTEGER NOT NULL, RateName "
         "VARCHAR(35), RateDesc VARCHAR(255), DefaultRate YESNO NOT NULL);",
         "CREATE INDEX idxPK ON RATES (RateID) WITH PRIMARY;",
         "CREATE UNIQUE INDEX idxRateCode ON RATES (RateCode ASC, RateTableID ASC)",
         "ALTER TABLE RATES ADD CONSTRAINT RateTableRelationship FOREIGN KEY (RateTableID) REFERENCES RATE_TABLES "
         "(RateTableID);",
         "CREATE TABLE SESSION (SessionID COUNTER, DayDate DATE NOT NULL, WeekNo VARCHAR(6) NOT NULL, WeekDay "
         "VARCHAR(3) NOT NULL, StartTime VARCHAR(5), EndTime VARCHAR(5), Break VARCHAR(5), Hours REAL, Details "
         "VARCHAR(255), ProjectID INTEGER, ActivityID INTEGER, RateID INTEGER, LockingID INTEGER);",
         "CREATE INDEX idxPK ON SESSION (SessionID) WITH PRIMARY;", "CREATE INDEX idxDayDate ON SESSION (DayDate ASC)",
         "CREATE INDEX idxDailySessions ON SESSION (DayDate ASC, StartTime ASC)"});
}

com::ComPtr<SchemaPatch> CSchemaPatches::SchemaPatch002()
{
    // PROJECT already has a text column ExpiresOn, so it is dropped before the date column of the
    // same name is added. No statement copies the old values: the expiry texts and the Active
    // flags are lost.
    return patchOf(QStringLiteral("SchemaPatch002"),
                   {"ALTER TABLE ACTIVITY DROP COLUMN Active;", "ALTER TABLE ACTIVITY ADD COLUMN ExpiresOn DATETIME;",
                    "ALTER TABLE PROJECT DROP COLUMN ExpiresOn;",
                    "ALTER TABLE PROJECT ADD COLUMN ExpiresOn DATETIME;"});
}

// Wraps one statement in its own object; patchOf calls it once for each text.
com::ComPtr<DDLObject> CSchemaPatches::CreateDDLObject(const QString& sql)
{
    return qvcommon::reported(MODULE, QStringLiteral("CreateDDLObject"), [&] {
        auto ddl = com::CreateObject<DDLObject>(wbnInterfaces::CLSID_DDLObject);
        ddl->setSQL(sql);
        return ddl;
    });
}

} // namespace qvRecorder
