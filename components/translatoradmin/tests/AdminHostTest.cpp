// The Translator page inside the real Administration page: listed by the component manager,
// docked by the host, its choice written inside the host's registry transaction, which Save
// keeps (telling that a restart is needed) and Cancel undoes.
#include "DataFile.h"
#include "MessageBoxes.h"
#include "QuorvalePages.h"
#include "QuorvaleSettings.h"
#include "TestEnv.h"
#include "TestSession.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the main window. Its page pointer doubles as the tests' sign of whether the
// Administration page is still open.
class MainWindow : public com::ComObject<IQuorvalePageEvents> {
public:
    com::ComPtr<IQuorvalePage> page;
    void TopPageResized() override {}
    void RefreshExportsMenu() override {}
    void ClosePage() override
    {
        // The member is cleared before the page is told to close, so a second ClosePage arriving
        // meanwhile finds null and does nothing. The local copy keeps the page alive during the
        // call.
        if (const auto p = page) {
            page = nullptr;
            p->ClosePage();
        }
    }
    void RefreshPages() override {}
};

class AdminHostTest : public qvtest::Test {
protected:
    AdminHostTest()
    {
        session = com::make<qvtest::TestSession, IQuorvaleGlobalSession>();
        test = static_cast<qvtest::TestSession*>(session.get());
        test->useSettings(newSettings());
        daoErrors = com::make<qvtest::TestErrorStack>();
        qvtest::DataFile(env.dataFolder()).openFor(*test, daoErrors);
        mainWindow = com::make<MainWindow>();
        container.resize(900, 640);
        // The container has to be visible: a Translator page inside a hidden parent counts as
        // hidden too and would store no choice.
        container.show();
    }
    ~AdminHostTest() override
    {
        // The page is released and pending events are handled while the container and the session
        // still exist.
        mainWindow->page = nullptr;
        QApplication::processEvents();
    }
    static com::ComPtr<IQValeSettingsMgr> newSettings()
    {
        return com::CreateObject<IQValeSettingsMgr>(QStringLiteral("qvSettings.CServer"));
    }
    // Reads through a new settings object each time, not the one the page wrote through.
    QString stored() { return newSettings()->GetUserSetting(session, SETTING_TRANSLATION_FILE).toString(); }

    // Opens the Administration page as the main window does and chooses the Translator row.
    QWidget* openTranslator()
    {
        auto page = com::CreateObject<IQuorvalePageRefSupplier>(QStringLiteral("qvAdmin.CServer"))
                        ->GetQuorvalePageObject(session, 1);
        mainWindow->page = page;
        host = page->PageHandle();
        host->setParent(&container);
        host->setGeometry(0, 0, container.width(), container.height());
        host->show();
        page->HookEvents(mainWindow, QString());
        page->SetupPage();
        auto* grid = host->findChild<ui::FlexGrid*>("vgOptions");
        for (int r = 0; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 0).trimmed() == "Translator")
                QTest::mouseClick(grid->viewportOf(r), Qt::LeftButton, {}, grid->cellRect(r, 0).center());
        QWidget* docked = host->findChild<QWidget*>("fAdminPage");
        // Null when the row was not found or the page did not appear, which the tests check first.
        return docked && docked->isVisible() ? docked : nullptr;
    }
    // Clicks near the left edge, where the option's mark is. The options are wide, and their
    // middle may lie beyond the text, where Qt does not accept a click.
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
    ui::CommandButtonX* button(const char* name) { return host->findChild<ui::CommandButtonX*>(name); }

    com::ComPtr<IQuorvaleGlobalSession> session;
    qvtest::TestSession* test = nullptr;
    com::ComPtr<qvtest::TestErrorStack> daoErrors;
    com::ComPtr<MainWindow> mainWindow;
    QWidget container;
    QWidget* host = nullptr;
};

TEST_F(AdminHostTest, AChoiceSavedInTheHostIsKeptAndWantsARestart)
{
    QWidget* page = openTranslator();
    ASSERT_TRUE(page);
    // With no stored choice and no translation file in the program folder, SetupType falls back to
    // option 0.
    EXPECT_TRUE(page->findChild<QRadioButton*>("optTranslator_0")->isChecked());
    click(page->findChild<QRadioButton*>("optTranslator_1"));
    // The value is already there before OK is clicked.
    EXPECT_EQ(stored(), "1");
    {
        // The expectation is set up before the click, because a message box holds up the click
        // until it is answered.
        qvtest::ExpectMessageBox box(QMessageBox::Ok, "restarted");
        click(button("cmdOk"));
        EXPECT_TRUE(box.seen());
    }
    EXPECT_FALSE(mainWindow->page);
    EXPECT_EQ(stored(), "1");
    EXPECT_TRUE(test->frames().isEmpty());
}

TEST_F(AdminHostTest, AChoiceCancelledInTheHostIsUndone)
{
    QWidget* page = openTranslator();
    ASSERT_TRUE(page);
    // Two choices are made so that Cancel has to go back past both: the setting ends empty, not at
    // 2.
    click(page->findChild<QRadioButton*>("optTranslator_2"));
    click(page->findChild<QRadioButton*>("optTranslator_1"));
    EXPECT_EQ(stored(), "1");
    {
        qvtest::ExpectMessageBox box(QMessageBox::Ok, "Discard *ALL* modifications made");
        click(button("cmdCancel"));
        EXPECT_TRUE(box.seen());
    }
    EXPECT_FALSE(mainWindow->page);
    EXPECT_EQ(stored(), "");
    EXPECT_TRUE(test->frames().isEmpty());
}

} // namespace
