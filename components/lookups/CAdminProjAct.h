// CAdminProjects and CAdminActivities: the page objects the administration host holds for the
// projects and the activities list; both hand the host the same window, fAdmin.
#pragma once

#include "AdminPage.h"
#include "qvSessionLookups.h"

namespace qvSessionLookups {

// A new projects or activities window.
AdminWindow* lookupListWindow(eDataType type);

class CAdminProjects : public CAdminPageClass<ICAdminProjects> {
public:
    CAdminProjects() : CAdminPageClass("CAdminProjects", [] { return lookupListWindow(DATA_Project); }) {}
};

class CAdminActivities : public CAdminPageClass<ICAdminActivities> {
public:
    CAdminActivities() : CAdminPageClass("CAdminActivities", [] { return lookupListWindow(DATA_Activity); }) {}
};

} // namespace qvSessionLookups
