// The administration component: the Administration page with its host form over fixture pages
// and the real lookups pages, and the Display page, on real offscreen windows over a real data
// file and the real settings manager on a temporary registry store.
#include "ComErrors.h"
#include "DataFile.h"
#include "MessageBoxes.h"
#include "QuorvaleAdmin.h"
#include "QuorvaleExports.h"
#include "QuorvalePages.h"
#include "QuorvaleTextSupplier.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "TextFit.h"
#include "com/Factory.h"
#include "qvAdmin.h"
#include "ui/CommandButtonX.h"
#include "ui/FlexGrid.h"

#include <QApplication>
#include <QColorDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using qvtest::errorOf;
using qvtest::ExpectDialog;
using qvtest::ExpectMessageBox;

// The main window as the Administration page sees it: it closes the page on ClosePage as the
// shell does, and records every call.
class MainWindow : public com::ComObject<IQuorvalePageEvents> {
public:
    // Tests compare this with exact lists, so the order and number of calls count. open() empties
    // it after the set-up.
    QStringList calls;
    com::ComPtr<IQuorvalePage> page;

    void TopPageResized() override { calls << "TopPageResized"; }
    void RefreshExportsMenu() override { calls << "RefreshExportsMenu"; }
    void ClosePage() override
    {
        calls << "ClosePage";
        // The member is cleared before the page is told to close, so a nested ClosePage would find
        // nothing to do, while the local reference keeps the page alive for the call.
        if (const auto p = page) {
            page = nullptr;
            p->ClosePage();
        }
    }
    void RefreshPages() override { calls << "RefreshPages"; }
};

// Translates nothing but makes the session's replacements, as the shell's session does.
class ReplacingSession : public qvtest::TestSession {
public:
    QString TranslateLabel(const QString& inDefaultText) override { return replaced(inDefaultText); }
    QString TranslateMessage(const QString&, const QString& inDefaultText, const QString&) override
    {
        return replaced(inDefaultText);
    }

private:
    // Doubling the ampersand makes Qt show it as a character instead of taking it as a shortcut
    // mark: "A & B" becomes "A && B" and is drawn as "A & B".
    static QString replaced(QString s) { return s.replace("%T", "Quorvale").replace("&", "&&"); }
};

// One line for each recorded error, as module:procedure, number and description; tests attach it
// to a failed check so that the output says which error was unexpected.
std::string framesText(const QList<qvtest::Frame>& frames)
{
    std::string s;
    for (const auto& f : frames)
        s += QString("%1:%2 %3 %4\n").arg(f.module, f.procedure).arg(f.number).arg(f.description).toStdString();
    return s;
}

// The real settings manager, whose rollback fails while `refuse` is set, as it does while the
// settings store cannot be written; a refused rollback leaves the transaction open.
class RefusingSettings : public com::ComObject<IQValeSettingsMgr> {
public:
    explicit RefusingSettings(com::ComPtr<IQValeSettingsMgr> real) : real_(std::move(real)) {}
    bool refuse = false;

    void REGBeginTrans() override { real_->REGBeginTrans(); }
    void REGCommitTrans() override { real_->REGCommitTrans(); }
    void REGRollback() override
    {
        if (refuse)
            throw com::ComError(com::SYSTEM_ERROR, QStringLiteral("qvSettings"), QStringLiteral("store not writable"));
        real_->REGRollback();
    }
    void SaveUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                         const QVariant& vVal) override
    {
        real_->SaveUserSetting(obj, nSetting, vVal);
    }
    QVariant GetUserSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                            const QVariant& vDefaultVal) override
    {
        return real_->GetUserSetting(obj, nSetting, vDefaultVal);
    }
    void SaveSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                           const QVariant& vVal) override
    {
        real_->SaveSystemSetting(obj, nSetting, vVal);
    }
    QVariant GetSystemSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting) override
    {
        return real_->GetSystemSetting(obj, nSetting);
    }
    void SaveValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting,
                         const QVariant& vVal) override
    {
        real_->SaveValeSetting(obj, nSetting, vVal);
    }
    QVariant GetValeSetting(const com::ComPtr<IQuorvaleGlobalSession>& obj, int32_t nSetting) override
    {
        return real_->GetValeSetting(obj, nSetting);
    }

private:
    com::ComPtr<IQValeSettingsMgr> real_;
};

const QStringList restartBox{"Quorvale will need to be restarted before one or more of these settings can be applied."};

class AdminTest : public qvtest::Test {
protected:
    AdminTest()
    {
        // The fixture pages read their switches from, and write their log to, properties of the
        // application object. That object outlives a single test, so values left by an earlier one
        // are cleared here.
        qApp->setProperty("fxLog", QVariant());
        for (const char* p : {"fx1.dirty", "fx1.save", "fx1.restart", "fx1.failSetup"})
            qApp->setProperty(p, QVariant());
        session = com::make<ReplacingSession, IQuorvaleGlobalSession>();
        test = static_cast<qvtest::TestSession*>(session.get());
        test->useSettings(newSettings());
        connect();
        server = com::CreateObject(QStringLiteral("qvAdmin.CServer"));
        mainWindow = com::make<MainWindow>();
        container.resize(900, 640);
        container.show();
    }
    // The members still exist while this body runs. A page left open by a failed test therefore
    // unloads and commits with its session, database and container in place.
    ~AdminTest() override
    {
        mainWindow->page = nullptr;
        page = nullptr;
        QApplication::processEvents();
    }

