// The command button on real offscreen widgets: click, mnemonic, colours, pointer, keys.
#include "ui/CommandButtonX.h"
#include "MessageBoxes.h"
#include "TestEnv.h"
#include "vb/Colors.h"
#include "vb/Screen.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using ui::CommandButtonX;

// Shows a small dialog with two command buttons and checks how they react to mouse, keyboard,
// colours and pointer settings. The constructor leaves the dialog shown and the first button
// focused, and the tests build on that state. Key tests count clicks through signal spies, look
// tests render a button to an image and compare pixels, and colour tests read the palette. Where a
// rule must hold outside a dialog, the test makes its own plain window.
class CommandButtonXTest : public qvtest::Test {
protected:
    CommandButtonXTest()
    {
        auto* layout = new QVBoxLayout(&form);
        ok = new CommandButtonX("&Save", &form);
        cancel = new CommandButtonX("Cancel", &form);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        form.show();
        form.activateWindow();
        // Lets the show and activation events be handled before the focus is set.
        QApplication::processEvents();
        ok->setFocus(); // shortcuts go to the window that has the focus
    }
    QDialog form;
    // Both buttons are children of form, which deletes them.
    CommandButtonX* ok;
    CommandButtonX* cancel;
};

TEST_F(CommandButtonXTest, ClicksOnlyWhenEnabledByMouseMnemonicAndCancel)
{
    QSignalSpy clicks(ok, &QAbstractButton::clicked);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(qvtest::waitUntil([&] { return clicks.count() == 2; })); // a mnemonic animates the press
    ok->setEnabled(false);
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
    // Still the two clicks from before: neither the mouse nor the mnemonic reaches a disabled
    // button.
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(ok->caption(), "&Save");

    QSignalSpy cancels(cancel, &QAbstractButton::clicked);
    cancel->setCancel(true);
    // A disabled widget cannot take the focus, so the button is enabled before setFocus.
    ok->setEnabled(true);
    ok->setFocus();
    // The key goes to the other button, so a click on Cancel shows that Escape works from
    // elsewhere in the form.
    QTest::keyClick(ok, Qt::Key_Escape);
    EXPECT_EQ(cancels.count(), 1);
    cancel->setCancel(false);
    QTest::keyClick(ok, Qt::Key_Escape);
    EXPECT_EQ(cancels.count(), 1);

    // Default answers Enter in any form, not only in a dialog.
    QWidget plain;
    auto* save = new CommandButtonX("Save", &plain);
    auto* other = new CommandButtonX("Other", &plain);
    plain.show();
    plain.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&plain));
    // With the focus on the other button, Enter can reach Save only because it is the default.
    other->setFocus();
    QSignalSpy saves(save, &QAbstractButton::clicked);
    save->setDefault(true);
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(saves.count(), 1);
    save->setDefault(false);
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(saves.count(), 1);

    // As in a dialog: a widget that takes Enter keeps it, one that does not hands it on.
    save->setDefault(true);
    auto* editor = new QPlainTextEdit(&plain);
    auto* field = new QLineEdit(&plain);
    // Children added to a window already shown stay hidden until shown themselves, and a hidden
    // widget gets no focus.
    editor->show();
    field->show();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(saves.count(), 1);
    // The editor used the key for a line break, so the count above stayed at 1.
    EXPECT_EQ(editor->toPlainText(), "\n");
    field->setFocus();
    // The keypad's Enter is a different key code from Return and has to work as well.
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(saves.count(), 2);
    // With Shift held, Return does not press the default button.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(saves.count(), 2);
}

