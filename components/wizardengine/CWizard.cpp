// The wizard window CWizard: the page table, the step machine and the window of one run.
#include "CWizard.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "QuorvaleSession.h"
#include "com/ComError.h"
#include "com/Events.h"
#include "mTranslateDLL.h"
#include "modWizard.h"
#include "ui/KeyCodes.h"
#include "ui/Place.h"
#include "ui/WindowHandles.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"
#include "vb/Strings.h"
#include "vb/Variant.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace qvWizardEngine {

namespace {

const QString MODULE = QStringLiteral("CWizard");

// Converts to proper case: each word starts with a capital and goes on in small letters, so "next
// step >" becomes "Next Step >".
QString proper(const QString& s)
{
    return vb::StrConv(s, vb::vbProperCase);
}

// Strings match only strings, exactly and with case. Numbers and booleans are compared as doubles,
// so an integer 3 matches 3.0, but the text "3" does not match the number 3. Any other pairing is
// unequal, two invalid variants included.
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    const auto numeric = [](const QVariant& v) { return vb::isNumberType(v) || v.typeId() == QMetaType::Bool; };
    if (numeric(a) && numeric(b))
        return vb::CDbl(a) == vb::CDbl(b);
    return false;
}

// The first widget of a page that takes the focus by Tab, else the page itself.
QWidget* focusTarget(QWidget* page)
{
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // page and skips widgets outside it. Visibility is asked relative to the page, which gives the
    // right answer even while the window is still hidden.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page))
            return w;
    }
    return page;
}

} // namespace

// ---- the window

CWizardPageArea::CWizardPageArea(CWizard* owner, QWidget* parent) : QWidget(parent), owner_(owner)
{
    // The area itself must be reachable by Tab, because focusInEvent is what passes the focus on
    // into the current page.
    setFocusPolicy(Qt::TabFocus);
}

void CWizardPageArea::keyPressEvent(QKeyEvent* e)
{
    // A page's Enter stays in the page: its keys reach the wizard only through TranslateKey,
    // so Enter in a page's field never presses Next or Finish.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // An ignored key would travel up to the dialog, where Qt clicks the default button on
        // Enter.
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CWizardPageArea::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    if (owner_)
        owner_->picPage_GotFocus();
}

namespace {

const ui::Placement BUTTONS[] = {{"cmdStepBack", {3645, 4500, 1185, 330}},
                                 {"cmdStepFwd", {4905, 4500, 1185, 330}},
                                 {"cmdTerminate", {6435, 4500, 1185, 330}}};

} // namespace

