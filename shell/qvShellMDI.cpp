// The main window: page stack and hosting, menus and commands, geometry, subclassing and shutdown.
#include "qvShellMDI.h"

#include "CGlobalSettings.h"
#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "EstablishDBaseConnection.h"
#include "cWizardEvents.h"
#include "frmSplash.h"
#include "mMain.h"

#include "QuorvaleDescriptors.h"
#include "QuorvaleExports.h"
#include "QuorvaleSession.h"
#include "QuorvaleSettings.h"
#include "com/Events.h"
#include "com/Factory.h"
#include "dao/IntegrityCheck.h"
#include "qvAPI.h"
#include "qvComponentManager.h"
#include "qvExporting.h"
#include "qvHelp.h"
#include "qvWizSelectVale.h"
#include "ui/DesignFont.h"
#include "ui/KeyCodes.h"
#include "ui/SubClass.h"
#include "ui/TipOfTheDay.h"
#include "ui/WindowHandles.h"
#include "vb/AppSettings.h"
#include "vb/Conversion.h"
#include "vb/DateTime.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>

#include <cstring>
#include <filesystem>
#include <functional>

namespace qvShell {

namespace {
// The window keeps a stack of pages, the last being on top, and hosts their windows in one
// container frame. Startup must follow construction: it sets the text provider before captions are
// translated and ends by loading the default page. Commands that load pages, start wizards or show
// help pump waiting events, so they share the busy_ flag against re-entry. A finished folder
// change empties the stack, swaps the database and loads the default page again. Closing asks
// first, then lets go of pages, wizards, text provider and session in that order.
const QString MODULE = QStringLiteral("qvShellMDI");
const QString APP_SETTINGS = QStringLiteral("QUORVALE");
using qvcommon::DATA_FILE;

// Does not return, so code after a failed check can use the checked pointer without a second test.
[[noreturn]] void raiseSystem(const QString& description)
{
    throw com::ComError(com::SYSTEM_ERROR, QString(), description);
}

// May be null: Form_QueryUnload clears the session while the window still exists, so code that can
// run outside the normal session tests the result first.
com::ComPtr<IQuorvaleGlobalSession> session()
{
    return qvcommon::session();
}

// A translated caption keeps the access key of its design caption: translation doubles every
// "&", so "&" goes before the first `key` (in either case), else before the first letter.
QString withAccessKey(const QString& caption, QChar key)
{
    // Remembers the first letter or digit as the fallback place; -1 means none has been seen.
    qsizetype first = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            ++i; // "&&" shows one ampersand
            continue;
        }
        // "Exit" with key x returns "E&xit" here. "Beenden" has no x, so the loop runs out with
        // first at 0 and the result is "&Beenden".
        if (caption.at(i).toCaseFolded() == key.toCaseFolded())
            return caption.left(i) + QLatin1Char('&') + caption.mid(i);
        if (first < 0 && caption.at(i).isLetterOrNumber())
            first = i;
    }
    // A caption without any letter or digit comes back unchanged.
    return first < 0 ? caption : caption.left(first) + QLatin1Char('&') + caption.mid(first);
}

} // namespace

// The main window's IQuorvalePageEvents; the window may go while a page still holds it.
class cMDIEvents : public com::ComObject<IQuorvalePageEvents> {
public:
    explicit cMDIEvents(qvShellMDI* w) : w_(w) {}
    void TopPageResized() override
    {
        if (w_)
            w_->IQuorvalePageEvents_TopPageResized();
    }
    void RefreshExportsMenu() override
    {
        if (w_)
            w_->IQuorvalePageEvents_RefreshExportsMenu();
    }
    void ClosePage() override
    {
        if (w_)
            w_->IQuorvalePageEvents_ClosePage();
    }
    void RefreshPages() override
    {
        if (w_)
            w_->IQuorvalePageEvents_RefreshPages();
    }

private:
    // Turns null by itself when the window is destroyed; the tests in the methods above rely on
    // that to drop late events.
    QPointer<qvShellMDI> w_;
};

qvShellMDI::qvShellMDI(QWidget* parent) : QMainWindow(parent)
{
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] {
        setObjectName(MODULE);
        // An accepted close destroys the window, so whoever keeps a pointer to it needs one that
        // notices, such as a QPointer.
        setAttribute(Qt::WA_DeleteOnClose);
        setPalette(QPalette(Qt::white));
        setAutoFillBackground(true);
        setFont(QFont(QStringLiteral("Arial"), 8));
        setWindowTitle(QStringLiteral("Quorvale"));
        auto* client = new QWidget(this);
        setCentralWidget(client);
        picContainer_ = new QFrame(client);
        picContainer_->setObjectName(QStringLiteral("picContainer"));
        picContainer_->setFrameShape(QFrame::NoFrame);
        picContainer_->setAutoFillBackground(true);
        picContainer_->setPalette(QPalette(QColor(0xE0, 0xE0, 0xE0)));
        // One events object serves the whole stack: LoadQuorvalePage hands this same object to
        // each page it loads.
        events_ = new cMDIEvents(this);
        buildMenus();
        TipOfTheDay1_ = new ui::TipOfTheDay(this);
        TipOfTheDay1_->setObjectName(QStringLiteral("TipOfTheDay1"));
        TipOfTheDay1_->setModal(false);
        TipOfTheDay1_->setStatusVisible(false);
        TipOfTheDay1_->setTipFont(ui::fontOf(QStringLiteral("MS Sans Serif"), 10));
        TipOfTheDay1_->setPromptFont(ui::fontOf(QStringLiteral("MS Sans Serif"), 14, true));
        // The window's key preview: F1 reaches the window whichever control has the focus.
        auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
        connect(f1, &QShortcut::activated, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("Form_KeyDown"), [this] { Form_KeyDown(ui::VK_F1); }));
    });
}

