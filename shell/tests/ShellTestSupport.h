// A fresh session per test, the fixtures' log and a database that only knows its folder.
#pragma once

#include "CGlobalSettings.h"
#include "ComponentSession.h"
#include "FixtureLog.h"

#include "TestEnv.h"
#include "com/ComError.h"

#include <QFile>
#include <QStringList>

namespace shelltest {

// Every IwbnDatabase member but the folder is refused; its release is logged.
class FolderOnlyDatabase : public com::ComObject<IwbnDatabase> {
public:
    explicit FolderOnlyDatabase(QString folder) : folder_(std::move(folder)) {}
    // The log line lets a test see when the last reference to the database has gone.
    ~FolderOnlyDatabase() override { fx::log(QStringLiteral("database released")); }
    void setUID(const QString&) override {}
    QString UID() override { return QStringLiteral("1"); }
    void setDBFolder(const QString& RHS) override { folder_ = RHS; }
    QString DBFolder() override
    {
        // Null and empty differ here: QString() makes the folder unreadable, while an empty but
        // non-null string would be returned as it is.
        if (folder_.isNull())
            throw com::ComError(3420, QStringLiteral("wbnDAO"), QStringLiteral("Object invalid or no longer set."));
        return folder_;
    }
    uint8_t ActiveTransactions() override { return 0; }
    QString ProviderVersion() override { return QString(); }
    QString ParseSQLData(const QString& inSQLData) override { return inSQLData; }
    void UpdateSchema(const com::ComPtr<DDLObject>&) override { refuse(); }
    QString SQLAppendWhereClause(const QString& sSQL, const QString&) override { return sSQL; }
    void ExecuteSQL(const QString&) override { refuse(); }
    uint8_t BeginTrans() override { refuse(); }
    void CommitTrans() override { refuse(); }
    void RollBack() override { refuse(); }
    QString WildCardChar() override { return QStringLiteral("*"); }
    com::ComPtr<IwbnRecordset> CreateRecordset(const QString&, int32_t) override { refuse(); }

private:
    // Being noreturn lets members with a result, such as BeginTrans and CreateRecordset, consist
    // of this call alone without a return statement.
    [[noreturn]] static void refuse() { throw com::ComError(com::ERR_NOT_SUPPORTED, QStringLiteral("test")); }
    QString folder_;
};

// Gives a test its own session, installed as the process-wide one, and a log file that the fixture
// classes append to. Environment variables carry the log's path and the fixtures' modes, since the
// fixtures look them up at each call. A derived fixture calls this SetUp before its own steps and
// this TearDown after them.
class SessionTest : public qvtest::Test {
protected:
    void SetUp() override
    {
        qputenv("QV_FIXTURE_LOG", logPath.toUtf8());
        // Modes live in the process environment and would outlast a test that stopped before
        // unsetting its own. Translation is then switched off explicitly, so texts come back in
        // their original wording.
        for (const char* v : {"QV_FX_SETTINGS", "QV_FX_TRANSLATOR", "QV_FX_256COLOURS", "QV_FX_SCHEMA"})
            qunsetenv(v);
        qputenv("QV_FX_TRANSLATOR", "off");
        qvcommon::setSession(session);
    }
    void TearDown() override
    {
        // Takes back the process-wide reference; the member below still holds the session until
        // the test object is destroyed.
        qvcommon::setSession(nullptr);
        qunsetenv("QV_FIXTURE_LOG");
    }
    // What the fixtures did since the test began (reads of settings left out unless asked).
    QStringList log(bool withReads = false) const
    {
        QFile f(logPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Reads of settings are dropped by default so that tests can compare the whole log without
        // depending on how often a setting is looked up.
        if (!withReads)
            lines.removeIf([](const QString& l) { return l.startsWith(QLatin1String("settings read")); });
        return lines;
    }
    void clearLog() const { QFile::remove(logPath); }

    QString logPath = env.path(QStringLiteral("fixtures.log"));
    com::ComPtr<qvShell::CGlobalSettings> session{new qvShell::CGlobalSettings};
};

} // namespace shelltest