    static com::ComPtr<IQValeSettingsMgr> newSettings()
    {
        return com::CreateObject<IQValeSettingsMgr>(QStringLiteral("qvSettings.CServer"));
    }
    void connect()
    {
        daoErrors = com::make<qvtest::TestErrorStack>();
        db = file.openFor(*test, daoErrors);
    }

    // Opens the Administration page in the order the main window uses.
    void open()
    {
        page = server.as<IQuorvalePageRefSupplier>()->GetQuorvalePageObject(session, 1);
        ASSERT_TRUE(page);
        mainWindow->page = page;
        QWidget* form = page->PageHandle();
        ASSERT_TRUE(form);
        host = form;
        // The form needs a visible parent to count as visible itself: docked() looks for a visible
        // page, and the Display page ignores option clicks while it is hidden.
        form->setParent(&container);
        form->setGeometry(0, 0, container.width(), container.height());
        form->show();
        // The recipient is hooked up before SetupPage, because a first page that fails to load
        // already raises ClosePage from inside it.
        page->HookEvents(mainWindow, QString());
        page->SetupPage();
        // Drops the calls made while opening, so a test's expected list starts with its own first
        // action.
        mainWindow->calls.clear();
    }
    // True after MainWindow::ClosePage has run, and also when a test has cleared the reference
    // itself.
    bool closed() const { return !mainWindow->page; }

    ui::FlexGrid* grid() const { return host->findChild<ui::FlexGrid*>("vgOptions"); }
    ui::CommandButtonX* button(const char* name) const { return host->findChild<ui::CommandButtonX*>(name); }
    QString section() const { return host->findChild<QLabel*>("lblSection")->text(); }
    // Titles are compared trimmed, because page rows are indented and section rows end in a space.
    // Case counts, so "Alpha Fixtures" and "alpha fixtures" are different rows. An unknown title
    // fails the test and gives -1.
    int rowOf(const QString& title) const
    {
        for (int r = 0; r < grid()->rows(); ++r)
            if (grid()->textMatrix(r, 0).trimmed() == title)
                return r;
        ADD_FAILURE() << "no row " << title.toStdString();
        return -1;
    }
    // Sends a real mouse click to the middle of the cell, so the change of row goes through the
    // grid's own events and the host can refuse it.
    void clickRow(int row)
    {
        QTest::mouseClick(grid()->viewportOf(row), Qt::LeftButton, {}, grid()->cellRect(row, 0).center());
    }
    void choose(const QString& title) { clickRow(rowOf(title)); }
    // The page window docked in the panel now, or none.
    QWidget* docked() const
    {
        QWidget* pic = host->findChild<QWidget*>("pic");
        for (QWidget* w : pic->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                return w;
        return nullptr;
    }
    // Checks that page n is the docked one before pressing its button. A failed ASSERT leaves just
    // this helper, not the test that called it.
    void changeFixture(int n)
    {
        QWidget* w = docked();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->objectName(), QString("fxPage%1").arg(n));
        QTest::mouseClick(w->findChild<QAbstractButton*>("cmdChange"), Qt::LeftButton);
    }
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Entries have the form page:call, such as "1:SetupPage" for the first fixture page.
    QStringList log() const { return qApp->property("fxLog").toStringList(); }
    void clearLog() { qApp->setProperty("fxLog", QVariant()); }

    // Counts over the connection that holds the visit's transaction, so rows not yet committed are
    // included; after a rollback they are gone from the count.
    int notes() { return db->CreateRecordset("SELECT COUNT(*) FROM FXNOTES", 5)->Fields()->Item(0)->Value().toInt(); }
    // A user setting as a new settings manager reads it from the registry store.
    QString stored(int32_t setting) { return newSettings()->GetUserSetting(session, setting).toString(); }

    com::ComPtr<IQuorvaleGlobalSession> session;
    // Not an owner: it points to the object that session keeps alive, seen as the test class.
    qvtest::TestSession* test = nullptr;
    // Declared before db, so the connection is released before the data file it was opened on.
    const qvtest::DataFile file{env.dataFolder(),
                                qvtest::schemaScript() + qvtest::seedScript() +
                                    QStringList{QStringLiteral("CREATE TABLE FXNOTES (NOTE VARCHAR(50))")}};
    com::ComPtr<qvtest::TestErrorStack> daoErrors;
    com::ComPtr<IwbnDatabase> db;
    com::ComPtr<com::IUnknown> server;
    com::ComPtr<MainWindow> mainWindow;
    com::ComPtr<IQuorvalePage> page;
    QWidget container;
    QPointer<QWidget> host;
};

// ---------------------------------------------------------------- the supplier

TEST_F(AdminTest, TheServerListsOnePageAndOneAdministrationPageAndMakesOnlyThose)
{
    const auto pages = server.as<IQuorvalePageRefSupplier>();
    const auto admin = server.as<IQuorvaleAdminPageSupplier>();
    ASSERT_TRUE(pages && admin);
    EXPECT_TRUE(server.as<IQValeTextSupplier>());
    // The last field is the number to ask for the page with. The two suppliers keep to their own
    // numbers: 1 is a page of the main window, 2 an administration page, and each gives null for
    // the other's.
    EXPECT_EQ(pages->QuorvalePages(session), QStringList{"Administration;qvAdmin;1"});
    EXPECT_EQ(admin->QuorvaleAdminPages(session), QStringList{"General Settings;Display;qvAdmin;2"});
    EXPECT_FALSE(pages->GetQuorvalePageObject(session, 2));
    EXPECT_FALSE(admin->GetQuorvaleAdminPageObject(session, 1));
    const auto display = admin->GetQuorvaleAdminPageObject(session, 2);
    ASSERT_TRUE(display);
    EXPECT_FALSE(display->CanClose());
    EXPECT_EQ(display->PageCaption(), "");
    const auto adminPage = pages->GetQuorvalePageObject(session, 1);
    ASSERT_TRUE(adminPage);
    EXPECT_TRUE(adminPage->IsModal());
    EXPECT_EQ(adminPage->Caption(), "Administration");
    EXPECT_TRUE(adminPage.as<IQuorvaleExports>());
    // Errors are recorded as frames in the session, so an empty list shows that none of the calls
    // above failed quietly.
    EXPECT_TRUE(test->frames().isEmpty()) << framesText(test->frames());
}

