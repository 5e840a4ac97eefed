// fSystemSettings: the Display page's window.
#include "fSystemSettings.h"

#include "ComponentSession.h"
#include "ErrorReporting.h"
#include "mLists.h"
#include "mTranslateDLL.h"

#include "ui/CommandButtonX.h"
#include "ui/Place.h"
#include "ui/WindowHandles.h"
#include "vb/Colors.h"
#include "vb/Conversion.h"
#include "vb/Screen.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace qvAdmin {

namespace {

// Shows the five display colours and the duration format, and writes each change through the
// session at once. The constructor builds the controls and their connections; SetupPage then fills
// in the texts, colours and chosen option from the session, which must exist by then. A click
// handler saves its value and calls changed, which marks the page dirty and tells the recipient
// kept by HookEvents. The colour labels, pick buttons and color_ share one row index, which
// colorRows ties to a setting number.
const QString MODULE = QStringLiteral("fSystemSettings");

// The colour rows from the top: the setting each shows, and whether a new value waits for a restart.
struct ColorRow {
    int32_t setting;
    bool restart;
    int captionIndex; // the caption label of the row
};
// The order here is the order on screen and differs from the caption numbers: the second row is
// the search panel with caption 2, the third the button face with caption 1. The click handlers
// use the same index, so moving an entry moves its whole row, and the white text goes to whichever
// row is last.
const ColorRow colorRows[fSystemSettings::ROWS] = {
    {SYSCOLOR_HIGHLIGHT, false, 0},     {SYSCOLOR_SEARCH_PANEL, false, 2}, {SYSCOLOR_BUTTON_FACE, true, 1},
    {SYSCOLOR_SESSION_EDITOR, true, 3}, {SYSCOLOR_HEADINGS, true, 4},
};

// Throws instead of returning null, so callers can use the result without a check.
com::ComPtr<IQuorvaleGlobalSession> theSession()
{
    const auto s = qvcommon::session();
    if (!s)
        throw com::ComError(com::ERR_OBJECT_NOT_SET);
    return s;
}

// Colours the label through its palette's Window role, which shows because the constructor turns
// on autoFillBackground for the colour labels.
void setBackColor(QLabel* label, int32_t color, bool whiteText)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, vb::toQColor(color));
    p.setColor(QPalette::WindowText, whiteText ? QColor(Qt::white) : vb::toQColor(vb::vbWindowText));
    label->setPalette(p);
}

} // namespace

QString HighlightText(int32_t inColor)
{
    try {
        const QString h = vb::Hex(inColor);
        // Padding gives short numbers all three parts: 255 is "FF", becomes "0000FF" and reads
        // Red=255, Green=0, Blue=0. Red is the lowest byte, so it is taken from the right. The Hex
        // part at the end uses the unpadded digits.
        const QString p = h.rightJustified(6, QLatin1Char('0'));
        auto part = [](const QString& digits) { return QString::number(digits.toInt(nullptr, 16)); };
        return QStringLiteral("Red=") + part(p.right(2)) + QStringLiteral(", Green=") + part(p.mid(2, 2)) +
               QStringLiteral(", Blue=") + part(p.left(2)) + QStringLiteral("; Hex=") + h;
    } catch (...) {
        qvcommon::reraise(MODULE, QStringLiteral("HighlightText"),
                          {QStringLiteral("inColor=") + QString::number(inColor)});
    }
}

