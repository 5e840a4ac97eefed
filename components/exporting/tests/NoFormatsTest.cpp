// The export wizard where the program folder holds no export format: the list stays empty and
// the format page does not let the user on.
#include "TestEnv.h"
#include "TestSession.h"
#include "WizardWindow.h"

#include "com/Events.h"
#include "com/Factory.h"
#include "qvExporting.h"
#include "ui/FlexGrid.h"

#include <gtest/gtest.h>

namespace {

// Drives the export wizard from outside, as a client program would: it subscribes a sink to the
// server's events, starts the wizard, presses Next on the empty list and then closes the window.
// The sink records each event by name in arrival order, so the test can compare the whole run at
// once.
class Sink : public com::ComObject<qvExporting::CServerEvents> {
public:
    QStringList events;
    void WizardCancelled() override { events << "WizardCancelled"; }
    void WizardFinished() override { events << "WizardFinished"; }
};

class NoFormatsTest : public qvtest::Test, protected qvtest::WizardWindow {};

TEST_F(NoFormatsTest, EmptyListRefusesNext)
{
    com::ComPtr<qvtest::TestSession> session = new qvtest::TestSession;
    auto server = com::CreateObject<qvExporting::ICServer>(qvExporting::CLSID_CServer);
    com::ComPtr<Sink> sink = new Sink;
    const int32_t cookie = server.as<com::IEventSource>()->Advise(sink.get());
    server->StartWizard(session, "SELECT 1 FROM T", "List");
    // Fatal on failure, because the later steps dereference the window.
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(child<ui::FlexGrid>("vsFormats")->rows(), 0);
    // The second press shows that a refusal leaves the page able to refuse again.
    for (int i = 0; i < 2; ++i) {
        next();
        EXPECT_EQ(pageName(), "wzExportFormat");
        EXPECT_EQ(child<QLabel>("lblFlash")->text(), "Please select an Export Format from the list.");
    }
    window()->close();
    // Comparing the full list also rules out a finish event or a second cancel.
    EXPECT_EQ(sink->events, QStringList{"WizardCancelled"});
    server.as<com::IEventSource>()->Unadvise(cookie);
}

} // namespace