qvShellMDI::~qvShellMDI()
{
    // A window deleted without closing (a failed start-up) still lets its pages go.
    releaseWizard();
    releaseExportWizard();
    while (!pages_.isEmpty()) {
        // The page leaves the stack before it is closed, so the loop ends even when closing fails.
        // After a normal shutdown the stack is already empty here.
        auto page = pages_.takeLast();
        try {
            // An exception must not leave a destructor, nor may one failing page keep the others
            // from being closed.
            page->ClosePage();
        } catch (...) {
        }
    }
}

// Sets the design captions, which need neither session nor text provider. SetFormCaptions later
// replaces most of them with translated ones and puts the access keys back.
void qvShellMDI::buildMenus()
{
    // Menus and items carry their names, by which the window's callers and checks find them.
    const auto menu = [](QMenu* m, const char* name) {
        m->setObjectName(QString::fromLatin1(name));
        // A menu and the action that stands for it in its parent are two objects; both take the
        // name, so a search for either kind finds it.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto item = [](QAction* a, const char* name) {
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenuBar* bar = menuBar();
    mnuFile_ = menu(bar->addMenu(QStringLiteral("&File")), "mnuFile");
    mnuChangeVale_ = item(mnuFile_->addAction(QStringLiteral("New / Open...")), "mnuChangeVale");
    mnuChangeVale_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(mnuChangeVale_, &QAction::triggered, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("mnuChangeVale_Click"), [this] { mnuChangeVale_Click(); }));
    mnuFile_->addSeparator();
    mnuClose_ = item(mnuFile_->addAction(QStringLiteral("E&xit")), "mnuClose");
    mnuClose_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(mnuClose_, &QAction::triggered, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("mnuClose_Click"), [this] { close(); }));

    mnuModules_ = menu(bar->addMenu(QStringLiteral("&Contents")), "mnuModules");
    // An empty item at index 0. EnumerateModules takes the empty text as the sign that it is free
    // and fills it with the first page.
    mnuModule_.append(item(mnuModules_->addAction(QString()), "mnuModule"));

    mnuPublish_ = menu(bar->addMenu(QStringLiteral("P&ublish")), "mnuPublish");
    mnuExportMain_ = menu(mnuPublish_->addMenu(QStringLiteral("&Export")), "mnuExportMain");
    // This placeholder keeps index 0 for good, so a page's own export entries are numbered from 1.
    mnuExport_.append(item(mnuExportMain_->addAction(QString()), "mnuExport"));

    mnuIDE_ = menu(bar->addMenu(QStringLiteral("IDE Tools")), "mnuIDE");
    mnuError_ = item(mnuIDE_->addAction(QStringLiteral("Test Fault Manager")), "mnuError");
    connect(mnuError_, &QAction::triggered, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("mnuError_Click"), [this] { mnuError_Click(); }));

    mnuHelp_ = menu(bar->addMenu(QStringLiteral("&Help")), "mnuHelp");
    mnuHelpContents_ = item(mnuHelp_->addAction(QStringLiteral("Help Topics")), "mnuHelpContents");
    connect(
        mnuHelpContents_, &QAction::triggered, this,
        qvcommon::guardedSlot(MODULE, QStringLiteral("mnuHelpContents_Click"), [this] { mnuHelpContents_Click(); }));
    mnuHelpSeparator_ = mnuHelp_->addSeparator();
    mnuHelpSeparator_->setVisible(false);
    mnuTipOfTheDay_ = item(mnuHelp_->addAction(QStringLiteral("Tip of the Day")), "mnuTipOfTheDay");
    connect(mnuTipOfTheDay_, &QAction::triggered, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("mnuTipOfTheDay_Click"), [this] { TipOfTheDay1_->Show(); }));
    mnuHelp_->addSeparator();
    mnuOnline_ = menu(mnuHelp_->addMenu(QStringLiteral("Quorvale Online")), "mnuOnline");
    mnuMailList_ = item(mnuOnline_->addAction(QStringLiteral("Join the Quorvale Mailing List...")), "mnuMailList");
    mnuUpdateCheck_ = item(mnuOnline_->addAction(QStringLiteral("Check for new release...")), "mnuUpdateCheck");
    mnuUpdateCheck_->setVisible(false);
    mnuFeedback_ = item(mnuOnline_->addAction(QStringLiteral("Send feedback...")), "mnuFeedback");
    mnuForums_ = item(mnuOnline_->addAction(QStringLiteral("Support && Discussion Forums...")), "mnuForums");
    mnuHomePage_ = item(mnuOnline_->addAction(QStringLiteral("Quorvale Website...")), "mnuHomePage");
    // Runs parallel to linkProcedures below: entry i of one belongs to entry i of the other. A new
    // link needs a line in both and a higher loop bound.
    const std::pair<QAction*, const char*> links[] = {
        {mnuMailList_, "MAIL"}, {mnuFeedback_, "FBACK"}, {mnuForums_, "FORUM"}, {mnuHomePage_, ""}};
    const char* linkProcedures[] = {"mnuMailList_Click", "mnuFeedback_Click", "mnuForums_Click", "mnuHomePage_Click"};
    for (int i = 0; i < 4; ++i) {
        // Copied into the slot by value, because the slot runs long after this loop and its
        // variables are gone.
        const QString code = QString::fromLatin1(links[i].second);
        connect(links[i].first, &QAction::triggered, this,
                qvcommon::guardedSlot(MODULE, QString::fromLatin1(linkProcedures[i]), [this, code] {
                    vb::HourglassGuard hourglass;
                    GoOnline(code);
                }));
    }
    mnuHelp_->addSeparator();
    mnuAbout_ = item(mnuHelp_->addAction(QStringLiteral("About Quorvale")), "mnuAbout");
    connect(mnuAbout_, &QAction::triggered, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("mnuAbout_Click"), [this] { mnuAbout_Click(); }));
}

