// LookupDialog: what the component's modal editors share.
#include "LookupDialog.h"

#include "ComponentSession.h"
#include "mSessionLookups.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/TextBox.h"
#include "vb/Colors.h"
#include "vb/Interaction.h"
#include "vb/Screen.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace qvSessionLookups {

// Gives the modal editors their frame, buttons, focus colours, one-time set-up and way of ending.
// A derived class calls addButtons and colourOnFocus while building its window and loadOnce before
// showing it, since that is where the highlight colour and the position come from. Cancel ends the
// run directly, while Save goes to the derived cmdSave_Click, which decides whether to call
// hideWindow(false). The result stays in cancelled_ for the caller.
LookupDialog::LookupDialog(const QString& module, int widthTwips, int heightTwips)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), module_(module)
{
    setObjectName(module);
    setFont(fontOf(QStringLiteral("Arial"), 8.25));
    setFixedSize(vb::twipsToPixelsX(widthTwips), vb::twipsToPixelsY(heightTwips));
}

void LookupDialog::addButtons(const QRect& frame, int saveLeft, int cancelLeft)
{
    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setFrameShape(QFrame::Box);
    // Set without conversion, so the caller passes this rectangle in pixels, unlike the twips of
    // the constructor.
    frame1_->setGeometry(frame);
    cmdSave_ = makeButton(frame1_, "cmdSave", QRect(saveLeft, 180, 1140, 375));
    cmdCancel_ = makeButton(frame1_, "cmdCancel", QRect(cancelLeft, 180, 1140, 375));
    // The virtual call is made at the click, not here, so addButtons can be used from a derived
    // constructor.
    connect(cmdSave_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(module_, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); }));
    connect(cmdCancel_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(module_, QStringLiteral("cmdCancel_Click"), [this] { hideWindow(true); }));
}

// A template because the signals are named through the box's own class. The name is extended for
// error reports: "txtName" gives "txtName_GotFocus".
template <class Box> void LookupDialog::colourBoxOnFocus(Box* box, const QString& name)
{
    connect(box, &Box::gotFocus, this,
            qvcommon::guardedSlot(module_, name + QStringLiteral("_GotFocus"), [this, box] { boxGotFocus(box); }));
    connect(box, &Box::lostFocus, this, qvcommon::guardedSlot(module_, name + QStringLiteral("_LostFocus"), [box] {
                setBoxColor(box, vb::toQColor(0xFFFFFF));
            }));
}

void LookupDialog::colourOnFocus(ui::TextBox* box, const QString& name)
{
    colourBoxOnFocus(box, name);
}

void LookupDialog::colourOnFocus(ui::TextArea* box, const QString& name)
{
    colourBoxOnFocus(box, name);
}

// The box keeps the selection through the click that gave it the focus.
void LookupDialog::boxGotFocus(QWidget* box)
{
    setBoxColor(box, highlight_);
    // The two text widgets share no base class with selectAll, so each is tried in turn; another
    // kind of widget is only coloured.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        text->selectAll();
}

void LookupDialog::loadOnce(const std::function<void()>& setStaticRES, std::initializer_list<QWidget*> boxes,
                            int32_t margin)
{
    if (loaded_)
        return;
    // Set before the work starts, so a set-up that fails halfway is not run again at the next
    // showing.
    loaded_ = true;
    qvcommon::guarded(module_, QStringLiteral("Form_Load"), [&] {
        // Its destructor puts the normal mouse pointer back on leaving the block, also when a step
        // below throws.
        struct PointerBack {
            ~PointerBack() { vb::Screen::setMousePointer(vb::vbDefault); }
        } pointerBack;
        setStaticRES();
        auto windows = com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows);
        for (QWidget* box : boxes)
            windows->AddOfficeBorder(box, margin, margin);
        auto s = qvcommon::session();
        if (!s)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        windows->CenterFormOnForm(this, s->MDI());
        highlight_ = vb::toQColor(sessionColor(SYSCOLOR_HIGHLIGHT));
        cancelled_ = false;
    });
}

void LookupDialog::hideWindow(bool cancelled)
{
    // Stored before done(), which ends the modal loop: the caller may read IsCancelled straight
    // afterwards.
    cancelled_ = cancelled;
    done(cancelled ? QDialog::Rejected : QDialog::Accepted);
    // Lets waiting events run, such as the repainting of what the dialog covered, before the
    // caller goes on.
    vb::DoEvents();
}

void LookupDialog::keyPressEvent(QKeyEvent* e)
{
    // QDialog's own handler is left out on purpose: it would turn Escape into a reject and Enter
    // into a click on the default button.
    e->ignore();
}

void LookupDialog::closeEvent(QCloseEvent* e)
{
    // An ignored close event leaves the window open, which also covers closing by a system
    // shortcut such as Alt+F4.
    e->ignore();
}

} // namespace qvSessionLookups
