// The panel docking every page uses: each page's options decide only what is reported and
// where the docked window's top goes.
#include "PagePanels.h"
#include "ComponentSession.h"

#include "ComErrors.h"
#include "TestSession.h"
#include "com/ComError.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

using qvcommon::PanelOptions;

// One row per kind of page, and the tests below run once for each. An empty list means the call
// must succeed and report nothing; a filled one means it must fail and report exactly these
// procedures, in this order.
struct Variant {
    const char* name;
    PanelOptions options;
    // What a resize of a panel without a child reports (nothing: it does nothing).
    QStringList emptyResize;
    // What docking no window reports, and with which line and diagnostics.
    QStringList noWindow;
    int32_t noWindowLine;
    QStringList noWindowDiagnostics;
};

// For the administration pages a null window gives two reports, ResizeChild first and
// SetPanelChild after it. The line and diagnostics of a row belong to the last report, since the
// test reads frames().last().
const Variant VARIANTS[] = {
    {"day view", PanelOptions::dayView(), {}, {}, 0, {}},
    {"administration pages", PanelOptions::adminPages(), {"ResizeChild"}, {"ResizeChild", "SetPanelChild"}, 108, {"1"}},
    {"search page", PanelOptions{}, {}, {}, 0, {}},
    {"administration host", PanelOptions::adminHost(), {}, {"SetPanelChild"}, 0, {}},
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing parameter by
// its name instead of as raw bytes.
void PrintTo(const Variant& v, std::ostream* os)
{
    *os << v.name;
}

class PagePanels : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override
    {
        qvcommon::setSession(session);
        for (QWidget* p : {&panel0, &panel1})
            p->resize(200, 100);
    }
    void TearDown() override { qvcommon::setSession(nullptr); }
    QStringList procedures() const { return session->errors().procedures(); }

    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
    // The order of these members matters. They are destroyed from the last to the first, so both
    // panels leave the page's child list before QWidget's destructor would delete the children
    // still in it.
    QWidget page;
    QWidget panel0{&page};
    QWidget panel1{&page};
    // Declared last because it takes the panels' addresses. GetParam() can be used here:
    // GoogleTest sets the parameter before it builds the fixture.
    qvcommon::PagePanels panels{QStringLiteral("fPage"), {&panel0, &panel1}, GetParam().options};
};

TEST_P(PagePanels, DockedWindowFillsItsPanelAndFollowsItsResizes)
{
    const int top = GetParam().options.dockedTop;
    // Made without a parent; docking gives it to panel0, which then deletes it.
    auto* first = new QWidget;
    panels.SetPanelChild(0, first);
    EXPECT_EQ(first->parentWidget(), &panel0);
    EXPECT_EQ(first->geometry(), QRect(0, top, 200, 100));
    EXPECT_FALSE(first->isHidden());
    panel0.resize(300, 120);
    panels.ResizeChild(0);
    // The page's top offset counts for the first docking only; after a resize the window starts at
    // 0,0 and has the panel's new size.
    EXPECT_EQ(first->geometry(), QRect(0, 0, 300, 120));

    // A second window takes the panel's place; the first stays in the panel at its old size.
    auto* second = new QWidget;
    panels.SetPanelChild(0, second);
    panel0.resize(260, 90);
    panels.ResizeChild(0);
    EXPECT_EQ(panels.child(0), second);
    EXPECT_EQ(second->geometry(), QRect(0, 0, 260, 90));
    EXPECT_EQ(first->parentWidget(), &panel0);
    EXPECT_EQ(first->size(), QSize(300, 120));
    EXPECT_TRUE(procedures().isEmpty());
}

TEST_P(PagePanels, ResizeOfAPanelWithoutAWindowFailsOnlyWhereThePageSaysSo)
{
    const auto& v = GetParam();
    // Nothing was ever docked in panel 1. Comparing two truth values lets one line check both the
    // pages that fail and those that stay silent.
    EXPECT_EQ(qvtest::errorOf([&] { panels.ResizeChild(1); }) != 0, !v.emptyResize.isEmpty());
    EXPECT_EQ(procedures(), v.emptyResize);
}

TEST_P(PagePanels, DockingNoWindowIsReportedAsThePageSays)
{
    const auto& v = GetParam();
    auto* earlier = new QWidget;
    panels.SetPanelChild(1, earlier);
    EXPECT_EQ(qvtest::errorOf([&] { panels.SetPanelChild(1, nullptr); }) != 0, !v.noWindow.isEmpty());
    EXPECT_EQ(procedures(), v.noWindow);
    // A page that stays silent leaves no frame, and last() must not be called on an empty list.
    if (v.noWindow.isEmpty())
        return;
    const auto& frame = session->frames().last();
    EXPECT_EQ(frame.module, QStringLiteral("fPage"));
    EXPECT_EQ(frame.line, v.noWindowLine);
    EXPECT_EQ(frame.diagnostics, v.noWindowDiagnostics);
    // Refused before anything changes: the earlier window is still the one fitted.
    if (v.options.dockNeedsChild) {
        EXPECT_EQ(panels.child(1), earlier);
    }
}

// GoogleTest allows no blanks in a test name, so they are taken out: "day view" becomes "dayview".
INSTANTIATE_TEST_SUITE_P(Pages, PagePanels, ::testing::ValuesIn(VARIANTS), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.name);
    name.remove(QLatin1Char(' '));
    return name.toStdString();
});

TEST(PagePanelsBrowser, ClassThatCannotBeMadeFailsWithTheCreationError)
{
    com::ComPtr<qvtest::TestSession> session{new qvtest::TestSession};
    qvcommon::setSession(session);
    QWidget panel;
    qvcommon::PagePanels panels(QStringLiteral("fPage"), {&panel});
    EXPECT_EQ(qvtest::errorOf([&] { panels.CreateQuorvaleBrowserList(QStringLiteral("qvNoSuch.CServer")); }),
              com::ERR_CANNOT_CREATE);
    // The failure is both recorded in the session and passed on to the caller, so the two checks
    // look at one event from both sides.
    EXPECT_EQ(session->errors().procedures(), QStringList{QStringLiteral("CreateQuorvaleBrowserList")});
    qvcommon::setSession(nullptr);
}

} // namespace