CWizardForm::CWizardForm(CWizard* owner) : QDialog(nullptr), owner_(owner)
{
    setObjectName(QStringLiteral("CWizard"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    // All measures are in twips, 1440 to the inch. At 96 dpi that is 15 per pixel, so the window
    // comes out at 513 by 326 pixels.
    setFixedSize(vb::twipsToPixelsX(7695), vb::twipsToPixelsY(4890));

    // The header band reaches past the window on three sides: of its button-shadow border only
    // the lower edge shows, above the white line.
    auto* band = new QFrame(this);
    Shape1_ = band;
    Shape1_->setObjectName(QStringLiteral("Shape1"));
    band->setFrameStyle(QFrame::Box | QFrame::Plain);
    band->setLineWidth(1);
    // The band starts 675 twips left of the window and is 1350 wider, so it overhangs equally on
    // both sides. Its lower edge lies at -45 + 1050 = 1005 twips, the height at which the white
    // line is drawn.
    Shape1_->setGeometry(QRect(vb::twipsToPixelsX(-675), vb::twipsToPixelsY(-45), width() + vb::twipsToPixelsX(1350),
                               vb::twipsToPixelsY(1050)));
    Shape1_->setAutoFillBackground(true);
    QPalette bandColours = Shape1_->palette();
    bandColours.setColor(QPalette::Window, Qt::white);
    bandColours.setColor(QPalette::WindowText, vb::toQColor(vb::vbButtonShadow));
    Shape1_->setPalette(bandColours);

    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    lblPageTitle_ = ui::place(this, QStringLiteral("lblPageTitle"), QRect(180, 180, 5145, 240), titleFont);
    lblPageDescription_ = ui::place(this, QStringLiteral("lblPageDescription"), QRect(450, 450, 5460, 465));
    lblPageDescription_->setWordWrap(true);
    lblPageDescription_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgWizLogo_ = ui::place(this, QStringLiteral("imgWizLogo"), QRect(6975, 225, 480, 480));
    imgWizLogo_->setPixmap(wizardLogo());

    auto* line1 = new QFrame(this);
    line1->setGeometry(QRect(0, vb::twipsToPixelsY(1005), width(), 1));
    line1->setStyleSheet(QStringLiteral("background: white"));
    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(QRect(0, vb::twipsToPixelsY(4365), width(), 2));

    picPage_ = new CWizardPageArea(owner, this);
    picPage_->setObjectName(QStringLiteral("picPage"));
    // The page area ends at 1035 + 3270 = 4305 twips, just above the bevel at 4365 and clear of
    // the buttons at 4500. Pages are placed at its origin.
    picPage_->setGeometry(vb::twipsRect(0, 1035, 7680, 3270));
    picPage_->setForegroundRole(QPalette::WindowText);

    QFont buttonFont(QStringLiteral("Arial"));
    buttonFont.setPointSizeF(9.75);
    buttonFont.setBold(true);
    // The order must match BUTTONS, since both arrays are read with the same index.
    WizardButton** buttonMembers[] = {&cmdStepBack_, &cmdStepFwd_, &cmdTerminate_};
    for (int i = 0; i < 3; ++i)
        *buttonMembers[i] = ui::place<WizardButton>(this, BUTTONS[i], buttonFont);
    QWidget::setTabOrder(cmdStepBack_, cmdStepFwd_);
    QWidget::setTabOrder(cmdStepFwd_, cmdTerminate_);
    QWidget::setTabOrder(cmdTerminate_, picPage_);

    // The three click handlers test owner_ when they run, not when they are connected: the form is
    // deleted with a delay and can outlive the wizard, which clears owner_ first.
    QObject::connect(cmdStepBack_, &QPushButton::clicked, this,
                     qvcommon::guardedSlot(MODULE, QStringLiteral("cmdStepBack_Click"), [this] {
                         if (owner_)
                             owner_->cmdStepBack_Click();
                     }));
    QObject::connect(cmdStepFwd_, &QPushButton::clicked, this,
                     qvcommon::guardedSlot(MODULE, QStringLiteral("cmdStepFwd_Click"), [this] {
                         if (owner_)
                             owner_->cmdStepFwd_Click();
                     }));
    QObject::connect(cmdTerminate_, &QPushButton::clicked, this,
                     qvcommon::guardedSlot(MODULE, QStringLiteral("cmdTerminate_Click"), [this] {
                         if (owner_)
                             owner_->cmdTerminate_Click();
                     }));
}

bool CWizardForm::event(QEvent* e)
{
    // The dialog handles the event first, because Form_Activate may change the window flags and
    // show the window again.
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && owner_)
        owner_->Form_Activate();
    return handled;
}

void CWizardForm::closeEvent(QCloseEvent* e)
{
    // The closing sequence decides; a close that arrives mid-step waits for the step's end.
    if (owner_ && !owner_->closing_) {
        // A completed closeRun has unloaded the window and set owner_ to null, so owner_ has to be
        // tested again below. It is still set when the close was only put off, and then the event
        // is ignored. A close arriving while closing_ is set skips all this and is accepted.
        owner_->closeRun();
        if (owner_ && owner_->closePending_) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

void CWizardForm::keyPressEvent(QKeyEvent* e)
{
    // Esc is the wizard's key (TranslateKey): with Cancel enabled it clicks Cancel, else it does nothing.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Left to QDialog, Esc would reject the dialog without asking whether the Cancel button is
        // enabled.
        e->accept();
        if (owner_)
            qvcommon::guarded(MODULE, QStringLiteral("Form_KeyDown"), [&] {
                int16_t keyCode = ui::VK_ESCAPE, shift = 0;
                owner_->TranslateKey(keyCode, shift);
            });
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- the wizard object

CWizard::CWizard() = default;

CWizard::~CWizard()
{
    try {
        if (form_) {
            // The form is deleted later from the event loop, so both back pointers are cut now to
            // keep late events from reaching a destroyed wizard.
            form_->owner_ = nullptr;
            form_->picPage_->owner_ = nullptr;
            // Hosted pages are children of the form by now and would be deleted along with it, so
            // they go back to their earlier parents first.
            for (auto& e : pages_)
                giveBack(e);
            form_->hide();
            form_->deleteLater();
        }
        if (disabledMain_)
            disabledMain_->setEnabled(true);
    } catch (...) {
    }
}

// A member of IQuorvaleWizard: the wizard stays alive for the whole call.
template <class F> auto CWizard::member(const char* procedure, F&& fn) -> decltype(fn())
{
    // A call can end in unload, which drops the wizard's reference to itself. This one holds the
    // object until the function has returned.
    com::SelfRef keep(static_cast<IQuorvaleWizard*>(this));
    return qvcommon::reported(MODULE, QString::fromLatin1(procedure), fn);
}

void CWizard::setWizCaption(const QString& RHS)
{
    member("IQuorvaleWizard_WizCaption", [&] {
        ensureForm();
        load();
        if (form_)
            form_->setWindowTitle(RHS);
        // Tells SetStaticRES, which runs later in Start, to leave this title alone instead of
        // setting the standard text.
        captionGiven_ = true;
    });
}

// Returns the 1-based position of the first page with this key, or -1. A key stored in pages_[0]
// gives 1, and with duplicate keys the earliest page wins.
int16_t CWizard::FindPageByKey(const QVariant& Key)
{
    return member("IQuorvaleWizard_FindPageByKey", [&]() -> int16_t {
        for (size_t i = 0; i < pages_.size(); ++i) {
            if (sameKey(pages_[i].Key, Key))
                return static_cast<int16_t>(i + 1);
        }
        return -1;
    });
}

QVariant CWizard::PageKey(int16_t inIDX)
{
    return member("IQuorvaleWizard_PageKey", [&] {
        if (inIDX < 1 || inIDX > static_cast<int>(pages_.size()))
            throw com::ComError(com::ERR_SUBSCRIPT);
        return pages_[inIDX - 1].Key;
    });
}

QVariant CWizard::LastStep()
{
    return member("IQuorvaleWizard_LastStep", [&] { return QVariant::fromValue(lastStep_); });
}

QVariant CWizard::NextStep()
{
    return member("IQuorvaleWizard_NextStep", [&] { return QVariant::fromValue(nextStep_); });
}

void CWizard::setNextStep(const QVariant& vData)
{
    member("IQuorvaleWizard_NextStep", [&] {
        // The next step can be changed only while a step is running, which in practice means from
        // a callback. On page 2, Step(1) aims at 3; if the controller sets 5 in BeforeStep, Step
        // reads 5 afterwards and goes there. An unknown target leaves the value as it was.
        if (!stepping_)
            return;
        const int16_t step = ResolvePageIndexByParam(vData);
        if (step >= 1)
            nextStep_ = step;
    });
}

QVariant CWizard::CurrentStep()
{
    return member("IQuorvaleWizard_CurrentStep", [&] { return QVariant::fromValue(currentStep_); });
}

bool CWizard::Frozen()
{
    return member("IQuorvaleWizard_Frozen", [&] { return frozen_; });
}

void CWizard::AddPage(const com::ComPtr<IQuorvaleWizPage>& hPage, const QVariant& Key)
{
    member("IQuorvaleWizard_AddPage", [&] {
        if (!hPage)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        // A second page under the same non-empty text key is dropped without an error. Empty,
        // missing and numeric keys are not checked and may repeat.
        if (Key.typeId() == QMetaType::QString && !Key.toString().isEmpty() && FindPageByKey(Key) >= 1)
            return;
        // The page is only recorded here. Its window is taken over by hostPage when the page is
        // first shown, so pages never visited stay untouched.
        pages_.push_back(WizardPageEntry{Key, hPage, {}, false});
        stepCount_ = static_cast<int16_t>(pages_.size());
    });
}

void CWizard::setCurrentStep(const QVariant& vData)
{
    member("IQuorvaleWizard_CurrentStep", [&] {
        // While a step runs, a callback cannot start another one this way; it has to redirect the
        // running step through NextStep.
        if (stepping_)
            return;
        const int16_t step = ResolvePageIndexByParam(vData);
        if (step >= 1)
            StepTo(step);
    });
}

com::ComPtr<IQuorvaleWizPage> CWizard::PageHandle(const QVariant& Index)
{
    return member("IQuorvaleWizard_PageHandle", [&]() -> com::ComPtr<IQuorvaleWizPage> {
        const int16_t step = ResolvePageIndexByParam(Index);
        if (step < 1)
            return {};
        return pages_[step - 1].Page;
    });
}

int16_t CWizard::StepCount()
{
    return member("IQuorvaleWizard_StepCount", [&] { return stepCount_; });
}

com::ComPtr<IQuorvaleWizController> CWizard::ClientHandle()
{
    return member("IQuorvaleWizard_ClientHandle", [&] { return client_; });
}

void CWizard::setClientHandle(const com::ComPtr<IQuorvaleWizController>& vData)
{
    member("IQuorvaleWizard_ClientHandle", [&] {
        if (stepping_)
            return;
        client_ = vData;
        // Setting an empty controller ends the run's page hosting: finish gives the hosted pages
        // back and releases them.
        if (!vData)
            finish();
    });
}

void CWizard::StepTo(const QVariant& Step)
{
    member("IQuorvaleWizard_StepTo", [&] {
        if (stepping_)
            return;
        const int16_t step = ResolvePageIndexByParam(Step);
        if (step < 1)
            return;
        // Step(0) takes its target from nextStep_, so the checked page number must be stored
        // before the call.
        nextStep_ = step;
        this->Step(0);
    });
}

void CWizard::Start(const QVariant& FirstStep)
{
    member("IQuorvaleWizard_Start", [&] {
        // A second Start, or one without pages, does nothing. In the latter case finishedLoading_
        // stays false, which CServer::StartWizard reports as a run that did not start.
        if (finishedLoading_ || stepCount_ < 1)
            return;
        // A first step that names no page would open an empty wizard: refuse before anything shows.
        const bool withFirst = FirstStep.isValid();
        int16_t first = -1;
        if (withFirst) {
            first = ResolvePageIndexByParam(FirstStep);
            if (first < 1)
                throw com::ComError(com::SYSTEM_ERROR, QString(), QStringLiteral("FIRST STEP NOT FOUND!"));
        }
        SetStaticRES();
        load();
        try {
            // Without a first step, Step(1) leaves from position 0 and so reaches page 1. Either
            // way the page is set up before the window is shown.
            if (withFirst)
                StepTo(first);
            else
                Step(1);
            form_->show();
            finishedLoading_ = true;
        } catch (...) {
            // load may already have disabled the main window, so a failed start must unload before
            // the error is passed on.
            abortRun();
            throw;
        }
    });
}

void CWizard::finish()
{
    member("IQuorvaleWizard_finish", [&] {
        if (stepping_)
            return;
        finishPages();
    });
}

// Ends the wizard's hold on its pages without calling the controller. It does not look at
// stepping_, which lets abortRun use it in the middle of a step.
void CWizard::finishPages()
{
    if (currentStep_ >= 1 && currentStep_ <= static_cast<int>(pages_.size()) && pages_[currentStep_ - 1].Page) {
        if (auto* w = dynamic_cast<QWidget*>(pages_[currentStep_ - 1].Page.get()))
            w->hide();
    }
    for (auto& e : pages_) {
        // Pages that were never hosted keep their entry and reference. For hosted ones only the
        // reference is cleared, so the entries, and with them the page numbers, stay in place
        // until unload.
        if (!e.Hosted || !e.Page)
            continue;
        giveBack(e);
        e.Page = nullptr;
    }
    client_ = nullptr;
}

// Moves by Direction, where -1 is back, 1 is forward and 0 means the page in nextStep_. The order
// is BeforeStep, which may cancel or redirect, then InitStep, which swaps the pages, then the new
// state and buttons, then AfterStep. Positions change only after InitStep has succeeded.
void CWizard::Step(int32_t Direction)
{
    member("IQuorvaleWizard_Step", [&] {
        if (stepping_ || Direction < -1 || Direction > 1)
            return;
        // Before the first page the position is normalised to 0. A forward step then gives 0 + 1 =
        // 1, while a backward one gives -1 and is refused by the range check.
        if (currentStep_ < 1) {
            if (Direction != 0)
                nextStep_ = 1;
            currentStep_ = 0;
        }
        const int target = Direction == 0 ? nextStep_ : currentStep_ + Direction;
        if (target > stepCount_ || target < 1)
            return;
        // From here until the end the flag turns nested calls to Step, StepTo, finish,
        // TransferFocus and TranslateKey into no-ops, and makes closeRun postpone a close. Each
        // way out has to clear it.
        stepping_ = true;
        nextStep_ = static_cast<int16_t>(target);
        try {
            if (!client_)
                throw com::ComError(com::ERR_OBJECT_NOT_SET);
            // The local reference keeps the controller usable through AfterStep even if a callback
            // causes client_ to be cleared.
            const auto client = client_;
            bool cancel = false;
            client->BeforeStep(Direction, cancel);
            // Read after BeforeStep to pick up a redirect. InitStep receives this copy by
            // reference, so the page being left can redirect once more through its own argument.
            int16_t reached = nextStep_;
            if (!cancel && InitStep(currentStep_, reached)) {
                // The state is complete before AfterStep runs, so the controller already sees the
                // new current and last step there.
                lastStep_ = currentStep_;
                currentStep_ = reached;
                nextStep_ = -1;
                setButtonStates();
                client->AfterStep();
            }
        } catch (...) {
            // Back on the page it was on, buttons free: the failure goes to the caller.
            stepping_ = false;
            nextStep_ = -1;
            try {
                if (currentStep_ >= 1)
                    setButtonStates();
            } catch (...) {
            }
            // The postponed close must be taken up on the failure path too, or a close requested
            // during a failing step would be lost.
            closeWhenAsked();
            throw;
        }
        stepping_ = false;
        closeWhenAsked();
    });
}

// A close that arrived while the step ran happens now that it has ended.
void CWizard::closeWhenAsked()
{
    if (!closePending_ || !form_)
        return;
    closePending_ = false;
    // The zero timer lets the present call chain unwind before the window closes. The captured
    // pointer turns null if the form is deleted in the meantime.
    QTimer::singleShot(0, form_.data(), [f = form_] {
        if (f)
            f->close();
    });
}

// Swaps page from for page to and returns false if the leaving page cancels or redirects out of
// range. In both cases nothing has been hidden yet. A from of 0 means there is no page to leave.
// On an exception the old page and header texts are restored before the error goes on.
bool CWizard::InitStep(int16_t from, int16_t& to)
{
    const auto self = com::ComPtr<IQuorvaleWizard>(this);
    QWidget* oldPage = nullptr;
    bool oldHidden = false;
    const QString oldTitle = form_ ? form_->lblPageTitle_->text() : QString();
    const QString oldDescription = form_ ? form_->lblPageDescription_->text() : QString();
    try {
        bool cancel = false;
        if (from >= 1) {
            const auto page = pages_[from - 1].Page;
            oldPage = CForm(page);
            // The leaving page is asked while it is still visible, and it may change the target
            // through to.
            page->BeforePageHide(self, to, cancel);
        }
        if (cancel)
            return false;
        // A redirect to a step that does not exist is refused like a cancel.
        if (to < 1 || to > static_cast<int>(pages_.size()))
            return false;
        if (oldPage) {
            oldPage->hide();
            oldHidden = true;
        }
        auto& entry = pages_[to - 1];
        // Hosting happens once per page; later visits only show and hide it.
        if (!entry.Hosted)
            hostPage(entry);
        const auto page = entry.Page;
        QWidget* newPage = CForm(page);
        // The page is told where the user came from before its title and description are read, so
        // it can still adapt both texts here.
        page->BeforePageShow(self, from);
        const QString title = page->PageTitle();
        const QString description = page->PageDescription();
        ensureForm();
        form_->lblPageTitle_->setText(title);
        form_->lblPageDescription_->setText(description);
        newPage->show();
        return true;
    } catch (...) {
        // Only needed once the old page was hidden. Other pages are hidden first, because the new
        // one may already be showing in the same area.
        if (oldHidden && oldPage) {
            for (const auto& e : pages_) {
                if (auto* w = e.Page ? dynamic_cast<QWidget*>(e.Page.get()) : nullptr; w && w != oldPage)
                    w->hide();
            }
            oldPage->show();
        }
        if (form_) {
            form_->lblPageTitle_->setText(oldTitle);
            form_->lblPageDescription_->setText(oldDescription);
        }
        qvcommon::reraise(MODULE, QStringLiteral("InitStep"));
    }
}

void CWizard::hostPage(WizardPageEntry& entry)
{
    QWidget* page = CForm(entry.Page);
    CWizardForm* form = ensureForm();
    // The parent must be noted before embedding replaces it, as giveBack returns the page to it.
    entry.PriorParent = page->parentWidget();
    page->hide();
    ui::setWindowStyle(page, ui::windowStyle(page) | ui::WS_CHILD);
    ui::embedWindow(form->picPage_, page);
    // Once embedded, the position counts from the page area, so 0, 0 is its upper left corner and
    // not that of the screen.
    page->move(0, 0);
    page->raise();
    // Set last, so a page whose embedding failed is not taken for a hosted one and is tried again
    // at the next visit.
    entry.Hosted = true;
}

// Gives a hosted page window back to the parent it had before the wizard took it.
void CWizard::giveBack(WizardPageEntry& entry)
{
    auto* page = entry.Page ? dynamic_cast<QWidget*>(entry.Page.get()) : nullptr;
    // Tests the real parentage, not the Hosted flag. This makes repeated calls harmless: after
    // finishPages the reference is empty or the page is outside the form, and unload passes over
    // it.
    if (!page || !form_ || !form_->isAncestorOf(page))
        return;
    page->hide();
    ui::embedWindow(entry.PriorParent, page);
}

// Turns a caller's page argument into a step from 1 to stepCount_, or -1. With four pages, 4 gives
// 4, while 0 and 5 give -1.
int16_t CWizard::ResolvePageIndexByParam(const QVariant& v)
{
    try {
        if (!IsValidVariant(v))
            return -1;
        // A numeric value is always taken as a page number and not looked up as a key, so pages
        // with numeric keys are not found by key through this route.
        if (vb::IsNumeric(v)) {
            const int16_t step = vb::CInt(v);
            return step >= 1 && step <= stepCount_ ? step : int16_t(-1);
        }
        return FindPageByKey(v);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ResolvePageIndexByParam"));
    }
}

void CWizard::SetStaticRES()
{
    try {
        CWizardForm* f = ensureForm();
        if (!captionGiven_)
            f->setWindowTitle(proper(qvcommon::TRANSMSG(101)));
        f->lblPageTitle_->clear();
        f->lblPageDescription_->clear();
        f->cmdStepBack_->setCaption(QStringLiteral("< ") + proper(qvcommon::TRANSLBL(1001)));
        f->cmdStepFwd_->setCaption(proper(qvcommon::TRANSLBL(1002) + QStringLiteral(" >")));
        f->cmdTerminate_->setCaption(proper(qvcommon::TRANSLBL(1003)));
        const auto s = qvcommon::session();
        // Without a session the colour stays invalid and the icon empty, and the buttons are still
        // set up.
        const QColor back = s ? vb::toQColor(vb::CLng(s->sysColor(SYSCOLOR_BUTTON_FACE))) : QColor();
        const QPixmap icon = s ? s->IconClickable() : QPixmap();
        for (WizardButton* b : {f->cmdStepBack_, f->cmdStepFwd_, f->cmdTerminate_}) {
            b->setBackColor(back);
            b->setMouseIcon(icon);
            b->setMousePointer(vb::vbCustom);
        }
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SetStaticRES"));
    }
}

// NotifyPageChange first sets the state of a middle page, then the two special cases take away
// what does not apply, so it has to come first. In a wizard with a single page both apply, and
// back and forward are both disabled.
void CWizard::setButtonStates()
{
    NotifyPageChange();
    if (currentStep_ == stepCount_)
        OnLastStep();
    if (currentStep_ == 1)
        OnFirstStep();
}

void CWizard::setDefaultButton(WizardButton* button)
{
    // Setting all three keeps one default button at a time, which is the one TranslateKey looks
    // for on Enter.
    for (WizardButton* b : {form_->cmdStepBack_, form_->cmdStepFwd_, form_->cmdTerminate_})
        b->setDefault(b == button);
}

void CWizard::NotifyPageChange()
{
    try {
        CWizardForm* f = ensureForm();
        f->cmdStepBack_->setEnabled(true);
        f->cmdStepFwd_->setEnabled(true);
        setDefaultButton(f->cmdStepFwd_);
        // Undoes the caption OnLastStep sets when the user goes back from the last page. Case is
        // ignored because the shown caption went through proper and may differ from the plain text
        // in that.
        if (f->cmdTerminate_->caption().compare(qvcommon::TRANSLBL(1004), Qt::CaseInsensitive) == 0)
            f->cmdTerminate_->setCaption(proper(qvcommon::TRANSLBL(1003)));
        if (currentStep_ == stepCount_)
            setDefaultButton(f->cmdTerminate_);
        // TransferFocus puts the back button ahead of the page area; this makes the area follow
        // the terminate button again.
        QWidget::setTabOrder(f->cmdTerminate_, f->picPage_);
        // During Start the window is not shown yet, so the focus is left alone on the first step.
        if (f->picPage_->isVisible())
            f->picPage_->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("NotifyPageChange"));
    }
}

void CWizard::OnLastStep()
{
    try {
        CWizardForm* f = ensureForm();
        f->cmdStepFwd_->setEnabled(false);
        f->cmdTerminate_->setCaption(proper(qvcommon::TRANSLBL(1004)));
        setDefaultButton(f->cmdTerminate_);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("OnLastStep"));
    }
}

void CWizard::OnFirstStep()
{
    try {
        ensureForm()->cmdStepBack_->setEnabled(false);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("OnFirstStep"));
    }
}

bool CWizard::FinishedLoading()
{
    return member("IQuorvaleWizard_FinishedLoading", [&] { return finishedLoading_; });
}

void CWizard::setFrozen(bool vData)
{
    member("IQuorvaleWizard_Frozen", [&] {
        CWizardForm* f = ensureForm();
        frozen_ = vData;
        // Unfreezing must not enable more than the position allows: on step 1 the back button
        // stays disabled, and on step 3 of 3 the forward button does.
        f->cmdStepBack_->setEnabled(currentStep_ != 1 && !frozen_);
        f->cmdStepFwd_->setEnabled(currentStep_ != stepCount_ && !frozen_);
        f->cmdTerminate_->setEnabled(!frozen_);
        f->picPage_->setEnabled(!frozen_);
        // Pending events run here and may close the wizard, so the form pointer must not be used
        // after this line.
        vb::DoEvents();
    });
}

void CWizard::TransferFocus()
{
    member("IQuorvaleWizard_TransferFocus", [&] {
        if (stepping_)
            return;
        CWizardForm* f = ensureForm();
        // Goes back to the button last used for stepping, or to the forward button if none was
        // clicked yet.
        if (!focusButton_)
            focusButton_ = f->cmdStepFwd_;
        // From here Tab runs through forward, terminate and back, and then into the page.
        QWidget::setTabOrder(f->cmdStepFwd_, f->cmdTerminate_);
        QWidget::setTabOrder(f->cmdTerminate_, f->cmdStepBack_);
        QWidget::setTabOrder(f->cmdStepBack_, f->picPage_);
        focusButton_->setFocus(Qt::OtherFocusReason);
    });
}

// Handles keys passed on by a page. For Enter and Esc, KeyCode is set to 0 once the key is used,
// which the caller sees through the reference; otherwise it keeps its value.
void CWizard::TranslateKey(int16_t& KeyCode, int16_t& Shift)
{
    member("IQuorvaleWizard_TranslateKey", [&] {
        if (stepping_)
            return;
        CWizardForm* f = ensureForm();
        switch (KeyCode) {
        case ui::VK_RETURN: {
            if (Shift != 0)
                return;
            const std::pair<WizardButton*, void (CWizard::*)()> order[] = {
                {f->cmdStepFwd_, &CWizard::cmdStepFwd_Click},
                {f->cmdStepBack_, &CWizard::cmdStepBack_Click},
                {f->cmdTerminate_, &CWizard::cmdTerminate_Click}};
            for (const auto& [button, click] : order) {
                // Enter goes to the button that is both default and enabled. If there is none, as
                // when the wizard is frozen, it only beeps.
                if (button->isEnabled() && button->isDefault()) {
                    // Cleared before the click, since the click may run a whole step or close the
                    // window.
                    KeyCode = 0;
                    (this->*click)();
                    return;
                }
            }
            vb::Beep();
            return;
        }
        case ui::VK_ESCAPE:
            if (Shift == 0 && f->cmdTerminate_->isEnabled()) {
                KeyCode = 0;
                cmdTerminate_Click();
            }
            return;
        case ui::VK_LEFT:
            // The shift state must be exactly 4; a combination with further bits is not taken. The
            // enabled test keeps the arrow keys from stepping while the wizard is frozen.
            if (Shift == 4 && f->cmdStepBack_->isEnabled())
                Step(-1);
            return;
        case ui::VK_RIGHT:
            if (Shift == 4 && f->cmdStepFwd_->isEnabled())
                Step(1);
            return;
        default:
            return;
        }
    });
}

void CWizard::CenterMeOnScreen()
{
    try {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        // With a free area of 1920 by 1040 at 0, 0 and a frame of 520 by 360, the window goes to
        // 960 - 260 = 700 and 520 - 180 = 340.
        form_->move(area.left() + area.width() / 2 - form_->frameGeometry().width() / 2,
                    area.top() + area.height() / 2 - form_->frameGeometry().height() / 2);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("CenterMeOnScreen"));
    }
}