TEST_F(CommandButtonXTest, BorderStyleFourIsAFlatFaceInALineOfTheBorderColour)
{
    ok->setBorderStyle(4);
    ok->setBorderColor(QColor(0x12, 0x34, 0x56));
    ok->setBackColor(QColor(0xFF, 0xFF, 0xC0));
    const QImage face = ok->grab().toImage();
    // The very corner has the border colour, so the outline is square and not rounded.
    EXPECT_EQ(face.pixelColor(0, 0), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(face.pixelColor(face.width() - 1, face.height() / 2), QColor(0x12, 0x34, 0x56));
    // Three pixels in from the left and near the bottom is inside the line and clear of the
    // caption.
    EXPECT_EQ(face.pixelColor(3, face.height() - 3), QColor(0xFF, 0xFF, 0xC0));
}

// The outer two pixels of a button's face: where the style draws the default button's outline.
QList<QRgb> outline(QWidget* button)
{
    const QImage face = button->grab().toImage();
    // Pixels are gathered row by row, so two rings can be compared only when the buttons have the
    // same size. A face of 10 by 6 gives 60 - 6 * 2 = 48 pixels.
    QList<QRgb> ring;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (x < 2 || y < 2 || x >= face.width() - 2 || y >= face.height() - 2)
                ring << face.pixel(x, y);
    return ring;
}

TEST_F(CommandButtonXTest, OnlyTheDefaultButtonLooksDefaultWhereverTheFocusIs)
{
    // Taken while this button has neither the focus nor the default, as the look to compare with.
    const QList<QRgb> plain = outline(cancel);
    ok->setDefault(true);
    const QList<QRgb> asDefault = outline(ok);
    QTest::keyClick(ok, Qt::Key_Tab); // the focus moves by keyboard, so the style shows it
    ASSERT_TRUE(cancel->hasFocus());
    // In a dialog Qt gives the default look to a focused auto-default push button; here the
    // outline must not follow the focus.
    EXPECT_EQ(outline(cancel), plain);
    EXPECT_NE(outline(cancel), asDefault);
    EXPECT_EQ(outline(ok), asDefault);
    // The focus still shows, inside the face.
    const QImage focused = cancel->grab().toImage();
    cancel->clearFocus();
    // The whole face differs with and without the focus although the outline did not, so the focus
    // mark lies further in.
    EXPECT_NE(cancel->grab().toImage(), focused);
}

TEST_F(CommandButtonXTest, ADisabledButtonLooksDisabledWhateverItsColours)
{
    // The low byte is red: 0x00C0FFFF has red FF, green FF and blue C0.
    ok->setBackColor(vb::toQColor(0x00C0FFFF));
    ok->setForeColor(vb::toQColor(0x000000C0));
    const QPalette p = ok->palette();
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Button), QColor(0xFF, 0xFF, 0xC0));
    // The face colour applies to the disabled state too, but the text keeps the form's disabled
    // colour, so the button still looks disabled.
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::ButtonText), QColor(0xC0, 0, 0));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::ButtonText),
              form.palette().color(QPalette::Disabled, QPalette::ButtonText));
}

TEST_F(CommandButtonXTest, KeyHandlerCanStopTheButtonsOwnKeys)
{
    QSignalSpy clicks(ok, &QAbstractButton::clicked);
    QList<int> downs, chars;
    // -1 leaves the key code alone; 0 or more is written back into it.
    int replace = -1;
    QObject::connect(ok, &CommandButtonX::keyDown, [&](int& code, int) {
        downs << code;
        if (replace >= 0)
            code = replace;
    });
    QObject::connect(ok, &CommandButtonX::keyPress, [&](int& a) { chars << a; });
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    replace = 0;
    QTest::keyClick(ok, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    replace = -1;
    QTest::keyClick(ok, Qt::Key_Tab); // heard before the focus moves on
    // The second space is noted before its code is set to 0, so it appears here, but it gives no
    // click and is missing from the characters below.
    EXPECT_EQ(downs, QList<int>({32, 32, 9}));
    EXPECT_EQ(chars, QList<int>({32, 9}));
}

TEST_F(CommandButtonXTest, ColoursPointerAndMouseEnter)
{
    ok->setBackColor(vb::toQColor(0x00C0FFFF));
    ok->setForeColor(vb::toQColor(0x000000C0));
    EXPECT_EQ(ok->palette().color(QPalette::Button), QColor(0xFF, 0xFF, 0xC0));
    EXPECT_EQ(ok->palette().color(QPalette::ButtonText), QColor(0xC0, 0, 0));

    QPixmap hand(32, 32);
    hand.fill(Qt::black);
    // The icon comes first, because the custom pointer shows it.
    ok->setMouseIcon(hand);
    ok->setMousePointer(vb::vbCustom);
    EXPECT_EQ(ok->cursor().shape(), Qt::BitmapCursor);
    ok->setMousePointer(vb::vbHourglass);
    EXPECT_EQ(ok->cursor().shape(), Qt::WaitCursor);
    ok->setMousePointer(vb::vbDefault);
    EXPECT_EQ(ok->cursor().shape(), Qt::ArrowCursor);

    QSignalSpy enters(ok, &CommandButtonX::mouseEnter);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    // sendEvent delivers at once, so the signal can be counted without waiting and without a real
    // pointer.
    QApplication::sendEvent(ok, &enter);
    EXPECT_EQ(enters.count(), 1);
}

} // namespace
