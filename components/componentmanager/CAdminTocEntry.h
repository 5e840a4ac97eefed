// CAdminTocEntry: one administration page as the administration host's contents list it.
#pragma once

#include "qvComponentManager.h"

namespace qvComponentManager {

class CAdminTocEntry : public com::ComObject<IQuorvaleAdminTocEntry, ICAdminTocEntry> {
public:
    void setComponent(const QString& RHS) override;
    QString Component() override;
    void setPageID(const QString& RHS) override;
    QString PageID() override;
    void setPageTitle(const QString& RHS) override;
    QString PageTitle() override;
    void setAdminSection(const QString& RHS) override;
    QString AdminSection() override;

private:
    QString m_sComponent, m_sPageID, m_sPageTitle, m_sAdminSection;
};

} // namespace qvComponentManager
