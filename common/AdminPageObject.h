// AdminPageObject: what every administration page's object does for the host: makes the page
// window on first need and passes the host's calls on to it, each reported under the page
// object's own module name. Form is the window class, Interfaces what the object answers to.
// The page object defines its constructor and destructor where Form is complete.
#pragma once

#include "ErrorReporting.h"
#include "QuorvaleAdmin.h"

#include <QPointer>

namespace qvcommon {

template <class Form, class... Interfaces> class AdminPageObject : public com::ComObject<Interfaces...> {
public:
    // How the window goes when the host lets the page go.
    enum class FormRelease { Deferred, AtOnce };

    bool CanClose() override { return false; }
    bool IsDirty() override
    {
        return reported(module_, QStringLiteral("IQuorvaleAdminPage_IsDirty"), [&] { return AdminPage().IsDirty(); });
    }
    QWidget* hWnd() override
    {
        return reported(module_, QStringLiteral("IQuorvaleAdminPage_hWnd"), [&] { return AdminPage().hWnd(); });
    }
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) override
    {
        reported(module_, QStringLiteral("IQuorvaleAdminPage_HookEvents"), [&] {
            recipient_ = oEventsRecipient;
            AdminPage().HookEvents(oEventsRecipient);
        });
    }
    void SetupPage() override
    {
        reported(module_, QStringLiteral("IQuorvaleAdminPage_SetupPage"), [&] { AdminPage().SetupPage(); });
    }

protected:
    AdminPageObject(QString module, FormRelease release) : module_(std::move(module)), release_(release) {}
    ~AdminPageObject() override
    {
        // Errors ignored: the host is letting the page go.
        try {
            if (form_) {
                form_->hide();
                if (release_ == FormRelease::AtOnce)
                    delete form_.data();
                else
                    form_->deleteLater();
            }
        } catch (...) {
        }
    }

    Form& AdminPage()
    {
        return *reported(module_, QStringLiteral("AdminPage"), [&] {
            if (!form_)
                form_ = new Form();
            return form_.data();
        });
    }

    const QString module_;
    QPointer<Form> form_;

private:
    const FormRelease release_;
    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
};

} // namespace qvcommon
