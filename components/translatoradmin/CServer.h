// CServer: the translation administration's entry class: the Translator administration page,
// and the marker that puts this component's own texts into the translation file.
#pragma once

#include "QuorvaleAdmin.h"
#include "QuorvaleTextSupplier.h"
#include "qvTranslatorAdmin.h"

namespace qvTranslatorAdmin {

class CServer : public com::ComObject<IQuorvaleAdminPageSupplier, IQValeTextSupplier> {
public:
    QStringList QuorvaleAdminPages(const com::ComPtr<IQuorvaleGlobalSession>& obj) override;
    com::ComPtr<IQuorvaleAdminPage> GetQuorvaleAdminPageObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                               int32_t nID) override;
};

} // namespace qvTranslatorAdmin
