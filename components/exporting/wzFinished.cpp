// The closing page: a summary; Finish on it runs the export.
#include "wzFinished.h"

#include "ComponentSession.h"
#include "mExportMain.h"
#include "mTranslateDLL.h"

#include "com/Factory.h"
#include "qvAPI.h"
#include "ui/DesignFont.h"
#include "ui/Place.h"
#include "vb/Screen.h"

#include <QCheckBox>

namespace qvExporting {

using qvcommon::TRANSMSG;

namespace {
// Sums up what the earlier pages left in exportState(): the format caption and the target file.
// The labels are filled on each show rather than in the constructor, so a choice changed after
// going back appears here. The only value this page contributes is bOpenFile, taken from the check
// box.
const QString MODULE = QStringLiteral("wzFinished");
constexpr int32_t SCALE_TWIPS = 1;
} // namespace

wzFinished::wzFinished() : wzPage(MODULE, 7485, 2880, 7350)
{
    const QFont heading = ui::fontOf(QStringLiteral("Arial"), 9.75, true);
    const QFont text = ui::fontOf(QStringLiteral("Arial"), 9.75);
    lbl_0_ = ui::place(this, QStringLiteral("lbl_0"), QRect(1530, 540, 5475, 285), heading);
    lbl_1_ = ui::place(this, QStringLiteral("lbl_1"), QRect(1530, 1350, 5475, 285), heading);
    lblExportFormat_ = ui::place(this, QStringLiteral("lblExportFormat"), QRect(1530, 810, 4845, 330), text);
    lblExportDest_ = ui::place(this, QStringLiteral("lblExportDest"), QRect(1530, 1620, 4935, 330), text);
    // The destination label is left out of wrapping; its path is shortened on show instead.
    for (QLabel* l : {lbl_0_, lbl_1_, lblExportFormat_})
        l->setWordWrap(true);
    chkOpenFile_ = new QCheckBox(this);
    chkOpenFile_->setObjectName(QStringLiteral("chkOpenFile"));
    chkOpenFile_->setFont(ui::fontOf(QStringLiteral("Arial"), 9.75));
    chkOpenFile_->setGeometry(vb::twipsRect(1575, 2250, 5415, 375));
    chkOpenFile_->setChecked(true);
    // Qt emits clicked for user action but not for setChecked, so the default set above does not
    // reach the state through this slot.
    connect(chkOpenFile_, &QCheckBox::clicked, this,
            qvcommon::guardedSlot(MODULE, QStringLiteral("chkOpenFile_Click"),
                                  [this] { exportState().bOpenFile = chkOpenFile_->isChecked(); }));
}

QString wzFinished::PageTitle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"), [] { return TRANSMSG(115); });
}

QString wzFinished::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(114); });
}

void wzFinished::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        auto& s = exportState();
        lbl_0_->setText(TRANSMSG(111));
        lbl_1_->setText(TRANSMSG(112));
        chkOpenFile_->setText(TRANSMSG(113));
        lblExportFormat_->setText(s.sFormatCaption);
        // Stores the box's current value even if the user never clicks it; on a repeated show the
        // box still holds the user's last choice.
        s.bOpenFile = chkOpenFile_->isChecked();
        const auto files = com::CreateObject<qvAPI::ICFiles>(qvAPI::CLSID_CFiles);
        // Only the label gets the shortened path; sExportFile keeps the full one for the export.
        lblExportDest_->setText(
            files->CompactPath(qvcommon::session(), lblExportDest_, SCALE_TWIPS, 4000, s.sExportFile));
    });
}

// Nothing is checked here: NextStep and Cancel stay as the wizard passed them, in both directions.
void wzFinished::BeforePageHide(const com::ComPtr<IQuorvaleWizard>&, int16_t&, bool&) {}

} // namespace qvExporting
