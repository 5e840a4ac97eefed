// The splash and about window, the hand-over to a running copy, window messages and the tips.
#include "ShellWindowSupport.h"

#include "frmSplash.h"
#include "frmStartup.h"

#include "system/SingleInstance.h"
#include "ui/SubClass.h"
#include "ui/TipOfTheDay.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Splash = shellwin::ShellTest;

// The splash is hidden straight after it is shown, so Waiting() can turn false only through the 50
// ms timer and not through visibility. settle pumps events, which a Qt timer needs in order to
// fire.
TEST_F(Splash, WaitsUntilItsTimerFiresWhetherShownOrNot)
{
    qvShell::frmSplash splash(nullptr, 50);
    EXPECT_TRUE(splash.Waiting());
    splash.show();
    splash.hide();
    EXPECT_TRUE(settle([&] { return !splash.Waiting(); }));
    // Outside the development environment: major and minor only.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$")).match(splash.versionCaption()).hasMatch());
    EXPECT_FALSE(session->IsIDE());
    EXPECT_EQ(splash.size(), qvShell::frmSplash::splashPicture().size());
}

TEST_F(Splash, OnlyTheAboutWindowClosesOnAClickOrAKey)
{
    qvShell::frmSplash splash;
    splash.show();
    QTest::mouseClick(&splash, Qt::LeftButton);
    QTest::keyClick(&splash, Qt::Key_A);
    EXPECT_TRUE(splash.isVisible()); // disabled during start-up

    // Each pass builds a new window, because the input of the pass before has closed the old one.
    for (const bool byKey : {false, true}) {
        qvShell::frmSplash about;
        // Being enabled is what sets this window apart from the splash above: Qt gives no mouse or
        // key input to a disabled widget.
        about.setEnabled(true);
        about.show();
        if (byKey)
            QTest::keyClick(&about, Qt::Key_Space);
        else
            QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(40, 40)); // on the picture
        EXPECT_FALSE(about.isVisible()) << (byKey ? "key" : "click");
    }
}

TEST_F(Splash, AnotherWindowSendsTheSplashAwayForGoodAndClosesTheAbout)
{
    QWidget other;
    other.resize(200, 100);
    qvShell::frmSplash splash;
    splash.show();
    splash.activateWindow();
    // The splash must really be active first, or activating the other window would not deactivate
    // it and the wait below would test nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&splash));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // A right edge below zero means the whole frame lies left of the screen origin. Either that or
    // being hidden counts as gone.
    EXPECT_TRUE(settle([&] { return splash.frameGeometry().right() < 0 || !splash.isVisible(); }));
    // The start-up shows it again after the wizard: it stays away until it is closed.
    splash.setVisible(true);
    EXPECT_TRUE(splash.frameGeometry().right() < 0 || !splash.isVisible());

    qvShell::frmSplash about;
    about.setEnabled(true);
    about.show();
    about.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    other.activateWindow();
    EXPECT_TRUE(settle([&] { return !about.isVisible(); }));
}

TEST_F(Splash, ASecondStartBringsTheRunningMainWindowBack)
{
    shellwin::makeDataFile(env.path(QStringLiteral("vale")));
    // With the folder saved beforehand, the start-up finds its data file and needs no wizard.
    session->Settings()->SaveUserSetting(session, SETTING_DATA_FOLDER, env.path(QStringLiteral("vale")));
    qvShell::frmStartup form(0);
    form.Startup();
    ASSERT_TRUE(form.mainWindow());
    // Handing the window to the fixture lets TearDown delete it. The QPointer turns null by itself
    // if the window goes earlier.
    mdi = form.mainWindow();
    mdi->showMinimized();
    // The minimized state must be seen first, otherwise the last wait could succeed before the
    // request has done anything.
    ASSERT_TRUE(settle([&] { return mdi->isMinimized(); }));
    sys::SingleInstance second;
    // This object never calls listen(), so a true answer comes from the instance that the start-up
    // set up.
    EXPECT_TRUE(second.isRunning());
    // In one process the answer cannot come back while the asker waits; the request arrives all the same.
    second.activateRunning();
    EXPECT_TRUE(settle([&] { return !mdi->isMinimized(); }));
}

