// fPageLists: the administration host form.
#include "fPageLists.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "PagePanels.h"
#include "QuorvaleExports.h"
#include "mLists.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"
#include "qvComponentManager.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/FlexGrid.h"
#include "ui/Place.h"
#include "ui/WindowHandles.h"
#include "vb/Colors.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QShortcut>

namespace qvAdmin {

namespace {

// Also handed to PagePanels, so that docking failures are reported under the form's name.
const QString MODULE = QStringLiteral("qvAdmin:fPageLists");

// A page row's column 0 starts with these four blanks; a section row's never does.
const QString PAGE_INDENT = QStringLiteral("    ");

// The form's IQuorvaleAdminPageEvents: pages keep it while the form may already be gone.
class PageEvents : public com::ComObject<IQuorvaleAdminPageEvents> {
public:
    explicit PageEvents(fPageLists* form) : form_(form) {}
    void PageHasBeenChanged(bool bRestartRequired) override
    {
        if (form_)
            form_->PageHasBeenChanged(bRestartRequired);
    }

private:
    // Becomes null by itself when the form is destroyed, so a page that reports a change later
    // finds no form and the call is dropped.
    QPointer<fPageLists> form_;
};

// Turns a missing session into an error, so callers can use the result without testing it.
com::ComPtr<IQuorvaleGlobalSession> theSession()
{
    const auto s = qvcommon::session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET);
    return s;
}

} // namespace

namespace {

// Left, top, width and height inside frame1, in twips. The order must match buttonMembers in the
// constructor, which pairs the two by index.
const ui::Placement BUTTONS[] = {{"cmdOk", {135, 180, 1365, 375}}, {"cmdCancel", {1665, 180, 1365, 375}}};

} // namespace

fPageLists::fPageLists() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    // Form_Load.
    setObjectName(QStringLiteral("fPageLists"));
    // Docked over the main window's other pages: nothing of them may show through.
    setAutoFillBackground(true);
    setFont(designFont(QStringLiteral("Arial"), 8.25));
    // A twip is 1/1440 inch: at 96 dots per inch, 15 twips make a pixel and the form is 821 by 562
    // pixels.
    resize(vb::twipsToPixelsX(12315), vb::twipsToPixelsY(8430));

    Frame2_ = ui::place<QFrame>(this, QStringLiteral("Frame2"), QRect(-180, -135, 12615, 690));
    Frame2_->setFrameShape(QFrame::Box);
    lblPageCaption_ = ui::place(Frame2_, QStringLiteral("lblPageCaption"), QRect(315, 270, 3165, 285),
                                designFont(QStringLiteral("Arial"), 12, true));
    lblSection_ = ui::place(Frame2_, QStringLiteral("lblSection"), QRect(3420, 270, 6810, 375),
                            designFont(QStringLiteral("Arial"), 12, true, true));

    // Column 0 shows the titles; column 1, hidden in SetupPage, holds the key from which a row's
    // page is made.
    vgOptions_ = ui::place<ui::FlexGrid>(this, QStringLiteral("vgOptions"), QRect(-15, 540, 2535, 5910));
    vgOptions_->setFixedRows(0);
    vgOptions_->setFixedCols(0);
    vgOptions_->setCols(2);
    vgOptions_->setAllowSelection(false);
    vgOptions_->setScrollBars(ui::FlexGrid::ScrollBarVertical);
    vgOptions_->hide();

    pic_ = ui::place<QWidget>(this, QStringLiteral("pic"), QRect(2565, 495, 9630, 7335));
    // resizeEvent changes the panel's size, and eventFilter then fits the docked window to it.
    pic_->installEventFilter(this);
    panels_ = std::make_unique<qvcommon::PagePanels>(MODULE, std::vector<QWidget*>{pic_},
                                                     qvcommon::PanelOptions::adminHost());

    frame1_ = ui::place<QFrame>(this, QStringLiteral("frame1"), QRect(-45, 7830, 12480, 645));
    frame1_->setFrameShape(QFrame::Box);
    // Opaque, as a frame is: it hides the foot of the page panel it overlaps.
    frame1_->setAutoFillBackground(true);
    ui::CommandButtonX** buttonMembers[] = {&cmdOk_, &cmdCancel_};
    // Going through the members' addresses lets one loop make both buttons: index 0 is cmdOk_,
    // index 1 cmdCancel_.
    for (int i = 0; i < 2; ++i) {
        auto* b = ui::place<ui::CommandButtonX>(frame1_, BUTTONS[i], designFont(QStringLiteral("Arial"), 9.75, true));
        b->setMousePointer(vb::vbCustom);
        b->setAutoDefault(false);
        *buttonMembers[i] = b;
    }
    // PageHasBeenChanged enables it. cmdCancel_Click reads this state as the sign that there are
    // changes to ask about.
    cmdOk_->setEnabled(false);

    connect(cmdOk_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdOk_Click"), [this] { cmdOk_Click(); }));
    connect(cmdCancel_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdCancel_Click"), [this] { cmdCancel_Click(); }));
    // Key preview: Esc anywhere in the form, the docked page included, is Cancel.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc counts only while the focus is in this form or a child of it, so the rest of the main
    // window keeps its own Esc.
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("Form_KeyDown"), [this] { cmdCancel_Click(); }));
    // The grid asks before it moves the selection and tells afterwards: the old page is saved in
    // the first step, where the move can still be refused, and the new one loaded in the second.
    connect(vgOptions_, &ui::FlexGrid::beforeSelChange, this,
            qvcommon::guardedSlot(
                MODULE, QStringLiteral("vgOptions_BeforeSelChange"),
                [this](int, int, int newRowSel, int, bool& cancel) { vgOptions_BeforeSelChange(newRowSel, cancel); }));
    connect(vgOptions_, &ui::FlexGrid::afterSelChange, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("vgOptions_AfterSelChange"),
                                  [this](int, int, int newRowSel, int) { vgOptions_AfterSelChange(newRowSel); }));

    // One object serves the whole life of the form; LoadAdminPage hands it to each page it loads.
    events_ = com::make<PageEvents, IQuorvaleAdminPageEvents>(this);
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] {
        SetEdgeStyle();
        // Qt holds back resize events for a widget not yet shown, so the first layout is run by
        // hand.
        QResizeEvent layout(size(), size());
        resizeEvent(&layout);
    });
}