// The order matters: provider before captions, window handle before outer sizes, and container and
// menus before the first page, which changes both.
void qvShellMDI::Startup()
{
    try {
        session()->setMDI(this);
        SetEdgeStyle(picContainer_);
        // A reference to the shared pointer, not a copy: the assignment below is what makes the
        // provider visible to TRANSLATE.
        auto& provider = textProvider();
        provider = com::CreateObject<ShellTextProvider::IShellTextProvider>(ShellTextProvider::CLSID_CServer);
        auto s = session();
        provider->Initialise(s);
        EnumerateModules();
        SetFormCaptions();
        // The tools menu appears when the command line contains this text anywhere, in exactly
        // this case.
        mnuIDE_->menuAction()->setVisible(session()->CLineArgs().contains(QLatin1String("WBNDEV")));
        SetTitlebarCaption();
        // The window system's frame is known once the window exists; the sizes below are outer sizes.
        winId();
        SetFormDimensions();
        DisableMaximize();
        oSubClass_ = new ui::SubClass(this);
        // The handler captures this window, so Form_QueryUnload ends the subclassing and deletes
        // the object before it takes the rest apart.
        oSubClass_->setNewMessage([this](QWidget* hWnd, uint32_t uMsg, intptr_t, void* lParam, bool& Cancel) {
            qvcommon::guarded(MODULE, QStringLiteral("oSubClass_NewMessage"),
                              [&] { oSubClass_NewMessage(hWnd, uMsg, lParam, Cancel); });
        });
        oSubClass_->SubClassWindow(this, true);
        CreateDefaultPage();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("Startup"));
    }
}

void qvShellMDI::SetEdgeStyle(QWidget* window)
{
    try {
        // Masks out the border bits and writes the remaining style back, so other style settings
        // survive.
        ui::setWindowStyle(window, ui::windowStyle(window) & ~(ui::WS_BORDER | ui::WS_THICKFRAME));
        ui::setWindowExStyle(window, ui::windowExStyle(window) &
                                         ~(ui::WS_EX_STATICEDGE | ui::WS_EX_CLIENTEDGE | ui::WS_EX_WINDOWEDGE));
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SetEdgeStyle"));
    }
}

void qvShellMDI::SetTitlebarCaption()
{
    try {
        QString caption = QStringLiteral(" Quorvale Pellin ");
        // Without a database the caption holds the program name alone. A folder change that fails
        // can leave the window in that state.
        if (const auto db = session() ? session()->sysDB() : nullptr) {
            const auto files = com::CreateObject<qvAPI::ICFiles>(qvAPI::CLSID_CFiles);
            const QString folder =
                files->CompactPath(session(), this, 1 /* twips */, 3000.0f, db->DBFolder().toUpper());
            caption += QStringLiteral(" [") + folder + QStringLiteral("] ");
        }
        setWindowTitle(caption);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SetTitlebarCaption"));
    }
}

void qvShellMDI::CreateDefaultPage()
{
    try {
        const auto manager = com::CreateObject<qvComponentManager::ICServer>(qvComponentManager::CLSID_CServer);
        // The reference has the form "component;page", the same form EnumerateModules stores in
        // contents_.
        const QString reference = manager->DefaultQuorvalePage(session());
        LoadQuorvalePageObject(reference);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("CreateDefaultPage"));
    }
}

