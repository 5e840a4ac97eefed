// The page classes the administration host holds: each creates its window on first need and
// passes the host's calls on to it.
#pragma once

#include "QuorvaleAdmin.h"
#include "QuorvaleBrowser.h"
#include "QuorvaleExports.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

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

// The panels of a page window and the component window each one holds, kept at its size.
class PagePanels {
public:
    PagePanels(QString module, std::vector<QWidget*> panels);

    // A grid browser made by its class name.
    com::ComPtr<IQuorvaleBrowser> CreateQuorvaleBrowserList(const QString& className);
    // Embeds child in panel `index` as a child window without edge and sizes it.
    void SetPanelChild(int index, QWidget* child);
    void ResizeChild(int index);
    QWidget* panel(int index) const { return panels_.at(size_t(index)); }

private:
    QString module_;
    std::vector<QWidget*> panels_;
    std::vector<QPointer<QWidget>> children_;
};

// What every page class does with its window.
class AdminPageWindow {
public:
    AdminPageWindow(std::function<AdminWindow*()> create, QString className);
    ~AdminPageWindow();
    AdminPageWindow(const AdminPageWindow&) = delete;
    AdminPageWindow& operator=(const AdminPageWindow&) = delete;

    bool IsDirty();
    QWidget* hWnd();
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient);
    void SetupPage();
    // On the window made before (the host hooks its events first); nothing without one.
    void SetFocus();
    QStringList ExportMenu();
    QString ExportSQL(int32_t inExportMenuIDX);

private:
    // The window, created on first need.
    AdminWindow& AdminPage();
    AdminWindow* existing() const { return widget_ ? window_ : nullptr; }

    std::function<AdminWindow*()> create_;
    QString module_;
    AdminWindow* window_ = nullptr;
    QPointer<QWidget> widget_;
    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
};

template <class ClassInterface>
class CAdminPageClass : public com::ComObject<ClassInterface, IQuorvaleAdminPage, IQuorvaleExports> {
public:
    CAdminPageClass(const char* className, std::function<AdminWindow*()> create)
        : page_(std::move(create), QString::fromLatin1(className))
    {
    }

    bool CanClose() override { return false; }
    bool IsDirty() override { return page_.IsDirty(); }
    QWidget* hWnd() override { return page_.hWnd(); }
    // Empty: the host shows the page's title from its own list.
    QString PageCaption() override { return QString(); }
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient) override
    {
        page_.HookEvents(oEventsRecipient);
    }
    void SetupPage() override { page_.SetupPage(); }
    void SetFocus() override { page_.SetFocus(); }
    // The changes are already written; the host commits or rolls back its transaction.
    bool SaveSettings() override { return true; }
    QStringList ExportMenu() override { return page_.ExportMenu(); }
    QString ExportSQL(int32_t inExportMenuIDX) override { return page_.ExportSQL(inExportMenuIDX); }

private:
    AdminPageWindow page_;
};

} // namespace qvSessionLookups
