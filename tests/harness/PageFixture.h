// A main-window page under test: a session on a data file of its own, the page hosted in a shown
// window as the main window docks it, and what the pages' suites ask of it.
#pragma once

#include "DataFile.h"
#include "TestEnv.h"
#include "TestSession.h"

#include "QuorvalePages.h"
#include "wbnDatabase.h"

#include "com/Factory.h"
#include "ui/FlexGrid.h"
#include "ui/WindowHandles.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace qvtest {

class PageFixture : public Test {
protected:
    // Every data file the fixture makes holds what `statements` make.
    explicit PageFixture(QStringList statements) : statements_(std::move(statements)) {}

    void SetUp() override { connect(com::make<TestSession>()); }
    void TearDown() override
    {
        page = nullptr;
        delete host;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (session)
            session->setSysDB(nullptr);
    }

    // The session `s` on a new data file `file`.
    virtual void connect(const com::ComPtr<TestSession>& s, const QString& file = QStringLiteral("QUORVALE.DAT"))
    {
        session = s;
        db = DataFile(env.dataFolder(), statements_, file).openFor(*session, session->Errors());
    }
    // The page of `supplier` made and shown in a host window of 1000 x 700; the caller sets it up.
    void showPage(const QString& supplier)
    {
        page = com::CreateObject<IQuorvalePageRefSupplier>(supplier)->GetQuorvalePageObject(session, 1);
        ASSERT_TRUE(page);
        window = page->PageHandle();
        host = new QWidget;
        host->resize(1000, 700);
        ui::embedWindow(host, window);
        window->setGeometry(0, 0, 1000, 700);
        window->show();
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    }

    // The first column of the first row, or "<none>".
    QString cell(const QString& sql)
    {
        auto rs = db->CreateRecordset(sql, 5);
        return rs->isEOF() ? QString("<none>") : rs->Fields()->Item(0)->Value().toString();
    }
    int rowsOf(const QString& sql)
    {
        int n = 0;
        for (auto rs = db->CreateRecordset(sql, 5); !rs->isEOF(); rs->MoveNext())
            ++n;
        return n;
    }
    // Every Refresh the session panel was given, as the stand-in panel writes it.
    QStringList refreshes() const { return panel->property("refreshes").toStringList(); }

    com::ComPtr<TestSession> session;
    com::ComPtr<IwbnDatabase> db;
    com::ComPtr<IQuorvalePage> page;
    QWidget* host = nullptr;
    QWidget* window = nullptr;
    ui::FlexGrid* list = nullptr;
    QWidget* panel = nullptr;

private:
    QStringList statements_;
};

} // namespace qvtest