// ---- loading, closing and unloading

CWizardForm* CWizard::ensureForm()
{
    // The window is made on first use, so properties such as the caption can be set before Start.
    if (!form_)
        form_ = new CWizardForm(this);
    return form_;
}

void CWizard::load()
{
    if (loaded_)
        return;
    // Set before the work begins, so that a nested call returns at once.
    loaded_ = true;
    // The wizard holds itself while it is loaded, because CServer::StartWizard lets go of its
    // reference while the window is still open. unload releases this one.
    loadedRef_ = this;
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] {
        CWizardForm* f = ensureForm();
        QWidget* mdi = nullptr;
        if (const auto s = qvcommon::session())
            mdi = s->MDI();
        // Forces the native window into being; without it windowHandle would be null when the
        // transient parent is set below.
        f->winId();
        if (mdi) {
            // A top-level window over the main window, not its child: disabling the main
            // window must leave the wizard usable.
            QWidget* main = mdi->window();
            main->winId();
            f->windowHandle()->setTransientParent(main->windowHandle());
            ui::centerWindowOver(f, main);
            main->setEnabled(false);
            // Remembered so that unload, or the destructor, can enable the window again. Losing it
            // would leave the main window locked.
            disabledMain_ = main;
        } else {
            CenterMeOnScreen();
        }
    });
}