fPageLists::~fPageLists()
{
    // Destroyed with its parent window before the page class unloaded it: commit all the same.
    try {
        // Does nothing if the form was unloaded before. Nothing may be thrown out of a destructor,
        // hence the catch.
        UnloadPage();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- set-up

void fPageLists::SetupPage()
{
    // The order matters: the list is filled first, then both transactions are opened, and only
    // then is a page loaded, so whatever the page writes while it is set up can still be undone.
    qvcommon::reported(MODULE, QStringLiteral("SetupPage"), [&] {
        const auto session = theSession();
        SetStaticRES();
        vgOptions_->setRedraw(int(ui::FlexGrid::RedrawNone));
        // While this is set, vgOptions_AfterSelChange loads nothing, so filling the grid does not
        // bring up a page.
        selecting_ = true;
        vgOptions_->setRows(0);
        vgOptions_->setColWidth(0, vgOptions_->widthTwips());
        vgOptions_->setColHidden(1, true);
        vgOptions_->setBackColorSel(vb::toQColor(sessionColor(SYSCOLOR_HIGHLIGHT)));
        vgOptions_->setForeColorSel(vb::toQColor(vb::vbBlack));
        vgOptions_->setFocusRect(ui::FlexGrid::FocusRectNone);
        GetAdminPages();
        selecting_ = false;
        vgOptions_->setRedraw(int(ui::FlexGrid::RedrawBuffered));
        vgOptions_->show();

        const auto db = qvcommon::databaseOf(session);
        db->BeginTrans();
        try {
            session->Settings()->REGBeginTrans();
        } catch (...) {
            // No visit without both transactions: the database's goes again.
            db->RollBack();
            throw;
        }
        // Set once both are open. The rollbacks and UnloadPage go by these flags to tell the
        // form's own transactions from those of others.
        registryOpen_ = databaseOpen_ = true;

        // When the first section has a name, row 0 is its heading and row 1 its first page, so a
        // single row is not enough.
        if (vgOptions_->rows() > 1) {
            try {
                selecting_ = true;
                vgOptions_->select(1, 0);
                selecting_ = false;
                // Called directly, with the selection event muted, so that a failure lands in the
                // catch below and ends the visit.
                LoadAdminPage(1);
            } catch (...) {
                selecting_ = false;
                // Nothing of the visit may stay open: undo both, each whatever the other does,
                // and close the host; what cannot be undone is committed by the unload.
                try {
                    rollBackSettings();
                } catch (...) {
                }
                try {
                    rollBackDatabase();
                } catch (...) {
                }
                emit ClosePage();
                // The inner handlers have ended by now, so this throws the page's own failure
                // again, not one from the rollbacks.
                throw;
            }
        }
        if (isVisible())
            setFocus();
        vb::DoEvents();
    });
}

void fPageLists::SetStaticRES()
{
    // Run from SetupPage because the texts and the pointer icon come from the session.
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        const auto session = theSession();
        lblPageCaption_->setText(properCase(qvcommon::TRANSMSG(112)));
        const QColor face = vb::toQColor(sessionColor(SYSCOLOR_BUTTON_FACE));
        const QPixmap icon = session->IconClickable();
        cmdOk_->setCaption(qvcommon::TRANSLBL(1002));
        cmdOk_->setBackColor(face);
        cmdOk_->setMouseIcon(icon);
        cmdOk_->setToolTipText(qvcommon::TRANSMSG(120));
        cmdCancel_->setCaption(qvcommon::TRANSLBL(1003));
        cmdCancel_->setBackColor(face);
        cmdCancel_->setMouseIcon(icon);
        cmdCancel_->setToolTipText(qvcommon::TRANSMSG(121));
    });
}

