// The page classes the administration host holds: each creates its window on first need and
// passes the host's calls on to it.
#pragma once

#include "AdminPageObject.h"
#include "QuorvaleAdmin.h"
#include "QuorvaleExports.h"

#include <QWidget>

#include <functional>

namespace qvSessionLookups {

// What a page window offers its page class.
class AdminWindow {
public:
    virtual ~AdminWindow() = default;
    virtual bool IsDirty() const = 0;
    virtual QWidget* hWnd() = 0;
    virtual void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) = 0;
    virtual void SetupPage() = 0;
    virtual void SetFocus() = 0;
    virtual QStringList ExportMenu() = 0;
    virtual QString ExportSQL(int32_t inExportMenuIDX) = 0;
    // Releases the window's children and its export menu before the window goes.
    virtual void Form_QueryUnload() = 0;
};

template <class ClassInterface>
class CAdminPageClass
    : public qvcommon::AdminPageObject<AdminWindow, ClassInterface, IQuorvaleAdminPage, IQuorvaleExports> {
    using Base = qvcommon::AdminPageObject<AdminWindow, ClassInterface, IQuorvaleAdminPage, IQuorvaleExports>;

public:
    CAdminPageClass(const char* className, std::function<AdminWindow*()> create)
        : Base(QString::fromLatin1(className), std::move(create), Base::FormRelease::AtOnce)
    {
    }

    // From the window made before; none without one.
    QStringList ExportMenu() override
    {
        return qvcommon::reported(this->module_, QStringLiteral("IQuorvaleExports_ExportMenu"), [&] {
            AdminWindow* w = this->existing();
            return w ? w->ExportMenu() : QStringList();
        });
    }
    QString ExportSQL(int32_t inExportMenuIDX) override
    {
        return qvcommon::reported(this->module_, QStringLiteral("IQuorvaleExports_ExportSQL"), [&] {
            AdminWindow* w = this->existing();
            return w ? w->ExportSQL(inExportMenuIDX) : QString();
        });
    }
};

} // namespace qvSessionLookups