void qvShellMDI::LoadQuorvalePageObject(const QString& reference)
{
    try {
        // A reference "qvRecorder;1*" creates "qvRecorder.CServer" and asks it for page 1. A
        // missing field reads as an empty string, so a reference without a page number ends in the
        // type mismatch below.
        const QStringList fields = reference.split(QLatin1Char(';'));
        const auto object = com::CreateObject(fields.value(0) + QStringLiteral(".CServer"));
        const auto supplier = object.as<IQuorvalePageRefSupplier>();
        if (!supplier)
            raiseSystem(QStringLiteral("Default page is not a valid IQuorvalePage!"));
        // A page number is read from its leading digits: the recorder lists its page as "1*".
        const auto digits = QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(fields.value(1));
        if (!digits.hasMatch())
            throw com::ComError(com::ERR_TYPE_MISMATCH, QString(), QStringLiteral("Type mismatch"));
        const auto page = supplier->GetQuorvalePageObject(session(), digits.captured(1).toInt());
        if (!page)
            raiseSystem(QStringLiteral("Default page is not a valid IQuorvalePage!"));
        LoadQuorvalePage(page);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("LoadQuorvalePageObject"));
    }
}

void qvShellMDI::LoadQuorvalePage(const com::ComPtr<IQuorvalePage>& page)
{
    try {
        // On the stack before its window is shown, so a resize or a call back during the steps
        // below already finds it as the top page.
        PushPage(page);
        QWidget* window = page->PageHandle();
        const auto windows = com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows);
        windows->winSetParent(picContainer_, window, true, true);
        // A page may have no window; it is then hooked and set up all the same.
        if (window) {
            window->setGeometry(0, 0, picContainer_->width(), picContainer_->height());
            window->raise();
            window->show();
        }
        com::ComPtr<IQuorvalePageEvents> events(events_.get());
        // Hooked before SetupPage, so that requests the page makes while setting itself up reach
        // this window.
        page->HookEvents(events, QString());
        page->SetupPage();
        // Read after SetupPage, so the export list is the one of the page once it is set up.
        EnumerateExportMenu(page);
        // A modal page hides the Contents menu, which keeps the user from loading another page
        // over it from there.
        mnuModules_->menuAction()->setVisible(!page->IsModal());
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("LoadQuorvalePage"));
    }
}

void qvShellMDI::PushPage(const com::ComPtr<IQuorvalePage>& page)
{
    try {
        pages_.append(page);
        SetMenuState();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("PushPage"));
    }
}

void qvShellMDI::PopPage()
{
    try {
        if (pages_.isEmpty())
            return;
        // Off the stack before it is closed: if the page calls back while closing, TopPage already
        // answers with the page below, and a failing page does not stay on the stack.
        const auto page = pages_.takeLast();
        page->ClosePage();
        SetMenuState();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("PopPage"));
    }
}

void qvShellMDI::SetMenuState()
{
    try {
        // With an empty stack the Contents menu keeps its last state; a page loaded later sets it
        // again.
        if (!pages_.isEmpty())
            mnuModules_->menuAction()->setVisible(!pages_.last()->IsModal());
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SetMenuState"));
    }
}

com::ComPtr<IQuorvalePage> qvShellMDI::TopPage()
{
    // Null on an empty stack. EnumerateExportMenu accepts that null and leaves the export menu
    // disabled.
    return pages_.isEmpty() ? nullptr : pages_.last();
}

com::ComPtr<IQuorvalePage> qvShellMDI::qvPage(int32_t index)
{
    try {
        // Pages count from 1 at the bottom of the stack: with three pages, index 1 is the oldest,
        // 3 the top one, and 0 or 4 raises the error.
        if (index < 1 || index > pages_.size())
            throw com::ComError(com::ERR_SUBSCRIPT, QString(), QStringLiteral("Subscript out of range"));
        return pages_.at(index - 1);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("qvPage"));
    }
}

void qvShellMDI::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void qvShellMDI::Form_Resize()
{
    // Failures are ignored: every statement runs.
    try {
        // The container fills the client area; the frame lies outside the window here.
        picContainer_->setGeometry(0, 0, centralWidget()->width(), centralWidget()->height());
    } catch (...) {
    }
    for (int i = 0; i < pages_.size(); ++i) {
        // One try block per page, so a page that fails does not keep the others at their old size.
        try {
            QWidget* window = pages_.at(i)->PageHandle();
            if (!window)
                continue;
            window->setGeometry(0, 0, picContainer_->width(), picContainer_->height());
            // Covered pages are resized too, so a page already fits when those above it close;
            // just the last page is brought to the front.
            if (i == pages_.size() - 1) {
                window->raise();
                window->show();
            } else {
                window->lower();
            }
        } catch (...) {
        }
    }
}

void qvShellMDI::IQuorvalePageEvents_RefreshExportsMenu()
{
    qvcommon::guarded(MODULE, QStringLiteral("IQuorvalePageEvents_RefreshExportsMenu"),
                      [&] { EnumerateExportMenu(TopPage()); });
}

void qvShellMDI::IQuorvalePageEvents_ClosePage()
{
    qvcommon::guarded(MODULE, QStringLiteral("IQuorvalePageEvents_ClosePage"), [&] {
        PopPage();
        // With the stack empty, close() meets neither the edit check nor the question about
        // several open pages, so the window goes without asking.
        if (pages_.isEmpty())
            close();
        else
            EnumerateExportMenu(TopPage());
    });
}

