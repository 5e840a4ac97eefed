// A test's own data file of the system's schema and seed rows, opened through wbnDAO, and the
// session that the component's code reaches it by.
#pragma once

#include "ComponentSession.h"

#include "SystemSchema.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "dao/Database.h"
#include "wbnDatabase.h"

namespace qvsessionstest {

class DataFileTest : public qvtest::Test {
protected:
    explicit DataFileTest(bool seeded = true)
    {
        const QString path = env.dataFolder() + "/QUORVALE.DAT";
        {
            auto raw = dao::Database::create(path);
            for (const QString& sql : qvtest::schemaScript() + (seeded ? qvtest::seedScript() : QStringList()))
                raw->execute(sql);
        }
        dbErrors = com::make<qvtest::TestErrorStack>();
        db = com::CreateObject<IwbnDBserver>(QStringLiteral("wbnDAO.CServer"))
                 ->ConnectToDatabase(dbErrors, path, QString(), QString());
        session->setSysDB(db);
        session->setSysFirstDayOfWeek("2");
        qvcommon::setSession(session);
    }
    ~DataFileTest() override
    {
        qvcommon::setSession(nullptr);
        session->setSysDB(nullptr);
    }
    // The first column of the first row, or an invalid value for no row.
    QVariant cell(const QString& sql)
    {
        auto rs = db->CreateRecordset(sql, wbnReadRecordset);
        return rs->isEOF() ? QVariant() : rs->Fields()->Item(0)->Value();
    }

    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
    com::ComPtr<qvtest::TestErrorStack> dbErrors;
    com::ComPtr<IwbnDatabase> db;
};

} // namespace qvsessionstest
