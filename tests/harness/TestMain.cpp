// main() of every test program: an offscreen application in a fresh environment.
#include <QApplication>
#include <gtest/gtest.h>

#include "MessageBoxes.h"
#include "TestEnv.h"
#include "TextFit.h"
#include "WizardWindow.h"
#include "com/Factory.h"

int main(int argc, char** argv)
{
    // The whole program runs in temporary folders; each test may take fresh ones on top.
    qvtest::TempEnv processEnv;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    qvtest::installMessageBoxGuard([](const std::string& failure) { ADD_FAILURE() << failure; });
    // Each wizard page a suite leaves shows its texts whole.
    qvtest::WizardWindow::checkPage = [](QWidget* window) {
        EXPECT_EQ(qvtest::textFitReport(window), "") << qvtest::WizardWindow::pageName().toStdString();
    };
    const int rc = RUN_ALL_TESTS();
    com::cleanupLibraries();
    return rc;
}
