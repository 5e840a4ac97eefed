// The browse box on real offscreen widgets: typing, the key filter, the locked mode and the dialogs.
#include "ui/BrowseBox.h"
#include "MessageBoxes.h"
#include "TestEnv.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Drives a browse box through simulated keys, clicks and file dialogs and checks its text, its
// signals and the way it sets up each dialog. A DialogAnswer has to be in place before the box
// opens a dialog, because that call returns only once the dialog is closed; the answer then holds
// what the dialog looked like. Files and folders are made under the test's own environment. The
// filter conversion needs no widget and is tested apart from the fixture.
class BrowseBoxTest : public qvtest::Test {
protected:
    ui::BrowseBox box;
};

// Answers the next file dialog with `path`, or cancels it when path is empty; notes its modes.
struct DialogAnswer {
    // These fields are filled while the dialog is open, so read them only after browse or the
    // click has returned.
    QFileDialog::FileMode fileMode{};
    QFileDialog::AcceptMode acceptMode{};
    QStringList filters;
    QString suffix;
    QString directory;
    // Declared last, so it is built after the fields its callback writes and destroyed before
    // them. The callback holds this, so the object must stay where it is.
    qvtest::ExpectDialog expect;

    explicit DialogAnswer(const QString& path)
        : expect([this, path](QDialog* d) {
              auto* fd = qobject_cast<QFileDialog*>(d);
              ASSERT_NE(fd, nullptr);
              // Noted before the answer is given, so a cancelled dialog reports its settings too.
              fileMode = fd->fileMode();
              acceptMode = fd->acceptMode();
              filters = fd->nameFilters();
              suffix = fd->defaultSuffix();
              directory = fd->directory().absolutePath();
              if (path.isEmpty()) {
                  fd->reject();
                  return;
              }
              // As a user types the path into the dialog's name box.
              auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
              // The box is part of Qt's own widget dialog; a native dialog would have no such
              // child and fail here.
              ASSERT_NE(name, nullptr);
              name->setText(path);
              // QFileDialog makes done protected, but it is public in QDialog. The call is
              // virtual, so the file dialog's own version still runs.
              static_cast<QDialog*>(fd)->done(QDialog::Accepted);
          })
    {
    }
};

TEST_F(BrowseBoxTest, TypedKeysPassTheFilterWhichCanDropOrReplaceThem)
{
    QObject::connect(&box, &ui::BrowseBox::KeyPress, [](int16_t& key) {
        // The handler changes the key in place: 0 drops it, and another value is typed instead.
        if (key == '*')
            key = 0;
        else if (key == 'x')
            key = 'y';
    });
    QSignalSpy changes(&box, &ui::BrowseBox::Change);
    QTest::keyClicks(box.lineEdit(), "a*x/");
    EXPECT_EQ(box.text(), "ay/");
    // Of the four keys, a, y and / reach the text; the dropped star causes no Change.
    EXPECT_EQ(changes.count(), 3);
    // Editing keys are no typed characters: the filter never sees them.
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "ay");
}