// A translation in small letters shows capitalised in the lists, not in the caption.
class LowerCaseSession : public qvtest::TestSession {
public:
    // The added word marks the texts that went through TranslateLabel: "Administration" comes back
    // as "administration page" and is listed as "Administration Page".
    QString TranslateLabel(const QString& inDefaultText) override { return inDefaultText.toLower() + " page"; }
    QString TranslateMessage(const QString&, const QString& inDefaultText, const QString&) override
    {
        return inDefaultText.toLower();
    }
};

TEST_F(AdminTest, TranslatedListTextsAreInProperCaseAndTheCaptionKeepsItsCase)
{
    const auto lower = com::make<LowerCaseSession, IQuorvaleGlobalSession>();
    EXPECT_EQ(server.as<IQuorvalePageRefSupplier>()->QuorvalePages(lower),
              QStringList{"Administration Page;qvAdmin;1"});
    EXPECT_EQ(server.as<IQuorvaleAdminPageSupplier>()->QuorvaleAdminPages(lower),
              QStringList{"General Settings;Display Page;qvAdmin;2"});
    EXPECT_EQ(server.as<IQuorvalePageRefSupplier>()->GetQuorvalePageObject(lower, 1)->Caption(), "administration page");
}

// ---------------------------------------------------------------- the host

TEST_F(AdminTest, TheTableOfContentsGroupsThePagesOfEverySupplierUnderBoldSections)
{
    open();
    ui::FlexGrid* g = grid();
    QStringList col0, col1;
    for (int r = 0; r < g->rows(); ++r) {
        col0 << g->textMatrix(r, 0);
        col1 << g->textMatrix(r, 1);
    }
    // A section title ends in a space and a page title starts with four. Sections that differ in
    // case stay apart, and the one in small letters comes after those with capitals.
    const QStringList expected0{"Alpha Fixtures ",   "    Changer", "    Exports",     "    Vanishing",
                                "General Settings ", "    Display", "Session Editor ", "    Activities",
                                "    Projects",      "    Rates",   "alpha fixtures ", "    Lower"};
    EXPECT_EQ(col0, expected0);
    // The hidden second column holds what is needed to load the page, its library and number; it
    // is empty on a section row. The six rows compared cover the first section and the start of
    // the second.
    EXPECT_EQ(col1.mid(0, 6), (QStringList{"", "fxAdminPages;1", "fxAdminPages;2", "fxAdminPages;9", "", "qvAdmin;2"}));
    for (int r : {0, 4, 6, 10}) {
        EXPECT_TRUE(g->cell(ui::FlexGrid::CellFontBold, r, 0).toBool()) << r;
        EXPECT_EQ(g->cell(ui::FlexGrid::CellFontName, r, 0).toString(), "Tahoma") << r;
    }
    EXPECT_TRUE(g->colHidden(1));
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(host->findChild<QLabel*>("lblPageCaption")->text(), "Quorvale Administration");
    EXPECT_EQ(button("cmdOk")->caption(), "Save");
    EXPECT_FALSE(button("cmdOk")->isEnabled());
    EXPECT_EQ(button("cmdCancel")->caption(), "Cancel");

    // The first page of the first section is docked, inside both transactions.
    EXPECT_EQ(g->row(), 1);
    ASSERT_TRUE(docked());
    EXPECT_EQ(docked()->objectName(), "fxPage1");
    // The page takes the panel's full size but sits one pixel lower.
    EXPECT_EQ(docked()->geometry(), QRect(QPoint(0, 1), host->findChild<QWidget*>("pic")->size()));
    EXPECT_EQ(section(), "Changer");
    // The order matters: the page gets its event recipient before the set-up, and the focus when
    // the set-up is done.
    EXPECT_EQ(log(), (QStringList{"1:HookEvents", "1:SetupPage", "1:SetFocus"}));
    EXPECT_EQ(db->ActiveTransactions(), 1);
    // Beginning another registry transaction has to fail, which shows that the visit already holds
    // one.
    EXPECT_EQ(errorOf([&] { session->Settings()->REGBeginTrans(); }), com::SYSTEM_ERROR);
    // Removes the error just provoked, so that the check at the end sees those of the host alone.
    test->errors().clearFrames();

    // A section row can never be chosen, and the page is asked nothing.
    clearLog();
    clickRow(0);
    clickRow(4);
    // Row 1 stays selected, and the empty log below shows that the page was not even asked whether
    // it is dirty.
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(docked()->objectName(), "fxPage1");
    EXPECT_TRUE(log().isEmpty());
    EXPECT_TRUE(test->frames().isEmpty()) << framesText(test->frames());
}