void CWizard::Form_Activate()
{
    com::SelfRef keep(static_cast<IQuorvaleWizard*>(this));
    qvcommon::guarded(MODULE, QStringLiteral("Form_Activate"), [&] {
        const auto s = qvcommon::session();
        if (!form_ || !s)
            return;
        const bool onTop = s->AlwaysOnTop();
        // Stops repetition: showing the window again below activates it once more, and this second
        // pass finds the flag already right.
        if (form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
            return;
        // Changing a window flag makes Qt hide the window, so its place is saved, set again and
        // the window shown anew.
        const QRect where = form_->geometry();
        form_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        form_->setGeometry(where);
        form_->show();
    });
}

void CWizard::closeRun()
{
    com::SelfRef keep(static_cast<IQuorvaleWizard*>(this));
    if (closing_)
        return;
    if (stepping_) {
        // Closing now would pull the pages from under the running step. Step calls closeWhenAsked
        // when it ends, which closes the window again.
        closePending_ = true;
        return;
    }
    closing_ = true;
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] {
        if (const auto client = client_) {
            bool cancel = false;
            // A cancel set here only skips WizardClose. The pages are given back and the window is
            // unloaded in either case, also when a callback fails.
            client->OnCancel(cancel);
            if (!cancel)
                client->WizardClose();
        }
    });
    try {
        finishPages();
    } catch (...) {
    }
    unload();
    closing_ = false;
}

