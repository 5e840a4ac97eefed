// CQuorvalePageRef: one top-level page as the page menu lists it.
#pragma once

#include "qvComponentManager.h"

namespace qvComponentManager {

// Holds one page's component, ID, title and default flag behind the IQuorvalePageRef interface,
// each value with its own setter and getter and no check between them.
class CQuorvalePageRef : public com::ComObject<IQuorvalePageRef, ICQuorvalePageRef> {
public:
    void setComponent(const QString& RHS) override;
    QString Component() override;
    void setPageID(const QString& RHS) override;
    QString PageID() override;
    void setPageTitle(const QString& RHS) override;
    QString PageTitle() override;
    void setDefaultPage(bool RHS) override;
    bool DefaultPage() override;

private:
    QString m_sComponent, m_sPageID, m_sPageTitle;
    // Starts false, so a reference whose flag was never set isn't the default page.
    bool m_bDefaultPage = false;
};

} // namespace qvComponentManager
