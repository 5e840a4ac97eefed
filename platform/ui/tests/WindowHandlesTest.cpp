// Centring, embedding, edges, margins, minimum size and the system-menu hook on real widgets.
#include "ui/WindowHandles.h"
#include "ui/LineBox.h"
#include "ui/SystemMenuHook.h"

#include "MessageBoxes.h"
#include "TestEnv.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Applies Win32-style window helpers to plain Qt widgets and reads the result back from Qt's own
// properties, so that both views must agree. The settings that can be undone, the minimum size and
// the system-menu hook, are applied twice and then removed, which shows that repeating them
// neither stacks up nor loses the original state. Message boxes are expected before the call that
// opens them, since that call waits for the answer.
TEST(WindowHandles, CentresOverTheOtherWindowRoundingHalvesToEven)
{
    // The first case gives 100 + (800 - 300) / 2 = 350 and 50 + (600 - 200) / 2 = 250. The last
    // gives (100 - 300) / 2 = -100: a window larger than its target is not held inside it.
    struct Case {
        QRect over;
        QSize size;
        QPoint expected;
    } cases[] = {{{100, 50, 800, 600}, {300, 200}, {350, 250}},
                 {{0, 0, 801, 600}, {200, 100}, {300, 250}}, // 300.5
                 {{0, 0, 803, 600}, {200, 100}, {302, 250}}, // 301.5
                 {{0, 0, 100, 100}, {300, 300}, {-100, -100}}};
    // The window's old position, 7,9, must not affect the result; only its size counts.
    for (const auto& c : cases)
        EXPECT_EQ(ui::centeredPosition(QRect(QPoint(7, 9), c.size), c.over), c.expected);

    QWidget parent, dialog;
    parent.setGeometry(100, 50, 800, 600);
    dialog.resize(300, 200);
    parent.show();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QSize before = ui::screenRect(&dialog).size();
    ui::centerWindowOver(&dialog, &parent);
    const QRect p = ui::screenRect(&parent), d = ui::screenRect(&dialog);
    EXPECT_EQ(d.size(), before);
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    EXPECT_EQ(d.center(), p.center());
    // Either window may be null, and the call must then simply return.
    ui::centerWindowOver(nullptr, &parent);
    ui::centerWindowOver(&dialog, nullptr);
}

TEST(WindowHandles, EmbeddedWindowStaysInsideTheHostAndVisible)
{
    QWidget host;
    host.resize(400, 300);
    host.show();
    auto* page = new QWidget; // a component's top-level window
    page->resize(200, 100);
    page->show();
    ui::setWindowStyle(page, ui::windowStyle(page) | ui::WS_CHILD);
    // Embedding makes the host the page's parent, and with that the owner that deletes it.
    ui::embedWindow(&host, page);
    EXPECT_EQ(page->parentWidget(), &host);
    EXPECT_FALSE(page->isWindow());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->size(), QSize(200, 100));
    EXPECT_TRUE(host.rect().contains(page->geometry()));
    EXPECT_EQ(ui::windowStyle(page), uint32_t(ui::WS_CHILD));
    // Moved by the host, it stays on the host on the screen.
    host.move(300, 200);
    EXPECT_TRUE(ui::screenRect(&host).contains(ui::screenRect(page)));

    // A page that was never shown must not appear merely because it was embedded.
    auto* hidden = new QWidget;
    ui::embedWindow(&host, hidden);
    EXPECT_EQ(hidden->parentWidget(), &host);
    EXPECT_TRUE(hidden->isHidden());
}

TEST(WindowHandles, EdgesAndMarginsOfEditFields)
{
    QLineEdit edit;
    edit.setFrame(false);
    ui::setWindowExStyle(&edit, ui::windowExStyle(&edit) | ui::WS_EX_STATICEDGE);
    EXPECT_TRUE(edit.hasFrame());
    EXPECT_EQ(ui::windowExStyle(&edit), uint32_t(ui::WS_EX_STATICEDGE));
    ui::setEditMargins(&edit, 2, 2);
    // Two pixels from the inner edge: the line box's own two, no more.
    EXPECT_EQ(edit.textMargins().left(), 2 - ui::LINE_BOX_MARGIN);
    EXPECT_EQ(edit.textMargins().right(), 2 - ui::LINE_BOX_MARGIN);
    // A margin of -1 asks for the one derived from the font, less what the line box adds itself
    // and never below 0.
    ui::setEditMargins(&edit, -1, -1);
    EXPECT_EQ(edit.textMargins().left(), std::max(0, ui::fontMargin(&edit) - ui::LINE_BOX_MARGIN));
    EXPECT_GT(ui::fontMargin(&edit), 0);

    QFrame frame;
    ui::setWindowExStyle(&frame, ui::WS_EX_CLIENTEDGE);
    EXPECT_EQ(frame.frameShadow(), QFrame::Sunken);
    EXPECT_NE(frame.frameShape(), QFrame::NoFrame);
}