void CWizard::abortRun()
{
    com::SelfRef keep(static_cast<IQuorvaleWizard*>(this));
    try {
        // Clears a step that may still be marked as running. Unlike closeRun, this path calls
        // neither OnCancel nor WizardClose on the controller.
        stepping_ = false;
        finishPages();
    } catch (...) {
    }
    unload();
}

void CWizard::unload()
{
    com::SelfRef keep(static_cast<IQuorvaleWizard*>(this));
    try {
        // Has to come before the form is disposed of, since pages still inside it would be deleted
        // as its children.
        for (auto& e : pages_)
            giveBack(e);
        pages_.clear();
        client_ = nullptr;
        if (form_) {
            form_->owner_ = nullptr;
            form_->picPage_->owner_ = nullptr;
            form_->hide();
            // Deletion is delayed because unload can be running inside one of the form's own event
            // handlers, such as closeEvent.
            form_->deleteLater();
            form_ = nullptr;
        }
        if (disabledMain_)
            disabledMain_->setEnabled(true);
        disabledMain_ = nullptr;
    } catch (...) {
    }
    loaded_ = false;
    // This may be the last outside hold on the wizard; the local reference above keeps it alive
    // until the function returns.
    loadedRef_ = nullptr;
}

// ---- the buttons and the page area

