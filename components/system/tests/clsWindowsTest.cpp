// clsWindows on real offscreen widgets.
#include "qvAPI.h"

#include "MessageBoxes.h"
#include "TestEnv.h"
#include "com/Factory.h"
#include "ui/LineBox.h"
#include "ui/SystemMenuHook.h"
#include "ui/WindowHandles.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace qvAPI;

namespace {

// Drives the real clsWindows object against QWidgets and reads back what it changed through Qt and
// the ui helpers. GoogleTest builds the fixture anew for each test, so win is a fresh object each
// time. The tests cover centring, reparenting with style flags, borders and margins, minimum sizes
// and the system menu. Several make the same call twice, because a repeat must leave the widget as
// the first call did.
class clsWindowsTest : public ::testing::Test {
protected:
    com::ComPtr<IclsWindows> win = com::CreateObject<IclsWindows>(CLSID_clsWindows);
};

// QRect::center halves the sum of the first and last pixel: the geometry set for main, 100 to 899
// by 50 to 649, has its centre at (499, 349). The size is checked too, since centring may only
// move the dialog.
TEST_F(clsWindowsTest, CentresADialogOverTheMainWindow)
{
    QWidget main, dialog;
    main.setGeometry(100, 50, 800, 600);
    dialog.resize(300, 200);
    main.show();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    win->CenterFormOnForm(&dialog, &main);
    EXPECT_EQ(ui::screenRect(&dialog).center(), ui::screenRect(&main).center());
    EXPECT_EQ(dialog.size(), QSize(300, 200));
}

TEST_F(clsWindowsTest, EmbedsAPageIntoItsHostWithTheAskedFlags)
{
    QWidget host;
    host.resize(600, 400);
    host.show();
    // On the heap because a QWidget deletes its children: once reparented, page belongs to host.
    auto* page = new QWidget;
    page->resize(300, 200);
    page->show();
    // The page must start without WS_CHILD, or finding the flag later would prove nothing.
    ASSERT_FALSE(ui::windowStyle(page) & ui::WS_CHILD);
    win->winSetParent(&host, page, true, true);
    EXPECT_EQ(page->parentWidget(), &host);
    // QWidget::setParent hides the widget it moves, so a visible page means it was shown again
    // afterwards.
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(host.rect().contains(page->geometry()));
    EXPECT_EQ(ui::windowStyle(page), uint32_t(ui::WS_CHILD));
    EXPECT_EQ(ui::windowExStyle(page), uint32_t(ui::WS_EX_CLIENTEDGE));
    win->winSetParent(&host, page, true, true); // flags already there: unchanged
    EXPECT_EQ(ui::windowStyle(page), uint32_t(ui::WS_CHILD));
    EXPECT_EQ(ui::windowExStyle(page), uint32_t(ui::WS_EX_CLIENTEDGE));

    QWidget other;
    auto* child = new QWidget(&host);
    ui::setWindowStyle(child, 0x10000000); // some other style bit
    // With both flags false only the parent changes: the style bit set beforehand stays and no
    // extended style is added.
    win->winSetParent(&other, child, false, false);
    EXPECT_EQ(child->parentWidget(), &other);
    EXPECT_EQ(ui::windowStyle(child), 0x10000000u);
    EXPECT_EQ(ui::windowExStyle(child), 0u);
}

TEST_F(clsWindowsTest, OfficeBorderAndMargins)
{
    QLineEdit edit;
    edit.setFrame(false);
    // The result is invalid for a real control as well as for null, so success has to be read from
    // the widget itself.
    EXPECT_FALSE(win->AddOfficeBorder(&edit, 2, 2).isValid());
    EXPECT_TRUE(ui::windowExStyle(&edit) & ui::WS_EX_STATICEDGE);
    EXPECT_TRUE(edit.hasFrame());
    // Two pixels from the inner edge: the line box's own two, no more.
    EXPECT_EQ(edit.textMargins().left(), 2 - ui::LINE_BOX_MARGIN);
    EXPECT_EQ(edit.textMargins().right(), 2 - ui::LINE_BOX_MARGIN);
    win->AddOfficeBorder(&edit);
    // Without explicit margins the font decides, less the two pixels the line box adds itself: a
    // font margin of 5 would give 3, and one of 1 gives 0 rather than -1.
    EXPECT_EQ(edit.textMargins().left(), std::max(0, ui::fontMargin(&edit) - ui::LINE_BOX_MARGIN));
    EXPECT_EQ(edit.textMargins().right(), std::max(0, ui::fontMargin(&edit) - ui::LINE_BOX_MARGIN));
    EXPECT_FALSE(win->AddOfficeBorder(nullptr).isValid());

    QWidget w;
    win->SetBorder(&w, e_BorderStyles(0));
    EXPECT_EQ(ui::windowExStyle(&w), 0u);
    win->SetBorder(&w, STYLE_Transparent);
    EXPECT_EQ(ui::windowExStyle(&w), uint32_t(ui::WS_EX_TRANSPARENT));
}

TEST_F(clsWindowsTest, MinimumSizeHookedOnceAndOverflowRefused)
{
    QWidget form;
    form.resize(600, 500);
    form.show();
    int32_t h = 300, w = 400;
    // The call takes height before width, while QSize takes width first, hence QSize(400, 300)
    // below.
    win->frm_SetMinHeightWidth(&form, h, w);
    win->frm_SetMinHeightWidth(&form, h, w); // hooked twice: no loop, same minimum
    form.resize(100, 100);
    EXPECT_EQ(form.size(), QSize(400, 300));
    int32_t tooWide = 40000;
    try {
        win->frm_SetMinHeightWidth(&form, h, tooWide);
        ADD_FAILURE() << "no overflow";
    } catch (const com::ComError& e) {
        EXPECT_EQ(e.number(), com::ERR_OVERFLOW);
    }
    // The refused call must not be half applied: the minimum from the earlier calls still holds.
    EXPECT_EQ(form.minimumSize(), QSize(400, 300));
    win->frm_ResetMinHeightWidth(&form);
    form.resize(100, 100);
    EXPECT_EQ(form.size(), QSize(100, 100));
}

TEST_F(clsWindowsTest, SystemMenuExtensionHooksOnceAndAsksBeforeClosing)
{
    QWidget w;
    w.show();
    wbn_HookState other = wbn_HookState(2);
    win->frm_ExtendSysMenu(&w, other);
    EXPECT_FALSE(ui::SystemMenuHook::isHooked(&w));
    wbn_HookState hook = iHook, unhook = iUnHook;
    win->frm_ExtendSysMenu(&w, hook);
    win->frm_ExtendSysMenu(&w, hook);
    EXPECT_EQ(w.actions().size(), 1);
    ui::SystemMenuHook::alwaysOnTopAction(&w)->trigger();
    // Two triggers switch the checkable action on and off again, so both the check mark and the
    // window flag must end cleared.
    ui::SystemMenuHook::alwaysOnTopAction(&w)->trigger();
    EXPECT_FALSE(ui::SystemMenuHook::alwaysOnTopAction(&w)->isChecked());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    {
        // Answering No makes systemClose return false and keeps the window open.
        qvtest::ExpectMessageBox no(QMessageBox::No, "Are you sure you wish To exit?");
        EXPECT_FALSE(ui::SystemMenuHook::systemClose(&w));
    }
    EXPECT_TRUE(w.isVisible());
    win->frm_ExtendSysMenu(&w, unhook);
    EXPECT_FALSE(ui::SystemMenuHook::isHooked(&w));
}

} // namespace
