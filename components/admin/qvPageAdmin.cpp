// qvPageAdmin: the Administration page of the main window.
#include "qvPageAdmin.h"

#include "ErrorReporting.h"
#include "fPageLists.h"
#include "mTranslateDLL.h"

#include "com/Events.h"

namespace qvAdmin {

namespace {
// Wraps one fPageLists form as a page of the main window. Calls from the window go down to the
// form, and the form's three signals go back up through relay to the recipient set by HookEvents.
// The form lives from construction until dropForm, which ClosePage and the destructor share; after
// that PageHandle and the exports give empty results and SetupPage throws.
const QString MODULE = QStringLiteral("qvPageAdmin");
}

qvPageAdmin::qvPageAdmin() : form_(new fPageLists)
{
    QObject::connect(form_, &fPageLists::RefreshExportsMenu, form_,
                     qvcommon::guardedSlot(MODULE, QStringLiteral("fPageLists_RefreshExportsMenu"),
                                           [this] { relay(&IQuorvalePageEvents::RefreshExportsMenu); }));
    QObject::connect(form_, &fPageLists::ClosePage, form_,
                     qvcommon::guardedSlot(MODULE, QStringLiteral("fPageLists_ClosePage"),
                                           [this] { relay(&IQuorvalePageEvents::ClosePage); }));
    QObject::connect(form_, &fPageLists::ChangesMade, form_,
                     qvcommon::guardedSlot(MODULE, QStringLiteral("fPageLists_ChangesMade"),
                                           [this] { relay(&IQuorvalePageEvents::RefreshPages); }));
}

qvPageAdmin::~qvPageAdmin()
{
    // Released without ClosePage (the main window going away): the unload still commits.
    try {
        dropForm();
    } catch (...) {
    }
}

void qvPageAdmin::relay(void (IQuorvalePageEvents::*event)())
{
    // The recipient may drop its reference to this page while handling the event, as it can on
    // ClosePage, so the page holds on to itself until the call returns.
    com::SelfRef keep(static_cast<IQuorvalePage*>(this));
    if (const auto recipient = recipient_)
        (recipient.get()->*event)();
}

void qvPageAdmin::dropForm()
{
    if (!form_)
        return;
    fPageLists* form = form_;
    // Cleared before the unload, so a second call, such as the destructor's after ClosePage,
    // returns at once and the unload runs a single time.
    form_ = nullptr;
    // The constructor's connections have the form as their receiver, so this cuts the relays:
    // signals raised during the unload no longer reach the main window.
    QObject::disconnect(form, nullptr, form, nullptr);
    try {
        form->UnloadPage();
    } catch (...) {
        // form_ no longer points to the form, so it has to be let go here before the error travels
        // on to the caller.
        form->hide();
        form->deleteLater();
        throw;
    }
    // The form may be inside one of its own handlers (Save, Cancel): it goes once they end.
    form->hide();
    form->deleteLater();
}

QString qvPageAdmin::Caption()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_Caption"),
                              [&] { return qvcommon::TRANSLBL(1009); });
}

QWidget* qvPageAdmin::PageHandle()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_PageHandle"),
                              [&]() -> QWidget* { return form_ ? form_->hWnd() : nullptr; });
}

void qvPageAdmin::ClosePage()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_ClosePage"), [&] { dropForm(); });
}

void qvPageAdmin::SetupPage()
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_SetupPage"), [&] {
        if (!form_)
            throw com::ComError(com::ERR_OBJECT_NOT_SET);
        form_->SetupPage();
    });
}

void qvPageAdmin::HookEvents(const com::ComPtr<IQuorvalePageEvents>& oEventsRecipient, const QString& ConsumerName)
{
    qvcommon::reported(MODULE, QStringLiteral("IQuorvalePage_HookEvents"), [&] {
        recipient_ = oEventsRecipient;
        consumerName_ = ConsumerName;
    });
}

QStringList qvPageAdmin::ExportMenu()
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportMenu"),
                              [&] { return form_ ? form_->ExportMenu() : QStringList(); });
}

QString qvPageAdmin::ExportSQL(int32_t inExportMenuIDX)
{
    return qvcommon::reported(MODULE, QStringLiteral("IQuorvaleExports_ExportSQL"),
                              [&] { return form_ ? form_->ExportSQL(inExportMenuIDX) : QString(); });
}

} // namespace qvAdmin