fSystemSettings::fSystemSettings() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    // Form_Load.
    setObjectName(MODULE);
    // Docked over the main window's other pages: nothing of them may show through.
    setAutoFillBackground(true);
    setFont(designFont(QStringLiteral("Arial"), 8.25));
    resize(vb::twipsToPixelsX(9300), vb::twipsToPixelsY(6690));

    static const ui::Placement frames[] = {{"fra_0", {315, 315, 8610, 2715}}, {"fra_1", {315, 3150, 8610, 1230}}};
    for (int i = 0; i < 2; ++i)
        fra_[i] = ui::place<QGroupBox>(this, frames[i], designFont(QStringLiteral("Arial"), 9.75, true));

    for (int row = 0; row < ROWS; ++row) {
        const int captionIndex = colorRows[row].captionIndex;
        auto* caption = ui::place(fra_[0], QStringLiteral("lbl_%1").arg(captionIndex),
                                  QRect(45, 375 + 360 * row, 2850, 285), designFont(QStringLiteral("Arial"), 9, true));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lbl_[captionIndex] = caption;

        // The box ends at 2970 + 5055 = 8025, just before the pick button at 8055. The fifth row
        // ends at 360 + 1440 + 285 = 2085, above the Reset button at 2205; a sixth row would run
        // into that button.
        auto* color = ui::place(fra_[0], QStringLiteral("lblColor_%1").arg(row),
                                QRect(2970, 360 + 360 * row, 5055, 285), designFont(QStringLiteral("Arial"), 9.75));
        color->setAlignment(Qt::AlignCenter);
        color->setFrameShape(QFrame::Box);
        color->setAutoFillBackground(true);
        lblColor_[row] = color;

        auto* pick = ui::place<ui::CommandButtonX>(fra_[0], QStringLiteral("cmdPickColor_%1").arg(row),
                                                   QRect(8055, 360 + 360 * row, 285, 285),
                                                   designFont(QStringLiteral("Arial"), 9.75, true));
        pick->setText(QStringLiteral("..."));
        pick->setFocusPolicy(Qt::TabFocus);
        pick->setAutoDefault(false);
        cmdPickColor_[row] = pick;
        // The row is captured by value because the loop variable is gone when the click comes.
        connect(pick, &QAbstractButton::clicked, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("cmdPickColor_Click"),
                                      [this, row] { cmdPickColor_Click(row); }));
    }

    cmdResetColors_ =
        ui::place<ui::CommandButtonX>(fra_[0], QStringLiteral("cmdResetColors"), QRect(2970, 2205, 5055, 330),
                                      designFont(QStringLiteral("Arial"), 9.75, true));
    cmdResetColors_->setMousePointer(vb::vbCustom);
    cmdResetColors_->setAutoDefault(false);
    connect(cmdResetColors_, &QAbstractButton::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("cmdResetColors_Click"), [this] { cmdResetColors_Click(); }));

    for (int i = 0; i < 2; ++i) {
        auto* option =
            ui::place<QRadioButton>(fra_[1], QStringLiteral("optDurationFormat_%1").arg(i),
                                    QRect(180, 270 + 405 * i, 8295, 375), designFont(QStringLiteral("Arial"), 9.75));
        optDurationFormat_[i] = option;
        // toggled fires for the option switched off as well as for the one switched on; testing
        // checked makes one click save one value.
        connect(option, &QAbstractButton::toggled, this,
                qvcommon::guardedSlot(MODULE, QStringLiteral("optDurationFormat_Click"), [this, i](bool checked) {
                    if (checked)
                        optDurationFormat_Click(i);
                }));
    }

    // One colour dialog for the life of the window.
    m_cHookDlg = new QColorDialog(this);
    m_cHookDlg->setObjectName(QStringLiteral("m_cHookDlg"));
    m_cHookDlg->setOption(QColorDialog::DontUseNativeDialog);
}

fSystemSettings::~fSystemSettings() = default;

void fSystemSettings::HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_HookEvents"), [&] { recipient_ = oEventsRecipient; });
}

void fSystemSettings::SetupPage()
{
    qvcommon::guarded(MODULE, QStringLiteral("IQuorvaleAdminPage_SetupPage"), [&] {
        SetStaticRES();
        GetColorSettings();
        // Opening the page writes nothing: the option's click counts only once the page shows.
        const int index = theSession()->DurationFormat() == 1 ? 0 : 1;
        // A format other than 1 selects the second option. Blocking the option being checked is
        // enough, as the other one can only toggle off and its slot ignores that.
        const QSignalBlocker quiet(optDurationFormat_[index]);
        optDurationFormat_[index]->setChecked(true);
    });
}

void fSystemSettings::SetFocus()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleAdminPage_SetFocus"), [&] { setFocus(); });
}