void qvShellMDI::IQuorvalePageEvents_RefreshPages()
{
    // Declared outside the try so that the report can name the failing page, counted from 1. A
    // value of 0 means the failure came before the loop.
    int position = 0;
    try {
        const auto top = TopPage();
        QWidget* topHandle = top ? top->PageHandle() : nullptr;
        // The loop walks a copy, because a page's Refresh may call back and change the stack.
        const auto pages = pages_;
        // Pages sharing the top page's window handle are passed over, which leaves the top page
        // itself unrefreshed.
        for (position = 1; position <= pages.size(); ++position)
            if (pages.at(position - 1)->PageHandle() != topHandle)
                pages.at(position - 1)->Refresh();
    } catch (...) {
        qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("IQuorvalePageEvents_RefreshPages"),
                         QVariantList{position});
    }
}

// ---- Menus and commands ----

void qvShellMDI::SetFormCaptions()
{
    try {
        // Kind 1 texts are labels, whose access keys are put back from the design captions; kind 2
        // texts are messages and are used as they come.
        mnuFile_->setTitle(withAccessKey(TRANSLATE(1001, 1), u'F'));
        mnuClose_->setText(withAccessKey(TRANSLATE(1006, 1), u'x'));
        mnuChangeVale_->setText(TRANSLATE(1005, 1) + QStringLiteral(" / ") + TRANSLATE(1012, 1) +
                                QStringLiteral("..."));
        mnuModules_->setTitle(withAccessKey(TRANSLATE(1002, 1), u'C'));
        mnuPublish_->setTitle(withAccessKey(TRANSLATE(1003, 1), u'u'));
        mnuExportMain_->setTitle(withAccessKey(TRANSLATE(1007, 1), u'E'));
        mnuHelp_->setTitle(withAccessKey(TRANSLATE(1004, 1), u'H'));
        mnuHelpContents_->setText(TRANSLATE(116, 2));
        mnuTipOfTheDay_->setText(TRANSLATE(117, 2));
        mnuOnline_->setTitle(TRANSLATE(112, 2));
        mnuMailList_->setText(TRANSLATE(113, 2));
        mnuForums_->setText(TRANSLATE(114, 2));
        mnuHomePage_->setText(TRANSLATE(115, 2));
        mnuAbout_->setText(TRANSLATE(119, 2) + QStringLiteral("..."));
        // An online link needs the web root: without one it would open nothing and say nothing.
        const bool online = !OnlineAddress(QString()).isEmpty();
        for (QAction* link : {mnuMailList_, mnuFeedback_, mnuForums_, mnuHomePage_})
            link->setEnabled(online);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("SetFormCaptions"));
    }
}

void qvShellMDI::EnumerateModules()
{
    try {
        const auto manager = com::CreateObject<qvComponentManager::ICServer>(qvComponentManager::CLSID_CServer);
        const auto refs = manager->QuorvalePages(session());
        QAction* recorderItem = nullptr;
        // Starts at the placeholder, so with no pages at all the text tested after the loop is
        // empty and the Contents menu is hidden.
        QAction* lastFilled = mnuModule_.first();
        for (int32_t i = 1; i <= refs->Count(); ++i) {
            const auto ref = refs->Item(i);
            QAction* item = mnuModule_.first();
            // The first page takes over the placeholder; once that has a title, later pages get
            // items of their own.
            if (!item->text().isEmpty()) {
                item = mnuModules_->addAction(QString());
                item->setObjectName(QStringLiteral("mnuModule"));
                mnuModule_.append(item);
            }
            // The item's position is also its key in contents_: three pages are stored under "0",
            // "1" and "2", and a click looks its page up by that number.
            const int index = static_cast<int>(mnuModule_.indexOf(item));
            item->setText(ref->PageTitle());
            item->setVisible(true);
            item->setCheckable(true);
            item->setChecked(false);
            connect(item, &QAction::triggered, this,
                    qvcommon::guardedSlot(MODULE, QStringLiteral("mnuModule_Click"),
                                          [this, index] { mnuModule_Click(index); }));
            contents_.insert(QString::number(index), ref->Component() + QLatin1Char(';') + ref->PageID());
            if (ref->Component().compare(QLatin1String("qvRecorder"), Qt::CaseInsensitive) == 0)
                recorderItem = item;
            lastFilled = item;
        }
        // The recorder's item is hidden when other modules exist, but stays when it is the sole
        // entry, so the menu is not left empty. Hidden or not, it keeps its index.
        if (mnuModule_.size() > 1 && recorderItem)
            recorderItem->setVisible(false);
        mnuModules_->menuAction()->setVisible(!lastFilled->text().isEmpty());
        // Help Topics is shown when a help file is set, the same condition Form_KeyDown applies to
        // F1.
        const bool help = session() && !session()->sysHelpFile().isEmpty();
        mnuHelpContents_->setVisible(help);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("EnumerateModules"));
    }
}

bool qvShellMDI::refusedForTransaction()
{
    // Without a database there can be no open edit, so nothing is refused. A true answer means the
    // user has already been told, and the caller simply stops.
    const auto db = session() ? session()->sysDB() : nullptr;
    if (!db || db->ActiveTransactions() == 0)
        return false;
    vb::MsgBox(TRANSLATE(107, 2), vb::vbInformation, QStringLiteral("QUORVALE"));
    return true;
}