void fPageLists::GetAdminPages()
{
    // Writes a heading whenever the section differs from that of the entry before. Entries of a
    // section must therefore stand together: sections A, A, B give two headings, but A, B, A give
    // three.
    qvcommon::reported(MODULE, QStringLiteral("GetAdminPages"), [&] {
        auto manager = com::CreateObject<qvComponentManager::ICServer>(qvComponentManager::CLSID_CServer);
        const auto entries = manager->QuorvaleAdminPages(theSession());
        manager = nullptr;
        vgOptions_->setRedraw(int(ui::FlexGrid::RedrawNone));
        QString section;
        const int32_t count = entries->Count();
        // The collection counts from 1, unlike the grid's rows.
        for (int32_t i = 1; i <= count; ++i) {
            const auto entry = entries->Item(i);
            if (entry->AdminSection() != section) {
                section = entry->AdminSection();
                vgOptions_->addItem(section + QLatin1Char(' '));
                const int row = vgOptions_->rows() - 1;
                vgOptions_->setCell(ui::FlexGrid::CellFontName, row, 0, QStringLiteral("Tahoma"));
                vgOptions_->setCell(ui::FlexGrid::CellFontBold, row, 0, true);
            }
            // The tab parts the columns: the indented title goes into column 0 and the key into
            // column 1. Page 3 of component qvAdmin would get the key "qvAdmin;3", which
            // LoadExternalAdminPage takes apart again.
            vgOptions_->addItem(PAGE_INDENT + entry->PageTitle() + QLatin1Char('\t') + entry->Component() +
                                QLatin1Char(';') + entry->PageID());
        }
        vgOptions_->setRedraw(int(ui::FlexGrid::RedrawBuffered));
    });
}

bool fPageLists::isPageRow(int row) const
{
    // The range is tested first, so the text is read only from a row that exists.
    return row >= 0 && row < vgOptions_->rows() && vgOptions_->textMatrix(row, 0).left(4) == PAGE_INDENT;
}

// ---------------------------------------------------------------- the docked page