void fSystemSettings::SetStaticRES()
{
    qvcommon::reported(MODULE, QStringLiteral("SetStaticRES"), [&] {
        const auto session = theSession();
        fra_[0]->setTitle(properCase(qvcommon::TRANSLBL(1004)));
        fra_[1]->setTitle(properCase(qvcommon::TRANSMSG(114)));
        lbl_[0]->setText(properCase(qvcommon::TRANSLBL(1010)));
        lbl_[2]->setText(properCase(qvcommon::TRANSMSG(116)));
        lbl_[1]->setText(properCase(qvcommon::TRANSMSG(117)));
        lbl_[3]->setText(properCase(qvcommon::TRANSMSG(118)));
        lbl_[4]->setText(properCase(qvcommon::TRANSLBL(1005)));
        optDurationFormat_[0]->setText(qvcommon::TRANSMSG(109));
        optDurationFormat_[1]->setText(qvcommon::TRANSMSG(110));
        cmdResetColors_->setCaption(qvcommon::TRANSMSG(119));
        cmdResetColors_->setBackColor(vb::toQColor(sessionColor(SYSCOLOR_BUTTON_FACE)));
        cmdResetColors_->setMouseIcon(session->IconClickable());
    });
}

void fSystemSettings::GetColorSettings()
{
    qvcommon::reported(MODULE, QStringLiteral("GetColorSettings"), [&] {
        for (int row = 0; row < ROWS; ++row) {
            // Keeps the setting's own number, not the colour drawn for it, so a system colour can
            // later be handed back unchanged.
            color_[row] = sessionColor(colorRows[row].setting);
            setBackColor(lblColor_[row], color_[row], row == ROWS - 1);
            lblColor_[row]->setText(HighlightText(color_[row]));
        }
    });
}

int32_t fSystemSettings::chooseColor(int32_t start)
{
    return qvcommon::reported(MODULE, QStringLiteral("chooseColor"), [&] {
        QColorDialog& dialog = *m_cHookDlg;
        dialog.setWindowTitle(qvcommon::TRANSMSG(108));
        dialog.setCurrentColor(vb::toQColor(start));
        dialog.adjustSize();
        ui::centerWindowOver(&dialog, window());
        if (dialog.exec() != QDialog::Accepted)
            return start;
        // The colour shown, left as it was: a system colour stays the system colour, not the
        // value it has on this display now.
        const QColor chosen = dialog.currentColor();
        if (chosen.rgb() == vb::toQColor(start).rgb())
            return start;
        return vb::fromQColor(chosen);
    });
}

void fSystemSettings::cmdPickColor_Click(int index)
{
    const int32_t current = color_[index];
    const int32_t chosen = chooseColor(current);
    // chooseColor returns the starting number both for Cancel and for an equal colour, so this one
    // test keeps either from being written or reported.
    if (chosen != current) {
        theSession()->setSysColor(colorRows[index].setting, chosen);
        // A restart row reports twice, first with true and then with false. The host keeps the Or
        // of the values it receives, so the second call does not take the restart back.
        if (colorRows[index].restart)
            changed(true);
        lblColor_[index]->setText(HighlightText(chosen));
        changed(false);
    }
    color_[index] = chosen;
    setBackColor(lblColor_[index], chosen, index == ROWS - 1);
}

void fSystemSettings::cmdResetColors_Click()
{
    const auto session = theSession();
    const auto settings = session->Settings();
    // Only a colour that is not at its default yet makes a change.
    bool anyStored = false;
    for (const ColorRow& row : colorRows)
        anyStored = anyStored || !settings->GetUserSetting(session, row.setting).toString().isEmpty();
    if (anyStored) {
        // One stored colour is enough to clear all five settings.
        for (const int32_t setting : {SYSCOLOR_HIGHLIGHT, SYSCOLOR_BUTTON_FACE, SYSCOLOR_SEARCH_PANEL,
                                      SYSCOLOR_SESSION_EDITOR, SYSCOLOR_HEADINGS})
            session->setSysColor(setting, QString());
    }
    // Has to follow the clearing, so that the labels and color_ take the values the session gives
    // afterwards.
    GetColorSettings();
    if (anyStored)
        changed(true);
}

void fSystemSettings::optDurationFormat_Click(int index)
{
    if (!isVisible())
        return;
    const auto session = theSession();
    // The reverse of the choice in SetupPage: the first option stores 1, the second stores 2.
    session->Settings()->SaveUserSetting(session, session->SystemSetting(SETTING_DURATION_FORMAT), index == 0 ? 1 : 2);
    changed(false);
}

void fSystemSettings::changed(bool bRestartRequired)
{
    // Set before the recipient is called, so a host that asks IsDirty during the event already
    // gets true. Nothing here sets it back.
    dirty_ = true;
    if (recipient_)
        recipient_->PageHasBeenChanged(bRestartRequired);
}

} // namespace qvAdmin