void qvShellMDI::mnuModule_Click(int index)
{
    QAction* item = mnuModule_.value(index);
    // The menu toggles the mark before this runs: the mark is put back, the window alone sets it.
    if (item && item->isCheckable())
        item->setChecked(!item->isChecked());
    // Tested after the mark is put back, so a refused click leaves the menu as it was.
    if (refusedForTransaction() || busy_)
        return;
    // Set before DoEvents, which may deliver another click while this one is still at work.
    busy_ = true;
    // Clears the flag on every way out, including the early return and an exception from loading
    // the page.
    const auto clear = qScopeGuard([this] { busy_ = false; });
    vb::HourglassGuard hourglass;
    vb::DoEvents();
    if (!item || item->isChecked())
        return; // a checked item does nothing
    LoadQuorvalePageObject(contents_.value(QString::number(index)));
    // A modal page leaves the marks alone: the mark stays with the page that was chosen before it
    // and lies beneath.
    if (!TopPage()->IsModal()) {
        for (QAction* other : mnuModule_)
            other->setChecked(false);
        item->setChecked(true);
    }
}

void qvShellMDI::EnumerateExportMenu(const com::ComPtr<IQuorvalePage>& page)
{
    try {
        // Disabled until the page proves to have entries; a null page or one without exports
        // leaves it so.
        mnuExportMain_->setEnabled(false);
        mnuExport_.first()->setVisible(true);
        // Removes from the end down to the placeholder at index 0, which must remain to keep the
        // numbering.
        while (mnuExport_.size() > 1) {
            QAction* item = mnuExport_.takeLast();
            mnuExportMain_->removeAction(item);
            // Deleted from the event loop and not here, since the rebuild can run while an item's
            // own signal is still being handled.
            item->deleteLater();
        }
        if (const auto exports = page.as<IQuorvaleExports>()) {
            const QStringList entries = exports->ExportMenu();
            for (const QString& entry : entries) {
                // A "-" entry is a separator line only, without a caption beside it.
                QAction* item =
                    entry == QLatin1String("-") ? mnuExportMain_->addSeparator() : mnuExportMain_->addAction(entry);
                item->setObjectName(QStringLiteral("mnuExport"));
                // Taken before the append, with the placeholder counted: entries "A", "-" and "B"
                // get 1, 2 and 3. Separators use up a number, and ExportSQL receives this same
                // index.
                const int index = static_cast<int>(mnuExport_.size());
                mnuExport_.append(item);
                connect(item, &QAction::triggered, this,
                        qvcommon::guardedSlot(MODULE, QStringLiteral("mnuExport_Click"),
                                              [this, index] { mnuExport_Click(index); }));
            }
            if (!entries.isEmpty()) {
                mnuExport_.first()->setVisible(false);
                mnuExportMain_->setEnabled(true);
            }
        }
        // The menu is a widget and its action is what the bar shows; both are switched so that
        // they agree.
        mnuPublish_->setEnabled(mnuExportMain_->isEnabled());
        mnuPublish_->menuAction()->setEnabled(mnuExportMain_->isEnabled());
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("EnumerateExportMenu"));
    }
}

void qvShellMDI::mnuExport_Click(int index)
{
    if (busy_)
        return;
    busy_ = true;
    const auto clear = qScopeGuard([this] { busy_ = false; });
    vb::HourglassGuard hourglass;
    vb::DoEvents();
    // The item is looked up after DoEvents, which may have rebuilt the menu. An index that no
    // longer exists gives an empty caption.
    ShowExportWizard(index, mnuExport_.value(index) ? mnuExport_.value(index)->text() : QString());
}

void qvShellMDI::ShowExportWizard(int index, const QString& caption)
{
    try {
        // At most one export wizard is held; an earlier one is let go before its replacement is
        // created.
        releaseExportWizard();
        oWizExport_ = com::CreateObject<qvExporting::ICServer>(qvExporting::CLSID_CServer);
        // Connected before StartWizard, so that a cancel or finish coming during the start is not
        // lost.
        oWizExportEvents_ = connectWizard<qvExporting::CServerEvents>(
            oWizExport_, this, &qvShellMDI::oWizExport_WizardCancelled, &qvShellMDI::oWizExport_WizardFinished);
        const auto exports = TopPage().as<IQuorvaleExports>();
        if (!exports)
            throw com::ComError(com::ERR_NOT_SUPPORTED, QString(),
                                QStringLiteral("Object doesn't support this property or method"));
        oWizExport_->StartWizard(session(), exports->ExportSQL(index), caption);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ShowExportWizard"));
    }
}

void qvShellMDI::releaseExportWizard()
{
    // The events are cut before the wizard is released, so that its end cannot call back into this
    // window. Starting a wizard, either outcome, shutdown and the destructor all pass through
    // here.
    oWizExportEvents_.disconnect();
    oWizExport_ = nullptr;
}

void qvShellMDI::oWizExport_WizardCancelled()
{
    qvcommon::guarded(MODULE, QStringLiteral("oWizExport_WizardCancelled"), [&] { releaseExportWizard(); });
}

