// wbnExportXLS.CServer: offers the one spreadsheet format and makes its format objects.
#pragma once

#include "QuorvaleExportFormats.h"
#include "QuorvaleTextSupplier.h"
#include "wbnExportXLS.h"

namespace wbnExportXLS {

class CServer : public com::ComObject<IQuorvaleXPortFmtSupplier, IQValeTextSupplier> {
public:
    QStringList ExportFormats() override;
    com::ComPtr<IQuorvaleXPortFmt> GetExportFormatObject(const com::ComPtr<IQuorvaleGlobalSession>& obj,
                                                         int32_t nID) override;
};

} // namespace wbnExportXLS
