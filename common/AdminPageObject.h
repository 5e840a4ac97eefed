// AdminPageObject: what every administration page's object does for the host: makes the page
// window on first need with the creator function it was given and passes the host's calls on to
// it, each reported under the page object's own module name. Window is what the window offers
// (its form, or an interface several forms share), Interfaces what the object answers to. The
// page object defines its constructor and destructor where Window is complete.
#pragma once

#include "ErrorReporting.h"
#include "QuorvaleAdmin.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>

namespace qvcommon {

template <class Window, class... Interfaces> class AdminPageObject : public com::ComObject<Interfaces...> {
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
    // Empty: the host shows the page's title from its own list.
    QString PageCaption() override { return QString(); }
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) override
    {
        reported(module_, QStringLiteral("IQuorvaleAdminPage_HookEvents"), [&] {
            recipient_ = oEventsRecipient;
            AdminPage().HookEvents(recipient_);
        });
    }
    void SetupPage() override
    {
        reported(module_, QStringLiteral("IQuorvaleAdminPage_SetupPage"), [&] { AdminPage().SetupPage(); });
    }
    // On the window made before (the host hooks its events first); nothing without one.
    void SetFocus() override
    {
        reported(module_, QStringLiteral("IQuorvaleAdminPage_SetFocus"), [&] {
            if (Window* w = existing())
                w->SetFocus();
        });
    }
    // The changes are already written; the host commits or rolls back its transaction.
    bool SaveSettings() override { return true; }

protected:
    AdminPageObject(QString module, std::function<Window*()> create, FormRelease release)
        : module_(std::move(module)), create_(std::move(create)), release_(release)
    {
    }
    ~AdminPageObject() override
    {
        // Errors ignored: the host is letting the page go.
        try {
            if (Window* w = existing()) {
                // A window that holds children releases them first.
                if constexpr (requires { w->Form_QueryUnload(); })
                    w->Form_QueryUnload();
                widget_->hide();
                if (release_ == FormRelease::AtOnce)
                    delete widget_.data();
                else
                    widget_->deleteLater();
            }
        } catch (...) {
        }
    }

    // The window, made when the page holds none.
    Window& AdminPage()
    {
        return *reported(module_, QStringLiteral("AdminPage"), [&] {
            if (!existing()) {
                window_ = create_();
                if constexpr (std::is_base_of_v<QWidget, Window>)
                    widget_ = window_;
                else
                    widget_ = window_->hWnd();
            }
            return window_;
        });
    }
    // The window made before; none before the first need or once it has gone.
    Window* existing() const { return widget_ ? window_ : nullptr; }

    const QString module_;

private:
    const std::function<Window*()> create_;
    const FormRelease release_;
    Window* window_ = nullptr;
    QPointer<QWidget> widget_;
    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
};

} // namespace qvcommon
