// The page classes the administration host holds: each creates its window on first need.
#include "AdminPage.h"

#include "mSessionLookups.h"
#include "qvAPI.h"

#include "com/Factory.h"

namespace qvSessionLookups {

// Fits child windows into page panels and stands between the administration host and one
// AdminWindow. PagePanels keeps one child slot per panel, so a child can be sized only after
// SetPanelChild has filled its slot. In AdminPageWindow, calls that must have a window go through
// AdminPage(), which makes one with create_ when existing() finds none; SetFocus, ExportMenu,
// ExportSQL and the destructor use existing() alone and do nothing without a window.
PagePanels::PagePanels(QString module, std::vector<QWidget*> panels)
    : module_(std::move(module)), panels_(std::move(panels)), children_(panels_.size())
{
}

com::ComPtr<IQuorvaleBrowser> PagePanels::CreateQuorvaleBrowserList(const QString& className)
{
    return qvcommon::reported(module_, QStringLiteral("CreateQuorvaleBrowserList"),
                              [&] { return com::CreateObject<IQuorvaleBrowser>(className); });
}

void PagePanels::SetPanelChild(int index, QWidget* child)
{
    // Marks the step being run, so that the catch block can report where it failed: an index
    // outside the panels throws from at() while line is 102, and a failure in ResizeChild is
    // reported at 108.
    int32_t line = 100;
    try {
        auto windows = com::CreateObject<qvAPI::IclsWindows>(qvAPI::CLSID_clsWindows);
        line = 102;
        windows->winSetParent(panels_.at(size_t(index)), child, true, false);
        line = 104;
        // Must come before ResizeChild, which reads the child back from this slot.
        children_.at(size_t(index)) = child;
        line = 106;
        windows = nullptr;
        line = 108;
        ResizeChild(index);
    } catch (...) {
        qvcommon::reraiseAt(module_, QStringLiteral("SetPanelChild"), line, {QString::number(index)});
    }
}

void PagePanels::ResizeChild(int index)
{
    qvcommon::reported(module_, QStringLiteral("ResizeChild"), [&] {
        QWidget* child = children_.at(size_t(index));
        if (!child)
            throw com::ComError(com::ERR_OBJECT_NOT_SET, module_);
        QWidget* p = panels_.at(size_t(index));
        // The origin is 0, 0 because the child now has the panel as its parent and is placed in
        // the panel's own coordinates.
        child->setGeometry(0, 0, p->width(), p->height());
        child->raise();
        child->show();
    });
}

AdminPageWindow::AdminPageWindow(std::function<AdminWindow*()> create, QString className)
    : create_(std::move(create)), module_(std::move(className))
{
}

AdminPageWindow::~AdminPageWindow()
{
    // Errors ignored: the host is letting the page go.
    try {
        // Without a window there is nothing to release. Otherwise the window drops its own objects
        // first, while its widget still exists.
        if (AdminWindow* w = existing()) {
            w->Form_QueryUnload();
            widget_->hide();
            delete widget_.data();
        }
    } catch (...) {
    }
}

AdminWindow& AdminPageWindow::AdminPage()
{
    return *qvcommon::reported(module_, QStringLiteral("AdminPage"), [&] {
        if (!existing()) {
            window_ = create_();
            // AdminWindow is not itself a QWidget, so the widget is kept beside it: the destructor
            // hides and deletes the page through this pointer.
            widget_ = window_->hWnd();
        }
        return window_;
    });
}

// Asking is enough to create the window, so the answer may come from one just made.
bool AdminPageWindow::IsDirty()
{
    return qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_IsDirty"),
                              [&] { return AdminPage().IsDirty(); });
}

QWidget* AdminPageWindow::hWnd()
{
    return qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_hWnd"), [&] { return AdminPage().hWnd(); });
}

void AdminPageWindow::HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient)
{
    qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_HookEvents"), [&] {
        recipient_ = oEventsRecipient;
        AdminPage().HookEvents(recipient_);
    });
}

void AdminPageWindow::SetupPage()
{
    qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_SetupPage"), [&] { AdminPage().SetupPage(); });
}

void AdminPageWindow::SetFocus()
{
    qvcommon::reported(module_, QStringLiteral("IQuorvaleAdminPage_SetFocus"), [&] {
        if (AdminWindow* w = existing())
            w->SetFocus();
    });
}

QStringList AdminPageWindow::ExportMenu()
{
    return qvcommon::reported(module_, QStringLiteral("IQuorvaleExports_ExportMenu"), [&] {
        AdminWindow* w = existing();
        return w ? w->ExportMenu() : QStringList();
    });
}

QString AdminPageWindow::ExportSQL(int32_t inExportMenuIDX)
{
    return qvcommon::reported(module_, QStringLiteral("IQuorvaleExports_ExportSQL"), [&] {
        AdminWindow* w = existing();
        return w ? w->ExportSQL(inExportMenuIDX) : QString();
    });
}

} // namespace qvSessionLookups