void CWizard::stepByButton(WizardButton* button, int32_t direction, const char* procedure)
{
    com::SelfRef keep(static_cast<IQuorvaleWizard*>(this));
    // The step may close the wizard and delete the form with its buttons. The guarded pointer
    // shows afterwards whether there is still a button whose pointer shape can be reset.
    const QPointer<WizardButton> b = button;
    qvcommon::guarded(MODULE, QString::fromLatin1(procedure), [&] {
        b->setMousePointer(vb::vbHourglass);
        // Noted before the step, so that a later TransferFocus returns to the button the user
        // pressed.
        focusButton_ = b.data();
        Step(direction);
    });
    if (b)
        b->setMousePointer(vb::vbDefault);
}

void CWizard::cmdStepBack_Click()
{
    if (form_)
        stepByButton(form_->cmdStepBack_, -1, "cmdStepBack_Click");
}

void CWizard::cmdStepFwd_Click()
{
    if (form_)
        stepByButton(form_->cmdStepFwd_, 1, "cmdStepFwd_Click");
}

void CWizard::cmdTerminate_Click()
{
    com::SelfRef keep(static_cast<IQuorvaleWizard*>(this));
    qvcommon::guarded(MODULE, QStringLiteral("cmdTerminate_Click"), [&] {
        if (!form_)
            return;
        focusButton_ = form_->cmdTerminate_;
        // Processing events may unload the form, so it is held by a guarded pointer and tested
        // before close. That close leads through closeEvent into closeRun, where the controller is
        // told.
        const QPointer<CWizardForm> f = form_;
        f->hide();
        vb::DoEvents();
        if (f)
            f->close();
    });
}

void CWizard::picPage_GotFocus()
{
    com::SelfRef keep(static_cast<IQuorvaleWizard*>(this));
    qvcommon::guarded(MODULE, QStringLiteral("picPage_GotFocus"), [&] {
        // The area can get the focus before the first step or after finishPages has cleared the
        // page, and then there is nothing to pass it to.
        if (currentStep_ < 1 || currentStep_ > static_cast<int>(pages_.size()) || !pages_[currentStep_ - 1].Page)
            return;
        // Moves the focus on to the page's first field that accepts Tab, so the empty area does
        // not act as an extra stop.
        focusTarget(CForm(pages_[currentStep_ - 1].Page))->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace qvWizardEngine