TEST_F(BrowseBoxTest, LockedBoxTakesNoTypingButItsBrowseButtonChoosesAFolder)
{
    box.setLocked(true);
    QTest::keyClicks(box.lineEdit(), "abc");
    EXPECT_EQ(box.text(), "");

    const QString folder = env.path("chosen");
    QDir().mkpath(folder);
    QSignalSpy changes(&box, &ui::BrowseBox::Change);
    // Must exist before the click, which runs the whole dialog before it returns.
    DialogAnswer answer(folder);
    QTest::mouseClick(box.browseButton(), Qt::LeftButton);
    // No mode was set, so this also shows that a new box chooses folders.
    EXPECT_EQ(answer.fileMode, QFileDialog::Directory);
    EXPECT_EQ(box.text().toStdString(), folder.toStdString());
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(BrowseBoxTest, LockedBoxReadsAsAReadOnlyFieldWhoseTextCanStillBeCopied)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* before = new QLineEdit(&form);
    auto* locked = new ui::BrowseBox(&form);
    auto* after = new QLineEdit(&form);
    // A braced list needs one element type, hence the casts.
    for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(locked), static_cast<QWidget*>(after)})
        layout->addWidget(w);
    locked->setText("/data/vale");
    locked->setLocked(true);
    form.show();
    form.activateWindow();
    // Keyboard focus works only in an active window, so the focus checks below would mean nothing
    // without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    const QPalette look = locked->lineEdit()->palette();
    // Locked, the field takes the form's window colour in place of the usual text background.
    EXPECT_EQ(look.color(QPalette::Base), form.palette().color(QPalette::Window));
    // Tab passes the text by: the browse button is the box's one stop.
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(locked->browseButton()->hasFocus());
    QTest::keyClick(locked->browseButton(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    // Focus given to the box as a whole also goes to the button while it is locked.
    locked->setFocus();
    EXPECT_TRUE(locked->browseButton()->hasFocus());
    // A click still selects the text for copying; typing and cutting change nothing.
    QTest::mouseDClick(locked->lineEdit(), Qt::LeftButton);
    EXPECT_TRUE(locked->lineEdit()->hasFocus());
    locked->lineEdit()->selectAll();
    QTest::keyClick(locked->lineEdit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/data/vale");
    QTest::keyClick(locked->lineEdit(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClicks(locked->lineEdit(), "x");
    EXPECT_EQ(locked->text(), "/data/vale");

    // Unlocked, the box is an ordinary field again.
    locked->setLocked(false);
    // Unlocking has to undo both changes, the background colour and the skipped tab stop.
    EXPECT_EQ(locked->lineEdit()->palette().color(QPalette::Base), form.palette().color(QPalette::Base));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(locked->lineEdit()->hasFocus());
}

TEST_F(BrowseBoxTest, TheDialogOpensAtThePathInTheBoxOrInTheHomeFolder)
{
    const QString home = QDir::homePath();
    ASSERT_TRUE(home.startsWith(env.path(""))); // the test's own home folder
    const QString exports = env.path("exports");
    QDir().mkpath(exports);
    // An absolute path opens its nearest existing folder: from exports/new/deeper the last two
    // parts fall away and exports is left. For files the name is dropped first, unless the path is
    // itself a folder. Empty and relative paths open the home folder, and a path with no existing
    // part ends at the root.
    const struct {
        ui::BrowseBox::Mode mode;
        QString text;
        QString opens;
    } cases[] = {
        {ui::BrowseBox::Mode::Folder, "", home},
        {ui::BrowseBox::Mode::Folder, exports, exports},
        {ui::BrowseBox::Mode::Folder, exports + "/new/deeper", exports}, // not made yet: its nearest folder
        {ui::BrowseBox::Mode::Folder, "relative/folder", home},
        {ui::BrowseBox::Mode::SaveFile, "", home},
        {ui::BrowseBox::Mode::SaveFile, exports + "/week.txt", exports},
        {ui::BrowseBox::Mode::SaveFile, exports + "/gone/week.txt", exports},
        {ui::BrowseBox::Mode::SaveFile, exports, exports},
        {ui::BrowseBox::Mode::SaveFile, "week.txt", home},
        {ui::BrowseBox::Mode::OpenFile, "/nowhere/at/all.txt", "/"},
    };
    for (const auto& c : cases) {
        box.setMode(c.mode);
        box.setText(c.text);
        // The braces matter: with parentheses this line would declare a function. The empty path
        // cancels the dialog, which is why browse returns false.
        DialogAnswer answer{QString()};
        EXPECT_FALSE(box.browse());
        EXPECT_EQ(answer.directory.toStdString(), c.opens.toStdString()) << c.text.toStdString();
    }
}

TEST_F(BrowseBoxTest, CancelledDialogLeavesTheText)
{
    box.setText("/somewhere");
    DialogAnswer answer{QString()};
    EXPECT_FALSE(box.browse());
    EXPECT_EQ(box.text(), "/somewhere");
}

TEST_F(BrowseBoxTest, SaveModeOffersTheFiltersAndTheDefaultExtension)
{
    box.setMode(ui::BrowseBox::Mode::SaveFile);
    box.setFilter("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    box.setDefaultExtension("txt");
    const QString file = env.path("out.txt");
    DialogAnswer answer(file);
    EXPECT_TRUE(box.browse());
    EXPECT_EQ(answer.acceptMode, QFileDialog::AcceptSave);
    // Label and pattern pairs become Qt's form. The pattern *.* turns into *, since in Qt it would
    // leave out names without a dot.
    EXPECT_EQ(answer.filters, QStringList({"Text Files (*.txt)", "All Files (*)"}));
    EXPECT_EQ(answer.suffix, "txt");
    EXPECT_EQ(box.text().toStdString(), file.toStdString());
    EXPECT_FALSE(QFile::exists(file)); // choosing a file to save writes nothing
}

TEST(BrowseBoxFilter, SystemFiltersBecomeQtFilters)
{
    // A label that already shows its pattern does not get it twice, semicolons between patterns
    // become spaces, and a filter already in Qt's form passes unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Excel Workbook (*.xlsx)|*.xlsx", "Excel Workbook (*.xlsx)"},
        {"Text|*.txt;*.csv", "Text (*.txt *.csv)"},
        {"Text Files (*.txt);;All (*)", "Text Files (*.txt);;All (*)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::BrowseBox::qtFilter(c.in), c.out) << c.in;
}

} // namespace