// A time field of the design's 43 pixels with a frame and margins of two keeps room for its widest
// time; a box too narrow for it grows to the right, and keeps growing with its font.
TEST(LineBox, KeepsRoomForItsWidestTextFromItsPlace)
{
    QWidget form;
    QLineEdit time(&form);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setPointSizeF(9);
    time.setFont(fixed);
    time.setGeometry(98, 2, 43, 17);
    ui::setWindowExStyle(&time, ui::WS_EX_STATICEDGE);
    ui::setEditMargins(&time, 2, 2);
    // The text is kept on the widget as a property, so the room can be worked out again after
    // later changes of size or font.
    ui::keepRoomFor(&time, QStringLiteral("00:00"));
    EXPECT_EQ(time.property("qvWidestText").toString(), "00:00");
    EXPECT_GE(ui::textRoom(&time), time.fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
    EXPECT_EQ(time.pos(), QPoint(98, 2));

    time.setGeometry(98, 2, 20, 17); // the design's size again, now far too small
    EXPECT_EQ(time.pos(), QPoint(98, 2));
    EXPECT_GE(ui::textRoom(&time), time.fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
    // Going from 9 to 14 points widens the text, and the box must follow with its left edge still
    // at 98.
    fixed.setPointSizeF(14);
    time.setFont(fixed);
    EXPECT_GE(ui::textRoom(&time), time.fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
    EXPECT_EQ(time.x(), 98);
}

TEST(WindowHandles, MinimumTrackSizeHoldsAndComesBack)
{
    QWidget w;
    w.setMinimumSize(10, 10);
    w.resize(500, 400);
    w.show();
    ui::setMinimumTrackSize(&w, QSize(400, 300));
    ui::setMinimumTrackSize(&w, QSize(400, 300)); // twice on one window: still one hook
    w.resize(100, 100);
    EXPECT_EQ(w.size(), QSize(400, 300));
    // The minimum from before the first call comes back. Had the second call saved the one it
    // found, this would give 400 by 300.
    ui::resetMinimumTrackSize(&w);
    EXPECT_EQ(w.minimumSize(), QSize(10, 10));
    w.resize(100, 100);
    EXPECT_EQ(w.size(), QSize(100, 100));
}

TEST(SystemMenuHook, TopmostToggleAndCloseQuestion)
{
    QWidget w;
    w.show();
    ASSERT_TRUE(ui::SystemMenuHook::hook(&w));
    EXPECT_TRUE(ui::SystemMenuHook::hook(&w)); // hooked twice: nothing more
    EXPECT_EQ(w.actions().size(), 1);
    QAction* onTop = ui::SystemMenuHook::alwaysOnTopAction(&w);
    ASSERT_TRUE(onTop);
    EXPECT_EQ(onTop->text(), "Always On Top");

    onTop->trigger();
    EXPECT_TRUE(onTop->isChecked());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt hides a window when its flags change, so the toggle has to show it again.
    EXPECT_TRUE(w.isVisible());
    // The return value is the new state, here off.
    EXPECT_FALSE(ui::SystemMenuHook::toggleAlwaysOnTop(&w));
    EXPECT_FALSE(onTop->isChecked());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);

    {
        qvtest::ExpectMessageBox box(QMessageBox::No, "Are you sure you wish To exit?");
        // The answer No makes systemClose return false and leaves the window open.
        EXPECT_FALSE(ui::SystemMenuHook::systemClose(&w));
        EXPECT_EQ(box.title(), "Confirm Close");
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
    }
    EXPECT_TRUE(w.isVisible());
    // The program's own close asks nothing.
    EXPECT_TRUE(w.close());
    // The close above hid the window, so it is shown again for the Yes case.
    w.show();
    {
        qvtest::ExpectMessageBox box(QMessageBox::Yes);
        EXPECT_TRUE(ui::SystemMenuHook::systemClose(&w));
    }
    EXPECT_FALSE(w.isVisible());

    ui::SystemMenuHook::unhook(&w);
    EXPECT_FALSE(ui::SystemMenuHook::isHooked(&w));
    EXPECT_TRUE(w.actions().isEmpty());
    w.show();
    // Once unhooked, the window closes without a question and the call still returns true.
    EXPECT_TRUE(ui::SystemMenuHook::systemClose(&w));

    auto* hooked = new QWidget; // destroyed while hooked: the hook goes with it
    ui::SystemMenuHook::hook(hooked);
    delete hooked;
}

} // namespace
