// The pages' shared form set-up.
#include "wzPage.h"

#include "ui/DesignFont.h"
#include "ui/Place.h"
#include "vb/Screen.h"

namespace qvExporting {

// Gives the wizard pages a common frame and a red message label, with two helpers for their
// BeforePageHide: one detects a step back, the other blocks the move.
wzPage::wzPage(const QString& formName, int widthTwips, int flashTop, int flashWidth)
{
    setObjectName(formName);
    // Borderless: the wizard shows it inside its page area.
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    setFont(ui::fontOf(QStringLiteral("Arial"), 8.25));
    resize(vb::twipsRect(0, 0, widthTwips, 3150).size());
    lblFlash_ = ui::place(this, QStringLiteral("lblFlash"), QRect(45, flashTop, flashWidth, 240),
                          ui::fontOf(QStringLiteral("Arial"), 8.25, true));
    lblFlash_->setWordWrap(true);
    lblFlash_->setAlignment(Qt::AlignCenter);
    lblFlash_->setStyleSheet(QStringLiteral("color: #C00000; background: transparent;"));
}

// From step 3, a move to 2 is back and a move to 4 is not; an equal step also counts as not back.
bool wzPage::goingBack(const com::ComPtr<IQuorvaleWizard>& wizard, int16_t nextStep)
{
    return nextStep < wizard->CurrentStep().toInt();
}

// The message stays until a page clears lblFlash_.
void wzPage::refuse(const QString& message, bool& Cancel)
{
    lblFlash_->setText(message);
    Cancel = true;
}

} // namespace qvExporting