TEST(WindowMessages, EnableChangesAndSizeLimitsReachTheHandlerWhileSubclassed)
{
    QWidget w;
    ui::SubClass sub;
    // Each entry pairs a message with its wParam. For WM_ENABLE that is 0 on disabling and 1 on
    // enabling. The checks use contains because size queries are recorded here too.
    QList<std::pair<uint32_t, intptr_t>> seen;
    sub.setNewMessage([&](QWidget*, uint32_t uMsg, intptr_t wParam, void* lParam, bool& Cancel) {
        seen.append({uMsg, wParam});
        if (uMsg == ui::WM_GETMINMAXINFO) {
            auto* info = static_cast<ui::MINMAXINFO*>(lParam);
            info->ptMinTrackSize[0] = 300;
            info->ptMinTrackSize[1] = 200;
            info->ptMaxTrackSize[0] = 300;
            info->ptMaxTrackSize[1] = 500;
            Cancel = true;
        }
    });
    sub.SubClassWindow(&w, true);
    // No event is pumped before this check, so the limits must already be in place when
    // SubClassWindow returns. The handler's answer fixes the width at 300 and lets the height run
    // from 200 to 500.
    EXPECT_EQ(w.minimumWidth(), 300);
    EXPECT_EQ(w.maximumHeight(), 500);
    w.setEnabled(false);
    w.setEnabled(true);
    EXPECT_TRUE(seen.contains(std::pair<uint32_t, intptr_t>{ui::WM_ENABLE, 0}));
    EXPECT_TRUE(seen.contains(std::pair<uint32_t, intptr_t>{ui::WM_ENABLE, 1}));
    sub.SubClassWindow(&w, false);
    // Emptying the list after the release means that anything found below could only have arrived
    // without the subclassing.
    seen.clear();
    w.setEnabled(false);
    EXPECT_TRUE(seen.isEmpty());
}

class TipsFile : public shellwin::ShellTest {
protected:
    // Writes the tips file and returns its path. The file closes when f leaves scope, so the text
    // is on disk before a caller reads it. The open check is an EXPECT because a gtest ASSERT
    // cannot be used in a function that returns a value.
    QString write(const QByteArray& text)
    {
        const QString path = env.path(QStringLiteral("qvtips.tip"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    QWidget owner;
};

TEST_F(TipsFile, OneTipALineAndTheNextStartShowsTheNextTip)
{
    // The blank line yields no tip and the spaces around the second are trimmed, so these four
    // lines give three tips.
    const QString path = write("First tip.\n\n  Second tip.  \nThird tip.\n");
    {
        ui::TipOfTheDay tips(&owner);
        tips.setTipsFile(path);
        EXPECT_EQ(tips.tips(), (QStringList{QStringLiteral("First tip."), QStringLiteral("Second tip."),
                                            QStringLiteral("Third tip.")}));
        EXPECT_TRUE(tips.ShowAtStartup());
        tips.Show();
        ASSERT_TRUE(tips.window() && tips.window()->isVisible());
        EXPECT_EQ(tips.currentTip(), QStringLiteral("First tip."));
        QTest::mouseClick(tips.window()->findChild<QPushButton*>(), Qt::LeftButton); // Next Tip
        EXPECT_EQ(tips.currentTip(), QStringLiteral("Second tip."));
        tips.window()->findChild<QCheckBox*>()->setChecked(false);
        tips.window()->close();
    }
    // A second object stands for the next start, so the position and the cleared check box must
    // have been stored outside the first one. The first run ended on the second tip, hence the
    // third here, readable even without Show().
    ui::TipOfTheDay again(&owner);
    again.setTipsFile(path);
    EXPECT_FALSE(again.ShowAtStartup());
    EXPECT_EQ(again.currentTip(), QStringLiteral("Third tip."));
}

TEST_F(TipsFile, NoTipsShowNoWindow)
{
    ui::TipOfTheDay tips(&owner);
    tips.setTipsFile(env.path(QStringLiteral("missing.tip")));
    tips.Show();
    EXPECT_FALSE(tips.window());
}

} // namespace
