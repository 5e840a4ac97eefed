// The text boxes on real offscreen widgets: their events, in order, whatever changes the text;
// the check on the way out; the input method switch; the length limits.
#include "ui/TextBox.h"
#include "TestEnv.h"
#include "ui/CommandButtonX.h"
#include "ui/KeyCodes.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using ui::TextBox;

class TextBoxTest : public qvtest::Test {
protected:
    TextBoxTest()
    {
        auto* layout = new QVBoxLayout(&form);
        for (auto** b : {&box, &other})
            layout->addWidget(*b = new TextBox(&form));
        layout->addWidget(area = new ui::TextArea(&form));
        layout->addWidget(button = new ui::CommandButtonX("Cancel", &form));
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        // Every event of the first box as a line.
        connect(box, &TextBox::change, [this] { events << "Change " + box->text(); });
        connect(box, &TextBox::keyDown, [this](int& code, int shift) {
            events << QString("KeyDown %1 %2").arg(code).arg(shift);
            if (code == dropCode)
                code = 0;
        });
        connect(box, &TextBox::keyPress, [this](int& ascii) {
            events << QString("KeyPress %1").arg(ascii);
            if (replaceAscii.contains(ascii))
                ascii = replaceAscii.value(ascii);
        });
        connect(box, &TextBox::keyUp, [this](int code, int) { events << QString("KeyUp %1").arg(code); });
        connect(box, &TextBox::gotFocus, [this] { events << "GotFocus"; });
        connect(box, &TextBox::lostFocus, [this] { events << "LostFocus"; });
        connect(box, &TextBox::validate, [this](bool& cancel) {
            events << "Validate";
            cancel = refuse;
        });
    }
    template <class F> static void connect(TextBox* b, F signal, auto fn) { QObject::connect(b, signal, b, fn); }
    void focusOn(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    QWidget form;
    TextBox* box;
    TextBox* other;
    ui::TextArea* area;
    ui::CommandButtonX* button;
    QStringList events;
    int dropCode = -1;
    QHash<int, int> replaceAscii;
    bool refuse = false;
};

TEST_F(TextBoxTest, KeysRaiseTheirEventsInOrderAndTheHandlersDecide)
{
    focusOn(box);
    events.clear();
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(events, QStringList({"KeyDown 65 0", "KeyPress 97", "Change a", "KeyUp 65"}));
    // A character set to another is typed instead; a key code set to 0 goes no further.
    replaceAscii = {{'b', 'B'}, {'c', 0}};
    QTest::keyClicks(box, "bc");
    EXPECT_EQ(box->text(), "aB");
    dropCode = ui::VK_LEFT;
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(box->cursorPosition(), 2);
    // Without the tab stop, Tab comes to the box's keys and moves nothing.
    box->setTabStop(false);
    events.clear();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(events, QStringList({"KeyDown 9 0", "KeyPress 9", "KeyUp 9"}));
    EXPECT_EQ(QApplication::focusWidget(), box);
    // A paste key is a paste: a change, no character.
    QApplication::clipboard()->setText("xy");
    events.clear();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(events, QStringList({"KeyDown 17 2", "KeyDown 86 2", "Change aBxy", "KeyUp 86", "KeyUp 17"}));
}

TEST_F(TextBoxTest, TheCheckOnTheWayOutKeepsTheFocusAndTakesItsClick)
{
    focusOn(box);
    QObject::connect(button, &QAbstractButton::clicked, [this] { events << "Click"; });
    struct Case {
        bool refuse;
        bool causesValidation;
        QStringList events;
        bool stays;
    };
    const Case cases[] = {
        {true, true, {"Validate"}, true},
        {false, true, {"Validate", "LostFocus", "Click"}, false},
        {true, false, {"LostFocus", "Click"}, false},
    };
    for (const Case& c : cases) {
        focusOn(box);
        refuse = c.refuse;
        ui::setCausesValidation(button, c.causesValidation);
        events.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(events, c.events) << c.refuse << c.causesValidation;
        EXPECT_EQ(QApplication::focusWidget() == box, c.stays);
    }
    // A check refused once: the next click is a click again.
    focusOn(box);
    refuse = true;
    ui::setCausesValidation(button, true);
    QTest::mouseClick(button, Qt::LeftButton);
    refuse = false;
    events.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(events, QStringList({"Validate", "LostFocus", "Click"}));
    // The window going to the back and coming forward again is no loss of focus.
    focusOn(box);
    events.clear();
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(events, QStringList());
}

TEST_F(TextBoxTest, TheFirstClickKeepsTheSelectionTheEntryMade)
{
    box->setText("12:34");
    QObject::connect(box, &TextBox::gotFocus, box, [this] { box->selectAll(); });
    focusOn(other);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
    EXPECT_EQ(box->selectedText(), "12:34");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, box->height() / 2));
    EXPECT_FALSE(box->hasSelectedText());
}

TEST_F(TextBoxTest, TheInputMethodSwitchAndTheLengthLimits)
{
    QInputMethodEvent commit;
    commit.setCommitString("ab");
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(box->text(), "ab");
    box->setIMEMode(TextBox::IMEDisable);
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(box->text(), "ab");
    // A limit never leaves half a letter of two, in one line or in many.
    const QString clef = QString::fromUtf8("\xf0\x9d\x84\x9e");
    box->setMaxLength(3);
    box->clear();
    box->insert("a" + clef + clef);
    EXPECT_EQ(box->text(), "a" + clef);
    int changes = 0;
    QObject::connect(area, &ui::TextArea::change, area, [&] { ++changes; });
    area->setMaxLength(4);
    area->insertPlainText("abc" + clef);
    EXPECT_EQ(area->toPlainText(), "abc");
    EXPECT_EQ(changes, 1);
    // Enter in many lines is a line break, whatever the modifier.
    area->clear();
    focusOn(area);
    QTest::keyClick(area, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(area->toPlainText(), "\n");
}

} // namespace
