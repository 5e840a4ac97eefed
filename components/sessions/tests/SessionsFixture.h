// A test's own data file of the system's schema and seed rows, opened through wbnDAO, and the
// session that the component's code reaches it by.
#pragma once

#include "ComponentSession.h"

#include "DataFile.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "wbnDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace qvsessionstest {

class DataFileTest : public qvtest::Test {
protected:
    explicit DataFileTest(bool seeded = true)
    {
        const qvtest::DataFile file(env.dataFolder(),
                                    qvtest::schemaScript() + (seeded ? qvtest::seedScript() : QStringList()));
        dbErrors = com::make<qvtest::TestErrorStack>();
        db = file.openFor(*session, dbErrors);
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

// Cancels every create dialog the editor offers while it lives, and counts them; unlike an
// expected dialog it also sees a dialog that should not have come.
class CancelDialogs {
public:
    CancelDialogs()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (!d || qobject_cast<QMessageBox*>(w) || !d->isVisible() || !d->isModal() || seen_.contains(d))
                    continue;
                seen_.append(d);
                ++offered;
                QPointer<QDialog> alive(d);
                QMetaObject::invokeMethod(
                    d,
                    [alive] {
                        if (alive)
                            QTest::mouseClick(alive->findChild<ui::CommandButtonX*>("cmdCancel"), Qt::LeftButton);
                    },
                    Qt::QueuedConnection);
            }
            seen_.removeIf([](const QPointer<QDialog>& d) { return !d || !d->isVisible(); });
        });
        timer_.start();
    }
    int offered = 0;

private:
    QTimer timer_;
    QList<QPointer<QDialog>> seen_;
};

} // namespace qvsessionstest
