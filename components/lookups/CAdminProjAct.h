// CAdminProjects and CAdminActivities: the page objects the administration host holds for the
// projects and the activities list; both hand the host the same window, fAdmin.
#pragma once

#include "QuorvaleAdmin.h"
#include "QuorvaleExports.h"
#include "qvSessionLookups.h"

#include <QPointer>

namespace qvSessionLookups {

class fAdmin;

// What both page classes do; they differ in their class interface and data type only.
class AdminPageWindow {
public:
    AdminPageWindow(eDataType type, QString className);
    ~AdminPageWindow();
    AdminPageWindow(const AdminPageWindow&) = delete;
    AdminPageWindow& operator=(const AdminPageWindow&) = delete;

    bool IsDirty();
    QWidget* hWnd();
    void HookEvents(const com::ComPtr<IQuorvaleAdminPageEvents>& oEventsRecipient);
    void SetupPage();
    void SetFocus();
    QStringList ExportMenu();
    QString ExportSQL(int32_t inExportMenuIDX);

private:
    // The window, created on first need.
    fAdmin& AdminPage();

    eDataType type_;
    QString module_;
    QPointer<fAdmin> window_;
    com::ComPtr<IQuorvaleAdminPageEvents> recipient_;
};

template <class ClassInterface, eDataType Type>
class CAdminLookupPage : public com::ComObject<ClassInterface, IQuorvaleAdminPage, IQuorvaleExports> {
public:
    explicit CAdminLookupPage(const char* className) : page_(Type, QString::fromLatin1(className)) {}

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

class CAdminProjects : public CAdminLookupPage<ICAdminProjects, DATA_Project> {
public:
    CAdminProjects() : CAdminLookupPage("CAdminProjects") {}
};

class CAdminActivities : public CAdminLookupPage<ICAdminActivities, DATA_Activity> {
public:
    CAdminActivities() : CAdminLookupPage("CAdminActivities") {}
};

} // namespace qvSessionLookups