TEST_F(AdminTest, SaveAfterAChangeThatWantsARestartTellsSoOnceAndKeepsEverything)
{
    qApp->setProperty("fx1.restart", true);
    open();
    changeFixture(1);
    EXPECT_TRUE(button("cmdOk")->isEnabled());
    {
        // The expectation stands before the click, because the click does not return until the box
        // it opens has been answered.
        ExpectMessageBox box(QMessageBox::Ok, restartBox.first());
        click(button("cmdOk"));
        EXPECT_TRUE(box.seen());
        EXPECT_EQ(box.title(), "Quorvale Administration");
        EXPECT_EQ(box.icon(), QMessageBox::Information);
    }
    // RefreshPages has to come first: closing the page cuts the relays, so a later ChangesMade
    // would not reach the main window.
    EXPECT_EQ(mainWindow->calls, (QStringList{"RefreshPages", "ClosePage"}));
    EXPECT_TRUE(closed());
    // The fixture page writes this entry when it goes, so the host has released it.
    EXPECT_TRUE(log().contains("1:end"));
    // dropForm hides the form and leaves its deletion to a posted event. Sending those events here
    // runs the deletion, after which the guarded host pointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(host);
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(stored(7001), "changed");
    // The transaction is over: another one can begin.
    session->Settings()->REGBeginTrans();
    session->Settings()->REGCommitTrans();
}

