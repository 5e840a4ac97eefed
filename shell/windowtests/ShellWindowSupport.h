// A fresh session over a real data file per test, the fixtures' log and the main window.
#pragma once

#include "CGlobalSettings.h"
#include "ComponentSession.h"
#include "EstablishDBaseConnection.h"
#include "SystemValues.h"
#include "mMain.h"
#include "qvShellMDI.h"

#include "DataFile.h"
#include "MessageBoxes.h"
#include "TestEnv.h"
#include "dao/Database.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace shellwin {

// A new data file as the data-folder wizard leaves it: empty but for the patch records.
inline void makeDataFile(const QString& folder)
{
    QDir().mkpath(folder);
    qvtest::DataFile(folder, qvtest::schemaUpdatesScript(), QStringLiteral("QUORVALE.DAT"),
                     qvcommon::dataFilePassword());
}

inline QStringList visibleTexts(const QList<QAction*>& items)
{
    QStringList texts;
    for (QAction* a : items)
        if (a->isVisible())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

class ShellTest : public qvtest::Test {
protected:
    void SetUp() override
    {
        QFile::remove(logPath());
        qputenv("QV_FIXTURE_LOG", logPath().toUtf8());
        qunsetenv("QV_FX_PAGE_FAIL");
        qvcommon::setSession(session);
    }
    void TearDown() override
    {
        // A window the test left open goes without its exit question; one it closed leaves
        // its backup, made here while the data folder is there.
        delete mdi.data();
        qvShell::MakeExitBackup();
        qvShell::textProvider() = nullptr;
        session->TerminateSession();
        qvcommon::setSession(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            w->deleteLater();
        QApplication::processEvents();
        qunsetenv("QV_FIXTURE_LOG");
    }
    QString logPath() const { return env.path(QStringLiteral("fixtures.log")); }
    QStringList log() const
    {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clearLog() const { QFile::remove(logPath()); }

    // The session's database on a new data file in `folder`.
    void openData(const QString& folder)
    {
        makeDataFile(folder);
        qvcommon::EstablishDBaseConnection(folder + QStringLiteral("/QUORVALE.DAT"));
    }
    qvShell::qvShellMDI* openWindow()
    {
        openData(env.dataFolder());
        mdi = new qvShell::qvShellMDI;
        mdi->Startup();
        mdi->show();
        return mdi;
    }
    // Pumps events, deferred deletes included, until `done` or the time limit.
    static bool settle(const std::function<bool()>& done)
    {
        return qvtest::waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return done();
        });
    }
    QAction* contentsItem(const QString& title) const
    {
        for (QAction* a : items("mnuModules", "mnuModule"))
            if (a->text() == title)
                return a;
        return nullptr;
    }
    // The window's menus, items and page container, found by their names.
    QMenu* menu(const char* name) const { return window()->findChild<QMenu*>(QLatin1String(name)); }
    QAction* action(const char* name) const
    {
        for (QAction* a : window()->findChildren<QAction*>(QLatin1String(name)))
            if (!a->menu())
                return a;
        return nullptr;
    }
    // The items of a menu item array, in menu order.
    QList<QAction*> items(const char* menuName, const char* itemName) const
    {
        QList<QAction*> found;
        for (QAction* a : menu(menuName)->actions())
            if (a->objectName() == QLatin1String(itemName))
                found << a;
        return found;
    }
    QWidget* picContainer() const { return window()->findChild<QWidget*>(QStringLiteral("picContainer")); }
    // The main window under test: the one the test opened, else the session's.
    QWidget* window() const { return mdi ? static_cast<QWidget*>(mdi.data()) : session->MDI(); }

    com::ComPtr<qvShell::CGlobalSettings> session{new qvShell::CGlobalSettings};
    QPointer<qvShell::qvShellMDI> mdi;
};

} // namespace shellwin