void fPageLists::LoadAdminPage(int row)
{
    qvcommon::reported(MODULE, QStringLiteral("LoadAdminPage"), [&] {
        const auto page = LoadExternalAdminPage(vgOptions_->textMatrix(row, 1));
        // A supplier that lists a page it cannot make: the page docked now stays.
        if (!page)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        // The new page object already exists here, so a failure to make it has left the old page
        // docked. After this step the old one is gone.
        releaseCurrentPage();
        currentPage_ = page;
        // Hooked before SetupPage, so that a change the page reports while it is being set up
        // reaches the form.
        page->HookEvents(events_);
        page->SetupPage();
        // Sent after currentPage_ is set, since ExportMenu and ExportSQL ask that page.
        emit RefreshExportsMenu();
        QWidget* window = page->hWnd();
        // The window goes back where it was when the page is released.
        pageWindowParent_ = window ? window->parentWidget() : nullptr;
        panels_->SetPanelChild(0, window);
        if (isVisible())
            page->SetFocus();
        const QString caption = page->PageCaption();
        // A page without a caption gets its title from the list, trimmed of the indent.
        lblSection_->setText(caption.isEmpty() ? vgOptions_->textMatrix(row, 0).trimmed() : caption);
    });
}

com::ComPtr<IQuorvaleAdminPage> fPageLists::LoadExternalAdminPage(const QString& key)
{
    return qvcommon::reported(MODULE, QStringLiteral("LoadExternalAdminPage"), [&] {
        const QStringList parts = key.split(QLatin1Char(';'));
        // A component whose server does not offer administration pages gives a null supplier and
        // so a null page, which LoadAdminPage turns into an error.
        auto supplier = com::CreateObject(parts.value(0) + QStringLiteral(".CServer")).as<IQuorvaleAdminPageSupplier>();
        if (!supplier)
            return com::ComPtr<IQuorvaleAdminPage>();
        bool isNumber = false;
        // value() gives an empty string for a missing part, so a key without a number ends as a
        // type mismatch and not as an access outside the list.
        const int32_t nID = parts.value(1).trimmed().toInt(&isNumber);
        if (!isNumber)
            throw com::ComError(com::ERR_TYPE_MISMATCH);
        return supplier->GetQuorvaleAdminPageObject(theSession(), nID);
    });
}

void fPageLists::releaseCurrentPage()
{
    // Only a window still inside the panel is given back; one that has been moved elsewhere stays
    // where it is.
    if (QWidget* window = panels_->child(0); window && pic_->isAncestorOf(window)) {
        window->hide();
        // Given back before currentPage_ is let go, so that the panel no longer owns the window
        // when the page unloads it.
        ui::embedWindow(pageWindowParent_, window);
    }
    // Otherwise a later resize of the panel would try to fit a window that may no longer exist.
    panels_->forgetChild(0);
    pageWindowParent_ = nullptr;
    // Every administration page unloads its window when its object ends.
    currentPage_ = nullptr;
}

void fPageLists::SetEdgeStyle()
{
    qvcommon::reported(MODULE, QStringLiteral("SetEdgeStyle"), [&] {
        // Clears the border bits and keeps the others; the extended style below also gains a
        // static edge.
        ui::setWindowStyle(pic_, ui::windowStyle(pic_) & ~(ui::WS_BORDER | ui::WS_THICKFRAME));
        ui::setWindowExStyle(pic_, (ui::windowExStyle(pic_) & ~(ui::WS_EX_CLIENTEDGE | ui::WS_EX_WINDOWEDGE)) |
                                       ui::WS_EX_STATICEDGE);
    });
}

bool fPageLists::currentPageIsDirty()
{
    // No page docked (nothing listed, or the first page failed): nothing to save.
    return currentPage_ && currentPage_->IsDirty();
}

void fPageLists::rollBackSettings()
{
    if (!registryOpen_)
        return;
    theSession()->Settings()->REGRollback();
    // Cleared only after the rollback has succeeded. If that throws, the flag stays set, so
    // another Cancel can try again and UnloadPage can still commit.
    registryOpen_ = false;
}

void fPageLists::rollBackDatabase()
{
    if (!databaseOpen_)
        return;
    const auto db = qvcommon::databaseOf(theSession());
    // If someone else has already ended the transaction there is nothing to undo, and the flag is
    // cleared all the same.
    if (db->ActiveTransactions() > 0)
        db->RollBack();
    databaseOpen_ = false;
}