void qvShellMDI::oWizExport_WizardFinished()
{
    qvcommon::guarded(MODULE, QStringLiteral("oWizExport_WizardFinished"), [&] { releaseExportWizard(); });
}

void qvShellMDI::mnuChangeVale_Click()
{
    // An open edit blocks the command, because finishing the wizard closes the pages and replaces
    // the database the edit belongs to.
    if (refusedForTransaction() || busy_)
        return;
    busy_ = true;
    const auto clear = qScopeGuard([this] { busy_ = false; });
    vb::HourglassGuard hourglass;
    vb::DoEvents();
    releaseWizard();
    oWiz_ = com::CreateObject<qvWizSelectVale::ICServer>(qvWizSelectVale::CLSID_CServer);
    oWizEvents_ = connectWizard<qvWizSelectVale::CServerEvents>(oWiz_, this, &qvShellMDI::oWiz_WizardCancelled,
                                                                &qvShellMDI::oWiz_WizardFinished);
    // The result arrives through oWiz_WizardFinished or oWiz_WizardCancelled, connected just
    // above; nothing is changed here.
    oWiz_->StartWizard(session(), qvWizSelectVale::WIZ_ChangeQuorvale);
}

void qvShellMDI::releaseWizard()
{
    oWizEvents_.disconnect();
    oWiz_ = nullptr;
}

void qvShellMDI::oWiz_WizardCancelled()
{
    qvcommon::guarded(MODULE, QStringLiteral("oWiz_WizardCancelled"), [&] { releaseWizard(); });
}

void qvShellMDI::closeAllPages()
{
    // Closes from the top down. A page that fails ends the loop with its error, and the pages
    // below it are still on the stack.
    while (!pages_.isEmpty())
        PopPage();
    pages_.clear();
}

void qvShellMDI::oWiz_WizardFinished()
{
    qvcommon::guarded(MODULE, QStringLiteral("oWiz_WizardFinished"), [&] {
        releaseWizard();
        const auto s = session();
        // The finish event carries no folder; the choice is read back from the user's settings.
        const QString folder = s->Settings()->GetUserSetting(s, s->SystemSetting(SETTING_DATA_FOLDER)).toString();
        // Checked before anything is closed, so a missing folder leaves the current pages and
        // database as they were.
        if (folder.isEmpty())
            raiseSystem(QStringLiteral("Quorvale Folder location expected but not found!"));
        // The pages go before the old database does: none of them may stay open over a
        // session without a database, nor keep the old file busy when the same folder is chosen.
        closeAllPages();
        // Empties the export menu, whose items would otherwise still refer to the closed page.
        EnumerateExportMenu(nullptr);
        if (s->sysDB())
            s->setSysDB(nullptr);
        try {
            qvcommon::EstablishDBaseConnection(folder + QLatin1Char('/') + DATA_FILE);
            // No alert receiver is given, so the schema run after a folder change shows no alerts
            // through this window.
            ApplyNewSchemaUpdates(com::ComPtr<com::IUnknown>());
        } catch (...) {
            try {
                // The old database is already dropped, so the title must stop naming its folder. A
                // failure here is swallowed, so that the error that led here is the one passed on.
                SetTitlebarCaption();
            } catch (...) {
            }
            throw;
        }
        // Reached once the new database is open and its schema run has succeeded; the page then
        // finds both ready.
        CreateDefaultPage();
        SetTitlebarCaption();
    });
}

void qvShellMDI::mnuHelpContents_Click()
{
    if (busy_)
        return;
    busy_ = true;
    // The flag is cleared before events are pumped, so that a click waiting in the queue is
    // carried out and not dropped. The hourglass, declared later, is already gone by then.
    const auto clear = qScopeGuard([this] {
        busy_ = false;
        vb::DoEvents();
    });
    vb::HourglassGuard hourglass;
    vb::DoEvents();
    com::ComPtr<qvHelp::ICServer> help;
    try {
        help = com::CreateObject<qvHelp::ICServer>(QStringLiteral("qvHelp.CServer"));
    } catch (...) {
        return; // no help component: the command does nothing
    }
    help->WinHelp(this, session()->sysHelpFile(), 11);
}

void qvShellMDI::Form_KeyDown(int keyCode)
{
    if (keyCode == ui::VK_F1 && session() && !session()->sysHelpFile().isEmpty())
        mnuHelpContents_Click();
}

void qvShellMDI::ShowTipOfTheDay()
{
    try {
        const QString path = com::programFolder() + QStringLiteral("/qvtips.tip");
        // Without a tips file beside the program, the menu item is hidden.
        if (QFileInfo(path).isFile())
            TipOfTheDay1_->setTipsFile(path);
        else
            mnuTipOfTheDay_->setVisible(false);
        if (TipOfTheDay1_->ShowAtStartup())
            TipOfTheDay1_->Show();
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("ShowTipOfTheDay"));
    }
}

void qvShellMDI::mnuAbout_Click()
{
    // The splash form doubles as the about box; it lives on the stack and exec holds this
    // procedure until it is closed.
    frmSplash about(this);
    about.setEnabled(true);
    about.exec();
}

