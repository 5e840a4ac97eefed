// The wizard engine: the step machine, the window and the main window around a run.
#include "ComErrors.h"
#include "MessageBoxes.h"
#include "QuorvaleTextSupplier.h"
#include "QuorvaleWizard.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "com/ComError.h"
#include "com/Factory.h"
#include "com/StringTable.h"
#include "qvWizardEngine.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

using com::ComPtr;

// One wizard step on a real widget; every hook writes to the run's log.
class TestPage : public QWidget, public com::ComObject<IQuorvaleWizPage> {
public:
    // The page only refers to the log, so the log has to outlive it. The line edit gives the focus
    // tests a field to land in, and the 300 x 150 size is what the first test expects to find
    // unchanged after hosting.
    TestPage(QString name, QStringList& log, QWidget* parent = nullptr)
        : QWidget(parent), name_(std::move(name)), log_(log)
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        resize(300, 150);
    }

    QString PageTitle() override
    {
        // Logged before the failure, so the log shows that the title was asked for even when this
        // call throws.
        log_ << name_ + ".PageTitle";
        if (failTitle)
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("TITLE FAILED"));
        return name_ + " title";
    }
    QString PageDescription() override
    {
        log_ << name_ + ".PageDescription";
        return name_ + " description";
    }
    void BeforePageShow(const ComPtr<IQuorvaleWizard>& Wizard, int16_t CurrentStep) override
    {
        // The number logged is the step being left, not the one about to show: 0 on the first
        // show, 1 on the move from A to B. onShow runs before failShow throws, so one call can
        // press a button and then fail the same step.
        log_ << QStringLiteral("%1.BeforePageShow(%2)").arg(name_).arg(CurrentStep);
        if (onShow)
            onShow(Wizard);
        if (failShow)
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("PAGE FAILED"));
    }
    void BeforePageHide(const ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel) override
    {
        // The target is logged before onHide can change it, so the log shows the step the wizard
        // proposed, not the redirect.
        log_ << QStringLiteral("%1.BeforePageHide(%2)").arg(name_).arg(NextStep);
        if (onHide)
            onHide(Wizard, NextStep, Cancel);
    }

    QLineEdit* edit;
    bool failShow = false;
    bool failTitle = false;
    std::function<void(const ComPtr<IQuorvaleWizard>&)> onShow;
    std::function<void(const ComPtr<IQuorvaleWizard>&, int16_t&, bool&)> onHide;

private:
    QString name_;
    QStringList& log_;
};

// A page object that is no window.
class FormlessPage : public com::ComObject<IQuorvaleWizPage> {
public:
    // With no QWidget base, the dynamic_cast in CForm gives null and throws ERR_TYPE_MISMATCH, the
    // number one of the failed start cases expects.
    QString PageTitle() override { return {}; }
    QString PageDescription() override { return {}; }
    void BeforePageShow(const ComPtr<IQuorvaleWizard>&, int16_t) override {}
    void BeforePageHide(const ComPtr<IQuorvaleWizard>&, int16_t&, bool&) override {}
};

// Receives the controller's two closing events. Together with the controller's own entries they
// show in the log whether a run ended cancelled or completed.
class TestEvents : public com::ComObject<IwbnWizardEvents> {
public:
    explicit TestEvents(QStringList& log) : log_(log) {}
    void WizCancelled() override { log_ << "WizCancelled"; }
    void WizFinished() override { log_ << "WizFinished"; }

private:
    QStringList& log_;
};

// A controller as the system's controllers behave: a run ends completed only on its last step.
class TestController : public com::ComObject<IQuorvaleWizController> {
public:
    explicit TestController(QStringList& log) : log_(log) {}

    void StartWizard(const ComPtr<IQuorvaleWizard>& obj, const QString& sWizCaption) override
    {
        log_ << "StartWizard(" + sWizCaption + ")";
        // Kept before anything else, because BeforeStep and AfterStep read the step numbers
        // through it and both are called while Start is still running.
        wizard = obj;
        // A test that sets this hook takes over the whole set-up: client handle, pages and Start
        // are then its own task, and the pages and keys lists are not used.
        if (starting) {
            starting(obj);
            return;
        }
        obj->setClientHandle(this);
        // value() gives an invalid QVariant past the end of the keys, so a page without a matching
        // entry is registered without a key. The order of this list is the order of the steps,
        // counted from 1.
        for (size_t i = 0; i < pages.size(); ++i)
            obj->AddPage(pages[i], keys.value(static_cast<qsizetype>(i)));
        obj->setWizCaption(sWizCaption);
        obj->Start(firstStep);
        // By now the first page may already be shown, so this failure tests that a run which has
        // started is taken down again.
        if (failAfterStart)
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("CONTROLLER FAILED"));
    }
    void HookEvents(const ComPtr<IwbnWizardEvents>& oEventsRecipient) override { events = oEventsRecipient; }
    void WizardClose() override
    {
        // Written before the event goes out, which fixes the order in the log: WizardClose, then
        // WizFinished.
        log_ << "WizardClose";
        if (events)
            events->WizFinished();
    }
    void BeforeUILoad() override {}
    void BeforeStep(int32_t Direction, bool& Cancel) override
    {
        log_ << QStringLiteral("BeforeStep(%1) at %2").arg(Direction).arg(wizard->CurrentStep().toInt());
        if (beforeStep)
            beforeStep(Direction, Cancel);
    }
    void AfterStep() override
    {
        log_ << QStringLiteral("AfterStep %1 from %2")
                    .arg(wizard->CurrentStep().toInt())
                    .arg(wizard->LastStep().toInt());
    }
    void OnRequestHelp() override {}
    void OnCancel(bool& Cancel) override
    {
        log_ << "OnCancel";
        if (failOnCancel)
            throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("CLOSE FAILED"));
        // Cancel set to true means the run ends as cancelled; the window closes either way. On
        // step 2 of 3 it is true and WizCancelled goes out. On step 3 of 3 it is false, and the
        // tests expect WizardClose to follow.
        Cancel = wizard->CurrentStep().toInt() != wizard->StepCount();
        if (Cancel && events)
            events->WizCancelled();
    }
    ComPtr<IQuorvaleWizard> WizardHandle() override { return wizard; }

    std::vector<ComPtr<IQuorvaleWizPage>> pages;
    QVariantList keys;
    QVariant firstStep;
    bool failAfterStart = false;
    bool failOnCancel = false;
    std::function<void(const ComPtr<IQuorvaleWizard>&)> starting;
    std::function<void(int32_t, bool&)> beforeStep;
    ComPtr<IQuorvaleWizard> wizard;
    ComPtr<IwbnWizardEvents> events;