// ---------------------------------------------------------------- the user's commands

void fPageLists::vgOptions_BeforeSelChange(int newRowSel, bool& cancel)
{
    // Refused until the page has let go: a failure while saving keeps the user on the page.
    cancel = true;
    // Headings cannot be selected; the move stays refused.
    if (!isPageRow(newRowSel))
        return;
    if (currentPageIsDirty()) {
        // A false result shows the message and an exception goes on to the slot's handler; in both
        // cases cancel is still true and the page stays.
        if (!currentPage_->SaveSettings()) {
            vb::MsgBox(qvcommon::TRANSMSG(106), vb::vbExclamation | vb::vbOKOnly, qvcommon::TRANSMSG(107));
            return;
        }
        // Once saved, the page may no longer call itself dirty, but its changes are still
        // uncommitted. This flag tells cmdCancel_Click to undo them.
        pageSavedOnLeaving_ = true;
    }
    cancel = false;
}

void fPageLists::vgOptions_AfterSelChange(int newRowSel)
{
    // SetupPage selects the first page's row itself and then loads it, so the event must not load
    // it a second time.
    if (selecting_ || !isPageRow(newRowSel))
        return;
    vb::HourglassGuard hourglass;
    LoadAdminPage(newRowSel);
}

void fPageLists::cmdOk_Click()
{
    // A page without changes is not asked to save. Nothing is committed here: both transactions
    // stay open until UnloadPage.
    if (!currentPageIsDirty() || currentPage_->SaveSettings()) {
        emit ChangesMade();
        vb::DoEvents();
        if (restartRequired_)
            vb::MsgBox(qvcommon::TRANSMSG(113), vb::vbInformation, QStringLiteral("Quorvale Administration"));
        emit ClosePage();
    } else {
        // No signal is sent, so the form stays open, with its transactions, and the user can
        // correct the page or cancel.
        vb::MsgBox(qvcommon::TRANSMSG(103) + QStringLiteral("\r\n\r\n") + qvcommon::TRANSMSG(104), vb::vbExclamation,
                   qvcommon::TRANSMSG(105));
    }
}

void fPageLists::cmdCancel_Click()
{
    // Esc calls this method without going through the button, so the button's state has to be
    // tested here too.
    if (!cmdCancel_->isEnabled())
        return;
    // Asks only if a change was reported. The second button, Cancel, is the default, so pressing
    // Enter at once keeps the user on the form.
    if (cmdOk_->isEnabled()) {
        const int32_t answer = vb::MsgBox(
            qvcommon::TRANSMSG(101), vb::vbQuestion | vb::vbOKCancel | vb::vbDefaultButton2, qvcommon::TRANSMSG(102));
        if (answer == vb::vbCancel)
            return;
    }
    // Any change reported during the visit is undone, whatever the docked page says of itself.
    if (changesReported_ || pageSavedOnLeaving_ || currentPageIsDirty()) {
        // The settings first; when they cannot be undone now the visit goes on in both
        // transactions, for another Cancel or a Save.
        rollBackSettings();
        // Reached only when the settings have been undone; a failure there skips this and
        // ClosePage, and both flags remain set.
        rollBackDatabase();
        // The focus is moved off the button before it is disabled.
        vgOptions_->setFocus();
        cmdCancel_->setEnabled(false);
        setFocus();
    }
    // Without any changes no rollback was made, and UnloadPage ends the two transactions by
    // committing them.
    emit ClosePage();
}

void fPageLists::PageHasBeenChanged(bool bRestartRequired)
{
    qvcommon::guarded(MODULE, QStringLiteral("PageHasBeenChanged"), [&] {
        // Once set, this stays set: a report of true followed by one of false still asks for the
        // restart.
        restartRequired_ = restartRequired_ || bRestartRequired;
        changesReported_ = true;
        cmdOk_->setEnabled(true);
    });
}

// ---------------------------------------------------------------- unloading

