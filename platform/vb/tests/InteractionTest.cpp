// MsgBox and InputBox on real dialogs answered by the harness, SendKeys into real widgets,
// the hourglass, twips and colours.
#include "vb/Interaction.h"
#include "MessageBoxes.h"
#include "VbTestSupport.h"
#include "vb/Colors.h"
#include "vb/Screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using vbtest::errorOf;

// Runs the calls that face the user against real Qt dialogs, widgets and cursors. MsgBox and
// InputBox return only once their dialog is answered, so each test first creates the object that
// will answer, then makes the call, then looks at what was seen. SendKeys needs an active window
// and a focused field before it types. The remaining tests compare pointer, twips and colour
// results with what Qt itself reports.
TEST(VbInteraction, MsgBoxAnswersByItsButtons)
{
    struct Case {
        int32_t style;
        QMessageBox::StandardButton press;
        int32_t answer;
        QMessageBox::Icon icon;
    };
    // A style is one button set combined with an icon, a default button or a modality. The answer
    // follows the button pressed, not the default: vbDefaultButton2 with Yes pressed still gives
    // vbYes.
    const Case cases[] = {
        {vb::vbOKOnly, QMessageBox::Ok, vb::vbOK, QMessageBox::NoIcon},
        {vb::vbOKCancel | vb::vbInformation, QMessageBox::Cancel, vb::vbCancel, QMessageBox::Information},
        {vb::vbAbortRetryIgnore | vb::vbCritical, QMessageBox::Ignore, vb::vbIgnore, QMessageBox::Critical},
        {vb::vbYesNoCancel | vb::vbQuestion, QMessageBox::No, vb::vbNo, QMessageBox::Question},
        {vb::vbYesNo | vb::vbExclamation | vb::vbDefaultButton2, QMessageBox::Yes, vb::vbYes, QMessageBox::Warning},
        {vb::vbRetryCancel | vb::vbSystemModal, QMessageBox::Retry, vb::vbRetry, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        // Made before MsgBox, which would otherwise wait with nobody to answer, and anew for each
        // row, so that seen() and icon() speak of this box alone.
        qvtest::ExpectMessageBox box(c.press, "Save changes?");
        EXPECT_EQ(vb::MsgBox("Save changes?", c.style, "Quorvale"), c.answer) << c.style;
        EXPECT_TRUE(box.seen());
        EXPECT_EQ(box.icon(), c.icon) << c.style;
        EXPECT_EQ(box.title(), "Quorvale");
    }
}

TEST(VbInteraction, MsgBoxTitleDefaultsToTheApplicationAndLinesBreak)
{
    QCoreApplication::setApplicationName("qvShell");
    qvtest::ExpectMessageBox box(QMessageBox::Ok);
    // The CR LF pair has to arrive as one line feed, not as two breaks.
    vb::MsgBox("one\r\ntwo");
    EXPECT_EQ(box.title(), "qvShell");
    EXPECT_EQ(box.text(), "one\ntwo");
}

TEST(VbInteraction, InputBoxGivesTheTextOrEmptyOnCancel)
{
    {
        // This runs while InputBox is still waiting, so it sees the dialog as the user would and
        // then closes it with OK.
        qvtest::ExpectDialog dlg([](QDialog* d) {
            auto* in = qobject_cast<QInputDialog*>(d);
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(in->labelText(), "Name?");
            EXPECT_EQ(in->windowTitle(), "Title");
            EXPECT_EQ(in->textValue(), "default");
            in->setTextValue("typed");
            in->accept();
        });
        EXPECT_EQ(vb::InputBox("Name?", "Title", "default"), "typed");
        EXPECT_TRUE(dlg.seen());
    }
    {
        // On cancel the default text is dropped as well; it does not come back as the answer.
        qvtest::ExpectDialog dlg([](QDialog* d) { d->reject(); });
        EXPECT_EQ(vb::InputBox("Name?", "Title", "default"), "");
    }
}

TEST(VbInteraction, SendKeysTypesIntoTheFocusAndTabMovesOn)
{
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    // Qt's tab order follows creation order, so {TAB} leads from first to second.
    auto* first = new QLineEdit(&w);
    auto* second = new QLineEdit(&w);
    layout->addWidget(first);
    layout->addWidget(second);
    w.show();
    QApplication::setActiveWindow(&w);
    // A widget has focus only in the active window, so this wait comes before setFocus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    first->setFocus();
    ASSERT_TRUE(qvtest::waitUntil([&] { return first->hasFocus(); }));
    // "ab" goes into the first field and {TAB} moves on. There c is typed, +{HOME} (Shift+Home)
    // selects it, X replaces it and {x 2} types two more: Xxx.
    vb::SendKeys("ab{TAB}c+{HOME}X{x 2}");
    ASSERT_TRUE(qvtest::waitUntil([&] { return second->text() == "Xxx"; })) << second->text().toStdString();
    EXPECT_EQ(first->text(), "ab");
    // An unclosed brace and an unknown key name both raise error 5.
    EXPECT_EQ(errorOf([] { vb::SendKeys("{TAB"); }), 5);
    EXPECT_EQ(errorOf([] { vb::SendKeys("{NOSUCHKEY}"); }), 5);
}

TEST(VbScreen, HourglassGuardRestoresOnEveryPath)
{
    // The checks below read Qt's override cursor, so none may be left over at the start.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        vb::HourglassGuard outer;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            vb::HourglassGuard inner;
            EXPECT_EQ(vb::Screen::mousePointer(), vb::vbHourglass);
        }
        // The inner guard has ended, yet the pointer that the outer one set must still stand.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Unwinding destroys the outer guard before the handler is entered, so the pointer is
        // already restored after the catch.
        throw std::runtime_error("failure inside");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(vb::Screen::mousePointer(), vb::vbDefault);
    // Setting a pointer twice leaves one override to lift.
    vb::Screen::setMousePointer(vb::vbHourglass);
    // Qt stacks override cursors, so a second push would need a second restore; this call has to
    // replace the first.
    vb::Screen::setMousePointer(vb::vbIbeam);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    vb::Screen::setMousePointer(vb::vbDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(VbScreen, TwipsFollowTheLogicalDpi)
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    // An inch has 1440 twips, so the result is the screen's dots per inch.
    EXPECT_EQ(vb::twipsToPixelsX(1440), qRound(dpi));
    EXPECT_EQ(vb::pixelsToTwipsX(qRound(dpi)), 1440);
    // The fixed numbers hold only at 96 dpi, where a pixel is 1440 / 96 = 15 twips: 7580 / 15 =
    // 505.3, which gives 505.
    if (qFuzzyCompare(dpi, 96.0)) {
        EXPECT_EQ(vb::twipsToPixelsX(7580), 505);
        EXPECT_EQ(vb::twipsToPixelsY(15), 1);
        EXPECT_EQ(vb::Screen::twipsPerPixelX(), 15);
    }
}

TEST(VbColors, ColourNumbersAndSystemColours)
{
    // Red sits in the lowest byte: D6 is red, E0 green and CF blue, the reverse of Qt's order.
    EXPECT_EQ(vb::toQColor(0x00CFE0D6), QColor(0xD6, 0xE0, 0xCF));
    EXPECT_EQ(vb::fromQColor(QColor(0xD6, 0xE0, 0xCF)), 0x00CFE0D6);
    EXPECT_EQ(vb::RGB(255, 0, 0), vb::vbRed);
    const QPalette p = QApplication::palette();
    // A system colour is no fixed value; it is looked up in the application's palette.
    EXPECT_EQ(vb::toQColor(vb::vbButtonFace), p.color(QPalette::Button));
    EXPECT_EQ(vb::toQColor(vb::vbWindowBackground), p.color(QPalette::Base));
    EXPECT_EQ(vb::toQColor(vb::vbWindowText), p.color(QPalette::Text));
    EXPECT_EQ(vb::toQColor(vb::vbHighlight), p.color(QPalette::Highlight));
    // The high bit marks a system colour. An index with no counterpart gives an invalid QColor,
    // which a caller can tell from black.
    EXPECT_FALSE(vb::toQColor(static_cast<int32_t>(0x80000063)).isValid());
    // A system colour read back is a plain colour number.
    EXPECT_EQ(vb::fromQColor(vb::toQColor(vb::vbButtonFace)) & 0x80000000, 0);
}
