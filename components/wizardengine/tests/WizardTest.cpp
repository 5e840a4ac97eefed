// The wizard engine: the step machine, the window and the main window around a run.
#include "QuorvaleWizard.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/Factory.h"

#include <gtest/gtest.h>

TEST(Wizard, Smoke)
{
    auto eng = com::CreateObject<IQValeWizEng>(QStringLiteral("qvWizardEngine.CServer"));
    EXPECT_TRUE(eng);
}
