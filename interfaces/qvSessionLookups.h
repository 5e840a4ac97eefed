// Class ids and class interfaces of the projects, activities and rates component.
#pragma once

#include "com/Unknown.h"

#include <QString>
#include <QVariant>
#include <cstdint>

struct IQuorvaleGlobalSession;

namespace qvSessionLookups {

// Plays IQuorvaleAdminPageSupplier and IQValeTextSupplier.
inline constexpr com::Guid CLSID_CServer{"{8DC8D9A6-48A9-433D-A6D1-7E1F17EE154C}"};
// Administration pages: each plays IQuorvaleAdminPage and IQuorvaleExports.
inline constexpr com::Guid CLSID_CAdminActivities{"{4938842F-01A7-48BD-AA04-BC6CBBED5D61}"};
inline constexpr com::Guid CLSID_CAdminProjects{"{A93EDF82-2189-4015-B504-7FC334F33FC0}"};
inline constexpr com::Guid CLSID_CAdminRates{"{ED8300B1-55A3-44DE-A118-B88F6B087CC1}"};
// Dialogs.
inline constexpr com::Guid CLSID_CProjectActivity{"{1AF98219-A3AB-4E55-A1C9-F08B3190646E}"};
inline constexpr com::Guid CLSID_CRate{"{4D4FBEFA-62CC-4B1F-93DF-A1C4B30F62E6}"};
inline constexpr com::Guid CLSID_CRateTable{"{3C925A82-B074-4F77-991F-C14D4EEECD81}"};

// Which table a project-or-activity dialog or list works on.
enum eDataType : int32_t {
    DATA_Project = 1,
    DATA_Activity = 2,
};

// The project or activity dialog; its data type is set only from inside the component.
struct ICProjectActivity : com::IUnknown {
    static constexpr com::Guid IID{"{C5047ECA-3DAF-428A-B448-CA0DC09C95E1}"};
    virtual bool IsCancelled() = 0;
    // -1 while nothing has been stored since NewItem.
    virtual int32_t ItemID() = 0;
    // The name box's text, not trimmed.
    virtual QString ItemText() = 0;
    // Both open the dialog modally and return when it is closed by Save or Cancel.
    virtual void NewItem(const QString& sItemName) = 0;
    virtual void EditItem(int32_t inItemID) = 0;
};

// The rate-table editor: a new table (its rates copied from another when the user asks) or an
// edited one, kept in the chain of periods.
struct ICRateTable : com::IUnknown {
    static constexpr com::Guid IID{"{4D2A7F97-7180-49AC-A7CA-73C23B9155E6}"};
    // Both fail before the first NewItem or EditItem.
    virtual bool IsCancelled() = 0;
    // -1 for a new table that was not saved.
    virtual int32_t ItemID() = 0;
    // vCopyRTID: empty, or the RateTableID whose rates the new table may copy.
    virtual void NewItem(const QVariant& vCopyRTID = QVariant()) = 0;
    virtual void EditItem(int32_t inItemID) = 0;
};

// The rate editor: a rate's name, description and the one default rate.
struct ICRate : com::IUnknown {
    static constexpr com::Guid IID{"{D42F1235-37E4-455A-BBC1-DA4C98F26F2D}"};
    // Both fail before the first EditItem.
    virtual bool IsCancelled() = 0;
    virtual int32_t ItemID() = 0;
    // Rates come with their table: nothing to do.
    virtual void NewItem(const QString& sItemName) = 0;
    virtual void EditItem(int32_t inItemID) = 0;
};

struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{180F4CE3-5C98-40ED-A7A7-DCCD7FA7616E}"};
    // Keep obj as the component's session; the same dialog object on every call to one server.
    virtual com::ComPtr<ICProjectActivity> GetProjectDialog(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    virtual com::ComPtr<ICProjectActivity> GetActivityDialog(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
};

// The administration pages' own interfaces have no members.
struct ICAdminActivities : com::IUnknown {
    static constexpr com::Guid IID{"{ECFB1871-233D-4788-B69B-7B53925FC6E9}"};
};
struct ICAdminProjects : com::IUnknown {
    static constexpr com::Guid IID{"{C565D74E-1BF5-4B4D-BED6-1084D1BD8D8E}"};
};
struct ICAdminRates : com::IUnknown {
    static constexpr com::Guid IID{"{856313B7-F3A2-4288-A095-6D0CB432E472}"};
};

} // namespace qvSessionLookups
