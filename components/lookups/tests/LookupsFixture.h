// What the lookups suites share: a real data file with the system's schema and seed rows, the
// component's server, the administration host's open transaction and its callback.
#pragma once

#include "ComErrors.h"
#include "DataFile.h"
#include "MessageBoxes.h"
#include "QuorvaleAdmin.h"
#include "QuorvaleExports.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "qvSessionLookups.h"

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

#include <functional>

namespace qvtest {

using qvSessionLookups::ICServer;

// Runs `open`, which returns once its modal window is closed, and drives the shown window with
// `drive`; a window that `drive` leaves open is closed by `cancel`.
inline void withDialog(const std::function<void()>& open, const std::function<void(QDialog*)>& drive,
                       const std::function<void(QDialog*)>& cancel)
{
    ExpectDialog expect([&](QDialog* d) {
        drive(d);
        if (d->isVisible())
            cancel(d);
    });
    open();
    EXPECT_TRUE(expect.seen());
}

class LookupsTest : public qvtest::Test {
protected:
    LookupsTest()
    {
        session = com::make<qvtest::TestSession, IQuorvaleGlobalSession>();
        test = static_cast<qvtest::TestSession*>(session.get());
        daoErrors = com::make<qvtest::TestErrorStack>();
        db = qvtest::DataFile(env.dataFolder()).openFor(*test, daoErrors);
        session->setSysColor(SYSCOLOR_HIGHLIGHT, 0x00FF8080);
        server = com::CreateObject<ICServer>(QStringLiteral("qvSessionLookups.CServer"));
        // The administration host's transaction, open for its whole visit.
        db->BeginTrans();
    }
    ~LookupsTest() override
    {
        server = nullptr;
        if (db && db->ActiveTransactions())
            db->RollBack();
        QApplication::processEvents();
    }
    QVariant value(const QString& sql)
    {
        auto rs = db->CreateRecordset(sql, 5);
        return rs->isEOF() ? QVariant(QStringLiteral("<no row>")) : rs->Fields()->Item(0)->Value();
    }
    int count(const QString& table) { return value("SELECT COUNT(*) FROM " + table).toInt(); }

    com::ComPtr<IQuorvaleGlobalSession> session;
    qvtest::TestSession* test = nullptr;
    com::ComPtr<qvtest::TestErrorStack> daoErrors;
    com::ComPtr<IwbnDatabase> db;
    com::ComPtr<ICServer> server;
};

// The administration host as far as a page sees it: the callback, and the loading order.
class AdminHost : public com::ComObject<IQuorvaleAdminPageEvents> {
public:
    int changes = 0;
    bool restart = false;
    void PageHasBeenChanged(bool bRestartRequired) override
    {
        ++changes;
        restart = restart || bRestartRequired;
    }
};

} // namespace qvtest