private:
    QStringList& log_;
};

// A session whose translation writes "Finish" in capitals.
class ShoutingSession : public qvtest::TestSession {
public:
    QString TranslateLabel(const QString& inDefaultText) override
    {
        // Only the exact text "Finish" is changed; the other labels come back as they went in, so
        // the Cancel caption can still be compared.
        return inDefaultText == QLatin1String("Finish") ? QStringLiteral("FINISH") : inDefaultText;
    }
};

using qvtest::errorOf;

void flushDeletes()
{
    // Runs the pending deleteLater deletions of all objects at once. Without a running event loop,
    // closed windows would otherwise still be in the list of top-level widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class WizardTest : public qvtest::Test {
public:
    void SetUp() override
    {
        main = new QMainWindow();
        // A fixed place and size on the screen give the centring test something to measure
        // against. The window has to be known to the session before a run starts, since the run
        // disables it.
        main->setGeometry(100, 80, 900, 700);
        main->show();
        session->setMDI(main);
        engine = com::CreateObject<IQValeWizEng>(QStringLiteral("qvWizardEngine.CServer"));
        controller->HookEvents(ComPtr<IwbnWizardEvents>(new TestEvents(log)));
    }
    void TearDown() override
    {
        // Windows that a test left open are closed while the controller is still complete, because
        // closing asks it through OnCancel, which reads the step from its wizard.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("CWizard") && w->isVisible())
                w->close();
        flushDeletes();
        // Controller and wizard can hold each other, the one through wizard, the other through its
        // client handle. Clearing this side breaks the circle, so both can go when the fixture
        // drops its own references.
        controller->wizard = nullptr;
        controller->events = nullptr;
        controller->pages.clear();
        controller = nullptr;
        engine = nullptr;
        wizard = nullptr;
        pages.clear();
        flushDeletes();
        delete main;
    }

    // Pages "A", "B", ... registered under their names.
    void addPages(int count)
    {
        // Names start again at A with each call and are appended to what is there, so a test that
        // runs twice has to clear all three lists in between. Pages and keys grow together, since
        // the controller pairs them by index.
        for (int i = 0; i < count; ++i) {
            const QString name(QChar('A' + i));
            pages.push_back(ComPtr<TestPage>(new TestPage(name, log)));
            controller->pages.push_back(pages.back());
            controller->keys << name;
        }
    }
    void run(const QString& caption = QStringLiteral("Test Wizard"))
    {
        // If StartWizard throws, the lines below are skipped: wizard keeps its old value and the
        // log keeps the entries of the failed start.
        engine->StartWizard(ComPtr<IQuorvaleGlobalSession>(session), ComPtr<IQuorvaleWizController>(controller),
                            caption);
        wizard = controller->wizard;
        // Tests that use run() see only what happens after the start. Those that check the start
        // itself call StartWizard directly.
        log.clear();
    }

    QDialog* window() const
    {
        // Hidden windows are passed over, so the result is null once a wizard is closed, even if
        // its object still waits for deletion.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("CWizard") && w->isVisible())
                return qobject_cast<QDialog*>(w);
        return nullptr;
    }
    // Wizard windows still in existence, shown or not.
    int windows() const
    {
        // Windows already marked for deletion have to go first, or a closed wizard would still be
        // counted.
        flushDeletes();
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == QLatin1String("CWizard");
        return n;
    }
    // Works only while a wizard is visible, because window() is used without a null test. The
    // widgets are found by their object names.
    QPushButton* button(const char* name) const { return window()->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QPushButton* back() const { return button("cmdStepBack"); }
    QPushButton* next() const { return button("cmdStepFwd"); }
    QPushButton* cancel() const { return button("cmdTerminate"); }
    QString title() const { return window()->findChild<QLabel*>(QStringLiteral("lblPageTitle"))->text(); }
    QWidget* pageArea() const { return window()->findChild<QWidget*>(QStringLiteral("picPage")); }
    int current() const { return wizard->CurrentStep().toInt(); }

    // Declared first and so destroyed last: the controller, its events and the pages all keep a
    // reference to it.
    QStringList log;
    ComPtr<qvtest::TestSession> session{new qvtest::TestSession()};
    QMainWindow* main = nullptr;
    ComPtr<IQValeWizEng> engine;
    ComPtr<TestController> controller{new TestController(log)};
    ComPtr<IQuorvaleWizard> wizard;
    std::vector<ComPtr<TestPage>> pages;
};

TEST_F(WizardTest, FirstStepShowsStepOneWithTheHooksInOrder)
{
    addPages(3);
    engine->StartWizard(ComPtr<IQuorvaleGlobalSession>(session), ComPtr<IQuorvaleWizController>(controller),
                        QStringLiteral("Quorvale Test"));
    wizard = controller->wizard;
    // The start counts as a step forward from 0, so BeforeStep gets direction 1 and the page is
    // told 0 as the old step. The page is prepared before its title and description are read, and
    // AfterStep comes when CurrentStep is already 1.
    EXPECT_EQ(log, QStringList({"StartWizard(Quorvale Test)", "BeforeStep(1) at 0", "A.BeforePageShow(0)",
                                "A.PageTitle", "A.PageDescription", "AfterStep 1 from 0"}));
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->windowTitle(), "Quorvale Test");
    EXPECT_EQ(title(), "A title");
    EXPECT_EQ(window()->findChild<QLabel*>(QStringLiteral("lblPageDescription"))->text(), "A description");
    EXPECT_TRUE(wizard->FinishedLoading());
    // NextStep has a value only around a step; after a completed one it reads -1.
    EXPECT_EQ(wizard->NextStep().toInt(), -1);
    EXPECT_EQ(pages[0]->parentWidget(), pageArea());
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_EQ(pages[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(pages[0]->size(), QSize(300, 150));
    EXPECT_EQ(pages[1]->parentWidget(), nullptr); // hosted only when reached

    // A second Start does nothing.
    log.clear();
    wizard->Start();
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WizardTest, NextBackAndFinishRunThroughThePageTable)
{
    addPages(3);
    run();
    next()->click();
    // The two page hooks get opposite ends of the move: A is told the target, 2, and B is told the
    // step left, 1. On the way back B gets 1 and A gets 2.
    EXPECT_EQ(log, QStringList({"BeforeStep(1) at 1", "A.BeforePageHide(2)", "B.BeforePageShow(1)", "B.PageTitle",
                                "B.PageDescription", "AfterStep 2 from 1"}));
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_EQ(title(), "B title");

    log.clear();
    back()->click();
    EXPECT_EQ(log, QStringList({"BeforeStep(-1) at 2", "B.BeforePageHide(1)", "A.BeforePageShow(2)", "A.PageTitle",
                                "A.PageDescription", "AfterStep 1 from 2"}));
    EXPECT_TRUE(pages[0]->isVisible());

    next()->click();
    next()->click();
    ASSERT_EQ(current(), 3);
    log.clear();
    cancel()->click(); // reads Finish on the last step
    // On step 3 of 3 the controller leaves Cancel false, so OnCancel is followed by the closing
    // work.
    EXPECT_EQ(log, QStringList({"OnCancel", "WizardClose", "WizFinished"}));
    EXPECT_EQ(windows(), 0);
    EXPECT_TRUE(main->isEnabled());
    for (const auto& p : pages) {
        EXPECT_EQ(p->parentWidget(), nullptr);
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(p->refCount(), 2u) << "only the test and the controller hold the pages now";
    }
    // The wizard lets go of its controller when the run ends, although the test still holds the
    // wizard.
    EXPECT_FALSE(wizard->ClientHandle());
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(WizardTest, CancelAndTheCloseBoxEndTheRunCancelled)
{
    // Both ways of closing have to give the same log. Step 2 of 3 is chosen so that the controller
    // answers with a cancelled run.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        addPages(3);
        run();
        next()->click();
        log.clear();
        EXPECT_FALSE(main->isEnabled());
        if (closeBox)
            window()->close();
        else
            cancel()->click();
        EXPECT_EQ(log, QStringList({"OnCancel", "WizCancelled"})) << "no closing work for a cancelled run";
        EXPECT_EQ(windows(), 0);
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(pages[1]->parentWidget(), nullptr);
        // Without clearing, the second pass would register its three pages behind the old ones,
        // six in all with every key twice.
        pages.clear();
        controller->pages.clear();
        controller->keys.clear();
    }
}

TEST_F(WizardTest, TheCloseBoxOnTheLastStepRunsTheClosingWork)
{
    addPages(2);
    run();
    next()->click();
    log.clear();
    window()->close();
    // The same log as a click on Finish: what counts is that step 2 of 2 is the last one, not how
    // the window was closed.
    EXPECT_EQ(log, QStringList({"OnCancel", "WizardClose", "WizFinished"}));
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(WizardTest, RefusedAndRoutedSteps)
{
    addPages(4);
    run();

    // The old page refuses: it stays shown, the refused target waits in NextStep.
    pages[0]->onHide = [](const ComPtr<IQuorvaleWizard>&, int16_t&, bool& Cancel) { Cancel = true; };
    next()->click();
    EXPECT_EQ(current(), 1);
    // The target of the refused step can still be read afterwards, unlike after a completed step,
    // where NextStep is -1.
    EXPECT_EQ(wizard->NextStep().toInt(), 2);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(log.join(',').contains("AfterStep"));
    EXPECT_TRUE(next()->isEnabled()) << "a refused step leaves the buttons free";
    pages[0]->onHide = nullptr;

    // The controller refuses before the page is asked.
    log.clear();
    controller->beforeStep = [](int32_t, bool& Cancel) { Cancel = true; };
    next()->click();
    EXPECT_EQ(log, QStringList({"BeforeStep(1) at 1"}));
    EXPECT_EQ(current(), 1);

    // The controller routes by key; an unregistered key leaves the neighbour as the target.
    controller->beforeStep = [this](int32_t, bool&) { wizard->setNextStep(QStringLiteral("C")); };
    next()->click();
    // Next proposed step 2, but key C belongs to the third page, so the wizard lands on 3.
    // LastStep is 1, the page really left.
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(wizard->LastStep().toInt(), 1);
    controller->beforeStep = [this](int32_t, bool&) { wizard->setNextStep(QStringLiteral("Nowhere")); };
    back()->click();
    // Back from 3 proposes 2, and the unknown key does not change that.
    EXPECT_EQ(current(), 2);
    controller->beforeStep = nullptr;
    wizard->setNextStep(4); // outside a step: nothing
    EXPECT_EQ(wizard->NextStep().toInt(), -1);

    // The page redirects through its NextStep argument; a write of the wizard's NextStep then has no effect.
    pages[1]->onHide = [](const ComPtr<IQuorvaleWizard>& w, int16_t& NextStep, bool&) {
        NextStep = 4;
        w->setNextStep(1);
    };
    next()->click();
    // Next from 2 proposed 3. The page's argument says 4 and its write to the wizard says 1; the
    // argument wins.
    EXPECT_EQ(current(), 4);
    EXPECT_EQ(wizard->LastStep().toInt(), 2);
    EXPECT_TRUE(pages[3]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());

    // A redirect to a step that does not exist is refused.
    pages[3]->onHide = [](const ComPtr<IQuorvaleWizard>&, int16_t& NextStep, bool&) { NextStep = -1; };
    back()->click();
    EXPECT_EQ(current(), 4);
    EXPECT_TRUE(pages[3]->isVisible());
    // A refusal by a page or the controller, an unknown key and a bad redirect are ordinary
    // results, so none of them may leave a fault frame.
    EXPECT_TRUE(session->frames().isEmpty());
}

TEST_F(WizardTest, PagesRegisterUnderKeysAndParametersResolve)
{
    // This page comes first in the list, so after addPages(2) below pages[0] is Dup, pages[1] is A
    // and pages[2] is B.
    pages.push_back(ComPtr<TestPage>(new TestPage("Dup", log)));
    controller->starting = [this](const ComPtr<IQuorvaleWizard>& w) {
        // An empty table has the step count -1, not 0, and a search in it gives -1 as well.
        EXPECT_EQ(w->StepCount(), -1);
        EXPECT_EQ(w->FindPageByKey(QStringLiteral("Welcome")), -1);
        w->Start();
        EXPECT_FALSE(w->FinishedLoading()) << "Start without pages does nothing";
        w->setClientHandle(controller.get());
        addPages(2); // A, B
        w->AddPage(pages[1], QStringLiteral("Welcome"));
        w->AddPage(pages[0], QStringLiteral("Welcome")); // a second page under a text key is not registered
        EXPECT_EQ(w->StepCount(), 1);
        w->AddPage(pages[2], 2);
        w->AddPage(pages[2], 2); // number keys are not tested for duplicates
        w->AddPage(pages[2]);
        w->AddPage(pages[2], QStringLiteral("2"));
        // The table now holds A under "Welcome", then B four times: twice under the number 2, once
        // without a key and once under the text "2". Dup was turned away.
        EXPECT_EQ(w->StepCount(), 5);
        // Text and number keys are kept apart: the text "2" skips steps 2 and 3, whose key is the
        // number, and finds step 5. The double 2.0 below matches the integer key, and the first
        // hit, step 2, is returned.
        EXPECT_EQ(w->FindPageByKey(QStringLiteral("2")), 5);
        EXPECT_EQ(w->FindPageByKey(QStringLiteral("welcome")), -1);
        EXPECT_EQ(w->FindPageByKey(2.0), 2);
        EXPECT_EQ(w->PageKey(2), QVariant(2));
        EXPECT_FALSE(w->PageKey(4).isValid());
        // With five pages, 6 is past the end and raises an error, while step 4, which has no key,
        // just gives an invalid value.
        EXPECT_EQ(errorOf([&] { w->PageKey(6); }), com::ERR_SUBSCRIPT);
        EXPECT_EQ(errorOf([&] { w->AddPage(nullptr, QStringLiteral("None")); }), com::ERR_OBJECT_NOT_SET);
        w->Start();
    };
    run();
    // Clears what the set-up left behind, so the procedure looked for at the end comes from the
    // calls below.
    session->errors().clearFrames();
    EXPECT_EQ(wizard->PageHandle(QStringLiteral("Welcome")), ComPtr<IQuorvaleWizPage>(pages[1]));
    EXPECT_EQ(wizard->PageHandle(3), ComPtr<IQuorvaleWizPage>(pages[2]));
    // A step that does not exist and an empty parameter both give a null page, not an error.
    EXPECT_FALSE(wizard->PageHandle(9));
    EXPECT_FALSE(wizard->PageHandle(QVariant()));

    // A text that reads as a number is a step number, also where a page has that text as key.
    const struct {
        QVariant step;
        int expected;
    } cases[] = {
        {QStringLiteral("2"), 2},
        {QStringLiteral(""), 2},
        {0, 2},
        {true, 2},
        {QVariant::fromValue(nullptr), 2},
        {QVariantList{1}, 2},
        {4.5, 4},
        {2.5, 2},
        {QStringLiteral("Welcome"), 1},
        {9, 1},
        {-1, 1},
        {QStringLiteral(" 3 "), 3},
    };
    // The cases build on each other, as a parameter that names no step leaves the wizard where it
    // was. After "2" the next five rows therefore stay on 2, and after "Welcome" both 9 and -1
    // stay on 1. The text "2" means step 2 here, not step 5, which has it as its key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step.toString().toStdString());
        wizard->StepTo(c.step);
        EXPECT_EQ(current(), c.expected);
    }
    // 70000 does not fit into the 16-bit step number (at most 32767). Unlike 9, which is merely
    // out of range of the table, it raises an error.
    EXPECT_EQ(errorOf([&] { wizard->StepTo(70000); }), com::ERR_OVERFLOW);
    EXPECT_TRUE(session->errors().procedures().contains("ResolvePageIndexByParam"));
}

TEST_F(WizardTest, StepToAndCurrentStepTakeOneDirectStep)
{
    addPages(4);
    controller->keys[3] = QStringLiteral("Finished");
    run();
    wizard->StepTo(QStringLiteral("Finished"));
    // A direct step passes direction 0 to the controller, and only the two pages involved are
    // called; B and C, which lie between, get no hook.
    EXPECT_EQ(log, QStringList({"BeforeStep(0) at 1", "A.BeforePageHide(4)", "D.BeforePageShow(1)", "D.PageTitle",
                                "D.PageDescription", "AfterStep 4 from 1"}));
    wizard->setCurrentStep(2);
    EXPECT_EQ(current(), 2);

    // Steps beyond the ends and bad directions ask nobody.
    log.clear();
    wizard->Step(2);
    wizard->Step(-2);
    wizard->StepTo(1);
    wizard->Step(-1);
    // Of the four calls only StepTo(1) is a real step. Directions 2 and -2 are not accepted, and
    // the last call would leave step 1 backwards.
    EXPECT_EQ(log.filter("BeforeStep").size(), 1);
    wizard->StepTo(4);
    log.clear();
    wizard->Step(1);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(WizardTest, ButtonStatesFollowTheStep)
{
    addPages(3);
    run();
    EXPECT_EQ(back()->text(), "< Back");
    EXPECT_EQ(next()->text(), "Next >");
    EXPECT_EQ(next()->palette().color(QPalette::Button), QColor(0xE0, 0xE0, 0xE0))
        << "the session's SYSCOLOR_BUTTON_FACE";
    EXPECT_EQ(window()->findChild<QLabel*>(QStringLiteral("imgWizLogo"))->pixmap().size(), QSize(32, 32));
    const struct {
        int step;
        bool back, next, nextDefault, cancelDefault;
        const char* cancelText;
    } states[] = {
        {1, false, true, true, false, "Cancel"},
        {3, true, false, false, true, "Finish"},
        {2, true, true, true, false, "Cancel"},
    };
    // The last step is visited before the middle one, so the third row also proves that Finish
    // turns back into Cancel and that Next is enabled again.
    for (const auto& s : states) {
        SCOPED_TRACE(s.step);
        wizard->StepTo(s.step);
        EXPECT_EQ(back()->isEnabled(), s.back);
        EXPECT_EQ(next()->isEnabled(), s.next);
        EXPECT_EQ(next()->isDefault(), s.nextDefault);
        EXPECT_EQ(cancel()->isDefault(), s.cancelDefault);
        EXPECT_EQ(cancel()->text(), s.cancelText);
        EXPECT_TRUE(cancel()->isEnabled());
    }

    // Freezing disables everything; freeing gives each step its own state back.
    for (const int step : {1, 3}) {
        wizard->StepTo(step);
        wizard->setFrozen(true);
        EXPECT_TRUE(wizard->Frozen());
        EXPECT_FALSE(back()->isEnabled() || next()->isEnabled() || cancel()->isEnabled() || pageArea()->isEnabled());
        wizard->setFrozen(false);
        EXPECT_EQ(back()->isEnabled(), step != 1);
        EXPECT_EQ(next()->isEnabled(), step != 3);
        EXPECT_TRUE(cancel()->isEnabled() && pageArea()->isEnabled());
    }

    // After a click the button shows the standard pointer, no longer the clickable icon.
    EXPECT_EQ(back()->cursor().shape(), Qt::BitmapCursor);
    back()->click();
    EXPECT_EQ(back()->cursor().shape(), Qt::ArrowCursor);
    // The button has no cursor of its own any more and takes the one of its parent.
    EXPECT_FALSE(back()->testAttribute(Qt::WA_SetCursor));
}

TEST_F(WizardTest, OnePageWizardShowsOnlyFinish)
{
    addPages(1);
    run();
    // The only page is first and last at once, so both limits apply together and the default moves
    // to Finish.
    EXPECT_FALSE(back()->isEnabled());
    EXPECT_FALSE(next()->isEnabled());
    EXPECT_TRUE(cancel()->isDefault());
    EXPECT_EQ(cancel()->text(), "Finish");
}

TEST_F(WizardTest, FinishTranslatedInCapitalsShowsInProperCase)
{
    // The new session replaces the one from SetUp, so the main window has to be set on it again
    // before the run.
    session = ComPtr<qvtest::TestSession>(new ShoutingSession());
    session->setMDI(main);
    addPages(3);
    run();
    wizard->StepTo(3);
    EXPECT_EQ(cancel()->text(), "Finish");
    wizard->StepTo(2);
    // The caption is set anew for each step: away from the last one it must read Cancel again.
    EXPECT_EQ(cancel()->text(), "Cancel");
}

TEST_F(WizardTest, TranslateKeyPressesTheButtons)
{
    addPages(3);
    run();
    const struct {
        int step;
        int16_t key, shift;
        bool frozen;
        int16_t keyAfter;
        int stepAfter;
    } keys[] = {
        {1, 13, 0, false, 0, 2},  // Enter: Next is the default
        {2, 13, 1, false, 13, 2}, // Shift+Enter: nothing
        {2, 13, 0, true, 13, 2},  // frozen: no enabled default, a beep
        {1, 39, 4, false, 39, 2}, // Alt+Right
        {2, 37, 4, false, 37, 1}, // Alt+Left
        {3, 39, 4, false, 39, 3}, // Alt+Right on the last step
        {2, 39, 6, false, 39, 2}, // Ctrl+Alt+Right
        {1, 37, 4, false, 37, 1}, // Alt+Left on the first step
        {2, 27, 0, true, 27, 2},  // Esc while Cancel is frozen
        {2, 65, 0, false, 65, 2}, // any other key
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(QStringLiteral("%1 %2 on %3").arg(k.key).arg(k.shift).arg(k.step).toStdString());
        // Each row sets its own step first and ends unfrozen, so the rows do not depend on one
        // another.
        wizard->StepTo(k.step);
        wizard->setFrozen(k.frozen);
        // TranslateKey takes both values by reference and may change them, so it gets copies of
        // the constant table row. A key of 0 afterwards means that the wizard used it up; Alt with
        // an arrow steps but leaves the code as it was.
        int16_t key = k.key, shift = k.shift;
        wizard->TranslateKey(key, shift);
        EXPECT_EQ(key, k.keyAfter);
        EXPECT_EQ(current(), k.stepAfter);
        wizard->setFrozen(false);
    }

    // Enter on the last step presses Finish.
    wizard->StepTo(3);
    log.clear();
    int16_t key = 13, shift = 0;
    wizard->TranslateKey(key, shift);
    // The key is still set to 0 although the button it pressed has closed the window during the
    // same call.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(log, QStringList({"OnCancel", "WizardClose", "WizFinished"}));
    EXPECT_EQ(windows(), 0);
}

TEST_F(WizardTest, EscapeThroughTranslateKeyCancels)
{
    addPages(2);
    run();
    int16_t key = 27, shift = 0;
    wizard->TranslateKey(key, shift);
    EXPECT_EQ(key, 0);
    // Step 1 of 2 is not the last, so the run ends as cancelled and WizardClose is not called.
    EXPECT_EQ(log, QStringList({"OnCancel", "WizCancelled"}));
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(WizardTest, EnterInAPageStaysThereAndEscCancels)
{
    addPages(2);
    run();
    TestPage* page = pages[0].get();
    page->edit->setFocus();
    QTest::keyClick(page->edit, Qt::Key_Return);
    // The Enter key of the number pad has its own key code and modifier in Qt, so it is tested
    // apart from Return.
    QTest::keyClick(page->edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(current(), 1) << "Enter in a page's field pressed the default button";
    // On the buttons Enter is the window's: the default button takes it.
    next()->setFocus();
    // The key is sent to the Cancel button, yet the step goes forward: Enter presses the default
    // button, Next, and not the button that receives it.
    QTest::keyClick(cancel(), Qt::Key_Return);
    EXPECT_EQ(current(), 2);
    // The last step's Enter in the page finishes nothing either.
    log.clear();
    pages[1]->edit->setFocus();
    QTest::keyClick(pages[1]->edit, Qt::Key_Return);
    EXPECT_TRUE(log.isEmpty());
    // Esc is the wizard's, from the page as from the buttons: Cancel while it is enabled.
    wizard->StepTo(1);
    wizard->setFrozen(true);
    QTest::keyClick(pages[0]->edit, Qt::Key_Escape);
    // While the wizard is frozen, Esc must not close it by way of QDialog's own handling either.
    EXPECT_EQ(windows(), 1);
    wizard->setFrozen(false);
    log.clear();
    QTest::keyClick(pages[0]->edit, Qt::Key_Escape);
    EXPECT_EQ(log, QStringList({"OnCancel", "WizCancelled"}));
    // Polled, so the test does not depend on whether the window goes during the key press or a
    // little later.
    EXPECT_TRUE(qvtest::waitUntil([&] { return windows() == 0; }));
}

TEST_F(WizardTest, MainWindowIsDisabledWhileTheWizardIsOpen)
{
    addPages(2);
    run();
    QDialog* w = window();
    ASSERT_TRUE(w);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_TRUE(w->isEnabled()) << "the wizard is no child of the disabled main window";
    EXPECT_EQ(w->parentWidget(), nullptr);
    ASSERT_TRUE(w->windowHandle());
    // The tie to the main window is made between the native windows. As a child widget the wizard
    // would be disabled along with its parent.
    EXPECT_EQ(w->windowHandle()->transientParent(), main->windowHandle());
    // Two pixels of play allow for the halving of odd widths and heights.
    EXPECT_LE((w->frameGeometry().center() - main->frameGeometry().center()).manhattanLength(), 2);
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(WizardTest, WithoutMainWindowTheWizardIsCentredOnTheScreen)
{
    // The main window still exists, but the session no longer offers it, so the run must neither
    // centre on it nor disable it.
    session->setMDI(nullptr);
    session->setAlwaysOnTop(true);
    addPages(2);
    run();
    QDialog* w = window();
    ASSERT_TRUE(w);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE((w->frameGeometry().center() - screen.center()).manhattanLength(), 2);
    EXPECT_TRUE(main->isEnabled());

    // The activation is sent by hand, so the check does not depend on the window system giving the
    // wizard the focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing the flags of a shown widget hides it in Qt, so it has to be shown again afterwards.
    EXPECT_TRUE(w->isVisible());
}

TEST_F(WizardTest, FailureInAStepReturnsToThePageItWasOn)
{
    addPages(3);
    run();
    pages[1]->failShow = true;
    next()->click();
    // One failure leaves a frame for each level, from the inside out. The click handler is a Qt
    // entry point, so its frame is the outermost and the error goes no further.
    EXPECT_EQ(session->errors().procedures(), QStringList({"InitStep", "IQuorvaleWizard_Step", "cmdStepFwd_Click"}));
    EXPECT_EQ(session->frames().last().raiseType, RAISE_OUTERMOST);
    EXPECT_EQ(session->frames().first().description, "PAGE FAILED");
    EXPECT_EQ(session->frames().first().component, "qvWizardEngine");
    EXPECT_EQ(session->frames().first().module, "CWizard");
    // The failed step is undone completely: step number, visible page, title and buttons are those
    // of page A again.
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(pages[0]->isVisible());
    EXPECT_FALSE(pages[1]->isVisible());
    EXPECT_EQ(title(), "A title");
    EXPECT_TRUE(next()->isEnabled());
    EXPECT_EQ(next()->cursor().shape(), Qt::ArrowCursor);

    // The wizard is not stuck: the next try goes through.
    pages[1]->failShow = false;
    session->errors().clearFrames();
    next()->click();
    EXPECT_EQ(current(), 2);
    EXPECT_TRUE(pages[1]->isVisible());

    // A failing title leaves the old header.
    pages[2]->failTitle = true;
    next()->click();
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(title(), "B title");
    EXPECT_TRUE(pages[1]->isVisible());

    // A controller failure before the change reaches a caller of Step directly.
    controller->beforeStep = [](int32_t, bool&) { throw com::ComError(com::SYSTEM_ERROR, QString(), "ROUTE"); };
    // Called directly, Step hands the error to its caller; only the button handlers stop it.
    EXPECT_EQ(errorOf([&] { wizard->Step(1); }), com::SYSTEM_ERROR);
    controller->beforeStep = nullptr;
    pages[2]->failTitle = false;
    wizard->Step(1);
    EXPECT_EQ(current(), 3);
}

TEST_F(WizardTest, FailedStartLeavesNoWindowAndTheMainWindowEnabled)
{
    const struct {
        const char* name;
        std::function<void(WizardTest&)> arrange;
        int number;
    } cases[] = {
        {"first step names no page", [](WizardTest& t) { t.controller->firstStep = QStringLiteral("Nowhere"); },
         com::SYSTEM_ERROR},
        {"first page fails", [](WizardTest& t) { t.pages[0]->failShow = true; }, com::SYSTEM_ERROR},
        {"controller fails after Start", [](WizardTest& t) { t.controller->failAfterStart = true; }, com::SYSTEM_ERROR},
        {"first page is no window",
         [](WizardTest& t) { t.controller->pages[0] = ComPtr<IQuorvaleWizPage>(new FormlessPage()); },
         com::ERR_TYPE_MISMATCH},
        {"no page registered", [](WizardTest& t) { t.controller->pages.clear(); }, com::SYSTEM_ERROR},
    };
    // Each case changes the set-up after the two pages are added and before the run. They fail at
    // different points: before a page shows, while the first one is prepared, and after Start has
    // returned.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        addPages(2);
        c.arrange(*this);
        EXPECT_EQ(errorOf([&] { run(); }), c.number);
        // The engine's entry point reports last, whichever place failed first.
        EXPECT_EQ(session->errors().procedures().last(), "IQValeWizEng_StartWizard");
        if (c.number == com::ERR_TYPE_MISMATCH) {
            EXPECT_EQ(session->errors().procedures().first(), "CForm");
        }
        EXPECT_EQ(windows(), 0);
        EXPECT_TRUE(main->isEnabled());
        for (const auto& p : pages)
            EXPECT_EQ(p->parentWidget(), nullptr);
        // Cases share the fixture, so frames, pages, keys and the controller's switches are set
        // back before the next one.
        session->errors().clearFrames();
        pages.clear();
        controller->pages.clear();
        controller->keys.clear();
        controller->firstStep = QVariant();
        controller->failAfterStart = false;
    }
}

TEST_F(WizardTest, StartOnANamedFirstStep)
{
    addPages(3);
    controller->firstStep = QStringLiteral("C");
    engine->StartWizard(ComPtr<IQuorvaleGlobalSession>(session), ComPtr<IQuorvaleWizController>(controller),
                        QStringLiteral("X"));
    // mid(1, 2) skips the StartWizard entry. A named first step is a direct one with direction 0,
    // where a start without a name uses 1; the old step is 0 in both.
    EXPECT_EQ(log.mid(1, 2), QStringList({"BeforeStep(0) at 0", "C.BeforePageShow(0)"}));
    EXPECT_EQ(controller->wizard->CurrentStep().toInt(), 3);
    EXPECT_EQ(cancel()->text(), "Finish");
}

TEST_F(WizardTest, FailedClosingWorkStillClosesTheWindow)
{
    addPages(2);
    run();
    controller->failOnCancel = true;
    cancel()->click();
    // The controller's error is reported once from the closing handler and ends there. The window,
    // the main window and the pages are tidied up as usual, only WizardClose is left out.
    EXPECT_EQ(session->errors().procedures(), QStringList({"Form_QueryUnload"}));
    EXPECT_EQ(session->frames().first().raiseType, RAISE_OUTERMOST);
    EXPECT_EQ(windows(), 0);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(pages[0]->parentWidget(), nullptr);
    EXPECT_FALSE(log.contains("WizardClose"));
}

TEST_F(WizardTest, DroppingTheControllerGivesThePagesBack)
{
    QWidget holder;
    addPages(2);
    // B gets a parent of its own before the run, so the test can tell whether the wizard remembers
    // it or just leaves the page without one.
    pages[1]->setParent(&holder);
    run();
    next()->click();
    back()->click();
    next()->click();
    EXPECT_EQ(log.filter("B.BeforePageShow").size(), 2) << "each visit prepares the page";
    wizard->setClientHandle(nullptr);
    EXPECT_FALSE(wizard->ClientHandle());
    EXPECT_EQ(pages[0]->parentWidget(), nullptr);
    EXPECT_EQ(pages[1]->parentWidget(), &holder) << "given back to its own parent";
    // The wizard gives up its page references along with the controller, but the step count stays
    // at 2.
    EXPECT_FALSE(wizard->PageHandle(1));
    EXPECT_EQ(wizard->StepCount(), 2);
    EXPECT_TRUE(window()) << "the window stays open";
    log.clear();
    window()->close();
    EXPECT_TRUE(log.isEmpty()) << "no controller to ask";
    EXPECT_TRUE(main->isEnabled());
    // Detached before holder goes out of scope, because a QWidget deletes its children and the
    // test still holds a reference to this page.
    pages[1]->setParent(nullptr);
}

TEST_F(WizardTest, CloseDuringAStepWaitsForTheStepsEnd)
{
    for (const bool stepFails : {false, true}) {
        SCOPED_TRACE(stepFails ? "the step fails" : "the step completes");
        addPages(3);
        run();
        pages[1]->failShow = stepFails;
        // Presses Cancel from inside the running step. In the second pass the page then throws,
        // because onShow runs before the failure.
        pages[1]->onShow = [this](const ComPtr<IQuorvaleWizard>&) { cancel()->click(); };
        next()->click();
        // The step is brought to its end first, to 2 if it completes or back to 1 if it fails;
        // only then does the window close.
        EXPECT_EQ(current(), stepFails ? 1 : 2);
        EXPECT_TRUE(qvtest::waitUntil([&] { return windows() == 0; }));
        // The postponed close must ask the controller once, not at the click and again at the end
        // of the step.
        EXPECT_EQ(log.filter("OnCancel").size(), 1);
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(pages[1]->parentWidget(), nullptr);
        pages.clear();
        controller->pages.clear();
        controller->keys.clear();
    }
}

TEST_F(WizardTest, FocusGoesToThePageAndBackToTheButtons)
{
    addPages(3);
    run();
    window()->activateWindow();
    // Activation is up to the window system and arrives later, so the test waits for it before it
    // looks at the focus.
    ASSERT_TRUE(qvtest::waitUntil([&] { return window()->isActiveWindow(); }));
    pageArea()->setFocus();
    // The page area does not keep the focus; it goes on to the field of the current page.
    EXPECT_EQ(window()->focusWidget(), pages[0]->edit);
    wizard->TransferFocus();
    // No button has been pressed yet, so the focus goes to Next, the default on step 1.
    EXPECT_EQ(window()->focusWidget(), next());
    next()->click();
    next()->click();
    // The clicks go from 1 to 2, 3 and back to 2, where both Back and Next are enabled. The focus
    // on Back therefore comes from the last press and not from the default.
    back()->click();
    wizard->TransferFocus();
    EXPECT_EQ(window()->focusWidget(), back()) << "the button last pressed";
}

TEST(WizardEngine, OffersItsStringTableForTranslation)
{
    // Created by class id and without a session, unlike in the fixture: the three interfaces must
    // be there before a run is set up.
    const auto engine = com::CreateObject(qvWizardEngine::CLSID_CServer);
    EXPECT_TRUE(engine.as<IQValeWizEng>());
    EXPECT_TRUE(engine.as<IQValeTextSupplier>());
    EXPECT_TRUE(engine.as<qvWizardEngine::ICServer>());
    bool ok = false;
    // The texts are read from the built library's file, not through the engine object.
    const auto texts = com::readStringTable(qvtest::testFolder() + QStringLiteral("/qvWizardEngine.so"), &ok);
    ASSERT_TRUE(ok);
    // Number 101 is in the range for messages, those above 1000 are labels. The table holds the
    // plain words, so the arrows of "< Back" and "Next >" are not part of what gets translated.
    EXPECT_EQ(texts, (QList<QPair<int32_t, QString>>{
                         {101, "%T Assistant"}, {1001, "Back"}, {1002, "Next"}, {1003, "Cancel"}, {1004, "Finish"}}));
}

} // namespace
