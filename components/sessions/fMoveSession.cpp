// fMoveSession: the modal dialog that asks for the day a session is moved or copied to.
#include "fMoveSession.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mTranslateDLL.h"
#include "qvAPI.h"

#include "com/Factory.h"
#include "ui/CommandButtonX.h"
#include "ui/DatePicker.h"
#include "ui/DesignFont.h"
#include "ui/Place.h"
#include "vb/Colors.h"
#include "vb/DateTime.h"
#include "vb/Screen.h"
#include "vb/Strings.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>

namespace qvSessions {

namespace {

// Builds a small fixed-size dialog in code and hands the chosen day to its owner through the
// callbacks MoveSession, CopySession and Closing. Copy and Move both run through transfer, which
// calls the matching callback and then unload, while Cancel goes to unload directly. A callback
// that is not set is skipped. SetupForm puts in the texts and the day, so it belongs before the
// dialog is shown.
const QString MODULE = QStringLiteral("fMoveSession");

} // namespace

// CustomizeWindowHint turns the default title-bar buttons off, and of these hints the title alone
// is asked for again.
fMoveSession::fMoveSession() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(MODULE);
    setFont(ui::fontOf(QStringLiteral("Arial"), 8.25));
    setFixedSize(vb::twipsToPixelsX(4725), vb::twipsToPixelsY(1335));
    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setFont(ui::fontOf(QStringLiteral("Arial"), 8.25, true));
    label1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label1_->setGeometry(vb::twipsRect(45, 315, 2175, 285));
    dtDate_ = new ui::DatePicker(this);
    dtDate_->setObjectName(QStringLiteral("dtDate"));
    dtDate_->setFont(ui::fontOf(QStringLiteral("Arial"), 9.75));
    dtDate_->setGeometry(vb::twipsRect(2340, 225, 1410, 375));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(vb::twipsRect(-45, 720, 4875, 690));
    static const ui::Placement buttons[] = {
        {"cmdCopy", {90, 180, 1140, 375}}, {"cmdMove", {1350, 180, 1140, 375}}, {"cmdCancel", {3510, 180, 1140, 375}}};
    // The member pointers stand in the same order as the placements above, so index i means the
    // same button in both lists. Reordering one list alone would give a member another button's
    // name and place.
    ui::CommandButtonX** buttonMembers[] = {&cmdCopy_, &cmdMove_, &cmdCancel_};
    for (int i = 0; i < 3; ++i)
        *buttonMembers[i] =
            ui::place<ui::CommandButtonX>(frame, buttons[i], ui::fontOf(QStringLiteral("Arial"), 9.75, true));
    connect(cmdCopy_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdCopy_Click"), [this] { transfer(false); }));
    connect(cmdMove_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdMove_Click"), [this] { transfer(true); }));
    connect(cmdCancel_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdCancel_Click"), [this] { unload(); }));
    qvcommon::guarded(MODULE, QStringLiteral("Form_Load"), [&] {
        auto s = qvcommon::session();
        // Centring needs the session's main window, so a missing session is raised as an error
        // before it is dereferenced.
        if (!s)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows)->CenterFormOnForm(this, s->MDI());
    });
}

fMoveSession::~fMoveSession() = default;

void fMoveSession::SetupForm(const std::optional<QDateTime>& day)
{
    qvcommon::reported(MODULE, QStringLiteral("SetupForm"), [&] {
        SetStaticRES();
        dtDate_->setValue(day ? *day : vb::Date());
        vb::Screen::setMousePointer(vb::vbDefault);
    });
}

void fMoveSession::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        setWindowTitle(qvcommon::TRANSMSG(114));
        label1_->setText(qvcommon::TRANSMSG(111).toUpper() + QStringLiteral(" :"));
        const std::pair<ui::CommandButtonX*, int32_t> captions[] = {
            {cmdCopy_, 1015}, {cmdMove_, 1016}, {cmdCancel_, 1018}};
        const QColor face = vb::toQColor(qvcommon::sessionColor(SYSCOLOR_BUTTON_FACE));
        const QPixmap hand = qvcommon::session()->IconClickable();
        for (const auto& [b, label] : captions) {
            b->setCaption(vb::StrConv(qvcommon::TRANSLBL(label), vb::vbProperCase));
            b->setBackColor(face);
            b->setMouseIcon(hand);
            b->setMousePointer(vb::vbCustom);
        }
    });
}

void fMoveSession::transfer(bool move)
{
    // The destructor puts the pointer back on every way out, also when the owner's callback throws
    // and the lines after it do not run.
    struct PointerBack {
        ~PointerBack() { vb::Screen::setMousePointer(vb::vbDefault); }
    } pointerBack;
    vb::Screen::setMousePointer(vb::vbHourglass);
    // The picker's value is a whole day; the store takes the day alone in any case.
    QDateTime day = dtDate_->value();
    // The callback gets a reference to the local copy of the day, so a change made by the owner
    // does not reach the picker. If the callback throws, unload below is not reached and the
    // dialog stays open.
    if (move && MoveSession)
        MoveSession(day);
    else if (!move && CopySession)
        CopySession(day);
    unload();
}

void fMoveSession::unload()
{
    hide();
    // The flag is set before Closing runs and is not reset, so the owner hears Closing once per
    // dialog object, even if its handler leads back here. Hiding comes before this test and so
    // happens on repeated calls too.
    if (unloaded_)
        return;
    unloaded_ = true;
    // The owner's failure is reported; the dialog closes all the same.
    qvcommon::guarded(MODULE, QStringLiteral("Form_Unload"), [&] {
        if (Closing)
            Closing();
    });
}

void fMoveSession::reject()
{
    // Escape is no way out either.
}

void fMoveSession::closeEvent(QCloseEvent* e)
{
    // No close box: the three buttons are the only ways out.
    e->ignore();
}

} // namespace qvSessions
