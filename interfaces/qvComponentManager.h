// Class ids and class interface of the component manager, and the class ids of its descriptor classes.
#pragma once

#include "QuorvaleDescriptors.h"

#include <QString>
#include <QStringList>

struct IQuorvaleGlobalSession;

namespace qvComponentManager {

inline constexpr com::Guid CLSID_CServer{"{F7F0C48D-FD59-4E39-9F90-9E5888D7192D}"};

// Every member keeps obj as the component's session; every listing scans the program folder anew.
struct ICServer : com::IUnknown {
    static constexpr com::Guid IID{"{0E154BE7-A44F-4120-80A1-8BA52CD03944}"};
    // Marks sComponent as a start-up component in the registry.
    virtual void RegisterAsStartupObject(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sComponent) = 0;
    // In the registry's order, not sorted.
    virtual QStringList StartupComponents(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    virtual QStringList Components(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    // "component;page number" of the page the main window opens first.
    virtual QString DefaultQuorvalePage(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    virtual com::ComPtr<IQuorvalePageRefColl> QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    virtual com::ComPtr<IQuorvaleXPortFmtColl> ExportFormats(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
    virtual com::ComPtr<IQuorvaleAdminTocEntryColl>
    QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj) = 0;
};

// The descriptor classes, created only by the component manager; their own interfaces have no members.
inline constexpr com::Guid CLSID_CQuorvalePageRef{"{4B87C9F4-EF35-4E20-B6EE-DBC5216B6F45}"};
inline constexpr com::Guid CLSID_CQuorvalePageRefColl{"{0913D5A3-D1B7-47B7-A9BA-1DF411E4DD80}"};
inline constexpr com::Guid CLSID_CAdminTocEntry{"{FFC429CB-59F4-44FE-B1F8-BF507E0DC2F9}"};
inline constexpr com::Guid CLSID_collAdminTocEntries{"{EF8EF45D-A3F0-4F6D-9249-32F351A89C5A}"};
inline constexpr com::Guid CLSID_CXportFmt{"{7BF86BE2-D203-4588-A521-BF01F371BC23}"};
inline constexpr com::Guid CLSID_CXportFmtColl{"{29DF550F-7148-4DC5-91F3-D4B511A26197}"};

struct ICQuorvalePageRef : com::IUnknown {
    static constexpr com::Guid IID{"{5E5EBC6A-9546-4167-A3CB-39577B77D280}"};
};
struct ICQuorvalePageRefColl : com::IUnknown {
    static constexpr com::Guid IID{"{E5A7F4CD-8BE3-462F-AB73-60DD8BE08EEE}"};
};
struct ICAdminTocEntry : com::IUnknown {
    static constexpr com::Guid IID{"{86D0527D-5A25-4EB3-AF74-BFBCFC187D1D}"};
};
struct IcollAdminTocEntries : com::IUnknown {
    static constexpr com::Guid IID{"{75FE63F1-F5A1-4260-A619-7B80605D1B6E}"};
};
struct ICXportFmt : com::IUnknown {
    static constexpr com::Guid IID{"{8F42BB84-4408-4769-8917-C4FA11002FB6}"};
};
struct ICXportFmtColl : com::IUnknown {
    static constexpr com::Guid IID{"{1E515691-ACB9-4D95-91DE-A17E56CAB76E}"};
};

} // namespace qvComponentManager