void fPageLists::UnloadPage()
{
    if (unloaded_)
        return;
    // Set before the work starts, so that a second call, for instance from the destructor, does
    // not repeat it even if a step failed.
    unloaded_ = true;
    // A form never set up, or rolled back, has nothing of its own to commit: the transactions
    // open now belong to someone else. Each is committed whatever the other does.
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] {
        if (!registryOpen_)
            return;
        // Cleared before the commit, the other way round from rollBackSettings: the form is going
        // away, and a failed commit is not tried again.
        registryOpen_ = false;
        theSession()->Settings()->REGCommitTrans();
    });
    qvcommon::guarded(MODULE, QStringLiteral("Form_QueryUnload"), [&] {
        if (!databaseOpen_)
            return;
        databaseOpen_ = false;
        // Works without a database or an active transaction: the commit is then skipped and
        // nothing is reported.
        if (const auto db = theSession()->sysDB(); db && db->ActiveTransactions() > 0)
            db->CommitTrans();
    });
    // The page's window goes with its object; errors ignored.
    try {
        // Done after both commits, so the page object is still alive while its changes are being
        // committed.
        releaseCurrentPage();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- exports

QStringList fPageLists::ExportMenu()
{
    return qvcommon::reported(MODULE, QStringLiteral("ExportMenu"), [&] {
        // Exports are optional for a page: with no page docked, or one that does not offer the
        // interface, the menu is empty.
        const auto exports = currentPage_ ? currentPage_.as<IQuorvaleExports>() : nullptr;
        return exports ? exports->ExportMenu() : QStringList();
    });
}

QString fPageLists::ExportSQL(int32_t inExportMenuIDX)
{
    return qvcommon::reported(MODULE, QStringLiteral("ExportSQL"), [&] {
        const auto exports = currentPage_ ? currentPage_.as<IQuorvaleExports>() : nullptr;
        // The same rule as in ExportMenu, with an empty text as the answer.
        return exports ? exports->ExportSQL(inExportMenuIDX) : QString();
    });
}

// ---------------------------------------------------------------- layout

void fPageLists::resizeEvent(QResizeEvent*)
{
    // Errors ignored: a layout step that fails leaves the controls where they were.
    try {
        // Worked out in twips and turned into pixels at the end. At the design height of 8430,
        // with the panel's top at 495 and the frame 645 high, the panel gets 8430 - 495 - 645 + 80
        // = 7370 and reaches 80 twips under the frame.
        const int w = vb::pixelsToTwipsX(width());
        const int h = vb::pixelsToTwipsY(height());
        const int panelLeft = vb::pixelsToTwipsX(pic_->x());
        const int panelTop = vb::pixelsToTwipsY(pic_->y());
        const int frameHeight = vb::pixelsToTwipsY(frame1_->height());
        pic_->setGeometry(pic_->x(), pic_->y(), vb::twipsToPixelsX(w - panelLeft - 40),
                          vb::twipsToPixelsY(h - panelTop - frameHeight + 80));
        // The frame keeps its width and sticks to the lower edge: 8430 - 645 puts its top at 7785.
        frame1_->move(frame1_->x(), vb::twipsToPixelsY(h - frameHeight));
        // The list reaches 60 twips under the frame: 8430 - 540 - 645 + 60 = 7305 high, ending at
        // 7845.
        vgOptions_->setGeometry(vgOptions_->x(), vgOptions_->y(), vgOptions_->width(),
                                vb::twipsToPixelsY(h - vb::pixelsToTwipsY(vgOptions_->y()) - frameHeight + 60));
    } catch (...) {
    }
}

bool fPageLists::eventFilter(QObject* watched, QEvent* e)
{
    // Before the form is shown, or with no page docked, a resize of the panel is let pass without
    // fitting anything.
    if (watched == pic_ && e->type() == QEvent::Resize && isVisible() && currentPage_)
        qvcommon::guarded(MODULE, QStringLiteral("pic_Resize"), [&] { panels_->ResizeChild(0); });
    // The event is only watched, so it goes on to the panel as usual.
    return QWidget::eventFilter(watched, e);
}

} // namespace qvAdmin