TEST_F(AdminTest, SaveWithoutARestartClosesWithoutAWord)
{
    open();
    changeFixture(1);
    click(button("cmdOk"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(stored(7001), "changed");
}

TEST_F(AdminTest, CancelAfterAChangeUndoesRowsAndSettingsEvenWhenThePageSaysItIsClean)
{
    // The page reported its change and then answers that it is clean.
    qApp->setProperty("fx1.dirty", false);
    open();
    changeFixture(1);
    choose("Exports");
    EXPECT_EQ(docked()->objectName(), "fxPage2");
    // The page answered that it is clean, so leaving it saved nothing. Cancel must still ask,
    // because the host remembers the change reported earlier.
    EXPECT_FALSE(log().contains("1:SaveSettings"));
    {
        // Answering Cancel to the question leaves everything as it was.
        ExpectMessageBox box(QMessageBox::Cancel, "Discard *ALL* modifications made");
        click(button("cmdCancel"));
        EXPECT_TRUE(box.seen());
        EXPECT_EQ(box.title(), "Close Administration Page?");
        EXPECT_EQ(box.icon(), QMessageBox::Question);
    }
    EXPECT_FALSE(closed());
    EXPECT_EQ(db->ActiveTransactions(), 1);
    // The row is still there, inside the transaction that stays open after the question was
    // answered with Cancel.
    EXPECT_EQ(notes(), 1);
    {
        ExpectMessageBox box(QMessageBox::Ok, "Discard *ALL* modifications made");
        click(button("cmdCancel"));
        EXPECT_TRUE(box.seen());
    }
    EXPECT_TRUE(closed());
    // RefreshExportsMenu comes from choosing the Exports page. There is no RefreshPages, since the
    // changes were discarded.
    EXPECT_EQ(mainWindow->calls, (QStringList{"RefreshExportsMenu", "ClosePage"}));
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(notes(), 0);
    EXPECT_EQ(stored(7001), "");
    EXPECT_TRUE(test->frames().isEmpty()) << framesText(test->frames());
}

TEST_F(AdminTest, LeavingADirtyPageSavesItAndAPageThatRefusesKeepsTheUserThere)
{
    qApp->setProperty("fx1.save", false);
    open();
    changeFixture(1);
    clearLog();
    {
        ExpectMessageBox box(QMessageBox::Ok, "One or more settings are invalid (highlighted).");
        choose("Exports");
        EXPECT_TRUE(box.seen());
        EXPECT_EQ(box.title(), "Invalid Settings");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
    }
    // The host asks whether the page is dirty and then has it save. The refusal ends the move
    // there: no "1:end" follows, so the page was not released.
    EXPECT_EQ(log(), (QStringList{"1:IsDirty", "1:SaveSettings"}));
    EXPECT_EQ(grid()->row(), 1);
    EXPECT_EQ(docked()->objectName(), "fxPage1");
    {
        ExpectMessageBox box(QMessageBox::Ok);
        click(button("cmdOk"));
        EXPECT_TRUE(box.seen());
        // Save has its own message for an invalid page, different from the one shown on moving to
        // another row.
        EXPECT_EQ(box.text(), "One or more settings are invalid.\n\nPlease correct before saving or Cancel to discard "
                              "changes.");
        EXPECT_EQ(box.title(), "Validation Failed");
    }
    EXPECT_FALSE(closed());
    EXPECT_EQ(db->ActiveTransactions(), 1);

    // Once it saves, the user moves on and the page goes.
    qApp->setProperty("fx1.save", true);
    clearLog();
    choose("Exports");
    // The old page is saved and released before the new one logs anything, so two docked pages do
    // not overlap.
    EXPECT_EQ(log().mid(0, 3), (QStringList{"1:IsDirty", "1:SaveSettings", "1:end"}));
    EXPECT_EQ(docked()->objectName(), "fxPage2");
    EXPECT_EQ(section(), "Exports Caption");
    // Looks for hidden children too: the old window has to be out of the panel, not just covered.
    EXPECT_EQ(host->findChild<QWidget*>("pic")->findChildren<QWidget*>("fxPage1").size(), 0);
}

TEST_F(AdminTest, CancelOrEscWithNothingChangedAsksNothingAndCommitsTheUntouchedTransactions)
{
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        open();
        // The key goes to the grid, not to the Cancel button, so the host has to catch Esc on its
        // child windows.
        if (esc)
            QTest::keyClick(grid()->viewportOf(1), Qt::Key_Escape);
        else
            click(button("cmdCancel"));
        EXPECT_TRUE(closed());
        // An untouched visit ends without RefreshPages, as there is no change to tell the main
        // window about.
        EXPECT_EQ(mainWindow->calls, QStringList{"ClosePage"});
        EXPECT_EQ(db->ActiveTransactions(), 0);
    }
}

TEST_F(AdminTest, EscAfterAChangeAsksAsCancelDoes)
{
    open();
    changeFixture(1);
    {
        ExpectMessageBox box(QMessageBox::Ok, "Discard *ALL* modifications made");
        // Here the key goes to a button inside the docked page, a window that belongs to another
        // component, and must still reach the host.
        QTest::keyClick(docked()->findChild<QAbstractButton*>("cmdChange"), Qt::Key_Escape);
        EXPECT_TRUE(box.seen());
    }
    EXPECT_TRUE(closed());
    EXPECT_EQ(notes(), 0);
    EXPECT_EQ(stored(7001), "");
}

TEST_F(AdminTest, ThePageReleasedWithoutClosingStillCommits)
{
    open();
    changeFixture(1);
    // With both references gone the page is destroyed without ClosePage. Its destructor unloads
    // the form, which commits; hence the saved row and setting below.
    mainWindow->page = nullptr;
    page = nullptr;
    EXPECT_TRUE(log().contains("1:end"));
    EXPECT_EQ(db->ActiveTransactions(), 0);
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(stored(7001), "changed");
}

TEST_F(AdminTest, TheExportsMenuFollowsTheDockedPage)
{
    open();
    EXPECT_EQ(page.as<IQuorvaleExports>()->ExportMenu(), QStringList{"Fixture 1 list"});
    choose("Exports");
    // One change of page raises one event. The exports supplier answers for the page docked at the
    // time of the call, so the main window has to ask again.
    EXPECT_EQ(mainWindow->calls, QStringList{"RefreshExportsMenu"});
    const auto exports = page.as<IQuorvaleExports>();
    EXPECT_EQ(exports->ExportMenu(), QStringList{"Fixture 2 list"});
    // The chosen entry's number is passed on as it is: page 2 is asked for entry 1, and both
    // numbers show in the text.
    EXPECT_EQ(exports->ExportSQL(1), "SELECT 2 AS PageNo, 1 AS Entry");
    // The Display page has no exports.
    choose("Display");
    EXPECT_EQ(exports->ExportMenu(), QStringList());
    EXPECT_EQ(exports->ExportSQL(1), "");
}

TEST_F(AdminTest, APageItsSupplierCannotMakeIsReportedAndThePageBeforeStays)
{
    open();
    choose("Vanishing");
    // The supplier lists this page but gives no object for it, which ends in error 91 in the
    // selection handler. The new page is fetched before the old one is released, so Changer stays
    // docked.
    ASSERT_FALSE(test->frames().isEmpty());
    EXPECT_EQ(test->frames().last().procedure, "vgOptions_AfterSelChange");
    EXPECT_EQ(test->frames().last().number, 91);
    EXPECT_EQ(docked()->objectName(), "fxPage1");
    EXPECT_EQ(section(), "Changer");
    // The page before still takes changes, and Save keeps them.
    changeFixture(1);
    click(button("cmdOk"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(notes(), 1);
}

// Also when the settings cannot be undone: the database's transaction goes all the same, and
// the unload ends the settings' one.
TEST_F(AdminTest, AFirstPageThatFailsToLoadUndoesBothTransactionsAndClosesTheHost)
{
    // The first round lets the settings roll back, the second refuses; the results must be the
    // same.
    for (const bool settingsRefuse : {false, true}) {
        SCOPED_TRACE(settingsRefuse);
        const auto settings = com::make<RefusingSettings>(newSettings());
        settings->refuse = settingsRefuse;
        test->useSettings(settings);
        qApp->setProperty("fx1.failSetup", true);
        page = server.as<IQuorvalePageRefSupplier>()->GetQuorvalePageObject(session, 1);
        mainWindow->page = page;
        mainWindow->calls.clear();
        page->PageHandle()->setParent(&container);
        page->HookEvents(mainWindow, QString());
        // The steps of open() are repeated by hand because SetupPage is expected to throw here.
        // The fixture's own error number, 1234, has to reach the caller unchanged.
        EXPECT_EQ(errorOf([&] { page->SetupPage(); }), 1234);
        // The main window was told to close while SetupPage was still running, before the error
        // came out of it.
        EXPECT_EQ(mainWindow->calls, QStringList{"ClosePage"});
        EXPECT_TRUE(closed());
        page = nullptr;
        EXPECT_EQ(db->ActiveTransactions(), 0);
        // This would fail if the visit had left its registry transaction open, so it also checks
        // the round in which the rollback was refused.
        session->Settings()->REGBeginTrans();
        session->Settings()->REGCommitTrans();
        // Frames are added from the inside out as an error passes through, so the last one names
        // the outermost procedure.
        EXPECT_EQ(test->frames().last().procedure, "IQuorvalePage_SetupPage");
    }
}

TEST_F(AdminTest, ACancelThatCannotUndoTheSettingsKeepsTheVisitWholeForSaveOrCancel)
{
    const struct {
        const char* then;
        int notes;
        QString setting;
    } cases[] = {{"Save", 1, "changed"}, {"Cancel", 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.then);
        const auto settings = com::make<RefusingSettings>(newSettings());
        test->useSettings(settings);
        open();
        changeFixture(1);
        // Set after the change, so that the rollback asked for by Cancel is the step that fails.
        settings->refuse = true;
        {
            ExpectMessageBox box(QMessageBox::Ok, "Discard *ALL* modifications made");
            click(button("cmdCancel"));
            EXPECT_TRUE(box.seen());
        }
        ASSERT_FALSE(test->frames().isEmpty());
        EXPECT_EQ(test->frames().last().procedure, "cmdCancel_Click");
        EXPECT_FALSE(closed());
        EXPECT_TRUE(button("cmdCancel")->isEnabled());
        // The settings are rolled back first, and their refusal stops Cancel before it touches the
        // database. The row and the setting therefore stay together, and a later Save or Cancel
        // treats both alike.
        EXPECT_EQ(db->ActiveTransactions(), 1);
        EXPECT_EQ(notes(), 1);
        settings->refuse = false;
        if (QString(c.then) == "Save") {
            click(button("cmdOk"));
        } else {
            ExpectMessageBox box(QMessageBox::Ok, "Discard *ALL* modifications made");
            click(button("cmdCancel"));
        }
        EXPECT_TRUE(closed());
        EXPECT_EQ(db->ActiveTransactions(), 0);
        // Save keeps one row and the value "changed"; Cancel leaves no row and no value.
        EXPECT_EQ(notes(), c.notes);
        EXPECT_EQ(stored(7001), c.setting);
        // Nothing of the visit is left open: another one begins.
        const int frames = test->frames().size();
        open();
        EXPECT_EQ(db->ActiveTransactions(), 1);
        // A transaction left over would make this visit fail to begin and add an error, so the
        // number of frames must not grow.
        EXPECT_EQ(test->frames().size(), frames);
        click(button("cmdCancel"));
        ASSERT_TRUE(closed());
        // The Save round has committed a row and a setting. Both are removed, as the Cancel round
        // expects to end with none.
        db->ExecuteSQL("DELETE FROM FXNOTES");
        newSettings()->SaveUserSetting(session, 7001, QString());
    }
}

TEST_F(AdminTest, TwoVisitsOneAfterTheOtherEachHaveTheirOwnTransactions)
{
    open();
    changeFixture(1);
    click(button("cmdOk"));
    ASSERT_TRUE(closed());
    open();
    EXPECT_EQ(db->ActiveTransactions(), 1);
    changeFixture(1);
    {
        ExpectMessageBox box(QMessageBox::Ok);
        click(button("cmdCancel"));
    }
    EXPECT_EQ(db->ActiveTransactions(), 0);
    // The count goes from 1 to 2 with the second change and back to 1 on Cancel: the row saved by
    // the first visit is not undone with the second.
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(stored(7001), "changed");
}

TEST_F(AdminTest, AVisitThatCannotBeginLeavesTheTransactionsOfTheOneOpenAlone)
{
    open();
    changeFixture(1);
    // A second page while the first is open: its registry transaction cannot begin.
    auto second = server.as<IQuorvalePageRefSupplier>()->GetQuorvalePageObject(session, 1);
    second->PageHandle();
    EXPECT_EQ(errorOf([&] { second->SetupPage(); }), com::SYSTEM_ERROR);
    // Closing the page whose set-up failed runs the unload too. It must end just the transactions
    // that page began itself, not those of the visit still open.
    second->ClosePage();
    second = nullptr;
    // Nor does a page that was never set up commit anything when it goes.
    server.as<IQuorvalePageRefSupplier>()->GetQuorvalePageObject(session, 1)->PageHandle();
    EXPECT_EQ(db->ActiveTransactions(), 1);
    // A setting is written to the store at once and a rollback puts the old value back, so a new
    // manager can read it while the transaction is still open.
    EXPECT_EQ(stored(7001), "changed");
    {
        ExpectMessageBox box(QMessageBox::Ok, "Discard *ALL* modifications made");
        click(button("cmdCancel"));
    }
    EXPECT_TRUE(closed());
    EXPECT_EQ(notes(), 0);
    EXPECT_EQ(stored(7001), "");
}

TEST_F(AdminTest, AProjectAddedInTheRealProjectsPageGoesAgainOnCancel)
{
    const auto projects = [&] {
        return db->CreateRecordset("SELECT COUNT(*) FROM PROJECT", 5)->Fields()->Item(0)->Value().toInt();
    };
    const int before = projects();
    open();
    choose("Projects");
    ASSERT_TRUE(docked());
    EXPECT_EQ(section(), "Projects");
    // The handler runs while the click on cmdNew waits for the editor to close: it types a name
    // and saves, which ends the dialog and lets the click return.
    ExpectDialog editor([](QDialog* d) {
        auto* name = d->findChild<QLineEdit*>("txtName");
        QTest::keyClicks(name, "Kappa");
        QTest::mouseClick(d->findChild<QAbstractButton*>("cmdSave"), Qt::LeftButton);
    });
    click(docked()->findChild<QAbstractButton*>("cmdNew"));
    EXPECT_TRUE(editor.seen());
    // The new project is counted inside the visit's transaction; the check after Cancel shows that
    // the same transaction takes it away again.
    EXPECT_EQ(projects(), before + 1);
    EXPECT_TRUE(button("cmdOk")->isEnabled());
    {
        ExpectMessageBox box(QMessageBox::Ok, "Discard *ALL* modifications made");
        click(button("cmdCancel"));
    }
    EXPECT_TRUE(closed());
    EXPECT_EQ(projects(), before);
    EXPECT_TRUE(test->frames().isEmpty()) << framesText(test->frames());
}

// ---------------------------------------------------------------- the Display page

class DisplayTest : public AdminTest {
protected:
    void openDisplay()
    {
        open();
        choose("Display");
        ASSERT_TRUE(docked());
        ASSERT_EQ(docked()->objectName(), "fSystemSettings");
        display = docked();
    }
    QLabel* colorLabel(int i) const { return display->findChild<QLabel*>(QString("lblColor_%1").arg(i)); }
    QAbstractButton* pick(int i) const
    {
        return display->findChild<QAbstractButton*>(QString("cmdPickColor_%1").arg(i));
    }
    QRadioButton* option(int i) const
    {
        return display->findChild<QRadioButton*>(QString("optDurationFormat_%1").arg(i));
    }
    // Picks `color` in the colour dialog of row i+1, or cancels it when `color` is invalid; OK
    // on the dialog as it opened when `color` is none.
    void pickColor(int i, const std::optional<QColor>& color)
    {
        ExpectDialog dialog([&](QDialog* d) {
            auto* c = qobject_cast<QColorDialog*>(d);
            ASSERT_TRUE(c);
            EXPECT_EQ(c->windowTitle(), "Choose a Color");
            if (!color) {
                // Return accepts the dialog with the colour it opened with, which is a different
                // path from cancelling it.
                QTest::keyClick(c, Qt::Key_Return);
            } else if (color->isValid()) {
                c->setCurrentColor(*color);
                c->accept();
            } else {
                c->reject();
            }
            // Closes a dialog that the steps above left open; otherwise the click that opened it
            // would not return and the test would hang.
            if (c->isVisible())
                c->reject();
        });
        click(pick(i));
        EXPECT_TRUE(dialog.seen());
    }
    // Becomes null by itself when the page's window is deleted, so each visit sets it again
    // through openDisplay.
    QPointer<QWidget> display;
};

TEST_F(DisplayTest, TheColourTextGivesRedGreenAndBlueOfTheLowestThreeBytes)
{
    const auto admin = server.as<IQuorvaleAdminPageSupplier>();
    // Set before the page opens, because SetupPage is what reads the colours into the labels.
    session->setSysColor(SYSCOLOR_HEADINGS, 0);
    session->setSysColor(SYSCOLOR_SESSION_EDITOR, 0xFF);
    openDisplay();
    const QStringList expected{"Red=214, Green=224, Blue=207; Hex=CFE0D6", "Red=15, Green=0, Blue=128; Hex=8000000F",
                               "Red=224, Green=224, Blue=224; Hex=E0E0E0", "Red=255, Green=0, Blue=0; Hex=FF",
                               "Red=0, Green=0, Blue=0; Hex=0"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(colorLabel(i)->text(), expected[i]) << i;
    // The number keeps blue in its high byte, so CFE0D6 is red D6, green E0 and blue CF.
    EXPECT_EQ(colorLabel(0)->palette().color(QPalette::Window), QColor(0xD6, 0xE0, 0xCF));
    // Caption numbers do not follow the rows: lbl_2 belongs to the second row and lbl_1 to the
    // third.
    EXPECT_EQ(display->findChild<QLabel*>("lbl_2")->text(), "Search Panel");
    EXPECT_EQ(display->findChild<QLabel*>("lbl_1")->text(), "Button Face");
    EXPECT_EQ(section(), "Display");
    // Opening the page writes nothing.
    EXPECT_TRUE(option(0)->isChecked());
    // SetupPage checks an option with its signals blocked, so showing the current format stores
    // nothing.
    EXPECT_EQ(stored(SETTING_DURATION_FORMAT), "");
    EXPECT_FALSE(button("cmdOk")->isEnabled());
}

TEST_F(DisplayTest, EachColourRowWritesItsSettingAndOnlyThreeWaitForARestart)
{
    const struct {
        int row;
        int setting;
        bool restart;
    } rows[] = {{0, SYSCOLOR_HIGHLIGHT, false},
                {1, SYSCOLOR_SEARCH_PANEL, false},
                {2, SYSCOLOR_BUTTON_FACE, true},
                {3, SYSCOLOR_SESSION_EDITOR, true},
                {4, SYSCOLOR_HEADINGS, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        openDisplay();
        pickColor(r.row, QColor(0x10, 0x20, 0x30));
        EXPECT_EQ(colorLabel(r.row)->text(), "Red=16, Green=32, Blue=48; Hex=302010");
        EXPECT_TRUE(button("cmdOk")->isEnabled());
        if (r.restart) {
            // The page reports true and then false for such a row; the box still appears, so the
            // later false does not cancel the restart.
            ExpectMessageBox box(QMessageBox::Ok, restartBox.first());
            click(button("cmdOk"));
        } else {
            click(button("cmdOk"));
        }
        EXPECT_TRUE(closed());
        // Red 16, green 32 and blue 48 give 48 * 65536 + 32 * 256 + 16 = 3153936, the decimal form
        // of hexadecimal 302010.
        EXPECT_EQ(stored(r.setting), "3153936");
    }
}

TEST_F(DisplayTest, TheSameColourOrACancelledDialogWritesAndReportsNothing)
{
    // Rows of an ordinary colour (Highlight) and of the system's button face colour.
    const struct {
        int row;
        int setting;
        QString text;
    } rows[] = {{0, SYSCOLOR_HIGHLIGHT, "Red=214, Green=224, Blue=207; Hex=CFE0D6"},
                {1, SYSCOLOR_SEARCH_PANEL, "Red=15, Green=0, Blue=128; Hex=8000000F"},
                {3, SYSCOLOR_SESSION_EDITOR, "Red=15, Green=0, Blue=128; Hex=8000000F"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        openDisplay();
        const QColor shown = colorLabel(r.row)->palette().color(QPalette::Window);
        // An invalid colour cancels the dialog, none accepts it untouched, and the shown colour is
        // picked again by hand: three ways that must all leave the setting alone.
        pickColor(r.row, QColor());
        pickColor(r.row, std::nullopt);
        pickColor(r.row, shown);
        EXPECT_FALSE(button("cmdOk")->isEnabled());
        EXPECT_EQ(stored(r.setting), "");
        // The text still has the system colour's number, not the ordinary colour number it is
        // drawn with.
        EXPECT_EQ(colorLabel(r.row)->text(), r.text);
        EXPECT_EQ(colorLabel(r.row)->palette().color(QPalette::Window), shown);
        // A colour chosen after all is written.
        pickColor(r.row, QColor(0x10, 0x20, 0x30));
        EXPECT_EQ(stored(r.setting), "3153936");
        ExpectMessageBox box(QMessageBox::Ok, "Discard *ALL* modifications made");
        click(button("cmdCancel"));
        EXPECT_TRUE(closed());
    }
}

TEST_F(DisplayTest, ADisplayChangeCancelledIsUndoneThoughThePageWasLeftFirst)
{
    openDisplay();
    pickColor(1, QColor(1, 2, 3));
    // Red is the lowest byte, so red 1, green 2 and blue 3 are stored as hexadecimal 030201.
    EXPECT_EQ(stored(SYSCOLOR_SEARCH_PANEL), QString::number(0x030201));
    // Moving away saves the dirty page, but the registry transaction lasts for the whole visit, so
    // Cancel can still undo the colour.
    choose("Changer");
    ExpectMessageBox box(QMessageBox::Ok);
    click(button("cmdCancel"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(stored(SYSCOLOR_SEARCH_PANEL), "");
}

TEST_F(DisplayTest, TheDurationFormatIsWrittenOnAClickAndCancelUndoesIt)
{
    openDisplay();
    click(option(1));
    // The stored value is one more than the option's index: the second option writes 2.
    EXPECT_EQ(stored(SETTING_DURATION_FORMAT), "2");
    EXPECT_TRUE(button("cmdOk")->isEnabled());
    {
        ExpectMessageBox box(QMessageBox::Ok, "Discard *ALL* modifications made");
        click(button("cmdCancel"));
    }
    // The value was written at the click, so this shows the registry rollback removing it again.
    EXPECT_EQ(stored(SETTING_DURATION_FORMAT), "");

    openDisplay();
    EXPECT_TRUE(option(0)->isChecked());
    click(option(1));
    click(button("cmdOk"));
    EXPECT_EQ(stored(SETTING_DURATION_FORMAT), "2");
    // The session gives the saved format back, and the next SetupPage chooses its option from it.
    EXPECT_EQ(session->DurationFormat(), 2);

    // Opened again, the page shows the stored format; choosing hours writes 1.
    openDisplay();
    EXPECT_TRUE(option(1)->isChecked());
    click(option(0));
    click(button("cmdOk"));
    EXPECT_EQ(stored(SETTING_DURATION_FORMAT), "1");
    EXPECT_EQ(option(0)->text().isEmpty(), false);
}

TEST_F(DisplayTest, ResetPutsEveryColourBackAndWantsARestartOnlyWhenSomethingChanged)
{
    // Both colours are stored before the visit begins, so they are not part of its transaction and
    // Reset has something to clear.
    session->setSysColor(SYSCOLOR_HIGHLIGHT, 0x123456);
    session->setSysColor(SYSCOLOR_HEADINGS, 0x654321);
    openDisplay();
    click(display->findChild<QAbstractButton*>("cmdResetColors"));
    EXPECT_EQ(colorLabel(0)->text(), "Red=214, Green=224, Blue=207; Hex=CFE0D6");
    EXPECT_EQ(colorLabel(4)->text(), "Red=0, Green=128, Blue=128; Hex=808000");
    {
        ExpectMessageBox box(QMessageBox::Ok, restartBox.first());
        // Reset reports a restart whichever colours were stored, even if only rows that need none
        // had changed.
        click(button("cmdOk"));
        EXPECT_TRUE(box.seen());
    }
    for (int setting :
         {SYSCOLOR_HIGHLIGHT, SYSCOLOR_BUTTON_FACE, SYSCOLOR_SEARCH_PANEL, SYSCOLOR_SESSION_EDITOR, SYSCOLOR_HEADINGS})
        EXPECT_EQ(stored(setting), "") << setting;

    // Everything at its default already: nothing to report.
    openDisplay();
    click(display->findChild<QAbstractButton*>("cmdResetColors"));
    // With no colour stored, Reset skips both the writing and the report, so Save stays disabled
    // and Cancel closes without a question.
    EXPECT_FALSE(button("cmdOk")->isEnabled());
    click(button("cmdCancel"));
    EXPECT_TRUE(closed());
}

TEST_F(AdminTest, EveryTextOfTheHostIsWhole)
{
    open();
    EXPECT_EQ(qvtest::textFitReport(host), "");
}

} // namespace
