// CServer: the component manager's entry class; lists components, pages, administration pages and formats.
#pragma once

#include "qvComponentManager.h"

#include <QStringList>
#include <cstdint>
#include <functional>

namespace qvComponentManager {

class CServer : public com::ComObject<ICServer> {
public:
    void RegisterAsStartupObject(const com::ComPtr<IQuorvaleGlobalSession>& obj, const QString& sComponent) override;
    QStringList StartupComponents(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    QStringList Components(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    QString DefaultQuorvalePage(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<IQuorvalePageRefColl> QuorvalePages(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<IQuorvaleXPortFmtColl> ExportFormats(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<IQuorvaleAdminTocEntryColl> QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;

private:
    // Role codes of IsComponentOfKind.
    enum : int16_t { KIND_ANY = 0, KIND_ADMINPAGES = 1, KIND_EXPORTS = 2, KIND_PAGES = 3 };
    using AddDetails = std::function<void(const QString& sFileName, QStringList& sSortList)>;

    // Steps shared by the four listings: the sort texts of every library of nKind, unsorted,
    // after the one empty text that the sort brings to the front. line follows the labels.
    QStringList GatherSortTexts(int16_t nKind, int32_t& line, const AddDetails& addDetails);
    bool IsComponentOfKind(const QString& sFileName, int16_t nKind);
    void AddQValePageDetails(const QString& sFileName, QStringList& sSortList);
    void AddAdminPageDetails(const QString& sFileName, QStringList& sSortList);
    void AddExportDetails(const QString& sFileName, QStringList& sSortList);
    com::ComPtr<IQuorvalePageRef> CreatePageRef(const QString& sComponent, const QString& sPageTitle,
                                                const QString& sPageID, bool bDefaultPage);
};

} // namespace qvComponentManager
