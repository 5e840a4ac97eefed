// The options page: embeds the format's options window once per format object and asks the
// format whether its options are complete before it lets the user on.
#include "wzExportOptions.h"

#include "ComponentSession.h"
#include "mExportMain.h"
#include "mTranslateDLL.h"

#include "com/ComError.h"
#include "ui/WindowHandles.h"
#include "vb/Screen.h"

namespace qvExporting {

using qvcommon::TRANSMSG;

namespace {
// Hosts a window that the chosen format supplies. On show, the page asks the format for its
// options interface, obtains the options page from it and places that page's window inside pic_.
// The shared oOptionsPage marks this as done, so later shows leave the window as it is. On Next
// the same options interface decides whether the user may go on.
const QString MODULE = QStringLiteral("wzExportOptions");
} // namespace

wzExportOptions::wzExportOptions() : wzPage(MODULE, 7500, 2880, 7410)
{
    pic_ = new QWidget(this);
    pic_->setObjectName(QStringLiteral("pic"));
    pic_->setGeometry(vb::twipsRect(45, 45, 7440, 2760));
}

wzExportOptions::~wzExportOptions()
{
    // Qt deletes child widgets with their parent, so the window must leave pic_ first. The
    // QPointer is null if the window is already gone, and the parent test skips one that has since
    // moved elsewhere.
    if (embedded_ && embedded_->parentWidget() == pic_) {
        embedded_->hide();
        ui::embedWindow(nullptr, embedded_);
    }
}

QString wzExportOptions::PageTitle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageTitle"), [] { return TRANSMSG(110); });
}

QString wzExportOptions::PageDescription()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_PageDescription"), [] { return TRANSMSG(109); });
}

void wzExportOptions::BeforePageShow(const com::ComPtr<IQuorvaleWizard>&, int16_t)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageShow"), [this] {
        lblFlash_->clear();
        auto& s = exportState();
        if (s.oOptionsPage)
            return;
        options_ = s.oExportFormat ? s.oExportFormat.as<IQuorvaleXportFmtOptions>() : nullptr;
        if (!options_)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, qvcommon::componentName());
        s.oOptionsPage = options_->WizPageOptions(qvcommon::database());
        QWidget* window = s.oOptionsPage->FormHandle();
        if (!window)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, qvcommon::componentName());
        // The window of a previously chosen format is released before the new one takes its place;
        // if the format hands out the same window again, it stays.
        if (embedded_ && embedded_ != window && embedded_->parentWidget() == pic_) {
            embedded_->hide();
            ui::embedWindow(nullptr, embedded_);
        }
        ui::setWindowStyle(window, ui::windowStyle(window) | ui::WS_CHILD);
        ui::embedWindow(pic_, window);
        embedded_ = window;
        window->setGeometry(0, 0, pic_->width(), pic_->height());
        window->show();
    });
}

void wzExportOptions::BeforePageHide(const com::ComPtr<IQuorvaleWizard>& Wizard, int16_t& NextStep, bool& Cancel)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvaleWizPage_BeforePageHide"), [&] {
        // Going back skips the completeness check, so half-filled options never hold the user
        // here.
        if (goingBack(Wizard, NextStep)) {
            Cancel = false;
            return;
        }
        QString reason;
        // The format supplies the refusal text itself through reason.
        if (options_ && !options_->IsOptionPageComplete(reason))
            refuse(reason, Cancel);
    });
}

} // namespace qvExporting