QString qvShellMDI::OnlineAddress(const QString& code)
{
    // The session's web root; a session of another kind offers none.
    auto* settings = dynamic_cast<CGlobalSettings*>(session().get());
    const QString root = settings ? settings->WEBROOT() : QString();
    if (root.isEmpty())
        return QString();
    // Stays -1 when the file system gives no usable date for the program file.
    int16_t age = -1;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Not every file system records a creation time; the last change then stands in for it.
    QDateTime created = program.birthTime();
    if (!created.isValid())
        created = program.lastModified();
    // The age in whole days is held within 16 bits: 40000 days would be sent as 32767. A file
    // dated tomorrow gives -1.
    if (created.isValid())
        age = static_cast<int16_t>(
            qBound(qint64(-32768), vb::wallOf(created).date().daysTo(vb::Date().date()), qint64(32767)));
    // For a program file named qvShell, 12 days old, with code MAIL, the part after the question
    // mark reads "qvShell=12.MAIL". The root is joined as it stands, so it must bring its own
    // closing slash.
    QString address = root + QStringLiteral("quorvale/clientmgr.asp?") + program.completeBaseName() + QLatin1Char('=') +
                      QString::number(age) + QLatin1Char('.');
    if (!code.isEmpty())
        address += code;
    return address;
}

void qvShellMDI::GoOnline(const QString& code)
{
    try {
        const QString address = OnlineAddress(code);
        if (address.isEmpty())
            return; // the links are disabled while no web root is set
        const auto files = com::CreateObject<qvAPI::ICFiles>(qvAPI::CLSID_CFiles);
        files->DocLaunch(session(), this, address);
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("GoOnline"));
    }
}

void qvShellMDI::mnuError_Click()
{
    try {
        // Thrown and caught in the same procedure, so that the report runs on a real error with
        // two extra values attached.
        raiseSystem(QStringLiteral("THIS IS A DELIBERATELY GENERATED ERROR!"));
    } catch (...) {
        qvcommon::report(
            RAISE_OUTERMOST, MODULE, QStringLiteral("mnuError_Click"),
            QVariantList{QStringLiteral("This could be a diagnostic."), QStringLiteral("This could be another!")});
    }
}

// ---- Shutdown ----

void qvShellMDI::closeEvent(QCloseEvent* event)
{
    // After a completed shutdown a further close passes straight through. Otherwise the edit check
    // comes first, and Form_QueryUnload, which takes the window apart, runs after it has found no
    // open edit.
    if (unloaded_ || (!qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] { return editOpen(); }) &&
                      Form_QueryUnload())) {
        event->accept();
        return;
    }
    event->ignore();
}

// An open transaction is an edit in progress: the user closes the window only once it is saved
// or cancelled. The end of the desktop session cannot wait; the edit then goes with the file.
bool qvShellMDI::editOpen()
{
#if QT_CONFIG(sessionmanager)
    if (qApp->isSavingSession())
        return false;
#endif
    // An empty stack counts as no edit, so a window whose last page has just closed itself is not
    // held open.
    return !pages_.isEmpty() && refusedForTransaction();
}

bool qvShellMDI::Form_QueryUnload()
{
    try {
        if (pages_.size() > 1) {
            const QString text = TRANSLATE(101, 2) + QStringLiteral("\n\n") + TRANSLATE(102, 2);
            // "No" is the default button, so pressing Enter by habit keeps the window and its
            // pages.
            if (vb::MsgBox(text, vb::vbYesNo | vb::vbQuestion | vb::vbDefaultButton2, TRANSLATE(103, 2)) == vb::vbNo)
                return false;
        }
        // Set before the events are pumped below, so that a second close arriving then does not
        // start the shutdown again.
        unloaded_ = true;
        // Taken while the window is still shown, before hiding and the teardown can disturb its
        // place.
        closedPlace_ = frameGeometry();
        hide();
        vb::DoEvents();
        if (oSubClass_) {
            // Message delivery stops before the object is deleted, so no message reaches the
            // handler while the window is being taken apart.
            oSubClass_->SubClassWindow(this, false);
            delete oSubClass_;
            oSubClass_ = nullptr;
        }
        // Pages go first, while the text provider and session they may still use are in place.
        closeAllPages();
        contents_.clear();
        releaseExportWizard();
        releaseWizard();
        // From here on TRANSLATE throws, so no shell text may be asked for in the steps below.
        textProvider() = nullptr;
        const auto s = session();
        QString folder;
        if (s) {
            // The folder is read before the session ends, since the backup needs it afterwards.
            // Without a database it stays empty.
            if (const auto db = s->sysDB())
                folder = db->DBFolder();
            s->TerminateSession();
            qvcommon::setSession(nullptr);
        }
        ScheduleExitBackup(folder);
        SaveFormSettings(APP_SETTINGS);
    } catch (...) {
        // An error does not keep the window open: the flag is also set for failures before the
        // teardown began, and the procedure still answers true. Pages left on the stack are closed
        // by the destructor.
        unloaded_ = true;
        qvcommon::report(RAISE_OUTERMOST, MODULE, QStringLiteral("Form_QueryUnload"));
    }
    return true;
}

} // namespace qvShell
